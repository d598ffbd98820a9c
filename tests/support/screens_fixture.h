// A World for the screens' tests. ScreensWorld registers every kind, room and
// sprite itself (no sounds or fonts files needed); GameWorld installs the whole game with the real assets, as the
// front end does. Both keep their save file in a fresh temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/rooms.h"
#include "core/globals.h"
#include "core/objects.h"
#include "core/play_scripts.h"
#include "modes/mode_table.h"
#include "core/register_kinds.h"
#include "runtime/runtime.h"
#include "screens/register_screens.h"
#include "core/save_file.h"

namespace screens_test {

inline std::filesystem::path fresh_temp_dir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("screens_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}


// Frame-by-frame driving with one touch.
class Driven {
public:
    explicit Driven(rt::World& w) : world_(w), driver_(w) {}

    void run(long frames) { driver_.run(frames); }
    void press(double x, double y) { one_frame([&](rt::InputScript& s, long f) { s.down(f, x, y); }); }
    void move(double x, double y) { one_frame([&](rt::InputScript& s, long f) { s.move(f, x, y); }); }
    void release(double x, double y) { one_frame([&](rt::InputScript& s, long f) { s.up(f, x, y); }); }
    // Down and up in one frame: a tap where the drag time is above 0.
    void click(double x, double y) {
        one_frame([&](rt::InputScript& s, long f) { s.down(f, x, y).up(f, x, y); });
    }
    // Runs a whole script whose frames count from the next frame as 1.
    void run_script(const rt::InputScript& relative, long frames) {
        const long base = world_.frame();
        for (long i = 1; i <= frames && !world_.game_ended(); ++i) {
            rt::FrameInput in = relative.at(i, world_.device_viewport());
            rt::InputScript one;
            for (const rt::TouchEvent& e : in.touch) {
                if (e.type == rt::TouchEvent::Type::down) one.down(base + i, e.raw_x, e.raw_y);
                if (e.type == rt::TouchEvent::Type::move) one.move(base + i, e.raw_x, e.raw_y);
                if (e.type == rt::TouchEvent::Type::up) one.up(base + i, e.raw_x, e.raw_y);
            }
            one.space(base + i, in.space_held);
            driver_.run_frame(one);
        }
    }

private:
    template <class F>
    void one_frame(F&& add) {
        rt::InputScript s;
        add(s, world_.frame() + 1);
        driver_.run_frame(s);
    }
    rt::World& world_;
    rt::HeadlessDriver driver_;
};

// Holds the World so that it is built before the driver that refers to it.
struct WorldHolder {
    rt::World w;
};

// Every kind and room registered by hand, with the stand-in sprites.
class ScreensWorld : public WorldHolder, public Driven {
public:
    ScreensWorld() : Driven(w), save_dir(fresh_temp_dir()) {
        auto game = std::make_shared<game::Game>();
        game->assets_dir = GAME_ASSETS_DIR;
        game->wordlist_path = std::string(GAME_ASSETS_DIR) + "/atw2-7check.txt";
        w.set_app(game);
        g = game.get();
        w.save_folder().set_dir(save_dir.string());
        w.random().seed_with(7);
        w.random().set_deterministic(true);
        const std::string sprites = std::string(GAME_ASSETS_DIR) + "/sprites/";
        if (auto err = w.sprites().load(sprites + "sprites.txt")) ADD_FAILURE() << *err;
        if (auto err = w.sprites().load_frame_extents("spr_glyphs", sprites + "spr_glyphs.txt"))
            ADD_FAILURE() << *err;
        game->fnt_logo = w.fonts().add_ttf_font({"fnt_logo", "logo.ttf", 220});
        game->fnt_test = w.fonts().add_ttf_font({"fnt_test", "test.ttf", 32});
        game->fnt_pause_small = w.fonts().add_ttf_font({"fnt_pause_small", "small.ttf", 36});
        game::register_core_kinds(w.kinds());
        game::register_screen_kinds(w.kinds());
        game::register_play_scripts(*game);
        for (rt::RoomDef& room : game::game_rooms()) w.add_room(std::move(room));
    }
    ~ScreensWorld() {
        std::error_code ec;
        std::filesystem::remove_all(save_dir, ec);
    }

    // Writes save-file values before the game starts or between rooms.
    void save_value(const std::string& section, const std::string& key, double v) {
        game::SaveFile save(w);
        save.write(section, key, v);
    }
    double saved(const std::string& section, const std::string& key, double def = -1) {
        game::SaveFile save(w);
        return save.read(section, key, def);
    }
    bool has_saved(const std::string& section, const std::string& key) {
        game::SaveFile save(w);
        return save.key_exists(section, key);
    }

    // Runs start-up (defaults, font, word list), then opens `room` directly.
    void open(const std::string& room, int mode = -1) {
        if (!started_) {
            w.start();
            started_ = true;
        }
        for (rt::Instance* ini : w.all_of(game::obj_ini)) w.destroy(*ini);
        if (mode >= 0) g->mode = mode;
        w.goto_room(room);
        run(1);
    }
    // An empty room with start-up done, for kinds created directly.
    void open_empty() {
        open("rm_settings");
        clear_room();
    }
    void clear_room() {
        for (rt::Instance* i : w.all()) w.destroy(*i);
    }

    game::Game* g = nullptr;
    std::filesystem::path save_dir;

private:
    bool started_ = false;
};

// The whole game installed from the real assets, as the front end starts it.
class GameWorld : public WorldHolder, public Driven {
public:
    explicit GameWorld(game::StartOptions options = {}) : Driven(w), save_dir(fresh_temp_dir()) {
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = save_dir.string();
        if (!options.seed) options.seed = 11;
        if (auto err = game::install(w, options)) error = *err;
        g = &game::game_of(w);
    }
    ~GameWorld() {
        std::error_code ec;
        std::filesystem::remove_all(save_dir, ec);
    }
    double saved(const std::string& section, const std::string& key, double def = -1) {
        game::SaveFile save(w);
        return save.read(section, key, def);
    }
    void save_value(const std::string& section, const std::string& key, double v) {
        game::SaveFile save(w);
        save.write(section, key, v);
    }

    std::string error;
    game::Game* g = nullptr;
    std::filesystem::path save_dir;
};

// Texts of the current draw list.
inline std::vector<rt::TextCmd> drawn_texts(const rt::World& w) {
    std::vector<rt::TextCmd> out;
    for (const rt::DrawCmd& c : w.draw_list().commands())
        if (const auto* t = std::get_if<rt::TextCmd>(&c)) out.push_back(*t);
    return out;
}
inline std::optional<rt::TextCmd> find_text(const rt::World& w, const std::string& text) {
    for (const rt::TextCmd& t : drawn_texts(w))
        if (t.text == text) return t;
    return std::nullopt;
}
inline bool drawn(const rt::World& w, const std::string& text) { return find_text(w, text).has_value(); }

template <class T>
T* only(rt::World& w, rt::KindId kind) {
    auto all = w.all_of(kind);
    EXPECT_EQ(all.size(), 1u) << "instances of kind " << kind;
    return all.empty() ? nullptr : static_cast<T*>(all.front());
}

}  // namespace screens_test

// A headless play field for tests: a World with the game's globals, the
// play-field sprite geometry (no art), the core kinds, a temporary save
// folder, and helpers to place tiles and cells and to run frames.
#pragma once
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cells.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "core/playfield.h"
#include "core/register_kinds.h"
#include "core/startup.h"
#include "runtime/runtime.h"
#include "core/save_file.h"

namespace test_support {

// Cells by row and column (bucket rows 1 and 2) and by number (rusty buckets 1..5).
constexpr rt::KindId bucket_cell(int row, int column) {
    return (row == 1 ? game::obj_count11 : game::obj_count21) + column - 1;
}
constexpr rt::KindId rusty_bucket(int n) { return game::obj_hold1 + n - 1; }

// A play controller with the real fields and no behaviour: tests set its
// fields by hand, and no mode step spawns tiles behind their back.
struct InertController : game::PlayController {
    void on_create(rt::World&) override {}
    void on_step(rt::World&) override {}
    void on_draw(rt::World&) override {}
    void on_key_space(rt::World&) override {}
    void on_drag_start_anywhere(rt::World&) override {}
    void on_drag_end_anywhere(rt::World&) override {}
};

// The sprites in the game's sprite order. Only the geometry counts here;
// the flower stages must be sprites 18..21, so unused slots are padded.
inline void add_play_field_sprites(rt::SpriteRegistry& sprites) {
    auto add = [&](const std::string& name, int frames, int w, int h, int ox, int oy) {
        sprites.add(rt::SpriteInfo{name, frames, w, h, ox, oy, 0, 0, w - 1, h - 1, {}});
    };
    add("spr_tile", 3, 120, 120, 60, 60);
    add("spr_cell", 2, 180, 180, 90, 90);
    add("spr_rusty", 2, 180, 180, 90, 90);
    add("spr_check", 1, 160, 160, 80, 80);
    add("spr_check_area", 1, 1080, 360, 540, 290);
    add("spr_flower_pot", 1, 1080, 20, 540, 10);
    add("spr_letters", 1, 220, 300, 110, 300);
    add("spr_waterline1", 1, 1080, 1920, 540, 960);
    add("spr_waterline2", 1, 1080, 1920, 540, 960);
    add("spr_waterline3", 1, 1080, 1920, 540, 960);
    add("spr_rain_drop", 1, 6, 36, 3, 18);
    add("spr_glyphs", 73, 100, 120, 0, 0);
    while (sprites.count() < game::kFlowerFirstStage) add("spr_unused_" + std::to_string(sprites.count()), 1, 1, 1, 0, 0);
    for (int stage = 1; stage <= 4; ++stage) add("spr_flower_" + std::to_string(stage), 1, 220, 300, 110, 300);
}

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "core_tests_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct PlayFieldOptions {
    // The room the test starts in: rm_ini, rm_main, rm_settings or rm_play.
    std::string start_room = "rm_play";
    // Place the play field of rm_play, less these kinds (e.g. the pot).
    bool play_field = true;
    std::set<rt::KindId> leave_out;
    // obj_spawner in rm_play: the inert stand-in, or none.
    bool controller = true;
    // obj_ini in rm_ini.
    bool startup_object = false;
};

class PlayField {
public:
    explicit PlayField(PlayFieldOptions options = {}) : options_(std::move(options)) {
        world.set_app(game_ptr);
        world.save_folder().set_dir(save_dir.path().string());
        add_play_field_sprites(world.sprites());
        game::register_core_kinds(world.kinds());
        world.kinds().add<InertController>(game::obj_spawner, "obj_spawner");
        game().fnt_tomble_wusk = game::build_sprite_font(world);
        game().wordlist_path = (save_dir.path() / "words.txt").string();
    }

    // Adds the rooms and enters the start room; a start room other than the
    // first is entered at the end of one empty frame.
    void start() {
        rt::RoomDef ini{"rm_ini", {}, rt::kBlack, 0, 0};
        if (options_.startup_object) ini.instances.push_back({game::obj_ini, 540, 960, 0});
        rt::RoomDef play{"rm_play", {}, rt::kBlack, 0, 0};
        if (options_.play_field) {
            for (const rt::Placement& p : game::play_field_placements())
                if (!options_.leave_out.count(p.kind)) play.instances.push_back(p);
        }
        if (options_.controller) play.instances.push_back({game::obj_spawner, 0, 0, 0});
        world.add_room(ini);
        world.add_room(rt::RoomDef{"rm_main", {}, rt::kBlack, 0, 0});
        world.add_room(rt::RoomDef{"rm_settings", {}, rt::kBlack, 0, 0});
        world.add_room(play);
        world.start();
        if (options_.start_room != "rm_ini") {
            world.goto_room(options_.start_room);
            run(1);
        }
    }

    game::Game& game() { return *game_ptr; }

    // --- placing ---
    // A tile at full size (new tiles start tiny and grow for 66 updates).
    game::LetterTile* tile(char upper, double x, double y) {
        auto* t = world.create_as<game::LetterTile>(game::letter_kind(upper), x, y, game::kTileDepth);
        t->xscale = t->yscale = 1;
        return t;
    }
    game::LetterTile* new_tile(char upper, double x, double y) {
        return world.create_as<game::LetterTile>(game::letter_kind(upper), x, y, game::kTileDepth);
    }
    game::Cell* cell(rt::KindId kind) { return world.first_as<game::Cell>(kind); }
    // A tile lying in a cell as a snap leaves it.
    game::LetterTile* tile_in_cell(char upper, rt::KindId cell_kind) {
        game::Cell* c = cell(cell_kind);
        game::LetterTile* t = tile(upper, c->x, c->y);
        t->hspeed = t->vspeed = 0;
        t->frame = 1;
        c->frame = 1;
        return t;
    }
    game::PlayController* controller() { return world.first_as<game::PlayController>(game::obj_spawner); }
    game::Flower* flower() { return world.first_as<game::Flower>(game::obj_flower); }

    // --- running ---
    long next_frame() const { return world.frame() + 1; }
    void run(long frames, const rt::InputScript& script = {}) { driver_.run(frames, script); }
    // Runs frames until (and including) the script's last frame.
    void run_script(const rt::InputScript& script) {
        if (script.last_frame() >= next_frame()) run(script.last_frame() - world.frame(), script);
    }

    // --- touch scripts (absolute frames) ---
    // Down at `frame`, on the target in the next frame, up there one frame later.
    static void drop(rt::InputScript& s, long frame, double x1, double y1, double x2, double y2) {
        s.down(frame, x1, y1);
        s.move(frame + 1, x2, y2);
        s.up(frame + 2, x2, y2);
    }
    static void tap(rt::InputScript& s, long frame, double x, double y) {
        s.down(frame, x, y);
        s.up(frame, x, y);
    }

    // --- the save file ---
    void write_save_text(const std::string& text) {
        std::ofstream(save_dir.path() / game::kSaveFileName) << text;
    }
    double saved(const std::string& section, const std::string& key, double def) {
        rt::IniFile ini;
        ini.open(world.save_folder(), game::kSaveFileName);
        return ini.read_real(section, key, def);
    }
    bool saved_exists(const std::string& section, const std::string& key) {
        rt::IniFile ini;
        ini.open(world.save_folder(), game::kSaveFileName);
        return ini.key_exists(section, key);
    }

    // --- the draw list of the last frame ---
    std::vector<rt::TextCmd> texts() const {
        std::vector<rt::TextCmd> out;
        for (const rt::DrawCmd& c : world.draw_list().commands())
            if (const auto* t = std::get_if<rt::TextCmd>(&c)) out.push_back(*t);
        return out;
    }
    std::vector<rt::TextCmd> texts(const std::string& text) const {
        std::vector<rt::TextCmd> out;
        for (const rt::TextCmd& t : texts())
            if (t.text == text) out.push_back(t);
        return out;
    }

    TempDir save_dir;
    std::shared_ptr<game::Game> game_ptr = std::make_shared<game::Game>();
    rt::World world;

private:
    PlayFieldOptions options_;
    rt::HeadlessDriver driver_{world};
};

}  // namespace test_support

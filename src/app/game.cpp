#include "app/game.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/rooms.h"
#include "core/globals.h"
#include "core/play_scripts.h"
#include "variants/variants.h"
#include "core/playfield.h"
#include "core/register_kinds.h"
#include "core/sounds.h"
#include "core/startup.h"
#include "screens/register_screens.h"

namespace game {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> need_file(const std::string& what, const std::string& path) {
    if (!fs::is_regular_file(path)) return "error: " + what + " " + path + ": file missing";
    return std::nullopt;
}

// Registers the TTF fonts listed in fonts.txt ("name file point_size").
std::optional<std::string> load_ttf_fonts(rt::World& w, const std::string& dir) {
    const std::string list = dir + "/fonts.txt";
    if (auto err = need_file("font list", list)) return err;
    std::ifstream in(list);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        rt::TtfFont font;
        if (!(fields >> font.name >> font.file >> font.point_size)) {
            return "error: font list " + list + ": line " + std::to_string(number) + " is not 'name file size'";
        }
        if (auto err = need_file("font", dir + "/" + font.file)) return err;
        w.fonts().add_ttf_font(font);
    }
    return std::nullopt;
}

// The word list must hold at least the lines the start-up object reads.
std::optional<std::string> check_word_list(const std::string& path) {
    if (auto err = need_file("word list", path)) return err;
    std::ifstream in(path);
    int lines = 0;
    std::string line;
    while (lines < kWordListLines && std::getline(in, line)) ++lines;
    if (lines < kWordListLines) {
        return "error: word list " + path + ": only " + std::to_string(lines) + " of " +
               std::to_string(kWordListLines) + " lines";
    }
    return std::nullopt;
}

std::optional<std::string> load_assets(rt::World& w, Game& g) {
    const std::string sprites = g.assets_dir + "/sprites/sprites.txt";
    if (auto err = need_file("sprite list", sprites)) return err;
    if (auto err = w.sprites().load(sprites)) return "error: " + *err;
    const std::string glyphs = g.assets_dir + "/sprites/spr_glyphs.txt";
    if (auto err = need_file("glyph metrics", glyphs)) return err;
    if (auto err = w.sprites().load_frame_extents("spr_glyphs", glyphs)) return "error: " + *err;
    for (int stage = 1; stage <= 4; ++stage) {
        if (w.sprites().find("spr_flower_" + std::to_string(stage)) != kFlowerFirstStage + stage - 1) {
            return "error: sprite list " + sprites + ": spr_flower_1..4 must be sprites 18..21";
        }
    }
    if (auto err = load_ttf_fonts(w, fonts_dir(g.assets_dir))) return err;
    g.fnt_logo = w.fonts().find("fnt_logo");
    g.fnt_test = w.fonts().find("fnt_test");
    g.fnt_pause_small = w.fonts().find("fnt_pause_small");
    for (const std::string& s : sound_names()) {
        if (auto err = need_file("sound", sound_path(g.assets_dir, s))) return err;
    }
    g.wordlist_path = g.assets_dir + "/atw2-7check.txt";
    return check_word_list(g.wordlist_path);
}

}  // namespace

std::string sprite_path(const std::string& assets_dir, const std::string& sprite) {
    return assets_dir + "/sprites/" + sprite + ".png";
}

std::string sound_path(const std::string& assets_dir, const std::string& sound) {
    return assets_dir + "/sounds/" + sound + ".wav";
}

std::string fonts_dir(const std::string& assets_dir) { return assets_dir + "/fonts"; }

const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(std::begin(kSongs), std::end(kSongs));
        all.insert(all.end(), std::begin(kRains), std::end(kRains));
        return all;
    }();
    return names;
}

std::optional<std::string> install(rt::World& world, const StartOptions& options) {
    auto g = std::make_shared<Game>();
    g->assets_dir = options.assets_dir;
    world.set_app(g);
    world.save_folder().set_dir(options.save_dir.empty() ? rt::SaveFolder::default_dir("tomblewusk")
                                                         : options.save_dir);
    if (options.seed) {
        world.random().seed_with(*options.seed);
        world.random().set_deterministic(true);
    }
    if (auto err = load_assets(world, *g)) return err;

    register_core_kinds(world.kinds());
    register_screen_kinds(world.kinds());
    register_play_scripts();
    for (rt::RoomDef& room : game_rooms()) world.add_room(std::move(room));

    if (!options.start_room.empty()) {
        if (world.room_index_of(options.start_room) < 0) {
            return "error: no room named " + options.start_room;
        }
        if (options.start_mode < -1 || options.start_mode > kEndlessMode) {
            return "error: mode " + std::to_string(options.start_mode) + " is not 0 to 52";
        }
        // Skipping the splash: the start-up object's creation still prepares
        // what every room relies on (save defaults, font, word list, mode),
        // then the asked room opens before the first frame.
        world.destroy(*world.create(obj_ini, 0, 0, 0));
        if (options.start_mode >= 0) g->mode = options.start_mode;
    }
    world.start(options.start_room);
    return std::nullopt;
}

}  // namespace game

/*
 * Turns an assets folder and a set of options into a started world. install() puts a shared Game
 * into the world, then load_assets() reads and checks the files in a fixed order, handing the
 * bytes of images, fonts and sounds on to the front end as each passes. Kinds, scripts and rooms
 * are registered after that, and the start comes last. Every step reports failure as a filled
 * optional and success as an empty one, and the first failure ends the installation, leaving what
 * was already set in the world.
 */
#include "app/game.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include "app/rooms.h"
#include "core/globals.h"
#include "core/play_scripts.h"
#include "core/playfield.h"
#include "core/register_kinds.h"
#include "core/sounds.h"
#include "core/startup.h"
#include "core/word_lookup.h"
#include "modes/mode_table.h"
#include "runtime/asset_check.h"
#include "runtime/excerpt.h"
#include "screens/register_screens.h"

namespace game {

namespace {

// The largest asset files the game expects, with room to spare.
constexpr std::uintmax_t kMostListBytes = 1u << 20;
constexpr std::uintmax_t kMostImageBytes = 64u << 20;
// The shift is done in unsigned int before it widens: 256u << 20 is 268,435,456 and fits 32 bits,
// but 4096u << 20 would wrap to 0.
constexpr std::uintmax_t kMostSoundBytes = 256u << 20;
constexpr std::uintmax_t kMostFontBytes = 64u << 20;
constexpr int kMostPointSize = 1000;

// Gives lines such as "error: sound <path>: <why>". Loaders that word their own message get only
// the "error: " prefix from load_assets().
std::string fault(const std::string& what, const std::string& path, const std::string& why) {
    return "error: " + what + " " + rt::path_excerpt(path) + ": " + why;
}

using TakeFile = std::function<void(AssetFile&&)>;

// Hands a file whose check has passed on to the front end, if it takes them.
void hand_on(const TakeFile& take, AssetFile::Kind kind, int index, const std::string& path, std::string& bytes,
             int frames = 1) {
    // The bytes are moved out, so a caller must not read them after this call. Each caller
    // declares its string inside the loop and starts the next file with a fresh one.
    if (take) take(AssetFile{kind, index, path, std::move(bytes), frames});
}

// A list read by a parser that opens the file itself: only its presence and kind are checked here.
std::optional<std::string> need_file(const std::string& what, const std::string& path) {
    std::string bytes;
    if (auto why = rt::read_asset_file(path, kMostListBytes, &bytes)) return fault(what, path, *why);
    return std::nullopt;
}

// Registers the TTF fonts listed in fonts.txt, each checked to be a whole
// font file; the list must name every font the game draws with.
std::optional<std::string> load_ttf_fonts(rt::World& w, Game& g, const std::string& dir, const TakeFile& take) {
    const std::string list = dir + "/fonts.txt";
    std::string text;
    if (auto why = rt::read_asset_file(list, kMostListBytes, &text)) return fault("font list", list, *why);
    std::vector<rt::TtfFont> fonts;
    if (auto why = read_font_list(text, &fonts)) return fault("font list", list, *why);
    for (const rt::TtfFont& font : fonts) {
        const std::string path = dir + "/" + font.file;
        std::string bytes;
        if (auto why = rt::read_asset_file(path, kMostFontBytes, &bytes)) return fault("font", path, *why);
        if (auto why = rt::check_ttf(bytes)) return fault("font", path, *why);
        // A font is registered only once its file has passed, and the id it gets here is the index
        // the front end receives.
        hand_on(take, AssetFile::Kind::font, w.fonts().add_ttf_font(font), path, bytes);
    }
    // Looked up by name, so the order of lines in fonts.txt is free. Each pointer leads to the
    // field of Game that receives the id.
    for (auto [name, id] : {std::pair{"fnt_logo", &g.fnt_logo}, std::pair{"fnt_test", &g.fnt_test},
                            std::pair{"fnt_pause_small", &g.fnt_pause_small}}) {
        *id = w.fonts().find(name);
        if (!w.fonts().ttf_font(*id))
            return fault("font list", list, std::string("no line for ") + name + ", a font the game draws with");
    }
    return std::nullopt;
}

// Every sprite's image is a whole PNG of the size sprites.txt gives it: a
// strip of its frames, each cut to the trim rectangle.
std::optional<std::string> check_sprite_images(rt::World& w, const std::string& assets_dir, const TakeFile& take) {
    for (rt::SpriteId id = 0; id < w.sprites().count(); ++id) {
        const rt::SpriteInfo& info = *w.sprites().get(id);
        const std::string path = sprite_path(assets_dir, info.name);
        std::string bytes;
        if (auto why = rt::read_asset_file(path, kMostImageBytes, &bytes)) return fault("sprite image", path, *why);
        rt::ImageSize size;
        // The strip is one row of frames: 4 frames trimmed to 50x60 need an image of exactly
        // 200x60.
        if (auto why = rt::check_png(bytes, &size)) return fault("sprite image", path, *why);
        // Both sides are bounded by the sprite list's reader; no overflow.
        if (size.width != info.trim_w * info.frames || size.height != info.trim_h)
            return fault("sprite image", path,
                         std::to_string(size.width) + "x" + std::to_string(size.height) +
                             " pixels, sprites.txt says " + std::to_string(info.frames) + " frames trimmed to " +
                             std::to_string(info.trim_w) + "x" + std::to_string(info.trim_h));
        hand_on(take, AssetFile::Kind::sprite, id, path, bytes, info.frames);
    }
    return std::nullopt;
}

std::optional<std::string> check_word_list(const std::string& path) {
    std::string text;
    if (auto why = rt::read_asset_file(path, kMostListBytes, &text)) return fault("word list", path, *why);
    if (auto why = word_list_problem(text)) return fault("word list", path, *why);
    return std::nullopt;
}

std::optional<std::string> load_assets(rt::World& w, Game& g, const TakeFile& take) {
    const std::string sprites = g.assets_dir + "/sprites/sprites.txt";
    if (auto err = need_file("sprite list", sprites)) return err;
    if (auto err = w.sprites().load(sprites)) return "error: " + *err;
    // The stages are also reached by fixed ids, so their place in sprites.txt matters: counting
    // from 18, spr_flower_3 must be sprite 20.
    for (int stage = 1; stage <= 4; ++stage) {
        if (w.sprites().find("spr_flower_" + std::to_string(stage)) != kFlowerFirstStage + stage - 1)
            return fault("sprite list", sprites, "spr_flower_1..4 must be sprites 18..21");
    }
    // The images before the glyph metrics, which are sized by a frame count
    // the image has now confirmed.
    if (auto err = check_sprite_images(w, g.assets_dir, take)) return err;
    const std::string glyphs = g.assets_dir + "/sprites/spr_glyphs.txt";
    if (auto err = need_file("glyph metrics", glyphs)) return err;
    if (auto err = w.sprites().load_frame_extents("spr_glyphs", glyphs)) return "error: " + *err;
    if (auto err = load_ttf_fonts(w, g, fonts_dir(g.assets_dir), take)) return err;
    // The position in sound_names() goes along as the index, so reordering that list renumbers the
    // sounds for the front end.
    for (std::size_t i = 0; i < sound_names().size(); ++i) {
        const std::string path = sound_path(g.assets_dir, sound_names()[i]);
        std::string bytes;
        if (auto why = rt::read_asset_file(path, kMostSoundBytes, &bytes)) return fault("sound", path, *why);
        if (auto why = rt::check_wav(bytes)) return fault("sound", path, *why);
        hand_on(take, AssetFile::Kind::sound, static_cast<int>(i), path, bytes);
    }
    // The check below drops the text it reads; only the path stays in Game for reading the words
    // later.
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

// Fonts are appended, and those from lines before a bad one stay in the vector on failure, so the
// result counts only when nothing is returned.
std::optional<std::string> read_font_list(const std::string& text, std::vector<rt::TtfFont>* fonts) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Skipped lines are still counted, so the number in a message matches the file. A line
        // holding only spaces is not empty and is refused below.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        rt::TtfFont font;
        std::string extra;
        const auto at = [&](const std::string& why) -> std::optional<std::string> {
            return "line " + std::to_string(number) + " " + why;
        };
        // The second read must fail: "fnt_logo logo.ttf 40 bold" has a fourth field and is
        // refused, while trailing spaces pass.
        if (!(fields >> font.name >> font.file >> font.point_size) || (fields >> extra))
            return at("is not 'name file size'");
        if (font.point_size < 1 || font.point_size > kMostPointSize)
            return at("has a point size outside 1 to " + std::to_string(kMostPointSize));
        // The name is joined to the fonts folder with a slash, so with no slash in it and ".."
        // excluded the path cannot climb out.
        if (font.file.find('/') != std::string::npos || font.file == "..")
            return at("names a file outside the fonts folder");
        fonts->push_back(font);
    }
    return std::nullopt;
}

std::optional<std::string> word_list_problem(const std::string& text) {
    std::size_t at = 0;
    for (int n = 0; n < kWordListLines; ++n) {
        // After a final newline `at` equals the size, so "ab\n" counts as one line, not two. After
        // a last line without a newline it is one past the size, hence >= and not ==. Text beyond
        // the expected number of lines is not looked at.
        if (at >= text.size())
            return "only " + std::to_string(n) + " of " + std::to_string(kWordListLines) + " lines";
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // as the reader takes it
        at = end + 1;
        // Blocks of 2 to 6 letters, then 7-letter words to the end.
        std::size_t letters = 7;
        // The index into kBlocks is the word length, and each block is half open: its end is the
        // first line of what follows. A line in no block keeps the 7.
        for (std::size_t length = 2; length < std::size(kBlocks); ++length) {
            if (n >= kBlocks[length].begin && n < kBlocks[length].end) letters = length;
        }
        // An empty line passes this test, as all_of is true for no characters; the length
        // comparison is what refuses it.
        const bool lower = std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (line.size() != letters || !lower)
            return "line " + std::to_string(n + 1) + " " + rt::excerpt(line) + " is not " + std::to_string(letters) +
                   " letters a-z";
    }
    return std::nullopt;
}

const std::vector<std::string>& sound_names() {
    // Built once, on first use, and never changed, so the returned reference stays valid. Songs
    // come first: the first rain's index is the number of songs.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(std::begin(kSongs), std::end(kSongs));
        all.insert(all.end(), std::begin(kRains), std::end(kRains));
        return all;
    }();
    return names;
}

std::optional<std::string> install(rt::World& world, const StartOptions& options) {
    // The world shares ownership through set_app(), so the Game outlives this function; `g`
    // remains usable here for filling it in.
    auto g = std::make_shared<Game>();
    g->assets_dir = options.assets_dir;
    world.set_app(g);
    world.save_folder().set_dir(options.save_dir.empty() ? rt::SaveFolder::default_dir("tomblewusk")
                                                         : options.save_dir);
    if (options.seed) {
        world.random().seed_with(*options.seed);
        world.random().set_deterministic(true);
    }
    if (auto err = load_assets(world, *g, options.take_file)) return err;

    // Kinds must be known before anything is created, be it the start-up object below or the
    // instances of the first room.
    register_core_kinds(world.kinds());
    register_screen_kinds(world.kinds());
    register_play_scripts(*g);
    for (rt::RoomDef& room : game_rooms()) world.add_room(std::move(room));
    if (!options.start_room.empty()) {
        // The name can be looked up only now that all rooms are added. start_mode is read only
        // along with a start room; without one, even a bad mode number is ignored.
        if (world.room_index_of(options.start_room) < 0) {
            return "error: no room named " + rt::excerpt(options.start_room);
        }
        if (options.start_mode != -1 && !is_mode(options.start_mode)) {
            return "error: mode " + std::to_string(options.start_mode) + " is not 0 to " +
                   std::to_string(kModeCount - 1);
        }
    }
    // Nothing has started yet, and nothing fails from here on.
    if (options.check_assets) {
        if (auto err = options.check_assets(world)) return err;
    }

    if (!options.start_room.empty()) {
        // Skipping the splash: the start-up object's creation still prepares
        // what every room relies on (save defaults, font, word list, mode),
        // then the asked room opens before the first frame.
        world.destroy(*world.create(obj_ini, 0, 0, 0));
        // Set after the start-up object has run, since its creation prepares the mode too and
        // would overwrite an earlier value. Mode 0 is a real mode, so the test is >= 0.
        if (options.start_mode >= 0) g->mode = options.start_mode;
    }
    world.start(options.start_room);
    return std::nullopt;
}

}  // namespace game

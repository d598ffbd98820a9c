// The game as a whole: loads its assets, registers every entity kind and room
// with the runtime, and says which sounds and fonts a front end must provide.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/world.h"

namespace game {

// A sprite image, sound or TTF font file as the game's own checks read it,
// whole: a front end decodes these bytes instead of reading the file again.
struct AssetFile {
    enum class Kind { sprite, sound, font };
    Kind kind = Kind::sprite;
    int index = 0;  // the sprite's or the font's id, or the sound's place in sound_names()
    std::string path;
    std::string bytes;
    int frames = 1;  // a sprite image: its frames, side by side
};

struct StartOptions {
    std::string assets_dir;   // folder holding sprites/, fonts/, sounds/ and the word list
    std::string save_dir;     // folder of "save.ini"; empty: the user's data folder
    std::string start_room;   // empty: the first room; else open this room directly (tests, pictures)
    int start_mode = -1;      // with start_room: the global mode to set; -1 leaves it
    std::optional<unsigned long long> seed;  // fixed seed: deterministic run
    // Given each sprite image, TTF font and sound file as soon as the game's
    // check of it has passed; without it the bytes are dropped.
    std::function<void(AssetFile&&)> take_file;
    // A front end's own checks (decoding the images, sounds and fonts), run
    // after the game's, once only the start is left: after them nothing
    // fails, and the first room starts and reads the save file.
    std::function<std::optional<std::string>(rt::World&)> check_assets;
};

struct Game;  // the application's globals (core/globals.h)

// Loads every asset description and the word list, registers kinds and rooms
// and starts the first room. On failure returns one line naming the file.
std::optional<std::string> install(rt::World& world, const StartOptions& options);

// Reads fonts.txt ("name file point_size" lines, '#' comments) into `fonts`;
// the reason ("line N ...") when a line is bad, point sizes being 1 to 1000.
std::optional<std::string> read_font_list(const std::string& text, std::vector<rt::TtfFont>* fonts);

// Why `text` is not a word list the game can search: too few lines, or the
// first line that is not lowercase a-z of its block's length; nothing when fine.
std::optional<std::string> word_list_problem(const std::string& text);

// Sounds the front end loads (see sound_path).
const std::vector<std::string>& sound_names();

// Where the assets folder keeps each kind of file.
std::string sprite_path(const std::string& assets_dir, const std::string& sprite);  // PNG
std::string sound_path(const std::string& assets_dir, const std::string& sound);    // WAV
std::string fonts_dir(const std::string& assets_dir);

}  // namespace game

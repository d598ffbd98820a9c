// The game's globals: what outlives a room (mode, score, word list, fonts).
// One Game per World, reached through world.app<Game>().
#pragma once
#include <string>
#include <vector>

#include "core/frame_scratch.h"
#include "core/mode_facts.h"
#include "core/play_script_table.h"
#include "core/tile_index.h"
#include "core/word_lookup.h"
#include "runtime/world.h"

namespace game {

struct Game {
    int mode = kNormalMode;
    double score = 0;                   // the game-wide score
    std::vector<std::string> wordlist;  // set by the start-up object
    WordLookup words;                   // built from wordlist once, at start-up
    double totalscore = 0;              // best scores of modes 0..50 summed (title screen)
    double xlast = 0, ylast = 0;        // scratch of a tile swap
    double spawnfactor = 1;             // Endless slider result; nothing reads it
    double save = 0;                    // save control result; nothing reads it

    // Fonts, found once the assets are registered.
    rt::FontId fnt_tomble_wusk = rt::kNoFont;
    rt::FontId fnt_logo = rt::kNoFont;
    rt::FontId fnt_test = rt::kNoFont;
    rt::FontId fnt_pause_small = rt::kNoFont;

    TileIndex tiles;  // the letter tiles' boxes through an update phase
    FrameScratch scratch;
    // The play scripts this game runs: the shared ones and the steps of the
    // modes installed (modes/mode_table.h adds every mode's).
    PlayScriptTable scripts = core_play_script_table();

    std::string assets_dir;     // the folder install() loaded the assets from
    std::string wordlist_path;  // the start-up object reads the word list from here
};

inline Game& game_of(rt::World& w) { return w.app<Game>(); }

// The number of word-list lines the game reads; a shorter file is refused.
constexpr int kWordListLines = 23335;

}  // namespace game

// The play controller obj_spawner: one per play field. It holds every
// per-game value and runs the step of the current mode once per frame, as
// entry mode + 4 of the play script table.
#pragma once
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "core/objects.h"
#include "runtime/instance.h"

namespace game {

// A per-mode slot: a number, a text, a list of texts or a reference to a tile.
struct TileRef {
    rt::InstanceId id = 0;
    bool operator==(const TileRef&) const = default;
};
using ModeVar = std::variant<double, std::string, std::vector<std::string>, TileRef>;
std::string modevar_text(const ModeVar& v);  // as the diagnostic overlay prints it

struct PlayController : rt::Instance {
    // Settings and best score, read on creation.
    double music_setting = 1, sfx_setting = 1, man_check = 0;
    double high_score = 0;

    double strike = 0;
    double time = 30;  // frames to the next spawn attempt
    double check = 0;  // 1: the next step runs the word check

    // Draws of a spawn attempt.
    double random_number_index = 0, random_score_factor = 0;
    double score_difficulty_check = 0, score_factor = 0;
    double difficulty = 0;
    double xspawn = 50, yspawn = 115;

    // Letter counts (scr_vtc) and the next letter (scr_spawn).
    int spawn_index = 3;
    double spawn_vowel = 0;
    double vowel_count = 0, consonant_count = 0;
    double vtc_ratio = 0;
    double timeto = 120;
    std::array<double, obj_Z + 1> lettermax{};  // slots obj_A..obj_Z used

    double adscore = 0;
    std::string word1 = "nullyyyy", word2 = "nullyyyy";
    double word_check = 0;
    std::string countobj = "null", lettercheck = "null";
    double countx = 0, county = 0;
    std::string set_letter = " ";
    double save = 0;
    double juggle = 0, juggle_check = 0;

    ModeVar modevar = 0.0, modevar1 = 0.0, modevar50 = 1.0, modevar51 = 0.0;
    std::string text;  // the mode banner

    // Loop counters and word-check scratch that steps set before use.
    int i = 0, j = 0, k = 0;
    rt::KindId counto = 0, letterc = 0;

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_draw(rt::World& w) override;
    void on_key_space(rt::World& w) override;
    void on_drag_start_anywhere(rt::World& w) override;
    void on_drag_end_anywhere(rt::World& w) override;
};

// The banner title of a mode (0..52); mode 0's is one blank.
const std::string& mode_title(int mode);

}  // namespace game

// The challenges that change which letters fall and when: random removal
// (5), allowed vowels (10, 33) and bursts (30).
#include <algorithm>

#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "variants/variants.h"

namespace game {

namespace {

// Mode 5: at an attempt whose index is above 90000, one letter tile drains.
// Each try draws a kind and a point and takes that kind's tile nearest the
// point, reseeding after it, until a try finds a tile; so the kind is drawn
// with equal chance among the kinds that have tiles.
void remove_a_random_tile(PlayController& pc, rt::World& w) {
    if (pc.random_number_index <= 90000) return;
    bool any = false;
    for (rt::KindId k = obj_A; k <= obj_Z && !any; ++k) any = w.count(k) > 0;
    if (!any) return;
    rt::Random& random = w.random();
    rt::Instance* found = nullptr;
    while (!found) {
        const auto kind = static_cast<rt::KindId>(random.irandom_range(obj_A, obj_Z));
        const auto x = static_cast<double>(random.irandom_range(10, 1070));
        const auto y = static_cast<double>(random.irandom_range(10, 1910));
        found = w.instance_nearest(x, y, kind);
        random.randomize();
    }
    auto* tile = static_cast<LetterTile*>(found);
    pc.mode_state.removed_tile = tile->id;
    tile->kill = 1;
    // The cells under it show empty; their letters wait for the next sync pass.
    for (rt::KindId c = first_cell; c <= last_cell; ++c) {
        for (rt::Instance* cell : w.kind_list(c)) {
            if (cell->active() && w.bounds(*cell).contains(tile->x, tile->y)) cell->frame = 0;
        }
    }
}

// Modes 10 and 33: a due vowel falls only if it is one of the mode's, however
// many of its kind are in play.
struct AllowedVowels {
    int mode;
    const char* capitals;
};
constexpr AllowedVowels kAllowedVowels[] = {{10, "AE"}, {33, "UOI"}};

// Mode 30: while fewer than 10 tiles are counted and the score is above 0,
// every frame is a spawn attempt, and the 11 frames after too.
void run_burst(PlayController& pc, rt::World& w) {
    if (pc.strike > 3) return;
    int& left = pc.mode_state.burst_frames_left;
    if (pc.vowel_count + pc.consonant_count < 10 && game_of(w).score > 0) left = 12;
    if (left > 0) {
        pc.time = 0;
        left -= 1;
    }
}

}  // namespace

std::vector<ModeRules> spawn_variant_rules() {
    std::vector<ModeRules> rows;
    {
        StepRules rules;
        rules.random_removal = remove_a_random_tile;
        rows.push_back({5, std::move(rules)});
    }
    for (const AllowedVowels& v : kAllowedVowels) {
        StepRules rules;
        const std::string_view capitals = v.capitals;
        rules.vowel_cap = [capitals](const PlayController& pc) {
            return std::any_of(capitals.begin(), capitals.end(),
                               [&](char c) { return pc.spawn_index == letter_kind(c); });
        };
        rows.push_back({v.mode, std::move(rules)});
    }
    {
        StepRules rules;
        rules.mode_state_update = run_burst;
        rows.push_back({30, std::move(rules)});
    }
    return rows;
}

}  // namespace game

// Zen (51): the normal game with a gentler speed-up from 1000 points on.
// Endless (52): no strikes and no game over; tiles come at least 120 frames
// apart, and after a consonant the speed-up never turns gentler.
#include "core/globals.h"
#include "core/objects.h"
#include "core/play_scripts.h"
#include "core/playfield.h"
#include "variants/variants.h"

namespace game {

namespace {

constexpr double kEndlessShortestDelay = 120;

// In place of the game-over block: every strike is forgotten at once.
void reset_strikes(PlayController& pc, rt::World& w) {
    pc.strike = 0;
    for (rt::Instance* flower : w.kind_list(obj_flower)) {
        if (flower->active()) flower->sprite = static_cast<Flower*>(flower)->letters_sprite;
    }
    for (rt::KindId line : {obj_waterline1, obj_waterline2, obj_waterline3}) {
        for (rt::Instance* i : w.all_of(line)) w.destroy(*i);
    }
    pc.time -= 1;
}

}  // namespace

std::vector<ModeRules> zen_and_endless_rules() {
    StepRules zen;
    zen.delay_rule = [](PlayController& pc, rt::World& w, bool) {
        set_spawn_delay(pc, game_of(w).score, gentle_base_delay, kShortestDelay);
    };
    StepRules endless;
    endless.game_over_block = reset_strikes;
    endless.delay_rule = [](PlayController& pc, rt::World& w, bool vowel_test) {
        set_spawn_delay(pc, game_of(w).score, vowel_test ? gentle_base_delay : early_base_delay,
                        kEndlessShortestDelay);
    };
    std::vector<ModeRules> rows;
    rows.push_back({kZenMode, std::move(zen)});
    rows.push_back({kEndlessMode, std::move(endless)});
    return rows;
}

}  // namespace game

// The challenge list rm_challenges: the list controller obj_scroll lays one
// card per unlocked challenge (and one for the next locked one) along a strip
// and scrolls the view over it; a tap on an unlocked card plays it.
#pragma once
#include <string>

#include "core/globals.h"
#include "runtime/instance.h"
#include "screens/scrolling.h"

namespace game {

constexpr double kCardWidth = 1080;

// Card texts: unlocked "<title>: \n <sentence>" (the sentence from
// core/mode_facts.h), locked one line.
std::string unlocked_card_text(int challenge);
std::string locked_card_text(int challenge);
bool challenge_unlocked(const rt::World& w, int challenge);

struct ListController : rt::Instance {
    double unlocked = 1;      // cards made
    double scroll_width = 0;  // the strip, kCardWidth per card
    ScrollState scroll_state;

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

struct ChallengeCard : rt::Instance {
    int challenge = 0;
    std::string text;
    std::string record;

    void on_create(rt::World& w) override;
    void on_tap(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

}  // namespace game

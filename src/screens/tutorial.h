// The tutorial room's page controller and its NEXT and BACK buttons. The
// controller shows one of ten pages, keeps the play controller from spawning
// and, while the score is below 100, keeps one T, C and A in play from the
// pages that introduce them.
#pragma once
#include <string>

#include "runtime/instance.h"

namespace game {

constexpr int kTutorialPages = 10;
const std::string& tutorial_page_text(int page);

struct TutorialController : rt::Instance {
    int tutorial = 0;  // the current page, 0 to 9

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

// NEXT and BACK draw only their labels; their sprites are their press areas.
struct NextButton : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

struct BackButton : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

}  // namespace game

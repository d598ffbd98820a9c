// The title room rm_main: the play button (which also works out the total
// score, resets the sounds, makes the rain and draws the title picture), the
// settings, tutorial and challenges buttons, the start-up fade and the
// decorative falling letter.
#pragma once
#include <array>
#include <iterator>

#include "core/startup.h"
#include "runtime/instance.h"

namespace game {

// Every title control fades in from alpha 0 by 0.01 per frame.
struct TitleControl : rt::Instance {
    void on_step(rt::World& w) override;
};

struct PlayButton : TitleControl {
    double first = 0;  // the save file's `first`, read on creation (0 when missing)
    // The bucket under each title letter, found once.
    std::array<rt::SpriteId, std::size(kTitleLetters)> bucket_sprites{};

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_release(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

struct SettingsButton : TitleControl {
    void on_create(rt::World& w) override;
    void on_release(rt::World& w) override;
};

struct TutorialButton : TitleControl {
    double first = 1;

    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
};

struct ChallengesButton : TitleControl {
    double first = 1;

    void on_create(rt::World& w) override;
    void on_release(rt::World& w) override;
};

// The black cover over the title room on the first arrival after a timed
// splash; it ends itself and the start-up object after 100 drawn frames.
struct FadeIn : rt::Instance {
    double fade_alpha = 1;
    double fade_transition = 0.01;

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

// A half-transparent letter drifting down; only room layouts place it.
struct FallingLetter : rt::Instance {
    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
};

}  // namespace game

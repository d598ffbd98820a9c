#include "screens/challenge_list.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

// In seconds: at 60 frames per second a little under ten frames (0.16 * 60 = 9.6).
constexpr double kListDragTime = 0.16;
// A touch that strays farther than this from its press (view units) is a
// drag, so a quick swipe scrolls the list instead of starting a card.
constexpr double kListTapDistance = 24;
// Higher depths are drawn first, so the cards lie under the controller, which its room places at
// -200, and the controller's score line stays on top.
constexpr int kCardDepth = -101;
// spr_challenge_card: the locked card has a padlock and a grey PLAY pill.
constexpr int kLockedCardFrame = 0;
constexpr int kUnlockedCardFrame = 1;

}  // namespace

std::string unlocked_card_text(int challenge) {
    const std::string title(mode_title(challenge));
    const std::string first_line = challenge == 26 ? ":" + title + " " : title + ": ";
    const bool two_blanks = challenge == 19 || challenge == 24 || challenge == 34;
    return first_line + "\n" + (two_blanks ? "  " : " ") + std::string(challenge_sentence(challenge));
}

std::string locked_card_text(int challenge) {
    return "Have a Total Score of over " + std::to_string(1000 * challenge) +
           " to play this challenge!";
}

// Each challenge needs 1000 points more than the one before: a total of 2999 opens 1 and 2,
// exactly 3000 opens 3 as well. A total that is not a number fails the comparison, so every card
// stays locked.
bool challenge_unlocked(const rt::World& w, int challenge) {
    return w.app<Game>().totalscore >= 1000.0 * challenge;
}

void ListController::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_list_controller");
    enable_scrolling(scroll_state);
    // One card at least and every card at most, whatever the total (negative,
    // huge or not a number): the list's width and view stay finite.
    const double cards = std::floor(game_of(w).totalscore / 1000) + 1;
    // A total of 3450 gives floor(3.45) + 1 = 4 cards, three open and the fourth locked. A total
    // of -500 gives 0 and is raised to 1; one that is not a number fails the comparison and also
    // ends as 1.
    unlocked = cards >= 1 ? std::min<double>(kChallenges, cards) : 1;
    scroll_width = kCardWidth * unlocked;
    // The cards must be made from left to right, because each takes its number from the count of
    // cards at its creation. Card 1 is centred at 540, card 4 at 540 + 1080 * 3 = 3780.
    for (int i = 1; i <= static_cast<int>(unlocked); ++i) {
        w.create(obj_challenges, 540 + kCardWidth * (i - 1), 960, kCardDepth);
    }
    w.set_drag_time(kListDragTime);
    w.set_tap_distance(kListTapDistance);
    // The list opens at the middle of the strip: three cards give (3240 - 1080) / 2 = 1080, which
    // shows card 2 exactly; four give 1620, halfway between cards 2 and 3.
    w.view().x = (scroll_width - kCardWidth) / 2;
    w.view().y = 0;
}

void ListController::on_step(rt::World& w) {
    scroll(w, scroll_state, 0, 0, scroll_width, 1920, 2, 2);
    // Has to follow scroll: taken earlier, the controller's sprite and score line would trail the
    // view by a frame.
    x = w.view().x + 540;
}

void ListController::on_press(rt::World& w) { w.goto_room(rm_main); }

void ListController::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    draw_total_score_and_back(w, x, y);
}

void ChallengeCard::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_challenge_card");
    challenge = w.count(obj_challenges);
    text = challenge_unlocked(w, challenge) ? unlocked_card_text(challenge)
                                            : locked_card_text(challenge);
    SaveFile save(w);
    const std::string key = record_key(challenge);
    record = "High Score: " +
             (save.key_exists("records", key) ? whole_number(save.read("records", key, 0)) : "0");
}

// Reacts to a tap, not a press, since a press on a card may also be the start of a scroll.
void ChallengeCard::on_tap(rt::World& w) {
    if (!challenge_unlocked(w, challenge)) return;
    // The mode is set at once but the room changes at the end of the frame, so the play room's
    // instances are created with the new mode in place.
    game_of(w).mode = challenge;
    w.goto_room(rm_play);
}

void ChallengeCard::on_draw(rt::World& w) {
    const bool open = challenge_unlocked(w, challenge);
    // Chosen before the base class draws the sprite, so that the picture matches the lock state of
    // this same frame.
    frame = open ? kUnlockedCardFrame : kLockedCardFrame;
    rt::Instance::on_draw(w);
    draw_text(w, x, y - 510, "Challenge " + std::to_string(challenge));
    draw_text(w, x, y - 170, text, {.wrap_width = 900, .line_sep = 100});
    if (open) draw_text(w, x, y + 170, record);
    draw_text(w, x, y + 510, "PLAY", {.alpha = open ? 1.0 : 0.4});
}

}  // namespace game

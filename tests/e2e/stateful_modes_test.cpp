// The modes that carry state, played headless in the whole installed game.
// The word modes (13, 14, 42, 40) are started from their card in the
// challenge list; tiles are laid into the bucket cells and the check raised
// as a release on the check area does, and each mode's state shows in the
// next check. The spawn variants (5, 10, 30, 33) run seeded games up to
// their game over, the space key held early on to raise the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/cells.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/play_controller.h"
#include "support/screens_fixture.h"

namespace {

using screens_test::GameWorld;
using game::LetterTile;
using game::PlayController;

PlayController* controller(GameWorld& g) { return g.w.first_as<PlayController>(game::obj_spawner); }

void press_and_release(GameWorld& g, const rt::Instance* i) {
    const double x = i->x, y = i->y;
    g.press(x, y);
    g.release(x, y);
}

// From the splash to the play room of challenge `n`, through its card: a
// saved record of 50000 unlocks every card, the list's view is put so that
// the card stands under the tap.
void start_challenge(GameWorld& g, int n) {
    ASSERT_EQ(g.error, "");
    g.save_value("settings", "first", 0);
    g.save_value("records", "0", 50000);
    g.press(540, 960);
    g.release(540, 960);
    ASSERT_EQ(g.w.room_name(), "rm_main");
    g.run(1);
    press_and_release(g, g.w.first(game::obj_challenges_button));
    ASSERT_EQ(g.w.room_name(), "rm_challenges");
    ASSERT_EQ(g.w.count(game::obj_challenges), 50);
    g.run(1);
    g.w.view().x = 1080.0 * (n - 1);
    g.click(540, 960);
    ASSERT_EQ(g.w.room_name(), "rm_play");
    ASSERT_EQ(g.g->mode, n);
    g.run(1);
    ASSERT_NE(controller(g), nullptr);
}

// Tiles for `word` in bucket row `row` from `column` on, lying as a snap leaves them.
std::vector<LetterTile*> lay(GameWorld& g, int row, int column, const std::string& word) {
    std::vector<LetterTile*> tiles;
    for (std::size_t n = 0; n < word.size(); ++n) {
        auto* cell = g.w.first_as<game::Cell>((row == 1 ? game::obj_count11 : game::obj_count21) + column - 1 +
                                              static_cast<int>(n));
        auto* t = g.w.create_as<LetterTile>(game::letter_kind(static_cast<char>(word[n] - 'a' + 'A')), cell->x,
                                            cell->y, game::kTileDepth);
        t->xscale = t->yscale = 1;
        t->hspeed = t->vspeed = 0;
        t->frame = 1;
        cell->frame = 1;
        tiles.push_back(t);
    }
    return tiles;
}

bool all_killed(const std::vector<LetterTile*>& tiles, int kill) {
    for (const LetterTile* t : tiles) {
        if (t->kill != kill) return false;
    }
    return true;
}

// Raises the check, runs the frame whose step checks; the points it gave.
double check(GameWorld& g) {
    const double before = g.g->score;
    controller(g)->check = 1;
    g.run(1);
    EXPECT_EQ(controller(g)->check, 0);
    return g.g->score - before;
}

// Lets drained tiles fade out, so no draining tile is a kind's first instance.
void let_drain(GameWorld& g) { g.run(60); }

// The first listed word of a length that passes `keep`.
std::string listed_word(GameWorld& g, int length, const std::function<bool(const std::string&)>& keep) {
    const game::WordBlock& block = game::kBlocks[length];
    for (int e = block.begin; e < block.end; ++e) {
        const std::string& w = g.g->wordlist[static_cast<std::size_t>(e)];
        if (keep(w)) return w;
    }
    ADD_FAILURE() << "no listed word of length " << length << " fits";
    return std::string(static_cast<std::size_t>(length), 'q');
}
bool holds(const std::string& w, char c) { return w.find(c) != std::string::npos; }

TEST(StatefulModes, NoRepeatsRefusesAWordUntilANewGame) {
    GameWorld g;
    start_challenge(g, 13);
    const std::string first = listed_word(g, 2, [](const std::string&) { return true; });
    const std::string second = listed_word(g, 2, [&](const std::string& w) { return w != first; });

    auto t1 = lay(g, 1, 1, first);
    EXPECT_EQ(check(g), 5) << first;
    EXPECT_TRUE(all_killed(t1, 1));
    EXPECT_EQ(controller(g)->mode_state.accepted_words, (std::vector<std::string>{"nulllly", "", first}));
    let_drain(g);

    auto again = lay(g, 1, 1, first);
    auto t2 = lay(g, 2, 1, second);
    EXPECT_EQ(check(g), 5) << "only the new word scores";
    EXPECT_TRUE(all_killed(again, 0)) << "the repeated word stays";
    EXPECT_TRUE(all_killed(t2, 1));
    EXPECT_EQ(controller(g)->mode_state.accepted_words,
              (std::vector<std::string>{"nulllly", "", first, "", "", second}));

    // Four tiles on the pot end the game; the step that shows the game-over
    // screen empties the list, the later ones keep only the marker.
    for (double x : {200.0, 400.0, 600.0, 800.0}) {
        auto* t = g.w.create_as<LetterTile>(game::letter_kind('K'), x, 1195, game::kTileDepth);
        t->xscale = t->yscale = 1;
    }
    for (int n = 0; n < 100 && !g.w.exists(game::obj_lose_screen); ++n) g.run(1);
    ASSERT_TRUE(g.w.exists(game::obj_lose_screen));
    EXPECT_TRUE(controller(g)->mode_state.accepted_words.empty());
    g.run(1);
    EXPECT_EQ(controller(g)->mode_state.accepted_words, std::vector<std::string>{"nulllly"});

    for (int n = 0; n < 600 && !g.w.exists(game::obj_rese); ++n) g.run(1);
    const rt::Instance* reset = g.w.first(game::obj_rese);
    ASSERT_NE(reset, nullptr);
    g.press(reset->x, reset->y);
    ASSERT_EQ(g.w.room_name(), "rm_play");
    ASSERT_EQ(controller(g)->strike, 0);
    EXPECT_TRUE(controller(g)->mode_state.accepted_words.empty()) << "a new game starts with no list";
    g.run(1);
    EXPECT_EQ(g.g->mode, 13);
    auto t3 = lay(g, 1, 1, first);
    EXPECT_EQ(check(g), 5) << "the first word scores again in the new game";
    EXPECT_TRUE(all_killed(t3, 1));
}

class StatefulModesCycle : public ::testing::TestWithParam<int> {};

TEST_P(StatefulModesCycle, TheNextLetterIsRequiredAfterAWord) {
    const int mode = GetParam();
    // 14: the letter anywhere; 42: the word begins with it.
    auto passes = [mode](const std::string& w, char c) { return mode == 14 ? holds(w, c) : w[0] == c; };
    GameWorld g;
    start_challenge(g, mode);
    EXPECT_EQ(controller(g)->mode_state.cycle_letter, "a");

    const std::string with_a = listed_word(g, 2, [&](const std::string& w) { return passes(w, 'a') && !holds(w, 'b'); });
    const std::string with_b = listed_word(g, 2, [&](const std::string& w) { return passes(w, 'b') && !holds(w, 'a'); });
    const std::string other_a =
        listed_word(g, 2, [&](const std::string& w) { return passes(w, 'a') && !holds(w, 'b') && w != with_a; });

    auto a_tiles = lay(g, 1, 1, with_a);
    auto b_tiles = lay(g, 2, 1, with_b);
    EXPECT_EQ(check(g), 5) << "only '" << with_a << "' holds the first letter";
    EXPECT_TRUE(all_killed(a_tiles, 1));
    EXPECT_TRUE(all_killed(b_tiles, 0));
    EXPECT_EQ(controller(g)->mode_state.cycle_index, 1);
    let_drain(g);
    EXPECT_EQ(controller(g)->mode_state.cycle_letter, "b");

    // Now the other way round: the word of b, still lying in row 2, scores.
    auto a_again = lay(g, 1, 1, other_a);
    EXPECT_EQ(check(g), 5);
    EXPECT_TRUE(all_killed(a_again, 0)) << "'" << other_a << "' is refused at b";
    EXPECT_TRUE(all_killed(b_tiles, 1));
    EXPECT_EQ(controller(g)->mode_state.cycle_index, 2);
    g.run(1);
    EXPECT_EQ(controller(g)->mode_state.cycle_letter, "c");
}

INSTANTIATE_TEST_SUITE_P(StatefulModes, StatefulModesCycle, ::testing::Values(14, 42));

TEST(StatefulModes, LengthCycleComparesTheNextLengthAfterAWord) {
    GameWorld g;
    start_challenge(g, 40);
    const std::string two = listed_word(g, 2, [](const std::string&) { return true; });
    const std::string other_two = listed_word(g, 2, [&](const std::string& w) { return w != two; });
    // A three-letter word whose first two letters are no listed word, so the
    // first check sees only one two-letter word in its first window.
    const std::string three = listed_word(g, 3, [&](const std::string& w) {
        for (int e = game::kBlocks[2].begin; e < game::kBlocks[2].end; ++e) {
            if (g.g->wordlist[static_cast<std::size_t>(e)] == w.substr(0, 2)) return false;
        }
        return true;
    });

    auto two_tiles = lay(g, 1, 1, two);
    auto three_tiles = lay(g, 2, 1, three);
    EXPECT_EQ(check(g), 5) << "two letters are compared first";
    EXPECT_TRUE(all_killed(two_tiles, 1));
    EXPECT_TRUE(all_killed(three_tiles, 0));
    EXPECT_EQ(controller(g)->mode_state.length_step, 1);
    let_drain(g);

    auto two_again = lay(g, 1, 1, other_two);
    EXPECT_EQ(check(g), 14) << "then three: '" << three << "' scores, '" << other_two << "' no longer";
    EXPECT_TRUE(all_killed(two_again, 0));
    EXPECT_TRUE(all_killed(three_tiles, 1));
    EXPECT_EQ(controller(g)->mode_state.length_step, 2);
}

// ------------------------------------------------------ seeded spawn variants

// A seeded game of `mode` straight in the play room, frame by frame, the
// space key held from frame 40 to 240: 2000 points, so tiles soon come
// every few frames.
class SeededGame {
public:
    SeededGame(int mode, unsigned long long seed) : g(options(mode, seed)), driver(g.w) {
        space.space(40, true).space(240, false);
    }
    static game::StartOptions options(int mode, unsigned long long seed) {
        game::StartOptions o;
        o.start_room = "rm_play";
        o.start_mode = mode;
        o.seed = seed;
        return o;
    }
    // Runs a frame; the tiles created in it come back with their letters.
    std::vector<LetterTile*> frame() {
        driver.run_frame(space);
        std::vector<LetterTile*> created;
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
            for (rt::Instance* i : g.w.all_of(k)) {
                if (seen.insert(i->id).second) created.push_back(static_cast<LetterTile*>(i));
            }
        }
        return created;
    }
    PlayController* pc() { return controller(g); }
    // Up to the game over (nothing spawns after it), at most `frames` frames.
    bool playing(long frames) { return pc()->strike <= 3 && g.w.frame() < frames; }

    GameWorld g;
    rt::HeadlessDriver driver;
    rt::InputScript space;
    std::set<rt::InstanceId> seen;
};

constexpr long kSeededFrames = 3000;

TEST(StatefulModes, AllowedVowelsNeverLetAnotherVowelFall) {
    struct Case {
        int mode;
        std::string allowed, refused;
    } cases[] = {{10, "AE", "IOU"}, {33, "UOI", "AE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SeededGame s(c.mode, 1000 + static_cast<unsigned long long>(c.mode));
        ASSERT_EQ(s.g.error, "");
        std::map<char, int> made;
        while (s.playing(kSeededFrames)) {
            for (const LetterTile* t : s.frame()) made[t->glyph()] += 1;
        }
        for (char v : c.refused) EXPECT_EQ(made[v], 0) << v;
        int allowed = 0;
        for (char v : c.allowed) allowed += made[v];
        EXPECT_GT(allowed, 3) << "the allowed vowels fall";
        int all = 0;
        for (const auto& [letter, n] : made) all += n;
        EXPECT_GT(all, 20);
    }
}

TEST(StatefulModes, RandomRemovalDrainsTilesInTheRain) {
    SeededGame s(5, 55);
    ASSERT_EQ(s.g.error, "");
    std::map<rt::InstanceId, int> kill_before;
    int removed_in_rain = 0, removals_seen = 0;
    rt::InstanceId last_removed = 0;
    while (s.playing(kSeededFrames)) {
        s.frame();
        const rt::InstanceId removed = s.pc()->mode_state.removed_tile;
        if (removed != last_removed) {
            ++removals_seen;
            last_removed = removed;
            for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
                for (rt::Instance* i : s.g.w.all_of(k)) {
                    auto* t = static_cast<LetterTile*>(i);
                    if (t->id != removed) continue;
                    EXPECT_EQ(t->kill, 1);
                    EXPECT_EQ(kill_before[t->id], 0) << "it was live before";
                    removed_in_rain += t->y < 1150;  // well above the pot: no strike
                }
            }
        }
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
            for (rt::Instance* i : s.g.w.all_of(k)) kill_before[i->id] = static_cast<LetterTile*>(i)->kill;
        }
    }
    EXPECT_GE(removals_seen, 3);
    EXPECT_GE(removed_in_rain, 3);
}

TEST(StatefulModes, BurstsSpawnOnConsecutiveFramesOnceThereIsAScore) {
    SeededGame s(30, 30);
    ASSERT_EQ(s.g.error, "");
    long longest_run = 0, run = 0;
    bool burst_seen = false;
    while (s.playing(kSeededFrames)) {
        const std::size_t created = s.frame().size();
        const int left = s.pc()->mode_state.burst_frames_left;
        if (s.g.g->score == 0) {
            EXPECT_EQ(left, 0) << "no burst at score 0, frame " << s.g.w.frame();
        }
        burst_seen = burst_seen || left > 0;
        run = created > 0 ? run + 1 : 0;
        longest_run = std::max(longest_run, run);
    }
    EXPECT_TRUE(burst_seen);
    EXPECT_GE(longest_run, 5) << "a burst makes a tile on frame after frame";
}

}  // namespace

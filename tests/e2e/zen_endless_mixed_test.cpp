// Zen, Endless and the mixed challenge as whole games, headless, on the real
// assets: an Endless game left alone never ends, a Zen game ends on its
// fourth strike like the normal game, and the mixed challenge draws its
// modes from the first frame, only when the score moves, and replays
// exactly from its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/game.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/playfield.h"
#include "runtime/runtime.h"
#include "variants/variants.h"

namespace {

namespace fs = std::filesystem;

// Plays the installed game frame by frame through InstalledGame and reads the outcome straight
// from the world, the controller, the draw list and the save file on disk. Each test first asserts
// that error is empty, because a failed install does not stop the constructor. Scripted input is
// addressed by absolute frame number, so a script made after some frames have run has to start at
// next(). Each InstalledGame has its own world, save folder and seed, which lets two games run
// side by side and be compared.
constexpr int kMixedMode = 50;

// Touch points of the play field.
constexpr double kCheckAreaX = 540, kCheckAreaY = 1450;  // over bucket row 1
constexpr double kFlowerFootX = 960, kFlowerFootY = 1230;

// Gives an empty string for a file that cannot be opened as well as for an empty one.
std::string file_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool in_pool(int mode) {
    const auto pool = game::mixed_challenge_pool();
    return std::find(pool.begin(), pool.end(), mode) != pool.end();
}

// The whole game installed from the real assets and opened in the play room
// in one mode, its save file in a fresh folder.
class InstalledGame {
public:
    InstalledGame(int mode, unsigned long long seed) {
        // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
        // buffer, and dir may take the path only afterwards.
        std::string d = (fs::temp_directory_path() / "zen_endless_mixed_XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        dir = d;
        game::StartOptions options;
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = dir.string();
        options.start_room = "rm_play";
        options.start_mode = mode;
        options.seed = seed;
        // install returns a text only when it fails; value_or turns success into the empty string
        // that the tests assert on before their first frame.
        error = game::install(world, options).value_or("");
    }
    ~InstalledGame() {
        // With an error_code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the whole test program. The members are
        // destroyed after this body, so the world still exists while its folder goes.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // A copy would hold the same dir, and whichever object died first would delete the save folder
    // the other still uses.
    InstalledGame(const InstalledGame&) = delete;
    InstalledGame& operator=(const InstalledGame&) = delete;

    void frame(const rt::InputScript& s = {}) { driver.run_frame(s); }
    void run(long frames, const rt::InputScript& s = {}) { driver.run(frames, s); }
    // The number of the frame that the next call of frame() plays: after one frame it is 2, and a
    // key pressed at 2 already counts in that call.
    long next() const { return world.frame() + 1; }

    game::PlayController* controller() { return world.first_as<game::PlayController>(game::obj_spawner); }
    game::Game& g() { return game::game_of(world); }

    double saved(const std::string& section, const std::string& key, double def) {
        // Opens the file anew on each call, so the tests see what has really been stored rather
        // than a value the running game holds. A default such as -1 tells a missing key from a
        // stored 0.
        rt::IniFile ini;
        ini.open(world.save_folder(), "save.ini");
        return ini.read_real(section, key, def);
    }
    // The records keys of the save file.
    std::vector<std::string> record_keys() {
        rt::IniFile ini;
        ini.open(world.save_folder(), "save.ini");
        // Keeps the order in which the file lists its keys. The tests compare the whole vector, so
        // one record under an additional key is enough to fail them.
        std::vector<std::string> out;
        for (const auto& [section, key] : ini.keys())
            if (section == "records") out.push_back(key);
        return out;
    }
    std::string save_bytes() { return file_text(dir / "save.ini"); }

    bool drawn(const std::string& text) const {
        // Looks at the draw list as the last frame left it, and only at text commands whose whole
        // text is equal; a title inside a longer text does not count.
        for (const rt::DrawCmd& c : world.draw_list().commands()) {
            if (const auto* t = std::get_if<rt::TextCmd>(&c); t && t->text == text) return true;
        }
        return false;
    }

    // Members are initialised in this order: driver is built from world, so world has to stay
    // above it.
    fs::path dir;
    rt::World world;
    rt::HeadlessDriver driver{world};
    std::string error;
};

// Everything that makes up the state of a game, as text.
std::string digest(InstalledGame& game) {
    std::ostringstream out;
    // 17 significant digits tell any two different doubles apart; the default of 6 would hide
    // small drifts between two runs.
    out.precision(17);
    rt::World& w = game.world;
    out << "room " << w.room_name() << " frame " << w.frame() << " score " << game.g().score << "\n";
    // The order of the instances is part of the text too, so two worlds holding the same objects
    // in another order give different digests.
    for (rt::Instance* i : w.all()) {
        out << i->kind << " " << i->id << " " << i->x << " " << i->y << " " << i->sprite << " " << i->frame
            << " " << i->alpha << " " << i->xscale << "\n";
    }
    if (auto* pc = game.controller()) {
        out << "strike " << pc->strike << " time " << pc->time << " juggle " << pc->juggle << " drawn "
            << pc->modevar51 << " at " << pc->modevar50 << " banner " << pc->text << "\n";
    }
    return out.str();
}

// --- Endless ---

TEST(EndlessGame, LeftAloneForAHundredThousandFramesItNeverEnds) {
    InstalledGame game(game::kEndlessMode, 5252);
    ASSERT_EQ(game.error, "");
    const double ads_before = game.saved("ads", "total", 0);

    constexpr long kFrames = 100000;
    // Tiles are recognised as new by an id above the highest one seen, which relies on ids that
    // rise as instances are created.
    rt::InstanceId newest_tile = 0;
    std::vector<long> created_at;  // frames in which a new tile appeared
    long hits = 0;
    // Each of these holds the first frame in which its fault was seen, and 0 means never, so a
    // failure message can name the frame.
    long left_play = 0, lose_screen = 0, strike_kept = 0, wrong_flower = 0;
    const rt::SpriteId flower_first = game.world.sprites().find("spr_flower_1");
    const rt::SpriteId letters = game.world.sprites().find("spr_letters");
    for (long n = 0; n < kFrames; ++n) {
        game.frame();
        const long f = game.world.frame();
        int hits_now = 0;  // tiles that struck the pot in this frame: fading, not yet faded
        // Counts through the letter kinds as consecutive numbers; the cast below holds only while
        // every kind from obj_A to obj_Z is made as a LetterTile.
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
            for (const rt::Instance* i : game.world.kind_list(k)) {
                const auto* t = static_cast<const game::LetterTile*>(i);
                if (!t->active()) continue;
                hits_now += t->kill == 1 && t->alpha == 1;
                if (t->id > newest_tile) {
                    newest_tile = t->id;
                    // Two tiles made in one frame give one entry, so the gaps measured later lie
                    // between frames and are never 0.
                    if (created_at.empty() || created_at.back() != f) created_at.push_back(f);
                }
            }
        }
        hits += hits_now;
        // A strike raises the flower's sprite past spr_letters for the frame;
        // it still draws one of its own pictures, never what follows them.
        if (hits_now > 0 && !wrong_flower) {
            // The draw list is searched for the flower by its exact position, and the picture
            // found there must lie in the run of sprite ids from spr_flower_1 to spr_letters. The
            // order of the sprite list therefore matters to this check.
            const rt::Instance* flower = game.world.first(game::obj_flower);
            for (const rt::DrawCmd& c : game.world.draw_list().commands()) {
                const auto* s = std::get_if<rt::SpriteCmd>(&c);
                if (flower && s && s->x == flower->x && s->y == flower->y &&
                    (s->sprite < flower_first || s->sprite > letters)) {
                    wrong_flower = f;
                }
            }
        }
        const game::PlayController* pc = game.controller();
        if (!left_play && (game.world.room_name() != "rm_play" || !pc)) left_play = f;
        if (!lose_screen && game.world.exists(game::obj_lose_screen)) lose_screen = f;
        // The step forgets every strike; only this frame's hits, counted after it, remain.
        if (!strike_kept && pc && pc->strike != hits_now) strike_kept = f;
        if (left_play || lose_screen) break;  // game-over frames store the save file: stop early
    }
    EXPECT_EQ(left_play, 0) << "left the play room in frame " << left_play;
    EXPECT_EQ(lose_screen, 0) << "game-over screen in frame " << lose_screen;
    EXPECT_EQ(strike_kept, 0) << "a strike outlived its step in frame " << strike_kept;
    EXPECT_EQ(wrong_flower, 0) << "the flower drew another sprite in frame " << wrong_flower;
    EXPECT_GE(hits, 600) << "tiles left alone strike the pot";
    EXPECT_TRUE(game.world.exists(game::obj_flower)) << "the field stays in play";

    // A gap needs two entries; with fewer the loop below would leave shortest_gap at kFrames and
    // the check on it would pass without having measured anything.
    ASSERT_GE(created_at.size(), 2u);
    long shortest_gap = kFrames;
    for (std::size_t n = 1; n < created_at.size(); ++n) {
        shortest_gap = std::min(shortest_gap, created_at[n] - created_at[n - 1]);
    }
    EXPECT_GE(shortest_gap, 120);
    // 100000 / 200 asks for 500 creation frames. The gap of at least 120 allows 834 at most, so
    // the two checks hold the pace from both sides.
    EXPECT_GE(created_at.size(), static_cast<std::size_t>(kFrames / 200)) << "tiles keep coming";
    EXPECT_GE(created_at.back(), kFrames - 600) << "still coming at the end";
    EXPECT_EQ(game.saved("ads", "total", 0), ads_before) << "no game-over frame ever adds the score";
}

// With 3000 points the delay formulas fall far below 120 frames (to 0 after
// a consonant); Endless holds the gap at its floor.
TEST(EndlessGame, HighScoresStillLeaveAtLeast120FramesBetweenTiles) {
    InstalledGame game(game::kEndlessMode, 3030);
    ASSERT_EQ(game.error, "");
    rt::InputScript s;
    // Held from frame 2 and released in 302, the key counts in 300 frames of 10 points each, which
    // gives the 3000 asserted below.
    s.space(2, true).space(302, false);
    game.run(400, s);
    ASSERT_EQ(game.g().score, 3000);

    // Starts from the highest id already in the field. From 0, the tiles of the first 400 frames
    // would be taken for new ones in the first frame of the loop.
    rt::InstanceId newest_tile = 0;
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k)
        for (const rt::Instance* t : game.world.all_of(k)) newest_tile = std::max(newest_tile, t->id);
    std::vector<long> created_at;
    for (long n = 0; n < 6000; ++n) {
        game.frame();
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
            for (const rt::Instance* t : game.world.kind_list(k)) {
                if (t->active() && t->id > newest_tile) {
                    newest_tile = t->id;
                    // Unlike the test before, this adds an entry per tile.
                    created_at.push_back(game.world.frame());
                }
            }
        }
    }
    ASSERT_GE(created_at.size(), 10u);
    std::vector<long> gaps;
    for (std::size_t n = 1; n < created_at.size(); ++n) gaps.push_back(created_at[n] - created_at[n - 1]);
    // Equality checks both sides: a smaller gap breaks the floor, and a larger minimum would mean
    // that the score never pushed the delay down to it.
    EXPECT_EQ(*std::min_element(gaps.begin(), gaps.end()), 120) << "the floor is reached and never passed";
    EXPECT_FALSE(game.world.exists(game::obj_lose_screen));
}

// --- Zen ---

TEST(ZenGame, FourStrikesEndItAndTheBestGoesUnderItsOwnKey) {
    InstalledGame game(game::kZenMode, 5151);
    ASSERT_EQ(game.error, "");
    rt::InputScript s;
    s.space(2, true).space(32, false);  // 30 frames of 10 points
    s.down(40, kCheckAreaX, kCheckAreaY).up(40, kCheckAreaX, kCheckAreaY);  // a check raised by a release
    game.run(40, s);
    ASSERT_EQ(game.g().score, 300);
    EXPECT_EQ(game.saved("records", "51", -1), 300);

    // Remembers the first frame that ends with four strikes; the loop goes on until the screen
    // exists, so the distance between the two can be checked.
    long fourth_strike = 0;
    for (long n = 0; n < 20000 && !game.world.exists(game::obj_lose_screen); ++n) {
        game.frame();
        if (!fourth_strike && game.controller()->strike >= 4) fourth_strike = game.world.frame();
    }
    ASSERT_TRUE(game.world.exists(game::obj_lose_screen)) << "no game over in 20000 frames";
    EXPECT_EQ(game.world.frame(), fourth_strike + 1) << "the next step shows the game-over screen";
    EXPECT_EQ(game.controller()->strike, 4);
    EXPECT_FALSE(game.world.exists(game::obj_flower));
    EXPECT_EQ(game.world.room_name(), "rm_play");
    // Read after the game over, so this also covers whatever the ending itself stores.
    EXPECT_EQ(game.record_keys(), std::vector<std::string>{"51"});
    EXPECT_GE(game.saved("ads", "total", 0), 2 * 300) << "the block and the screen each add the score";
}

// --- the mixed challenge ---

TEST(MixedGame, TheBannerIsADrawnTitleFromTheFirstFrame) {
    // Several seeds, since a single one could draw a fitting title by luck.
    for (unsigned long long seed : {1ull, 2ull, 3ull}) {
        SCOPED_TRACE(seed);
        InstalledGame game(kMixedMode, seed);
        ASSERT_EQ(game.error, "");
        game.frame();
        const game::PlayController* pc = game.controller();
        ASSERT_NE(pc, nullptr);
        EXPECT_TRUE(in_pool(pc->modevar51)) << pc->modevar51;
        EXPECT_EQ(pc->text, game::mode_title(pc->modevar51));
        EXPECT_TRUE(game.drawn(std::string(game::mode_title(pc->modevar51))));
        EXPECT_FALSE(game.drawn(std::string(game::mode_title(kMixedMode))));
        // The game's own mode stays 50 throughout; the drawn mode lives in the controller's
        // modevar51 alone.
        EXPECT_EQ(game.g().mode, kMixedMode);
    }
}

// modevar50 keeps the score at which the last mode was drawn. With the key held the score moves in
// each frame, so modevar50 has to keep up with it and the banner has to match the new mode.
TEST(MixedGame, SpaceKeyPointsDrawEveryFrame) {
    InstalledGame game(kMixedMode, 808);
    ASSERT_EQ(game.error, "");
    game.frame();
    rt::InputScript s;
    // One press is enough: the key stays down until a release is scripted, and passing the same
    // script again does not repeat the press.
    s.space(game.next(), true);
    // At one repeat in 41, 60 draws change the mode about 58 times, so the bound of 45 below
    // leaves ample room.
    int changes = 0;
    for (int n = 1; n <= 60; ++n) {
        const int before = game.controller()->modevar51;
        game.frame(s);
        const game::PlayController* pc = game.controller();
        ASSERT_EQ(game.g().score, 10 * n);
        EXPECT_EQ(pc->modevar50, game.g().score) << "frame " << n;
        EXPECT_TRUE(in_pool(pc->modevar51));
        EXPECT_EQ(pc->text, game::mode_title(pc->modevar51));
        changes += pc->modevar51 != before;
    }
    // One draw in 41 repeats the mode before.
    EXPECT_GE(changes, 45);
}

// Taps on the flower's foot raise its debug counter to kDebugModeAt; from then on the held space
// key earns nothing, and without a moving score no mode is drawn.
TEST(MixedGame, TheDiagnosticScoreHoldStopsTheDraws) {
    InstalledGame game(kMixedMode, 909);
    ASSERT_EQ(game.error, "");
    game.frame();
    rt::InputScript s;
    const long first = game.next();
    // Press and release share a frame, so eleven frames make eleven complete taps.
    for (long f = first; f < first + 11; ++f) s.down(f, kFlowerFootX, kFlowerFootY).up(f, kFlowerFootX, kFlowerFootY);
    game.run(11, s);
    const auto* flower = game.world.first_as<game::Flower>(game::obj_flower);
    ASSERT_NE(flower, nullptr);
    ASSERT_GE(flower->debug, game::kDebugModeAt);

    const game::PlayController* pc = game.controller();
    const double score = game.g().score;
    const int drawn = pc->modevar51;
    const double drawn_at = pc->modevar50;
    // A copy, because pc is read again after each frame and has to be compared with the text from
    // before.
    const std::string banner = pc->text;
    rt::InputScript held;
    // The key is held on purpose: with no input an unchanged score would prove little, while here
    // it would otherwise grow by 10 a frame.
    held.space(game.next(), true);
    for (int n = 0; n < 60; ++n) {
        game.frame(held);
        EXPECT_EQ(game.g().score, score);
        EXPECT_EQ(pc->modevar51, drawn);
        EXPECT_EQ(pc->modevar50, drawn_at);
        EXPECT_EQ(pc->text, banner);
    }
}

// The score is stored under the challenge's own number and not under the modes drawn on the way,
// both at a check in mid-game and after the game over.
TEST(MixedGame, TheRecordGoesUnderFiftyOnly) {
    InstalledGame game(kMixedMode, 1234);
    ASSERT_EQ(game.error, "");
    rt::InputScript s;
    // Frames 2 to 21 count, 20 times 10 points; the release in frame 30 then raises the check that
    // stores them.
    s.space(2, true).space(22, false);  // 200 points
    s.down(30, kCheckAreaX, kCheckAreaY).up(30, kCheckAreaX, kCheckAreaY);
    game.run(30, s);
    ASSERT_EQ(game.g().score, 200);
    EXPECT_EQ(game.saved("records", "50", -1), 200);
    EXPECT_EQ(game.record_keys(), std::vector<std::string>{"50"});

    for (long n = 0; n < 20000 && !game.world.exists(game::obj_lose_screen); ++n) game.frame();
    ASSERT_TRUE(game.world.exists(game::obj_lose_screen));
    EXPECT_EQ(game.g().mode, kMixedMode);
    EXPECT_EQ(game.record_keys(), std::vector<std::string>{"50"});
}

// Points, a check, drags from the rain into the buckets, then the game left to its end.
rt::InputScript mixed_script() {
    rt::InputScript s;
    s.space(2, true).space(42, false);
    s.down(50, kCheckAreaX, kCheckAreaY).up(50, kCheckAreaX, kCheckAreaY);
    // 22 drags, in frames 200, 237 and so on to 977. The first starts at x = 150 + 1400 % 780 =
    // 770, y = 500 and ends at x = 90 + 180 * 2 = 450. All positions come from f, so the script
    // itself is the same in each game.
    for (long f = 200; f < 1000; f += 37) {
        const double x = 150 + static_cast<double>((f * 7) % 780);
        s.drag(f, x, 300 + static_cast<double>(f % 500), 90 + 180 * static_cast<double>(f % 6), 1343, 3);
    }
    return s;
}

// The first game sets the length and the second is played to the same frame, since digests and
// save files can only agree at equal frame numbers.
TEST(MixedGame, ASeedPlaysTheSameGameTwice) {
    // Plays `frames` frames; 0: on to 120 frames after the game over (the
    // game-over frames each store the save file, so no longer).
    auto play = [&](unsigned long long seed, long frames, std::string& banners) {
        // Held by pointer because an InstalledGame cannot be copied, and the caller still needs
        // its world and save folder after the play.
        auto game = std::make_unique<InstalledGame>(kMixedMode, seed);
        EXPECT_EQ(game->error, "");
        const rt::InputScript script = mixed_script();
        long over_at = 0;
        // With frames at 0 and a game over in frame 5000, say, this stops after frame 5120; while
        // over_at is 0 the game goes on.
        while (frames ? game->world.frame() < frames : (!over_at || game->world.frame() < over_at + 120)) {
            game->frame(script);
            // Records the drawn mode of each frame, so runs that part for a while and end alike
            // are still told apart.
            if (const auto* pc = game->controller()) banners += std::to_string(pc->modevar51) + ",";
            if (!over_at && game->world.exists(game::obj_lose_screen)) over_at = game->world.frame();
            // Ends a game that never gets to its game over; the caller's assertion on the screen
            // then reports it.
            if (game->world.frame() >= 20000) break;
        }
        return game;
    };
    std::string banners1, banners2, banners3;
    auto first = play(77, 0, banners1);
    ASSERT_TRUE(first->world.exists(game::obj_lose_screen)) << "the game should end within 20000 frames";
    const long frames = first->world.frame();
    auto second = play(77, frames, banners2);
    EXPECT_EQ(digest(*second), digest(*first));
    EXPECT_EQ(second->save_bytes(), first->save_bytes());
    EXPECT_EQ(banners2, banners1);

    auto other = play(78, frames, banners3);
    EXPECT_NE(banners3, banners1) << "another seed draws other modes";
}

}  // namespace

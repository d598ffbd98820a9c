// Random touches all over every screen for thousands of frames: the game
// must never crash, leave its rooms or lose its save file, whatever is
// pressed in whatever order (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "app/game.h"
#include "core/globals.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "runtime/runtime.h"
#include "variants/variants.h"

namespace {

namespace fs = std::filesystem;

// Taps, drags and holds at random points, with the odd space-key hold.
rt::InputScript random_touches(unsigned seed, long frames) {
    std::mt19937 rng(seed);
    auto coord = [&](double max) { return static_cast<double>(rng() % static_cast<unsigned>(max)); };
    rt::InputScript s;
    long f = 1;
    while (f < frames) {
        f += 1 + static_cast<long>(rng() % 20);
        const double x = coord(1080), y = coord(1920);
        s.down(f, x, y);
        const long hold = static_cast<long>(rng() % 30);
        for (long n = 1; n <= hold; ++n) s.move(f + n, x + coord(40) - 20, y + coord(40) - 20);
        f += hold + 1;
        s.up(f, coord(1080), coord(1920));
        if (rng() % 50 == 0) {
            s.space(f, true);
            s.space(f + 30, false);
        }
    }
    return s;
}

// A whole game installed with the real assets, its save file in a fresh folder.
struct MonkeyGame {
    fs::path dir;
    rt::World world;
    std::string error;
    MonkeyGame(unsigned seed, const std::string& start_room, int mode = 0) {
        std::string d = (fs::temp_directory_path() / "monkey_XXXXXX").string();
        if (!mkdtemp(d.data())) std::abort();
        dir = d;
        game::StartOptions options;
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = dir.string();
        options.seed = seed;
        options.start_room = start_room;
        if (!start_room.empty()) options.start_mode = mode;
        error = game::install(world, options).value_or("");
    }
    ~MonkeyGame() { fs::remove_all(dir); }
};

TEST(Monkey, RandomTouchesNeverBreakTheGame) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        MonkeyGame g(seed, "");
        ASSERT_EQ(g.error, "");
        rt::World& world = g.world;
        constexpr long kFrames = 8000;
        const rt::InputScript script = random_touches(seed, kFrames);
        rt::HeadlessDriver driver(world);
        std::set<std::string> visited;
        for (long f = 0; f < kFrames && !world.game_ended(); ++f) {
            driver.run_frame(script);
            visited.insert(world.room_name());
        }
        EXPECT_GE(visited.size(), 3u) << "the touches should reach a few screens";
        EXPECT_GE(world.room_index(), 0);
        if (!world.game_ended()) {
            EXPECT_EQ(world.frame(), kFrames);
        }
        rt::IniFile save;
        save.open(world.save_folder(), "save.ini");
        EXPECT_TRUE(save.key_exists("settings", "man"));
        save.close();
    }
}

// Drags from the rain into the buckets and back, as hurried play would do,
// in a game started in the play room.
TEST(Monkey, HurriedDragsInThePlayRoomKeepTheFieldSound) {
    for (unsigned seed : {7u, 8u}) {
        SCOPED_TRACE(seed);
        MonkeyGame g(seed, "rm_play");
        ASSERT_EQ(g.error, "");
        rt::World& world = g.world;
        std::mt19937 rng(seed);
        auto upto = [&](unsigned n) { return static_cast<double>(rng() % n); };
        rt::InputScript s;
        for (long f = 2; f < 5000; f += 4) {
            const double x1 = 100 + upto(880), y1 = 150 + upto(1050);
            const double x2 = upto(1080), y2 = 1000 + upto(900);
            s.down(f, x1, y1).move(f + 1, (x1 + x2) / 2, (y1 + y2) / 2).up(f + 2, x2, y2);
        }
        rt::HeadlessDriver(world).run(5000, s);
        EXPECT_EQ(world.frame(), 5000);
        for (rt::Instance* i : world.all()) {
            EXPECT_TRUE(std::isfinite(i->x) && std::isfinite(i->y)) << "kind " << i->kind;
        }
    }
}

// Random touches in a game started in the play room in each mode. The
// touches reach the pause menu, the game over and the screens beyond them;
// as long as the first game lasts it keeps its mode and banner.
constexpr long kModeMonkeyFrames = 2500;

const std::set<std::string>& game_rooms() {
    static const std::set<std::string> rooms = {"rm_ini",       "rm_main",     "rm_tutorial", "rm_mode",
                                                "rm_challenges", "rm_settings", "rm_play"};
    return rooms;
}

bool banner_fits(int mode, const std::string& text) {
    if (mode != 50) return text == game::mode_title(mode);
    for (int m : game::mixed_challenge_pool()) {
        if (text == game::mode_title(m)) return true;
    }
    return false;
}

class MonkeyInEveryMode : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyInEveryMode, RandomTouchesKeepTheGameInItsRoomsAndItsSaveFileSound) {
    const int mode = GetParam();
    const unsigned seed = 100u + static_cast<unsigned>(mode);
    MonkeyGame g(seed, "rm_play", mode);
    ASSERT_EQ(g.error, "");
    rt::World& world = g.world;
    const rt::InputScript script = random_touches(seed, kModeMonkeyFrames);
    rt::HeadlessDriver driver(world);
    bool first_game = true;  // still in the play room it started in
    rt::InstanceId controller_id = 0;
    for (long f = 0; f < kModeMonkeyFrames && !world.game_ended(); ++f) {
        driver.run_frame(script);
        ASSERT_TRUE(game_rooms().count(world.room_name())) << "frame " << world.frame();
        first_game = first_game && world.room_name() == "rm_play";
        for (rt::Instance* i : world.all()) {
            ASSERT_TRUE(std::isfinite(i->x) && std::isfinite(i->y)) << "kind " << i->kind << " frame " << f;
            if (game::is_letter_kind(i->kind)) {
                ASSERT_TRUE(i->x >= 0 && i->x <= 1080 && i->y >= 0 && i->y <= 1925)
                    << "tile at " << i->x << "," << i->y << " frame " << world.frame();
            }
        }
        if (!first_game) continue;
        ASSERT_EQ(game::game_of(world).mode, mode) << "frame " << world.frame();
        const auto* pc = world.first_as<game::PlayController>(game::obj_spawner);
        if (!pc) {
            // Paused: the pause screen alone is active.
            ASSERT_TRUE(world.exists(game::obj_pause_screen)) << "no controller, frame " << world.frame();
            continue;
        }
        // A controller made at the end of this frame (a reset) has not drawn yet.
        const bool fresh = pc->id != controller_id;
        controller_id = pc->id;
        if (fresh && f > 0) continue;
        ASSERT_TRUE(banner_fits(mode, pc->text)) << "banner '" << pc->text << "' frame " << world.frame();
    }
    if (!world.game_ended()) {
        EXPECT_EQ(world.frame(), kModeMonkeyFrames);
    }

    rt::IniFile save;
    save.open(world.save_folder(), "save.ini");
    EXPECT_TRUE(save.key_exists("settings", "man"));
    EXPECT_TRUE(save.key_exists("settings", "first"));
    if (first_game) {
        for (const auto& [section, key] : save.keys()) {
            if (section == "records") {
                EXPECT_EQ(key, std::to_string(mode)) << "a record under another mode";
            }
        }
    }
    save.close();
    EXPECT_FALSE(fs::exists(g.dir / "save.ini.damaged")) << "the game never writes a file it cannot read";
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyInEveryMode, ::testing::Range(0, game::kEndlessMode + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Mode" + std::to_string(p.param); });

}  // namespace

// A whole normal game, headless, on the real assets: start-up, tiles falling,
// a player (a small bot that records its touches as an input script) drags
// tiles into the buckets to spell a listed word, the word scores and drains,
// then tiles are left to strike the pot until the game is over. Replaying
// the recorded script with the same seed gives the same game, bit for bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "core/cells.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/play_controller.h"
#include "runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string p = (fs::temp_directory_path() / "normal_game_XXXXXX").string();
        if (!mkdtemp(p.data())) std::abort();
        path = p;
    }
    ~TempFolder() { fs::remove_all(path); }
};

std::string file_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything that makes up the state of a game, as text.
std::string digest(rt::World& w) {
    std::ostringstream out;
    out.precision(17);
    const game::Game& g = game::game_of(w);
    out << "room " << w.room_name() << " frame " << w.frame() << " score " << g.score << "\n";
    for (rt::Instance* i : w.all()) {
        out << i->kind << " " << i->id << " " << i->x << " " << i->y << " " << i->frame << " "
            << i->alpha << " " << i->xscale << "\n";
    }
    if (auto* pc = w.first_as<game::PlayController>(game::obj_spawner)) {
        out << "strike " << pc->strike << " time " << pc->time << " juggle " << pc->juggle << "\n";
    }
    return out.str();
}

class NormalGame {
public:
    explicit NormalGame(const fs::path& save_dir) {
        game::StartOptions options;
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = save_dir.string();
        options.start_room = "rm_play";
        options.start_mode = 0;
        options.seed = 20261227;
        error = game::install(world, options).value_or("");
    }

    game::PlayController* controller() { return world.first_as<game::PlayController>(game::obj_spawner); }
    game::Game& g() { return game::game_of(world); }

    // A live, full-grown tile of `letter` high in the rain area, away from others.
    game::LetterTile* free_tile(char letter) {
        for (rt::Instance* i : world.all_of(game::letter_kind(letter))) {
            auto* t = static_cast<game::LetterTile*>(i);
            if (t->kill || t->xscale < 1 || t->y > 1000 || t->y < 200) continue;
            bool alone = true;
            for (rt::KindId k = game::obj_A; k <= game::obj_Z && alone; ++k) {
                alone = !world.place_meeting(*t, t->x, t->y, k);
            }
            if (alone) return t;
        }
        return nullptr;
    }

    // Plays frames, recording its touches, until a two-letter word of the list
    // can be laid from the tiles in the rain, then lays it into bucket row 1.
    bool lay_a_two_letter_word(long max_frames) {
        for (long n = 0; n < max_frames; ++n) {
            for (int e = game::kBlocks[2].begin; e < game::kBlocks[2].end; ++e) {
                const std::string& word = g().wordlist[static_cast<std::size_t>(e)];
                game::LetterTile* a = free_tile(static_cast<char>(word[0] - 'a' + 'A'));
                game::LetterTile* b = free_tile(static_cast<char>(word[1] - 'a' + 'A'));
                if (!a || !b || a == b) continue;
                laid_word = word;
                score_before = g().score;
                const double bx = b->x, by = b->y;
                drag(a->x, a->y, obj_cell(game::obj_count11));
                // b has fallen meanwhile: follow it by its speeds.
                const double fallen = 3;
                drag(bx + 0.1 * fallen, by + fallen, obj_cell(game::obj_count11 + 1));
                return true;
            }
            step({});
        }
        return false;
    }

    std::pair<double, double> obj_cell(rt::KindId kind) {
        const rt::Instance* c = world.first(kind);
        return {c->x, c->y};
    }

    // Down on the point, one move to the target, up there: three frames.
    void drag(double x, double y, std::pair<double, double> to) {
        rt::InputScript s;
        s.down(world.frame() + 1, x, y);
        step(s);
        s.move(world.frame() + 1, to.first, to.second);
        step(s);
        s.up(world.frame() + 1, to.first, to.second);
        step(s);
    }

    void step(const rt::InputScript& s) {
        // Keep what this frame received, so the whole game can be replayed.
        const rt::FrameInput in = s.at(world.frame() + 1, world.device_viewport());
        for (const rt::TouchEvent& e : in.touch) {
            const long f = world.frame() + 1;
            if (e.type == rt::TouchEvent::Type::down) recorded.down(f, e.raw_x, e.raw_y);
            if (e.type == rt::TouchEvent::Type::move) recorded.move(f, e.raw_x, e.raw_y);
            if (e.type == rt::TouchEvent::Type::up) recorded.up(f, e.raw_x, e.raw_y);
        }
        driver.run_frame(s);
    }

    rt::World world;
    rt::HeadlessDriver driver{world};
    std::string error;
    rt::InputScript recorded;
    std::string laid_word;
    double score_before = 0;
};

TEST(NormalGameEndToEnd, AWordScoresThenFourStrikesEndTheGameAndTheReplayMatches) {
    TempFolder save1, save2;
    NormalGame game(save1.path);
    ASSERT_EQ(game.error, "");
    game.step({});  // the splash is skipped: the play room is open from the first frame

    // Start-up wrote the defaults and loaded the word list.
    const std::string save_after_start = file_text(save1.path / "save.ini");
    EXPECT_NE(save_after_start.find("man=1"), std::string::npos) << save_after_start;
    EXPECT_NE(save_after_start.find("first=1"), std::string::npos) << save_after_start;
    ASSERT_EQ(game.g().wordlist.size(), static_cast<std::size_t>(game::kWordListLines));
    ASSERT_EQ(game.world.room_name(), "rm_play");

    ASSERT_TRUE(game.lay_a_two_letter_word(3000)) << "no two-letter word came in 3000 frames";
    game.step({});  // the release's check runs in the same frame; let the fade begin
    EXPECT_EQ(game.g().score, game.score_before + 5) << "word " << game.laid_word;
    const auto* cell1 = game.world.first_as<game::Cell>(game::obj_count11);
    const auto* cell2 = game.world.first_as<game::Cell>(game::obj_count11 + 1);
    EXPECT_EQ(cell1->letter, " ");
    EXPECT_EQ(cell2->letter, " ");
    EXPECT_EQ(cell1->frame, 0);
    int fading = 0;
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
        for (rt::Instance* i : game.world.all_of(k)) fading += static_cast<game::LetterTile*>(i)->kill;
    }
    EXPECT_GE(fading, 2);

    // Left alone, tiles strike the pot until the fourth strike.
    long frames = 0;
    while (game.controller()->strike < 4 && frames++ < 20000) game.step({});
    ASSERT_GE(game.controller()->strike, 4);
    const double final_score = game.g().score;
    game.step({});
    game.step({});
    const long tiles_before = [&] {
        long n = 0;
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) n += game.world.count(k);
        return n;
    }();
    for (int n = 0; n < 300; ++n) game.step({});
    long tiles_after = 0;
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) tiles_after += game.world.count(k);
    EXPECT_LE(tiles_after, tiles_before) << "no new tile comes once the game is over";
    EXPECT_EQ(game.g().score, final_score);

    rt::IniFile save;
    save.open(game.world.save_folder(), "save.ini");
    EXPECT_EQ(save.read_real("records", "0", -1), final_score);
    EXPECT_GE(save.read_real("ads", "total", -1), final_score * 300);

    // The same seed and the recorded script give the same game.
    NormalGame replay(save2.path);
    ASSERT_EQ(replay.error, "");
    replay.driver.run(game.world.frame(), game.recorded);
    EXPECT_EQ(digest(replay.world), digest(game.world));
    EXPECT_EQ(file_text(save2.path / "save.ini"), file_text(save1.path / "save.ini"));
}

}  // namespace

// Every mode, headless, on the real assets: the game is entered the way a
// player does (a challenge from its card in the challenge list, Normal, Zen
// and Endless from their cards in the mode list), then a small bot plays a
// few thousand frames, dragging falling tiles into the buckets and holding
// the space key now and then. Its input is recorded; replaying the recording
// from scratch with the same seed gives the same game and the same save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/game.h"
#include "core/cells.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "runtime/runtime.h"
#include "screens/challenge_list.h"
#include "variants/variants.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long long kSeed = 4417;
constexpr long kPlayFrames = 3000;
constexpr long kDragEvery = 40;      // frames between the bot's drags
constexpr long kSpaceEvery = 700;    // frames between space-key holds
constexpr long kSpaceHold = 3;       // frames the space key stays down
constexpr double kUnlockAll = 60000; // a total score over every card's limit

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string p = (fs::temp_directory_path() / "every_mode_XXXXXX").string();
        if (!mkdtemp(p.data())) std::abort();
        path = p;
    }
    ~TempFolder() { fs::remove_all(path); }
};

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool is_challenge(int mode) { return mode >= 1 && mode <= game::kChallenges; }

// The save file a returning player has: past the tutorial, and for the
// challenges a normal-mode record that opens every card.
std::string starting_save(int mode) {
    std::string text = "[settings]\nfirst=0\n";
    if (is_challenge(mode)) text += "[records]\n0=" + std::to_string(static_cast<long>(kUnlockAll)) + "\n";
    return text;
}

// Everything that makes up the state of a game, as text.
std::string digest(rt::World& w) {
    std::ostringstream out;
    out.precision(17);
    const game::Game& g = game::game_of(w);
    out << "room " << w.room_name() << " frame " << w.frame() << " mode " << g.mode << " score " << g.score
        << "\n";
    for (rt::Instance* i : w.all()) {
        out << i->kind << " " << i->id << " " << i->x << " " << i->y << " " << i->frame << " " << i->alpha
            << " " << i->xscale << "\n";
    }
    if (auto* pc = w.first_as<game::PlayController>(game::obj_spawner)) {
        out << "strike " << pc->strike << " time " << pc->time << " banner '" << pc->text << "' juggle "
            << pc->juggle << " spawn " << pc->spawn_index << " " << pc->xspawn << " " << pc->difficulty << "\n";
    }
    return out.str();
}

// One installed game whose input is a script plus the list pokes: the
// challenge list is moved to a card by setting its view, which is no touch,
// so it is kept beside the script and applied again on a replay.
class Session {
public:
    Session(const fs::path& dir, int mode) : save_path_(dir / "save.ini") {
        std::ofstream(save_path_) << starting_save(mode);
        game::StartOptions options;
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = dir.string();
        options.seed = kSeed;
        error = game::install(world, options).value_or("");
    }

    void step() {
        const long next = world.frame() + 1;
        if (auto poke = view_pokes.find(next); poke != view_pokes.end()) world.view().x = poke->second;
        driver.run_frame(script);
    }
    // Down and up at one point in the next frame.
    void tap(double x, double y) {
        const long next = world.frame() + 1;
        script.down(next, x, y).up(next, x, y);
        step();
    }
    void tap_on(rt::KindId kind) {
        const rt::Instance* i = world.first(kind);
        ASSERT_NE(i, nullptr) << "no instance of kind " << kind << " in " << world.room_name();
        tap(i->x, i->y);
    }

    game::Game& g() { return game::game_of(world); }
    game::PlayController* controller() { return world.first_as<game::PlayController>(game::obj_spawner); }
    std::string save_bytes() const { return file_text(save_path_); }

    rt::World world;
    rt::HeadlessDriver driver{world};
    std::string error;
    rt::InputScript script;
    std::map<long, double> view_pokes;  // frame -> the challenge list's view x before it

private:
    fs::path save_path_;
};

// From the splash to the play room by the mode's own way in.
void enter_play(Session& s, int mode) {
    s.tap(540, 960);  // skips the splash
    ASSERT_EQ(s.world.room_name(), "rm_main");
    if (is_challenge(mode)) {
        s.tap_on(game::obj_challenges_button);
        ASSERT_EQ(s.world.room_name(), "rm_challenges");
        const double card_x = 540 + 1080.0 * (mode - 1);
        const auto cards = s.world.all_of(game::obj_challenges);
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(game::kChallenges));
        const auto* card = static_cast<const game::ChallengeCard*>(cards[static_cast<std::size_t>(mode - 1)]);
        ASSERT_EQ(card->challenge, mode);
        ASSERT_EQ(card->x, card_x);
        s.view_pokes[s.world.frame() + 1] = card_x - 540;
        s.tap(540, 960);  // the middle of the screen: the card in view
    } else {
        s.tap_on(game::obj_play);
        ASSERT_EQ(s.world.room_name(), "rm_mode");
        const rt::KindId card = mode == game::kZenMode       ? game::obj_mode_z
                                : mode == game::kEndlessMode ? game::obj_mode_x
                                                             : game::obj_mode_0;
        s.tap_on(card);
    }
    ASSERT_EQ(s.world.room_name(), "rm_play");
    ASSERT_EQ(s.g().mode, mode);
}

bool is_pool_title(const std::string& text) {
    for (int m : game::mixed_challenge_pool()) {
        if (text == game::mode_title(m)) return true;
    }
    return false;
}

// The banner the mode must show once its first step has run.
::testing::AssertionResult right_banner(int mode, const std::string& text) {
    if (mode == 50 ? is_pool_title(text) : text == game::mode_title(mode)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mode " << mode << " shows the banner '" << text << "'";
}

bool banner_drawn(const rt::World& w, const std::string& text) {
    for (const rt::DrawCmd& c : w.draw_list().commands()) {
        if (const auto* t = std::get_if<rt::TextCmd>(&c); t && t->text == text && t->x == 540 && t->y == 50)
            return true;
    }
    return false;
}

// The bot: every kDragEvery frames it takes a grown, live tile in the middle
// of the rain (the first by letter, then the oldest) and drags it to the first empty bucket cell (or, all
// full, to the cells in turn), and every kSpaceEvery frames it holds space.
class Bot {
public:
    explicit Bot(Session& s) : s_(s) {}

    void play(long frames) {
        const long end = s_.world.frame() + frames;
        while (s_.world.frame() < end) {
            const long next = s_.world.frame() + 1;
            if ((next - start_) % kSpaceEvery == kSpaceEvery / 2) {
                s_.script.space(next, true);
                s_.script.space(next + kSpaceHold, false);
            }
            if (next >= drag_free_at_ && (next - start_) % kDragEvery == 0) plan_drag(next);
            const double strike_before = s_.controller() ? s_.controller()->strike : 0;
            s_.step();
            ASSERT_EQ(s_.world.room_name(), "rm_play") << "frame " << s_.world.frame();
            if (s_.world.frame() == release_frame_) {
                ++drags;
                if (tile_in_cell(dragged_, target_)) ++landed;
                // A release over the buckets raises a check, run in this frame
                // unless the game was over; it writes the score as the record.
                if (strike_before < 4 || s_.g().mode == game::kEndlessMode) last_check_score = s_.g().score;
            }
        }
    }

    int drags = 0, landed = 0;
    double last_check_score = 0;

private:
    void plan_drag(long frame) {
        game::LetterTile* tile = pick_tile();
        if (!tile) return;
        target_ = pick_cell();
        const rt::Instance* cell = s_.world.first(target_);
        s_.script.down(frame, tile->x, tile->y);
        s_.script.move(frame + 1, cell->x, cell->y);
        s_.script.up(frame + 2, cell->x, cell->y);
        dragged_ = tile->id;
        release_frame_ = frame + 2;
        drag_free_at_ = frame + 3;
    }

    game::LetterTile* pick_tile() {
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
            for (rt::Instance* i : s_.world.all_of(k)) {
                auto* t = static_cast<game::LetterTile*>(i);
                if (t->kill == 0 && t->xscale >= 1 && t->y > 200 && t->y < 1100) return t;
            }
        }
        return nullptr;
    }

    rt::KindId pick_cell() {
        for (rt::KindId c = game::first_cell; c <= game::last_bucket_cell; ++c) {
            if (s_.world.first(c)->frame == 0) return c;
        }
        next_full_ = next_full_ % 12 + 1;
        return game::first_cell + next_full_ - 1;
    }

    bool tile_in_cell(rt::InstanceId id, rt::KindId cell_kind) const {
        const rt::Instance* cell = s_.world.first(cell_kind);
        for (rt::Instance* i : s_.world.all()) {
            if (i->id == id) return i->x == cell->x && i->y == cell->y;
        }
        return false;
    }

    Session& s_;
    long start_ = s_.world.frame();
    long drag_free_at_ = 0, release_frame_ = -1;
    rt::InstanceId dragged_ = 0;
    rt::KindId target_ = game::first_cell;
    int next_full_ = 0;
};

std::vector<std::pair<std::string, std::string>> record_keys(const fs::path& dir) {
    rt::SaveFolder folder;
    folder.set_dir(dir.string());
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [section, key] : ini.keys()) {
        if (section == "records") out.push_back({key, std::to_string(ini.read_real(section, key, -1))});
    }
    return out;
}

class ModeEntryAndReplay : public ::testing::TestWithParam<int> {};

TEST_P(ModeEntryAndReplay, EnteredFromItsCardThePlayedGameReplaysTheSame) {
    const int mode = GetParam();
    TempFolder dir1, dir2;
    Session play(dir1.path, mode);
    ASSERT_EQ(play.error, "");
    enter_play(play, mode);
    if (HasFatalFailure()) return;
    EXPECT_EQ(play.world.drag_time(), 0) << "play takes a press as a drag at once";

    play.step();  // the controller's first step
    game::PlayController* pc = play.controller();
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(right_banner(mode, pc->text));
    EXPECT_TRUE(banner_drawn(play.world, pc->text)) << "banner '" << pc->text << "'";

    Bot bot(play);
    bot.play(kPlayFrames);
    if (HasFatalFailure()) return;
    EXPECT_GE(bot.drags, 15);
    if (mode == 5) {
        // Random removal may drain a tile while it is carried.
        EXPECT_GE(bot.landed, bot.drags / 2);
    } else {
        EXPECT_EQ(bot.landed, bot.drags) << "every carried tile snaps into its cell";
    }
    EXPECT_EQ(play.g().mode, mode);
    EXPECT_TRUE(right_banner(mode, play.controller()->text));
    if (mode == game::kEndlessMode) {
        EXPECT_FALSE(play.world.exists(game::obj_lose_screen)) << "Endless has no game over";
    }

    // The record is the score of the last check, under the mode's own key;
    // the only other record is the one the save file started with.
    std::vector<std::pair<std::string, std::string>> expected;
    if (is_challenge(mode)) expected.push_back({"0", std::to_string(kUnlockAll)});
    if (bot.last_check_score > 0) {
        expected.push_back({std::to_string(mode), std::to_string(bot.last_check_score)});
    }
    auto records = record_keys(dir1.path);
    std::sort(records.begin(), records.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records, expected);

    // From scratch with the same seed and the recorded input: the same game.
    Session replay(dir2.path, mode);
    ASSERT_EQ(replay.error, "");
    replay.script = play.script;
    replay.view_pokes = play.view_pokes;
    while (replay.world.frame() < play.world.frame()) replay.step();
    EXPECT_EQ(digest(replay.world), digest(play.world));
    EXPECT_EQ(replay.save_bytes(), play.save_bytes());
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ModeEntryAndReplay, ::testing::Range(0, game::kEndlessMode + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Mode" + std::to_string(p.param); });

}  // namespace

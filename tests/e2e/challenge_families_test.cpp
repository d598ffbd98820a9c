// One challenge of each family played end to end on the real assets and word
// list: opened from its card with a total score just at its limit, words
// dragged into the buckets, the check button pressed, then the score, the
// drained tiles and the best score under the mode's own key in the save
// file. And a game of each lost to four strikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/cells.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "core/word_lookup.h"
#include "runtime/runtime.h"
#include "runtime/text_file.h"
#include "screens/challenge_list.h"
#include "screens/lose_screen.h"

namespace {

namespace fs = std::filesystem;

class ChallengeGame {
public:
    explicit ChallengeGame(int mode) : mode_(mode) {
        std::string p = (fs::temp_directory_path() / "families_XXXXXX").string();
        if (!mkdtemp(p.data())) std::abort();
        dir_ = p;
        // Past the tutorial, checking by the button, with a normal-mode best
        // of exactly the card's limit.
        std::ofstream(dir_ / "save.ini") << "[settings]\nfirst=0\nman=0\n[records]\n0=" << unlock_total() << "\n";
        game::StartOptions options;
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = dir_.string();
        options.seed = 900 + static_cast<unsigned>(mode);
        error = game::install(world, options).value_or("");
    }
    ~ChallengeGame() { fs::remove_all(dir_); }

    long unlock_total() const { return 1000L * mode_; }

    void run(long frames) {
        for (long n = 0; n < frames; ++n) driver.run_frame();
    }
    void tap(double x, double y) {
        rt::InputScript s;
        s.down(world.frame() + 1, x, y).up(world.frame() + 1, x, y);
        driver.run_frame(s);
    }
    void tap_on(rt::KindId kind) {
        const rt::Instance* i = world.first(kind);
        ASSERT_NE(i, nullptr) << "no instance of kind " << kind << " in " << world.room_name();
        tap(i->x, i->y);
    }

    // Splash, title, challenge list, the card: into play.
    void open_from_card() {
        tap(540, 960);
        ASSERT_EQ(world.room_name(), "rm_main");
        tap_on(game::obj_challenges_button);
        ASSERT_EQ(world.room_name(), "rm_challenges");
        const auto cards = world.all_of(game::obj_challenges);
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(mode_ + 1)) << "the unlocked cards and one locked";
        const auto* card = static_cast<const game::ChallengeCard*>(cards[static_cast<std::size_t>(mode_ - 1)]);
        ASSERT_EQ(card->challenge, mode_);
        ASSERT_EQ(card->text, game::unlocked_card_text(mode_));
        world.view().x = card->x - 540;
        tap(540, 960);
        ASSERT_EQ(world.room_name(), "rm_play");
        ASSERT_EQ(g().mode, mode_);
        run(1);
        ASSERT_NE(controller(), nullptr);
        ASSERT_EQ(controller()->text, game::mode_title(mode_));
        ASSERT_EQ(g().score, 0);
    }

    // Drags tiles into the bucket cells, one letter per column from column 1
    // (blank: none): each tile appears high in the rain, full grown, and is
    // pressed, carried to its cell and let go there, where it snaps. The
    // check is manual, so no word is checked before all are laid.
    void lay(int row, const std::string& letters) {
        for (std::size_t n = 0; n < letters.size(); ++n) {
            if (letters[n] == ' ') continue;
            const rt::Instance* cell = world.first(cell_kind(row, static_cast<int>(n) + 1));
            auto* t = world.create_as<game::LetterTile>(game::letter_kind(static_cast<char>(letters[n] - 'a' + 'A')),
                                                        150 + 120 * static_cast<double>(n), 400, game::kTileDepth);
            t->xscale = t->yscale = 1;
            const long f = world.frame() + 1;
            rt::InputScript s;
            s.down(f, t->x, t->y).move(f + 1, cell->x, cell->y).up(f + 2, cell->x, cell->y);
            for (int k = 0; k < 3; ++k) driver.run_frame(s);
            ASSERT_EQ(t->x, cell->x) << "tile " << letters[n] << " did not snap into its cell";
            ASSERT_EQ(t->y, cell->y);
        }
    }
    void press_check() { tap_on(game::obj_check); }

    // Per laid column: 'k' the tile drains, 'l' it stays, ' ' no tile.
    std::string fate(int row, std::size_t columns) {
        std::string out;
        for (std::size_t n = 1; n <= columns; ++n) {
            const rt::Instance* cell = world.first(cell_kind(row, static_cast<int>(n)));
            char mark = ' ';
            for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
                for (rt::Instance* i : world.all_of(k)) {
                    if (i->x == cell->x && i->y == cell->y) mark = static_cast<game::LetterTile*>(i)->kill ? 'k' : 'l';
                }
            }
            out += mark;
        }
        return out;
    }

    bool saved_exists(const std::string& section, const std::string& key) {
        rt::IniFile ini;
        ini.open(world.save_folder(), "save.ini");
        return ini.key_exists(section, key);
    }
    double saved(const std::string& section, const std::string& key) {
        rt::IniFile ini;
        ini.open(world.save_folder(), "save.ini");
        return ini.read_real(section, key, -1);
    }
    bool drawn(const std::string& text) const {
        for (const rt::DrawCmd& c : world.draw_list().commands()) {
            if (const auto* t = std::get_if<rt::TextCmd>(&c); t && t->text == text) return true;
        }
        return false;
    }

    game::Game& g() { return game::game_of(world); }
    game::PlayController* controller() { return world.first_as<game::PlayController>(game::obj_spawner); }
    int tiles() const {
        int n = 0;
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) n += world.count(k);
        return n;
    }

    rt::World world;
    rt::HeadlessDriver driver{world};
    std::string error;

private:
    static rt::KindId cell_kind(int row, int column) {
        return (row == 1 ? game::obj_count11 : game::obj_count21) + column - 1;
    }
    int mode_;
    fs::path dir_;
};

std::string whole(double v) { return std::to_string(static_cast<long>(v)); }

struct WordCase {
    const char* name;
    int mode;
    const char* row1;
    const char* row2;
    double points;      // the score after the check
    const char* fate1;  // per laid column: 'k' drains, 'l' stays
    const char* fate2;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name << " (mode " << c.mode << ")"; }

class ChallengeFamilyWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(ChallengeFamilyWords, ACheckScoresOnlyWhatTheRuleAcceptsAndKeepsTheBest) {
    const WordCase& c = GetParam();
    ChallengeGame game(c.mode);
    ASSERT_EQ(game.error, "");
    game.open_from_card();
    if (HasFatalFailure()) return;
    game.lay(1, c.row1);
    game.lay(2, c.row2);
    game.press_check();

    EXPECT_EQ(game.g().score, c.points);
    EXPECT_EQ(game.fate(1, std::string(c.row1).size()), c.fate1);
    EXPECT_EQ(game.fate(2, std::string(c.row2).size()), c.fate2);
    const std::string key = std::to_string(c.mode);
    if (c.points > 0) {
        EXPECT_EQ(game.saved("records", key), c.points) << "the best goes under the mode's own key";
    } else {
        EXPECT_FALSE(game.saved_exists("records", key)) << "no score, no record";
    }
    EXPECT_EQ(game.saved("records", "0"), static_cast<double>(game.unlock_total()));

    game.run(1);
    EXPECT_TRUE(game.drawn("Score: " + whole(c.points)));
    EXPECT_TRUE(game.drawn("Best: " + whole(c.points)));
}

INSTANTIATE_TEST_SUITE_P(
    ChallengeFamilies, ChallengeFamilyWords,
    ::testing::Values(
        // Letters, mode 6: the word must hold an a.
        WordCase{"LetterHeld", 6, "hat", "", 14, "kkk", ""},
        WordCase{"LetterHeldLong", 6, "trains", "", 105, "kkkkkk", ""},
        WordCase{"LetterMissing", 6, "dog", "", 0, "lll", ""},
        WordCase{"LetterPerRow", 6, "do", "at", 5, "ll", "kk"},
        // Endings, mode 20: ends in s, three to six letters.
        WordCase{"EndingFour", 20, "cats", "", 36, "kkkk", ""},
        WordCase{"EndingThree", 20, "bus", "", 14, "kkk", ""},
        WordCase{"EndingFive", 20, "stars", "", 66, "kkkkk", ""},
        WordCase{"EndingSix", 20, "trains", "", 105, "kkkkkk", ""},
        WordCase{"EndingWrong", 20, "cat", "", 0, "lll", ""},
        WordCase{"EndingTooShort", 20, "is", "", 0, "ll", ""},
        // Beginnings, mode 8: begins with t.
        WordCase{"BeginningThree", 8, "top", "", 14, "kkk", ""},
        WordCase{"BeginningTwo", 8, "to", "", 5, "kk", ""},
        WordCase{"BeginningWrong", 8, "pot", "", 0, "lll", ""},
        WordCase{"BeginningInside", 8, "stop", "", 14, "lkkk", ""},
        // Lengths, mode 23: four letters only; longer windows never shield.
        WordCase{"LengthFour", 23, "cats", "", 36, "kkkk", ""},
        WordCase{"LengthThree", 23, "cat", "", 0, "lll", ""},
        WordCase{"LengthTwo", 23, "at", "", 0, "ll", ""},
        WordCase{"LengthFiveHoldsFour", 23, "stars", "", 36, "kkkkl", ""},
        WordCase{"LengthSixHoldsFour", 23, "trains", "", 36, "lkkkkl", ""},
        // Inner strings, mode 25: holds "is", four to six letters.
        WordCase{"InnerFour", 25, "list", "", 36, "kkkk", ""},
        WordCase{"InnerFive", 25, "exist", "", 66, "kkkkk", ""},
        WordCase{"InnerSix", 25, "poison", "", 105, "kkkkkk", ""},
        WordCase{"InnerMissing", 25, "cats", "", 0, "llll", ""},
        WordCase{"InnerTooShort", 25, "his", "", 0, "lll", ""},
        // Backward reading, mode 26: read right to left, 25 points a word.
        WordCase{"BackwardThree", 26, "tac", "", 25, "kkk", ""},
        WordCase{"BackwardFour", 26, "stac", "", 25, "kkkk", ""},
        WordCase{"BackwardTwo", 26, "ta", "", 25, "kk", ""},
        WordCase{"BackwardForwardWord", 26, "cat", "", 0, "lll", ""},
        // Flat points, mode 31: 25 points whatever the length.
        WordCase{"FlatTwo", 31, "at", "", 25, "kk", ""},
        WordCase{"FlatFour", 31, "cats", "", 25, "kkkk", ""},
        WordCase{"FlatSix", 31, "trains", "", 25, "kkkkkk", ""},
        WordCase{"FlatBothRows", 31, "dog", "at", 50, "kkk", "kk"}),
    [](const ::testing::TestParamInfo<WordCase>& p) { return std::string(p.param.name); });

// The cases lean on the shipped list: the words they score stand in the block
// of their length, and the readings they refuse stand nowhere in it.
TEST(ChallengeFamiliesWordList, TheCasesWordsStandInTheirBlocks) {
    std::vector<std::string> list;
    rt::TextFileReader file;
    ASSERT_TRUE(file.open(std::string(GAME_ASSETS_DIR) + "/atw2-7check.txt"));
    for (int n = 0; n < game::kWordListLines; ++n, file.next_line()) list.push_back(file.read_string());
    auto listed = [&](const std::string& word) {
        const game::WordBlock& b = game::kBlocks[word.size()];
        return std::find(list.begin() + b.begin, list.begin() + b.end, word) != list.begin() + b.end;
    };
    for (const char* word : {"at", "to", "cat", "dog", "hat", "bus", "top", "cats", "star", "rain", "list",
                             "stars", "exist", "trains", "poison"}) {
        EXPECT_TRUE(listed(word)) << word;
    }
    for (const char* word : {"ta", "ac", "tac", "trai"}) EXPECT_FALSE(listed(word)) << word;
}

struct LoseCase {
    const char* family;
    int mode;
    const char* word;  // accepted by the mode
    double points;
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.family << " (mode " << c.mode << ")"; }

class ChallengeFamilyLoss : public ::testing::TestWithParam<LoseCase> {};

TEST_P(ChallengeFamilyLoss, FourStrikesEndTheGameKeepingItsBest) {
    const LoseCase& c = GetParam();
    ChallengeGame game(c.mode);
    ASSERT_EQ(game.error, "");
    game.open_from_card();
    if (HasFatalFailure()) return;
    game.lay(1, c.word);
    game.press_check();
    ASSERT_EQ(game.g().score, c.points);

    // Left alone, the falling tiles strike the pot.
    long frames = 0;
    while (!game.world.exists(game::obj_lose_screen) && frames++ < 20000) game.run(1);
    ASSERT_TRUE(game.world.exists(game::obj_lose_screen)) << "no game over in " << frames << " frames";
    EXPECT_GE(game.controller()->strike, 4);
    EXPECT_EQ(game.world.room_name(), "rm_play");
    EXPECT_EQ(game.tiles(), 0) << "the game over clears the tiles";
    EXPECT_FALSE(game.world.exists(game::obj_pause));
    EXPECT_EQ(game.g().score, c.points);
    EXPECT_EQ(game.world.first_as<game::LoseScreen>(game::obj_lose_screen)->high_score, c.points);
    EXPECT_EQ(game.saved("records", std::to_string(c.mode)), c.points);

    // Once faded in it shows the score and the best; its reset starts a new
    // game of the same challenge with that best.
    game.run(120);
    EXPECT_TRUE(game.drawn("HIGH SCORE: "));
    EXPECT_TRUE(game.drawn(whole(c.points)));
    ASSERT_TRUE(game.world.exists(game::obj_rese));
    game.tap_on(game::obj_rese);
    game.run(1);
    EXPECT_FALSE(game.world.exists(game::obj_lose_screen));
    EXPECT_EQ(game.g().mode, c.mode);
    EXPECT_EQ(game.g().score, 0);
    EXPECT_EQ(game.controller()->strike, 0);
    EXPECT_EQ(game.controller()->text, game::mode_title(c.mode));
    EXPECT_TRUE(game.drawn("Best: " + whole(c.points)));
}

INSTANTIATE_TEST_SUITE_P(ChallengeFamilies, ChallengeFamilyLoss,
                         ::testing::Values(LoseCase{"Letters", 6, "hat", 14}, LoseCase{"Endings", 20, "cats", 36},
                                           LoseCase{"Beginnings", 8, "top", 14}, LoseCase{"Lengths", 23, "cats", 36},
                                           LoseCase{"InnerStrings", 25, "list", 36},
                                           LoseCase{"BackwardReading", 26, "tac", 25},
                                           LoseCase{"FlatPoints", 31, "cats", 25}),
                         [](const ::testing::TestParamInfo<LoseCase>& p) { return std::string(p.param.family); });

}  // namespace

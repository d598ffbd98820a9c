// The word check on the same boards, with the game's lookup and with a
// comparison against every entry of each block (the slow reference).
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "core/mode_step.h"
#include "modes/mode_table.h"

namespace {

// Boards whose words do not drain, so every iteration checks the same board,
// and one that scores (rebuilt outside the timing).
struct Board {
    const char* row1;
    const char* row2;
};
constexpr Board kBoards[] = {
    {"qzxqzx", "vkjvkj"},  // no word anywhere: every window compared
    {"tomble", "wuskae"},
    {"eqzxqe", "vkejve"},  // no word, but an e in every window: mode 1's filter lets all through
};

void word_check(benchmark::State& state, bool literal, const game::StepRules& rules) {
    BenchPlayRoom room;
    room.g->words.set_literal_scan(literal);
    const Board& board = kBoards[state.range(0)];
    room.lay(board.row1, board.row2);
    for (auto _ : state) {
        room.controller().check = 1;
        game::run_word_check(room.controller(), room.world, rules);
        benchmark::DoNotOptimize(room.g->score);
    }
}

void word_check(benchmark::State& state, bool literal) { word_check(state, literal, game::StepRules{}); }

// The boards under a mode's rules: a window filter (mode 1, words with
// an e), reversed reading (mode 26) and searched lengths (mode 35, five and
// six letters only).
void mode_word_check(benchmark::State& state, bool literal) {
    const int mode = static_cast<int>(state.range(1));
    state.SetLabel("mode " + std::to_string(mode));
    word_check(state, literal, *game::step_rules_for_mode(mode));
}

// A board that scores drains and kills its tiles; each iteration gives them
// back their letters first (in both ways alike, so the ratio stays fair).
void scoring_word_check(benchmark::State& state, bool literal) {
    BenchPlayRoom room;
    room.g->words.set_literal_scan(literal);
    room.lay("planet", "catsat");
    std::vector<game::LetterTile*> tiles;
    for (rt::Instance* i : room.world.all()) {
        if (game::is_letter_kind(i->kind)) tiles.push_back(static_cast<game::LetterTile*>(i));
    }
    const game::StepRules normal;
    for (auto _ : state) {
        for (game::LetterTile* t : tiles) {
            t->kill = 0;
            t->letter.assign(1, game::letter_of_kind(t->kind));
        }
        game::run_word_check(room.controller(), room.world, normal);
        benchmark::DoNotOptimize(room.g->score);
    }
}

void BM_WordCheck_Lookup(benchmark::State& s) { word_check(s, false); }
void BM_WordCheck_LiteralScan(benchmark::State& s) { word_check(s, true); }
void BM_ScoringWordCheck_Lookup(benchmark::State& s) { scoring_word_check(s, false); }
void BM_ScoringWordCheck_LiteralScan(benchmark::State& s) { scoring_word_check(s, true); }

void BM_ModeWordCheck_Lookup(benchmark::State& s) { mode_word_check(s, false); }
void BM_ModeWordCheck_LiteralScan(benchmark::State& s) { mode_word_check(s, true); }

BENCHMARK(BM_WordCheck_Lookup)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_WordCheck_LiteralScan)->Arg(0)->Arg(1)->Arg(2);
// Arguments: the board, the mode (1 filtered, 26 reversed, 35 length-limited).
// On board 0 mode 1's filter refuses every word, so the literal scan has
// nothing to compare: its words are longer than every entry.
BENCHMARK(BM_ModeWordCheck_Lookup)->ArgsProduct({{0, 1, 2}, {1, 26, 35}});
BENCHMARK(BM_ModeWordCheck_LiteralScan)->ArgsProduct({{0, 1, 2}, {1, 26, 35}});
BENCHMARK(BM_ScoringWordCheck_Lookup);
BENCHMARK(BM_ScoringWordCheck_LiteralScan);

}  // namespace

BENCHMARK_MAIN();

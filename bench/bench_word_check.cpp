// The word check on the same boards, with the game's lookup and with a
// comparison against every entry of each block (the slow reference).
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "core/mode_step.h"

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
};

void word_check(benchmark::State& state, bool literal) {
    BenchPlayRoom room;
    room.g->words.set_literal_scan(literal);
    const Board& board = kBoards[state.range(0)];
    room.lay(board.row1, board.row2);
    const game::StepRules normal;
    for (auto _ : state) {
        room.controller().check = 1;
        game::run_word_check(room.controller(), room.world, normal);
        benchmark::DoNotOptimize(room.g->score);
    }
}

void scoring_word_check(benchmark::State& state, bool literal) {
    BenchPlayRoom room;
    room.g->words.set_literal_scan(literal);
    const game::StepRules normal;
    for (auto _ : state) {
        state.PauseTiming();
        room.clear_tiles();
        room.world.step_frame({});  // frees the old tiles
        room.lay("planet", "catsat");
        state.ResumeTiming();
        game::run_word_check(room.controller(), room.world, normal);
    }
}

void BM_WordCheck_Lookup(benchmark::State& s) { word_check(s, false); }
void BM_WordCheck_LiteralScan(benchmark::State& s) { word_check(s, true); }
void BM_ScoringWordCheck_Lookup(benchmark::State& s) { scoring_word_check(s, false); }
void BM_ScoringWordCheck_LiteralScan(benchmark::State& s) { scoring_word_check(s, true); }

BENCHMARK(BM_WordCheck_Lookup)->Arg(0)->Arg(1);
BENCHMARK(BM_WordCheck_LiteralScan)->Arg(0)->Arg(1);
BENCHMARK(BM_ScoringWordCheck_Lookup);
BENCHMARK(BM_ScoringWordCheck_LiteralScan);

}  // namespace

BENCHMARK_MAIN();

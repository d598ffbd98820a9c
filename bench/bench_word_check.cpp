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

BENCHMARK(BM_WordCheck_Lookup)->Arg(0)->Arg(1);
BENCHMARK(BM_WordCheck_LiteralScan)->Arg(0)->Arg(1);
BENCHMARK(BM_ScoringWordCheck_Lookup);
BENCHMARK(BM_ScoringWordCheck_LiteralScan);

}  // namespace

BENCHMARK_MAIN();

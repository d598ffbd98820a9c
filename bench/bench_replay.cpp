// Replaying a long input script: 60,000 frames of the title screen with a
// touch going down, moving and going up all the time (where no control is),
// against the same 60,000 frames without input. A replay should cost about
// what the frames cost; "ratio" is the replay's time over the plain run's.
// Also 100,000 frames of an empty world with one event each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_game.h"

namespace {

constexpr long kReplayFrames = 60000;

// A touch at the bottom-left corner of the title, clear of its buttons:
// down, eight moves, up, then two frames without touch, over and over.
rt::InputScript corner_touches(long frames) {
    rt::InputScript s;
    for (long f = 1; f <= frames; f += 12) {
        s.down(f, 60, 1400);
        for (int n = 1; n <= 8; ++n) s.move(f + n, 60 + n, 1400 - n);
        s.up(f + 9, 70, 1390);
    }
    return s;
}

double run_title_seconds(const rt::InputScript& script) {
    BenchGame game("rm_main");
    const auto start = std::chrono::steady_clock::now();
    game.driver.run(kReplayFrames, script);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (game.world.room_name() != "rm_main" || game.world.frame() != kReplayFrames) {
        std::fprintf(stderr, "the replay left the title screen\n");
        std::abort();
    }
    return took.count();
}

void BM_Title60kFrames_NoInput(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(run_title_seconds({}));
}
BENCHMARK(BM_Title60kFrames_NoInput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Title60kFrames_Replay(benchmark::State& state) {
    const rt::InputScript script = corner_touches(kReplayFrames);
    for (auto _ : state) state.SetIterationTime(run_title_seconds(script));
}
BENCHMARK(BM_Title60kFrames_Replay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Both runs in one, so the ratio comes from neighbouring measurements.
void BM_Title60kFrames_ReplayOverNoInput(benchmark::State& state) {
    const rt::InputScript script = corner_touches(kReplayFrames);
    double plain = 0, replay = 0;
    for (auto _ : state) {
        plain += run_title_seconds({});
        replay += run_title_seconds(script);
        state.SetIterationTime(replay);
    }
    state.counters["plain_s"] = plain / static_cast<double>(state.iterations());
    state.counters["replay_s"] = replay / static_cast<double>(state.iterations());
    state.counters["ratio"] = replay / plain;
}
BENCHMARK(BM_Title60kFrames_ReplayOverNoInput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The script's cost alone: an empty room, one touch move in every frame.
void BM_EmptyWorld100kOneEventFrames(benchmark::State& state) {
    constexpr long kFrames = 100000;
    rt::InputScript script;
    for (long f = 1; f <= kFrames; ++f) script.move(f, static_cast<double>(f % 1000), 500);
    for (auto _ : state) {
        rt::World world;
        world.add_room(rt::RoomDef{"rm_empty", {}, rt::kBlack, 0, 0});
        world.start();
        rt::HeadlessDriver driver(world);
        driver.run(kFrames, script);
        benchmark::DoNotOptimize(world.frame());
    }
}
BENCHMARK(BM_EmptyWorld100kOneEventFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The save file on the frame path: a game-over frame (the game-over block
// reads and writes the save every frame) with the score 0 and above 0, with
// the writer thread as the front end runs it; and the first use of a save of
// 100,000 keys (1.2 MB), which reads it.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench_setup.h"
#include "runtime/save_store.h"
#include "core/save_file.h"

namespace {

void game_over_frames(benchmark::State& state, double score) {
    BenchPlayRoom room;
    room.world.save_folder().use_writer_thread();
    room.g->score = score;
    room.controller().strike = 4;
    room.world.step_frame({});
    for (auto _ : state) room.world.step_frame({});
    room.world.save_folder().flush();
    const auto c = room.world.save_folder().store().counts();
    state.counters["stores"] = static_cast<double>(c.stores);
    state.counters["reads"] = static_cast<double>(c.reads);
}

void BM_GameOverFrame_Score0(benchmark::State& state) { game_over_frames(state, 0); }
BENCHMARK(BM_GameOverFrame_Score0);

void BM_GameOverFrame_Score1234(benchmark::State& state) { game_over_frames(state, 1234); }
BENCHMARK(BM_GameOverFrame_Score1234);

void BM_OpenSave_100kKeys(benchmark::State& state) {
    BenchPlayRoom room;
    std::string text = "[settings]\nmusic=0\nsfx=1\nman=1\nfirst=0\n[records]\n";
    for (int i = 0; i < 100000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    std::ofstream(room.save_dir + "/big.ini", std::ios::binary) << text;
    for (auto _ : state) {
        rt::World& w = room.world;
        w.save_folder().set_dir(room.save_dir);  // a fresh store: nothing read yet
        game::SaveFile save(w, "big.ini");
        benchmark::DoNotOptimize(save.read("settings", "music", 1));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_OpenSave_100kKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

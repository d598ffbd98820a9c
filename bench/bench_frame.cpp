// One frame of play with 60 tiles in the field and a word check in it, one
// frame of a game over, which stores the save file every frame, and one
// headless frame of the title screen with its rain of decorative letters.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "bench_setup.h"

namespace {

void fill_rain(BenchPlayRoom& room, int tiles) {
    rt::Random r(9);
    for (int n = 0; n < tiles; ++n) {
        const auto kind = static_cast<rt::KindId>(r.irandom_range(game::obj_A, game::obj_Z));
        auto* t = room.world.create_as<game::LetterTile>(kind, static_cast<double>(r.irandom_range(100, 930)),
                                                         static_cast<double>(r.irandom_range(170, 1000)),
                                                         game::kTileDepth);
        t->xscale = t->yscale = 1;
    }
}

void BM_PlayFrame_60Tiles_WithWordCheck(benchmark::State& state) {
    BenchPlayRoom room;
    long frames = 0;
    for (auto _ : state) {
        if (frames++ % 120 == 0) {  // start again before the tiles reach the pot
            state.PauseTiming();
            room.clear_tiles();
            room.world.step_frame({});
            room.lay("qzxqzx", "vkjvkj");
            fill_rain(room, 60 - 12);
            room.controller().strike = 0;
            state.ResumeTiming();
        }
        room.controller().check = 1;
        room.world.step_frame({});
    }
}
BENCHMARK(BM_PlayFrame_60Tiles_WithWordCheck);

void BM_GameOverFrame_StoresSaveFile(benchmark::State& state) {
    BenchPlayRoom room;
    room.world.save_folder().use_writer_thread();  // as the game runs: stores off the frame path
    room.g->score = 1234;
    room.controller().strike = 4;
    for (auto _ : state) room.world.step_frame({});
}
BENCHMARK(BM_GameOverFrame_StoresSaveFile);

void BM_TitleFrame_Headless(benchmark::State& state) {
    BenchGame game("rm_main");
    game.driver.run(600);  // the rain has filled the screen by now
    for (auto _ : state) game.driver.run_frame();
    state.counters["instances"] = static_cast<double>(game.world.all().size());
}
BENCHMARK(BM_TitleFrame_Headless);

}  // namespace

BENCHMARK_MAIN();

// The whole game installed with the real assets, its save file in a fresh
// temporary folder, for the benchmarks that run screens as the player sees them.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "runtime/runtime.h"

struct BenchGame {
    rt::World world;
    rt::HeadlessDriver driver{world};
    std::string save_dir;

    explicit BenchGame(const std::string& room, int mode = -1) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_game_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        save_dir = pattern;
        game::StartOptions options;
        options.assets_dir = GAME_ASSETS_DIR;
        options.save_dir = save_dir;
        options.start_room = room;
        options.start_mode = mode;
        options.seed = 31;
        if (game::install(world, options)) std::abort();
    }
    ~BenchGame() { std::filesystem::remove_all(save_dir); }
};

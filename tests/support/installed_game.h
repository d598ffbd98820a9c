// The whole game installed with the real assets and a fixed seed, its save
// file in a fresh temporary folder: seeded games as the player plays them,
// for the benchmarks and the replay digest.
#pragma once
#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "runtime/runtime.h"

namespace test_support {

struct InstalledGame {
    rt::World world;
    rt::HeadlessDriver driver{world};
    std::string save_dir;

    explicit InstalledGame(const std::string& room, int mode = -1) {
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
    ~InstalledGame() { std::filesystem::remove_all(save_dir); }
    InstalledGame(const InstalledGame&) = delete;
    InstalledGame& operator=(const InstalledGame&) = delete;
};

}  // namespace test_support

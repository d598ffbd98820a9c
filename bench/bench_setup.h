// A play room with the real sprites and word list, for the benchmarks.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "core/play_scripts.h"
#include "modes/mode_table.h"
#include "core/register_kinds.h"
#include "runtime/runtime.h"

// Sets up a world with one play room that a benchmark can step frame by frame. The constructor
// builds it in dependency order: the save folder, sprites and kinds, then the word list and its
// index, then the room, which starts last. Any step that fails aborts, so no benchmark measures a
// half-loaded game.
struct BenchPlayRoom {
    rt::World world;
    std::shared_ptr<game::Game> g = std::make_shared<game::Game>();
    rt::HeadlessDriver driver{world};
    std::string save_dir;

    BenchPlayRoom() {
        const std::string assets = GAME_ASSETS_DIR;
        world.set_app(g);
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so the pattern must be a
        // writable string and holds the real path afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        save_dir = pattern;
        world.save_folder().set_dir(save_dir);
        if (world.sprites().load(assets + "/sprites/sprites.txt")) std::abort();
        game::register_core_kinds(world.kinds());
        game::register_play_scripts(*g);
        rt::TextFileReader f;
        if (!f.open(assets + "/atw2-7check.txt")) std::abort();
        for (int n = 0; n < game::kWordListLines; ++n, f.next_line()) g->wordlist.push_back(f.read_string());
        g->words.build(g->wordlist);
        rt::RoomDef play{"rm_play", game::play_field_placements(), rt::kBlack, 0, 0};
        play.instances.push_back({game::obj_spawner, 0, 0, 0});
        world.add_room(play);
        // Seeded before the start, so that random draws made while the room is created repeat from
        // run to run too.
        world.random().seed_with(5);
        world.random().set_deterministic(true);
        world.start();
    }
    ~BenchPlayRoom() {
        world.save_folder().flush();  // a writer thread may still be storing
        // With an error code, a failed removal is reported there instead of thrown, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(save_dir, ignored);
    }

    game::PlayController& controller() { return *world.first_as<game::PlayController>(game::obj_spawner); }

    // Fills both bucket rows, one letter per cell (a blank leaves it empty).
    void lay(const std::string& row1, const std::string& row2) {
        // Both strings need six characters, as the index runs from 0 to 5 with no length check.
        for (int column = 1; column <= 6; ++column) {
            for (int row = 1; row <= 2; ++row) {
                const char c = (row == 1 ? row1 : row2)[static_cast<std::size_t>(column - 1)];
                if (c == ' ') continue;
                // The cells' kinds are consecutive within a row: column 3 of row 2 is obj_count21
                // + 2.
                const rt::KindId cell = (row == 1 ? game::obj_count11 : game::obj_count21) + column - 1;
                rt::Instance* at = world.first(cell);
                // Letters must be given in lower case: 'q' becomes 'Q', while a capital would be
                // shifted out of the alphabet.
                auto* t = world.create_as<game::LetterTile>(game::letter_kind(static_cast<char>(c - 'a' + 'A')),
                                                            at->x, at->y, game::kTileDepth);
                t->xscale = t->yscale = 1;
                t->hspeed = t->vspeed = 0;
                t->frame = 1;
            }
        }
    }
    void clear_tiles() {
        for (rt::Instance* i : world.all()) {
            if (game::is_letter_kind(i->kind)) world.destroy(*i);
        }
    }
};

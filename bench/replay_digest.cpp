// Prints one line per mode: a seeded game played by a simple player for a
// few thousand frames, summed up as the frame, the score, a hash of every
// instance's state and a hash of the save file. Two builds that print the
// same lines play the same games bit for bit: run it before and after a
// change to the frame path and compare (diff) the outputs.
//   replay_digest [frames]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_game.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"

namespace {

struct Hash {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
};

std::uint64_t instances_hash(rt::World& w) {
    Hash h;
    for (const rt::Instance* i : w.all()) {
        h.add(i->kind);
        h.add(i->id);
        for (double v : {i->x, i->y, i->hspeed, i->vspeed, i->xscale, i->yscale, i->alpha}) h.add(v);
        h.add(i->sprite);
        h.add(i->frame);
        h.add(i->depth);
        h.add(i->visible);
    }
    return h.h;
}

std::uint64_t file_hash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Hash h;
    const std::string text = s.str();
    h.bytes(text.data(), text.size());
    return h.h;
}

// Every 20 frames the player takes the oldest falling tile and drags it into
// the next cell in turn, and after every third drag presses the check
// button: what it does depends only on the game's state, so a build that
// plays differently is seen at once.
void play(BenchGame& game, long frames) {
    rt::World& w = game.world;
    rt::InputScript script;
    int drags = 0;
    while (w.frame() < frames && !w.game_ended()) {
        const long f = w.frame();
        const game::LetterTile* pick = nullptr;
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k)
            for (const rt::Instance* i : w.all_of(k)) {
                const auto* t = static_cast<const game::LetterTile*>(i);
                if (t->y > 300 && t->y < 1100 && t->kill == 0 && (!pick || t->id < pick->id)) pick = t;
            }
        if (pick && f % 20 == 0) {
            const double cx = 90 + 180 * (drags % 6), cy = (drags / 6) % 2 ? 1530 : 1345;
            script.down(f + 1, pick->x, pick->y + 1);
            script.move(f + 4, (pick->x + cx) / 2, (pick->y + cy) / 2);
            script.move(f + 7, cx, cy);
            script.up(f + 8, cx, cy);
            if (++drags % 3 == 0) {
                script.down(f + 10, 990, 1703);
                script.up(f + 11, 990, 1703);
            }
        }
        game.driver.run_frame(script);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : 4000;
    for (int mode = 0; mode <= game::kEndlessMode; ++mode) {
        BenchGame game("rm_play", mode);
        play(game, frames);
        game.world.save_folder().flush();
        std::printf("mode %2d frame %ld room %s score %.17g instances %016llx save %016llx\n", mode,
                    game.world.frame(), game.world.room_name().c_str(), game::game_of(game.world).score,
                    static_cast<unsigned long long>(instances_hash(game.world)),
                    static_cast<unsigned long long>(file_hash(game.save_dir + "/save.ini")));
    }
}

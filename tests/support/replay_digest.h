// A seeded game of a mode played by a simple player for some frames, summed
// up in one line: the frame, the room, the score, a hash of every instance's
// state and a hash of the save file. Two builds that print the same lines
// play the same games bit for bit (bench/replay_digest prints every mode's;
// tests/e2e/replay_digest.golden holds them).
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "support/installed_game.h"

namespace test_support {

constexpr long kDigestFrames = 4000;

namespace digest_detail {

struct Hash {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
};

inline std::uint64_t instances_hash(rt::World& w) {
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

inline std::uint64_t file_hash(const std::string& path) {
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
inline void play(InstalledGame& game, long frames) {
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

}  // namespace digest_detail

// The digest line of `mode` after `frames` frames (fewer when the game ends).
inline std::string replay_digest_line(int mode, long frames = kDigestFrames) {
    using namespace digest_detail;
    InstalledGame game("rm_play", mode);
    play(game, frames);
    game.world.save_folder().flush();
    char line[200];
    std::snprintf(line, sizeof line, "mode %2d frame %ld room %s score %.17g instances %016llx save %016llx", mode,
                  game.world.frame(), game.world.room_name().c_str(), game::game_of(game.world).score,
                  static_cast<unsigned long long>(instances_hash(game.world)),
                  static_cast<unsigned long long>(file_hash(game.save_dir + "/save.ini")));
    return line;
}

}  // namespace test_support

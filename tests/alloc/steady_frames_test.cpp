// Frames in a steady state allocate nothing: the title with its rain, and
// the play room once its lists have held as many tiles as they will; and an
// input script takes a few times the memory of its text. Its own test
// binary, since it replaces the global operator new to count.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/objects.h"
#include "core/play_room.h"
#include "runtime/canvas_list.h"
#include "runtime/headless.h"
#include "support/screens_fixture.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<std::size_t> live_bytes{0}, peak_bytes{0};

void* counted(std::size_t size, std::size_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, rounded ? rounded : align)
                                                    : std::malloc(size ? size : 1)) {
        const std::size_t live = live_bytes.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
        if (live > peak_bytes.load()) peak_bytes.store(live);
        return p;
    }
    throw std::bad_alloc();
}

// Out of line, so that the compiler does not pair each delete below with the
// malloc it cannot see and warn of a mismatch.
[[gnu::noinline]] void release(void* p) noexcept {
    if (p) live_bytes.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

long allocations_in(screens_test::GameWorld& g, int frames) {
    const long before = allocations.load();
    g.run(frames);
    return allocations.load() - before;
}

}  // namespace

void* operator new(std::size_t size) { return counted(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t align) { return counted(size, static_cast<std::size_t>(align)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }

TEST(SteadyFrames, TheTitleRainAllocatesNothing) {
    game::StartOptions options;
    options.start_room = "rm_main";
    if (!rt::kPooledInstances) GTEST_SKIP() << "instances come from the heap in this build";
    screens_test::GameWorld g(options);
    ASSERT_EQ(g.error, "");
    g.run(700);  // drops have come and gone, one a frame
    EXPECT_EQ(allocations_in(g, 600), 0);
    EXPECT_EQ(g.w.room_name(), "rm_main");
}

TEST(SteadyFrames, FallingTilesAllocateNothingOnceTheListsHaveRoom) {
    game::StartOptions options;
    options.start_room = "rm_play";
    options.start_mode = 0;
    if (!rt::kPooledInstances) GTEST_SKIP() << "instances come from the heap in this build";
    screens_test::GameWorld g(options);
    ASSERT_EQ(g.error, "");
    g.run(600);  // the rain has filled the field: drops come and go, one a frame
    // Three tiles of every letter have been in the field once, so the lists
    // have room for as many tiles as spawn below.
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k)
        for (int n = 0; n < 3; ++n) g.w.create(k, 540, 300, game::kTileDepth);
    g.run(2);
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k)
        for (rt::Instance* t : g.w.all_of(k)) g.w.destroy(*t);
    g.run(1);
    // New tiles spawn, grow, fall, part and are drawn, short of a strike.
    EXPECT_EQ(allocations_in(g, 900), 0);
    int tiles = 0;
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) tiles += g.w.count(k);
    EXPECT_GE(tiles, 3);
}

TEST(SteadyFrames, TheCanvasDrawsChangesWithoutAllocating) {
    // Drops fall, fade, come and go over a filled window, as the rain does.
    constexpr int kW = 270, kH = 480;
    std::vector<std::uint32_t> straight(3 * 18, 0x80a0c0e0u), frame(static_cast<std::size_t>(kW) * kH);
    const rt::PixelImage drop = rt::PixelImage::premultiplied(3, 18, straight);
    std::vector<rt::CanvasOp> ops;
    rt::CanvasScratch scratch;
    rt::CanvasHistory history;
    auto draw = [&](int f) {
        ops.clear();
        rt::CanvasOp& fill = ops.emplace_back();
        fill.dst = {0, 0, kW, kH};
        for (int i = 0; i < 100 + f % 7; ++i) {
            rt::CanvasOp& op = ops.emplace_back();
            op.kind = rt::CanvasOp::Kind::copy;
            op.image = &drop;
            op.src = {0, 0, 3, 18};
            op.dst = {(i * 37) % kW, (i * 53 + f / 2) % kH, 3, 18};
            op.look.alpha = static_cast<std::uint8_t>(255 - (f + i) % 200);
        }
        rt::draw_changes(rt::Canvas(frame.data(), kW, kH, kW), ops, 32, &scratch, &history);
    };
    for (int f = 0; f < 200; ++f) draw(f);
    const long before = allocations.load();
    for (int f = 200; f < 400; ++f) draw(f);
    EXPECT_EQ(allocations.load() - before, 0);
}

// A recording of a long game plays without holding many times its size:
// neither once read nor while it is read.
TEST(InputScriptMemory, AFewTimesItsText) {
    std::string text;
    for (long frame = 1; frame <= 200000; ++frame)
        text += std::to_string(frame) + " move " + std::to_string(100 + frame % 800) + " " +
                std::to_string(200 + frame % 1500) + "\n";
    const std::size_t before = live_bytes.load();
    peak_bytes.store(before);
    std::string error;
    const auto script = rt::InputScript::parse(text, &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->last_frame(), 200000);
    EXPECT_LE(live_bytes.load() - before, 3 * text.size());
    EXPECT_LE(peak_bytes.load() - before, 3 * text.size());
}


// The canvas drawing a frame of play's changes: a background fill, some
// five hundred rain drops that each move and fade a little every frame, a
// few falling tiles, and still buckets below, in a window of 540x960,
// 1080x1920 or 2160x3840 (the first argument is its width). Drops and tiles
// are drawn at the window's scale, as the game's pictures are.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "runtime/canvas_list.h"
#include "runtime/random.h"

namespace {

// A drop: a streak that is faint at the top and stronger at the bottom.
rt::PixelImage drop_image(int w, int h) {
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto a = static_cast<std::uint32_t>(40 + 160 * y / std::max(1, h - 1));
            straight[static_cast<std::size_t>(y) * w + x] = (x == 0 || x == w - 1 ? a / 2 : a) << 24 | 0xd8e4f0u;
        }
    return rt::PixelImage::premultiplied(w, h, std::move(straight));
}

// A tile or a bucket: opaque inside, clear rounded corners.
rt::PixelImage block_image(int w, int h, std::uint32_t rgb) {
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(w) * h);
    const int r = std::max(1, w / 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = std::max({r - x, x - (w - 1 - r), 0}), dy = std::max({r - y, y - (h - 1 - r), 0});
            straight[static_cast<std::size_t>(y) * w + x] = (dx * dx + dy * dy <= r * r ? 0xff000000u : 0u) | rgb;
        }
    return rt::PixelImage::premultiplied(w, h, std::move(straight));
}

struct Drop {
    double x = 0, y = 0, alpha = 1;
};

struct PlayScene {
    int width, height;
    double scale;
    rt::PixelImage drop, tile, bucket;
    std::vector<Drop> drops;
    std::vector<double> tile_y;
    rt::Random random{7};

    explicit PlayScene(int w)
        : width(w),
          height(w * 16 / 9),
          scale(w / 1080.0),
          drop(drop_image(std::max(1, static_cast<int>(std::lround(6 * scale))),
                          static_cast<int>(std::lround(36 * scale)))),
          tile(block_image(static_cast<int>(108 * scale), static_cast<int>(108 * scale), 0x20a0b0u)),
          bucket(block_image(static_cast<int>(168 * scale), static_cast<int>(150 * scale), 0x805030u)) {
        for (int n = 0; n < 500; ++n) drops.push_back(new_drop(static_cast<double>(random.irandom_range(0, 499)) / 500.0));
        for (int n = 0; n < 5; ++n) tile_y.push_back(100 + 180 * n);
    }

    Drop new_drop(double faded) {
        return {static_cast<double>(random.irandom_range(0, 1080)), static_cast<double>(random.irandom_range(95, 1150)),
                1 - faded};
    }

    void step() {
        for (Drop& d : drops) {
            d.x += 0.1;
            d.y += 1;
            d.alpha -= 0.002;
            if (d.alpha <= 0) d = new_drop(0);
        }
        for (double& y : tile_y) y = y > 1200 ? 100 : y + 3;
    }

    void ops(std::vector<rt::CanvasOp>* out) const {
        out->clear();
        rt::CanvasOp fill;
        fill.dst = {0, 0, width, height};
        fill.color = {0x22, 0x2e, 0x42};
        out->push_back(fill);
        const auto copy = [&](const rt::PixelImage& image, double x, double y, double alpha) {
            rt::CanvasOp op;
            op.kind = rt::CanvasOp::Kind::copy;
            op.image = &image;
            op.src = {0, 0, image.width, image.height};
            op.dst = {static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)), image.width,
                      image.height};
            op.look.alpha = static_cast<std::uint8_t>(std::lround(alpha * 255));
            out->push_back(op);
        };
        for (const Drop& d : drops) copy(drop, d.x, d.y, d.alpha);
        for (std::size_t n = 0; n < tile_y.size(); ++n) copy(tile, 120 + 180.0 * static_cast<double>(n), tile_y[n], 1);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 6; ++col) copy(bucket, 6 + 180 * col, 1280 + 180 * row, 1);
    }
};

void BM_PlayFrameChanges(benchmark::State& state) {
    PlayScene scene(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(scene.width) * scene.height);
    std::vector<rt::CanvasOp> ops;
    rt::CanvasScratch scratch;
    rt::CanvasHistory history;
    const rt::Canvas target(pixels.data(), scene.width, scene.height, scene.width);
    scene.ops(&ops);
    rt::draw_changes(target, ops, 32, &scratch, &history);
    double drawn = 0, shown = 0, frames = 0;
    std::vector<std::uint32_t> evict(state.range(1) ? 64u << 20 >> 2 : 0);
    for (auto _ : state) {
        state.PauseTiming();
        // Between two frames of a game, other work and other programs pass
        // through the caches: with a second argument of 1, so does this.
        for (std::size_t i = 0; i < evict.size(); i += 16) evict[i] += 1;
        scene.step();
        scene.ops(&ops);
        state.ResumeTiming();
        const std::vector<rt::PixelRect>& areas = rt::draw_changes(target, ops, 32, &scratch, &history);
        benchmark::DoNotOptimize(pixels.data());
        for (const rt::PixelRect& r : scratch.areas) drawn += 1.0 * r.w * r.h;
        for (const rt::PixelRect& r : areas) shown += 1.0 * r.w * r.h;
        ++frames;
    }
    state.counters["drawn_px"] = drawn / frames;
    state.counters["shown_px"] = shown / frames;
}
BENCHMARK(BM_PlayFrameChanges)->ArgsProduct({{540, 1080, 2160}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

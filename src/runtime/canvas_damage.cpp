#include "runtime/canvas_damage.h"

#include <algorithm>

namespace rt {
namespace {

PixelRect bounds(PixelRect a, PixelRect b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long pixels(PixelRect r) { return static_cast<long long>(r.w) * r.h; }

// Pixels a drawing's old and new place may add to be kept as one area.
constexpr long long kFewSparePixels = 64;

bool same_rect(PixelRect a, PixelRect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::uint64_t pair(int a, int b) {
    return std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b);
}

std::uint64_t print_of(const DrawnOp& d) {
    const CanvasOp& op = d.op;
    const std::uint64_t words[] = {
        pair(static_cast<int>(op.kind), op.alpha),
        pair(op.dst.x, op.dst.y),
        pair(op.dst.w, op.dst.h),
        d.serial,
        pair(op.src.x, op.src.y),
        pair(op.src.w, op.src.h),
        pair(op.look.alpha | op.look.mirror_x << 8 | op.look.mirror_y << 9,
             op.look.tint.r << 16 | op.look.tint.g << 8 | op.look.tint.b),
        pair(0, op.color.r << 16 | op.color.g << 8 | op.color.b),
        pair(d.clip.x, d.clip.y),
        pair(d.clip.w, d.clip.h),
    };
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint64_t w : words) h = (h ^ w) * 0x100000001b3ull;
    return h ^ h >> 29;
}

// An open-addressed table of the first drawing with each print.
void index_prints(const std::vector<DrawnOp>& list, std::vector<std::uint32_t>* table) {
    std::size_t size = 16;
    while (size < 2 * list.size()) size *= 2;
    table->assign(size, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t slot = list[i].print & (size - 1);; slot = (slot + 1) & (size - 1)) {
            std::uint32_t& at = (*table)[slot];
            if (at == 0) {
                at = static_cast<std::uint32_t>(i + 1);
                break;
            }
            if (list[at - 1].print == list[i].print) break;  // the first one is kept
        }
    }
}

// Where `d` is in `list` after `from`, or -1 (also when only an earlier one is).
long find_after(const DrawnOp& d, const std::vector<DrawnOp>& list, const std::vector<std::uint32_t>& table,
                std::size_t from) {
    const std::size_t size = table.size();
    for (std::size_t slot = d.print & (size - 1);; slot = (slot + 1) & (size - 1)) {
        const std::uint32_t at = table[slot];
        if (at == 0) return -1;
        if (list[at - 1].print != d.print) continue;
        const std::size_t i = at - 1;
        return i > from && same_drawing(list[i], d) ? static_cast<long>(i) : -1;
    }
}

}  // namespace

void resolve_drawings(const std::vector<CanvasOp>& ops, int width, int height, std::vector<DrawnOp>* drawn) {
    drawn->clear();
    const PixelRect whole{0, 0, width, height};
    PixelRect clip = whole;
    for (const CanvasOp& op : ops) {
        if (op.kind == CanvasOp::Kind::clip) {
            clip = intersection(op.dst, whole);
            continue;
        }
        const bool invisible = op.kind == CanvasOp::Kind::blend  ? op.alpha == 0
                               : op.kind == CanvasOp::Kind::fill ? false
                                                                 : op.look.alpha == 0 || op.src.w <= 0 || op.src.h <= 0;
        const PixelRect area = intersection(op.dst, clip);
        if (invisible || area.w == 0 || area.h == 0) continue;
        DrawnOp& d = drawn->emplace_back();
        d.op = op;
        d.serial = op.image ? op.image->serial : 0;
        d.clip = clip;
        d.area = area;
        d.print = print_of(d);
    }
}

bool same_drawing(const DrawnOp& a, const DrawnOp& b) {
    const CanvasOp &x = a.op, &y = b.op;
    return a.print == b.print && x.kind == y.kind && a.serial == b.serial && same_rect(x.dst, y.dst) &&
           same_rect(x.src, y.src) && same_rect(a.clip, b.clip) && x.look.mirror_x == y.look.mirror_x &&
           x.look.mirror_y == y.look.mirror_y && x.look.tint == y.look.tint && x.look.alpha == y.look.alpha &&
           x.color == y.color && x.alpha == y.alpha;
}

void changed_areas(const std::vector<DrawnOp>& before, const std::vector<DrawnOp>& after, DamageScratch* scratch,
                   std::vector<PixelRect>* damage) {
    index_prints(before, &scratch->before_at);
    index_prints(after, &scratch->after_at);
    std::size_t i = 0, j = 0;
    // Walks both lists in order; the drawings passed over on either side
    // are what changed. On a mismatch the nearer way back into step wins.
    while (i < before.size() && j < after.size()) {
        if (same_drawing(before[i], after[j])) {
            ++i;
            ++j;
            continue;
        }
        const long later_after = find_after(before[i], after, scratch->after_at, j);
        const long later_before = find_after(after[j], before, scratch->before_at, i);
        if (later_after >= 0 &&
            (later_before < 0 || later_after - static_cast<long>(j) <= later_before - static_cast<long>(i))) {
            for (; j < static_cast<std::size_t>(later_after); ++j) damage->push_back(after[j].area);
        } else if (later_before >= 0) {
            for (; i < static_cast<std::size_t>(later_before); ++i) damage->push_back(before[i].area);
        } else {
            // Replaced in its place (a drop moved a pixel or faded): one area
            // when its old and new place overlap with little room to spare.
            const PixelRect old_place = before[i++].area, new_place = after[j++].area;
            const PixelRect u = bounds(old_place, new_place);
            const long long common = pixels(intersection(old_place, new_place));
            if (common > 0 && pixels(u) - pixels(old_place) - pixels(new_place) + common <= kFewSparePixels) {
                damage->push_back(u);
            } else {
                damage->push_back(old_place);
                damage->push_back(new_place);
            }
        }
    }
    for (; i < before.size(); ++i) damage->push_back(before[i].area);
    for (; j < after.size(); ++j) damage->push_back(after[j].area);
}

void merge_areas(std::vector<PixelRect>* areas, int most, long long few_pixels) {
    std::vector<PixelRect>& a = *areas;
    std::erase_if(a, [](const PixelRect& r) { return r.w <= 0 || r.h <= 0; });
    std::sort(a.begin(), a.end(),
              [](const PixelRect& p, const PixelRect& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
    // Each rectangle joins one of the last few kept (they start near it)
    // when their union adds at most `slack` pixels that neither covers; the
    // slack grows until few are left.
    constexpr std::size_t kLookBack = 16;
    long long slack = std::max(few_pixels, 1ll);
    for (;;) {
        std::size_t kept = 0;
        for (std::size_t n = 0; n < a.size(); ++n) {
            const PixelRect r = a[n];
            bool joined = false;
            for (std::size_t k = kept; k > 0 && kept - k < kLookBack; --k) {
                PixelRect& into = a[k - 1];
                const PixelRect u = bounds(into, r);
                // What the union adds, first as if the two did not meet:
                // what they share only adds to that, and most share nothing.
                const long long added = pixels(u) - pixels(into) - pixels(r);
                if (added <= slack && added + pixels(intersection(into, r)) <= slack) {
                    into = u;
                    joined = true;
                    break;
                }
            }
            if (!joined) a[kept++] = r;
        }
        a.resize(kept);
        if (kept <= static_cast<std::size_t>(std::max(most, 1))) return;
        slack *= 4;
    }
}

}  // namespace rt

/*
 * Parses the text lists of sprites and glyph extents into vectors indexed by sprite number. load()
 * splits a line with read_fields(), checks its ranges and collects the entries aside, then passes
 * them to add(), which fills in defaults, records the name and precomputes the collision edges for
 * bounds(). load_frame_extents() looks its sprite up by name, so that sprite has to be added
 * first. Both loaders return at the first bad line and change the registry only once the whole
 * file has passed.
 */
#include "runtime/sprites.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "runtime/excerpt.h"

namespace rt {
namespace {

bool is_comment_or_blank(const std::string& line) {
    auto first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

std::string at_line(const std::string& path, int line_no, const std::string& what) {
    return path_excerpt(path) + ":" + std::to_string(line_no) + ": " + what;
}

// Reads every field of the line; false when there are too few or too many,
// or a number does not parse.
template <class... Ints>
bool read_fields(const std::string& line, std::string* name, Ints*... ints) {
    std::istringstream in(line);
    if (name && !(in >> *name)) return false;
    // The fold reads left to right and stops at the first failure, so the pointers have to be
    // passed in column order.
    if (!((in >> *ints) && ...)) return false;
    std::string extra;
    // Leftover text refuses the line: a last column of 12.5 reads as 12 and leaves .5 here, and a
    // trailing # remark is refused the same way.
    return !(in >> extra);
}

}  // namespace

std::optional<std::string> SpriteRegistry::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return path_excerpt(path) + ": cannot read the sprite list";
    std::vector<SpriteInfo> loaded;
    std::string line;
    for (int line_no = 1; std::getline(in, line); ++line_no) {
        if (is_comment_or_blank(line)) continue;
        SpriteInfo s;
        const bool trimmed =
            read_fields(line, &s.name, &s.frames, &s.width, &s.height, &s.origin_x, &s.origin_y, &s.bbox_left,
                        &s.bbox_top, &s.bbox_right, &s.bbox_bottom, &s.trim_x, &s.trim_y, &s.trim_w, &s.trim_h);
        // The long form is tried first, then the short one from a fresh stream. Ten columns fit
        // the short form and fourteen the long; twelve fail both, by too few and then by too many.
        if (!trimmed && !read_fields(line, &s.name, &s.frames, &s.width, &s.height, &s.origin_x, &s.origin_y,
                                     &s.bbox_left, &s.bbox_top, &s.bbox_right, &s.bbox_bottom)) {
            return at_line(path, line_no,
                           "expected 'name frames width height origin_x origin_y bbox_left "
                           "bbox_top bbox_right bbox_bottom [trim_x trim_y trim_w trim_h]'");
        }
        if (s.frames < 1 || s.width < 1 || s.height < 1)
            return at_line(path, line_no, "frames, width and height must be at least 1");
        // Bounded before anything is sized by them: a strip of frames is one
        // image, at most kMostSpriteImageWidth pixels wide.
        if (s.frames > kMostSpriteFrames || static_cast<long long>(s.frames) * s.width > kMostSpriteImageWidth)
            return at_line(path, line_no,
                           "at most " + std::to_string(kMostSpriteFrames) + " frames, " +
                               std::to_string(kMostSpriteImageWidth) + " pixels wide in all");
        if (s.width > kMostFrameWidth || s.height > kMostFrameHeight)
            return at_line(path, line_no,
                           "a frame is at most " + std::to_string(kMostFrameWidth) + "x" +
                               std::to_string(kMostFrameHeight) + " pixels");
        // The origin may lie on the right or bottom edge: a frame 32 wide takes 0 to 32, while
        // bbox_right, an inclusive column, ends at 31.
        if (s.origin_x < 0 || s.origin_x > s.width || s.origin_y < 0 || s.origin_y > s.height)
            return at_line(path, line_no, "the origin is outside the frame");
        if (s.bbox_left < 0 || s.bbox_top < 0 || s.bbox_right >= s.width || s.bbox_bottom >= s.height)
            return at_line(path, line_no, "the collision box is outside the frame");
        if (s.bbox_left > s.bbox_right || s.bbox_top > s.bbox_bottom)
            return at_line(path, line_no, "the collision box is inside out");
        // Without the trim columns the image holds whole frames; add() fills them in.
        if (!trimmed) {
            s.trim_x = s.trim_y = s.trim_w = s.trim_h = 0;
        } else if (s.trim_w < 1 || s.trim_h < 1 || s.trim_x < 0 || s.trim_y < 0 || s.trim_x > s.width - s.trim_w ||
                   s.trim_y > s.height - s.trim_h) {
            // Subtracting the size, already known to be at least 1, avoids the overflow a sum with
            // a huge trim_x could cause. With width 64 and trim_w 20, trim_x may reach 44.
            return at_line(path, line_no, "the trim rectangle is empty or outside the frame");
        }
        // Just the stored part counts: ten 1080x1920 frames trimmed to 200x300 hold 600000 pixels
        // and pass, while untrimmed they hold 20736000, over the limit of 8294400.
        const long long pixels = static_cast<long long>(s.frames) * (trimmed ? s.trim_w : s.width) *
                                 (trimmed ? s.trim_h : s.height);
        if (pixels > kMostSpriteImagePixels)
            return at_line(path, line_no,
                           "its image would hold " + std::to_string(pixels) + " pixels, at most " +
                               std::to_string(kMostSpriteImagePixels));
        loaded.push_back(std::move(s));
    }
    for (auto& s : loaded) add(std::move(s));
    return std::nullopt;
}

std::optional<std::string> SpriteRegistry::load_frame_extents(const std::string& name,
                                                              const std::string& path) {
    SpriteId id = find(name);
    if (id == kNoSprite) return path_excerpt(path) + ": no sprite named " + excerpt(name);
    SpriteInfo& s = sprites_[static_cast<std::size_t>(id)];
    std::ifstream in(path);
    if (!in) return path_excerpt(path) + ": cannot read the glyph metrics";
    // Frames the file does not list keep their whole width.
    std::vector<std::pair<int, int>> extents(static_cast<std::size_t>(s.frames), {0, s.width - 1});
    std::string line;
    for (int line_no = 1; std::getline(in, line); ++line_no) {
        if (is_comment_or_blank(line)) continue;
        int index = 0, left = 0, right = 0;
        if (!read_fields(line, nullptr, &index, &left, &right))
            return at_line(path, line_no, "expected 'index left right'");
        if (index < 0 || index >= s.frames)
            return at_line(path, line_no, "frame " + std::to_string(index) + " is not a frame of " + name);
        if (left > right) return at_line(path, line_no, "left is right of right");
        if (left < 0 || right >= s.width) return at_line(path, line_no, "the extent is outside the frame");
        // A frame listed twice keeps its last line.
        extents[static_cast<std::size_t>(index)] = {left, right};
    }
    s.frame_extents = std::move(extents);
    return std::nullopt;
}

SpriteId SpriteRegistry::add(SpriteInfo info) {
    const SpriteId id = count();
    if (info.trim_w <= 0 || info.trim_h <= 0) {
        info.trim_x = info.trim_y = 0;
        info.trim_w = info.width;
        info.trim_h = info.height;
    }
    by_name_.emplace(info.name, id);  // the first sprite of a name keeps it
    // Adding 1 turns the inclusive right column into an exclusive edge: origin_x 16 with a box of
    // 4 to 27 gives -12 and 12, 24 units wide for 24 columns.
    box_edges_.push_back(BoxEdges{static_cast<double>(info.bbox_left - info.origin_x),
                                  static_cast<double>(info.bbox_top - info.origin_y),
                                  static_cast<double>(info.bbox_right + 1 - info.origin_x),
                                  static_cast<double>(info.bbox_bottom + 1 - info.origin_y)});
    // Comes last because info is moved from. The vector may reallocate here, so a pointer from
    // get() must not be kept across an add().
    sprites_.push_back(std::move(info));
    return id;
}

// The match is case-sensitive; later sprites sharing a name are reached by number.
SpriteId SpriteRegistry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? kNoSprite : it->second;
}

}  // namespace rt

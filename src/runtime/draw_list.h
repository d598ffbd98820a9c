// The draw list: what a frame draws, in order, in room units. A backend
// renders it through the camera view; tests read it.
#pragma once
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "runtime/types.h"

namespace rt {

using FontId = int;
constexpr FontId kNoFont = -1;

struct SpriteCmd {
    SpriteId sprite = kNoSprite;
    int frame = 0;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double alpha = 1;
    bool operator==(const SpriteCmd&) const = default;
};

struct TextCmd {
    FontId font = kNoFont;
    std::string text;  // '\n' breaks a line
    double x = 0, y = 0;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    Color color = kWhite;
    double alpha = 1;
    double xscale = 1, yscale = 1;
    double wrap_width = -1;  // unscaled units; negative: no wrapping
    double line_sep = -1;    // unscaled distance between line tops; negative: the font's height
    bool operator==(const TextCmd&) const = default;
};

struct RectCmd {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color color = kBlack;
    double alpha = 1;
    bool outline = false;
    bool operator==(const RectCmd&) const = default;
};

using DrawCmd = std::variant<SpriteCmd, TextCmd, RectCmd>;

// Collects the commands of one frame and holds the drawing state (colour,
// alpha, font, alignment) that text and rectangles take when not given.
class DrawList {
public:
    void clear() { count_ = 0; }
    std::span<const DrawCmd> commands() const { return {slots_.data(), count_}; }

    // Drawing state; it persists across frames and rooms, like a pen.
    void set_color(Color c) { color_ = c; }
    void set_alpha(double a) { alpha_ = a; }
    void set_font(FontId f) { font_ = f; }
    void set_halign(HAlign h) { halign_ = h; }
    void set_valign(VAlign v) { valign_ = v; }
    Color color() const { return color_; }
    double alpha() const { return alpha_; }
    FontId font() const { return font_; }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }

    void sprite(SpriteId s, int frame, double x, double y, double xscale = 1,
                double yscale = 1, double alpha = 1) {
        // Built in place: a command made on the stack and then copied in
        // costs more than the rest of drawing a sprite.
        DrawCmd& slot = next_slot();
        SpriteCmd* reused = std::get_if<SpriteCmd>(&slot);  // every field is set below
        SpriteCmd& c = reused ? *reused : make_sprite(slot);
        c.sprite = s;
        c.frame = frame;
        c.x = x;
        c.y = y;
        c.xscale = xscale;
        c.yscale = yscale;
        c.alpha = alpha;
    }
    // Text in the current font, colour, alpha and alignment.
    void text(double x, double y, const std::string& s) { text_ext_transformed(x, y, s, -1, -1, 1, 1); }
    void text_transformed(double x, double y, const std::string& s, double xscale, double yscale) {
        text_ext_transformed(x, y, s, -1, -1, xscale, yscale);
    }
    void text_ext(double x, double y, const std::string& s, double line_sep, double wrap_width) {
        text_ext_transformed(x, y, s, line_sep, wrap_width, 1, 1);
    }
    void text_ext_transformed(double x, double y, const std::string& s, double line_sep,
                              double wrap_width, double xscale, double yscale) {
        // A slot that held a text last frame keeps its string's room.
        DrawCmd& slot = next_slot();
        TextCmd* t = std::get_if<TextCmd>(&slot);
        TextCmd& c = t ? *t : slot.emplace<TextCmd>();
        c.font = font_;
        c.text = s;
        c.x = x;
        c.y = y;
        c.halign = halign_;
        c.valign = valign_;
        c.color = color_;
        c.alpha = alpha_;
        c.xscale = xscale;
        c.yscale = yscale;
        c.wrap_width = wrap_width;
        c.line_sep = line_sep;
    }
    // Filled (or outlined) rectangle in the current colour and alpha.
    void rect(double x1, double y1, double x2, double y2, bool outline = false) {
        RectCmd& c = next_slot().emplace<RectCmd>();
        c.x1 = x1;
        c.y1 = y1;
        c.x2 = x2;
        c.y2 = y2;
        c.color = color_;
        c.alpha = alpha_;
        c.outline = outline;
    }

private:
    // The commands live in slots kept from frame to frame: the first count_
    // are this frame's. Growing, and a slot changing its kind of command, are
    // rare and kept out of line, so that adding a sprite, drawn hundreds of
    // times a frame, is a few stores.
    DrawCmd& next_slot() {
        if (count_ == room_) grow();
        return slots_[count_++];
    }
    [[gnu::noinline]] static SpriteCmd& make_sprite(DrawCmd& slot) { return slot.emplace<SpriteCmd>(); }
    [[gnu::noinline]] void grow() {
        slots_.resize(room_ < 64 ? 64 : room_ * 2);
        room_ = slots_.size();
    }

    std::vector<DrawCmd> slots_;
    std::size_t room_ = 0;   // slots_.size(), kept apart: it is a division away
    std::size_t count_ = 0;
    Color color_ = kWhite;
    double alpha_ = 1;
    FontId font_ = kNoFont;
    HAlign halign_ = HAlign::left;
    VAlign valign_ = VAlign::top;
};

}  // namespace rt

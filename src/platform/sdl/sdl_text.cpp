/*
 * Turns the registry's TTF fonts into SDL2_ttf fonts and draws text commands with them. Loading
 * comes first, since drawing ignores an id without an open font. A draw looks its text up in a
 * cache of line pictures, wrapping and rendering on a miss, then places each picture by alignment,
 * scale and line separation. Closing each frame with end_frame() is what drops texts no longer
 * drawn.
 */
#include "platform/sdl/sdl_text.h"

#include <cstring>
#include <sstream>

#include "runtime/excerpt.h"

namespace platform {

SdlText::~SdlText() {
    cache_.clear();
    // SDL2_ttf reads from the bytes in files_, so the fonts are closed here, before the members
    // are destroyed.
    for (TTF_Font* f : fonts_) {
        if (f) TTF_CloseFont(f);
    }
}

std::optional<std::string> SdlText::load(const rt::FontRegistry& fonts, AssetLoader& assets) {
    // Sized once: the files do not move while their fonts are open.
    files_.assign(static_cast<std::size_t>(fonts.count()), FontFile{});
    // Null marks an id that is_ttf() refuses: a sprite font, or one not reached because loading
    // stopped early.
    fonts_.assign(static_cast<std::size_t>(fonts.count()), nullptr);
    for (rt::FontId id = 0; id < fonts.count(); ++id) {
        const rt::TtfFont* ttf = fonts.ttf_font(id);
        if (!ttf) continue;
        std::optional<FontFile> file = assets.take_font(id);
        if (!file) return "font " + ttf->file + ": not loaded";
        FontFile& kept = files_[static_cast<std::size_t>(id)];
        kept = std::move(*file);
        // The stream reads the kept bytes in place without copying them. The 1 below hands the
        // stream to SDL2_ttf, which closes it even when opening fails.
        SDL_RWops* in = SDL_RWFromConstMem(kept.bytes.data(), static_cast<int>(kept.bytes.size()));
        TTF_Font* font = in ? TTF_OpenFontRW(in, 1, ttf->point_size) : nullptr;
        if (!font) return "font " + rt::path_excerpt(kept.path) + ": " + TTF_GetError();
        fonts_[static_cast<std::size_t>(id)] = font;
    }
    return std::nullopt;
}

bool SdlText::is_ttf(rt::FontId id) const {
    return id >= 0 && id < static_cast<rt::FontId>(fonts_.size()) &&
           fonts_[static_cast<std::size_t>(id)] != nullptr;
}

std::vector<std::string> SdlText::wrap(TTF_Font* font, const std::string& text, double width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        // A negative width means no wrapping, and the paragraph keeps its spacing; the word loop
        // below reduces runs of whitespace to one space.
        if (width < 0) {
            lines.push_back(paragraph);
            continue;
        }
        // Greedy at spaces; a word wider than the width stands on its own line.
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            int w = 0;
            TTF_SizeUTF8(font, longer.c_str(), &w, nullptr);
            // With width 100, if "aa" measures 60 and "aa bb" 130, "aa" is pushed and "bb" starts
            // the next line.
            if (w > width && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // A blank paragraph pushes an empty line, which still takes up its height.
        lines.push_back(line);
    }
    return lines;
}

SdlText::Entry& SdlText::lines_of(SDL_Renderer* renderer, TTF_Font* font, const rt::TextCmd& cmd) {
    // Only what changes the rendered pixels is in the key, so a text that moves, fades or changes
    // scale reuses its pictures.
    Key key{cmd.font, cmd.text, cmd.wrap_width};
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.used = true;
        return it->second;
    }
    Entry entry;
    for (const auto& text : wrap(font, cmd.text, cmd.wrap_width)) {
        Picture line;
        SDL_Surface* rendered = text.empty() ? nullptr : TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        // SDL2_ttf's blended text is ARGB8888 already; anything else is converted.
        const bool argb = rendered && rendered->format->format == SDL_PIXELFORMAT_ARGB8888;
        SDL_Surface* converted =
            rendered && !argb ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_Surface* s = argb ? rendered : converted;
        if (s && s->w > 0 && s->h > 0) {
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(s->w) * s->h);
            // Copied row by row, because a surface's pitch may be wider than its pixels.
            for (int y = 0; y < s->h; ++y)
                std::memcpy(pixels.data() + static_cast<std::size_t>(y) * s->w,
                            static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                            static_cast<std::size_t>(s->w) * 4);
            std::string error;  // a line that cannot be made is left out
            if (auto made = make_picture(renderer, s->w, s->h, std::move(pixels), &error)) line = std::move(*made);
        }
        // Freeing null is harmless: converted is null when the text was ARGB8888 already.
        SDL_FreeSurface(converted);
        SDL_FreeSurface(rendered);
        entry.lines.push_back(std::move(line));
    }
    // The reference stays valid as other texts are added, since map entries do not move, but not
    // past end_frame() or clear().
    return cache_.emplace(std::move(key), std::move(entry)).first->second;
}

void SdlText::draw(const DrawOutput& out, const rt::TextCmd& cmd, const ViewTransform& view) {
    if (!is_ttf(cmd.font)) return;
    TTF_Font* font = fonts_[static_cast<std::size_t>(cmd.font)];
    const Entry& entry = lines_of(out.renderer, font, cmd);
    if (entry.lines.empty()) return;

    const double height = TTF_FontHeight(font);
    const double sep = cmd.line_sep >= 0 ? cmd.line_sep : height;
    // The last line adds its full height, not a separation: 3 lines, separation 50 and height 60
    // make 160, so middle alignment at yscale 1 raises the top by 80.
    const double block = (static_cast<double>(entry.lines.size()) - 1) * sep + height;
    double top = cmd.y;
    if (cmd.valign == rt::VAlign::middle) top -= block * cmd.yscale / 2;
    if (cmd.valign == rt::VAlign::bottom) top -= block * cmd.yscale;

    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
        const Picture& line = entry.lines[i];
        // A skipped line still counts in i, so the lines below keep their places.
        if (!line) continue;
        double left = cmd.x;
        if (cmd.halign == rt::HAlign::center) left -= line.width * cmd.xscale / 2;
        if (cmd.halign == rt::HAlign::right) left -= line.width * cmd.xscale;
        const double y = top + static_cast<double>(i) * sep * cmd.yscale;
        draw_picture(out, line, nullptr, view, left, y, left + line.width * cmd.xscale, y + line.height * cmd.yscale,
                     cmd.color, cmd.alpha);
    }
}

void SdlText::end_frame() {
    // An entry drawn this frame has its mark cleared and survives; if the next frame does not draw
    // it, the next call erases it.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!it->second.used) {
            it = cache_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace platform

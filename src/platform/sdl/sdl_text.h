// TTF text through SDL2_ttf: alignment, wrap width, line separation, scale,
// colour and alpha. Each text's lines are rendered white once and kept while
// the text is drawn frame after frame; colour and alpha are applied when
// drawing.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/asset_loader.h"
#include "platform/sdl/sdl_draw.h"
#include "runtime/fonts.h"

namespace platform {

class SdlText {
public:
    SdlText() = default;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;
    ~SdlText();

    // Opens every TTF font of the registry from the file the loader holds
    // for it, which is kept while the font is open; one error line on failure.
    std::optional<std::string> load(const rt::FontRegistry& fonts, AssetLoader& assets);
    bool is_ttf(rt::FontId id) const;
    void draw(const DrawOutput& out, const rt::TextCmd& cmd, const ViewTransform& view);
    // Frees the texts that were not drawn since the last call.
    void end_frame();
    // Frees every text's pictures (before their renderer goes).
    void clear() { cache_.clear(); }

private:
    struct Entry {
        std::vector<Picture> lines;  // an empty picture for an empty line
        bool used = true;
    };
    using Key = std::tuple<rt::FontId, std::string, double>;

    Entry& lines_of(SDL_Renderer* renderer, TTF_Font* font, const rt::TextCmd& cmd);
    static std::vector<std::string> wrap(TTF_Font* font, const std::string& text, double width);

    std::vector<FontFile> files_;   // by font id: what SDL2_ttf reads the fonts from
    std::vector<TTF_Font*> fonts_;  // by font id; null for sprite fonts
    std::map<Key, Entry> cache_;
};

}  // namespace platform

#include "platform/sdl/startup.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/game.h"
#include "runtime/excerpt.h"

namespace platform {

std::string default_assets_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path() / "assets").string();
}

namespace {

// Opens every TTF font with SDL2_ttf, as a window run does.
std::optional<std::string> open_fonts(rt::World& world, AssetLoader& assets) {
    if (TTF_Init() != 0) return std::string("cannot start SDL_ttf: ") + TTF_GetError();
    std::optional<std::string> error;
    for (rt::FontId id = 0; id < world.fonts().count() && !error; ++id) {
        const rt::TtfFont* ttf = world.fonts().ttf_font(id);
        if (!ttf) continue;
        const std::optional<FontFile> file = assets.take_font(id);
        if (!file) continue;
        SDL_RWops* in = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
        TTF_Font* font = in ? TTF_OpenFontRW(in, 1, ttf->point_size) : nullptr;
        if (!font) {
            error = "font " + rt::path_excerpt(file->path) + ": " + TTF_GetError();
        } else {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
    return error;
}

// A headless run decodes every image, sound and font with the libraries a
// window run uses, before the game starts: a file the game's header checks
// pass but that does not decode stops the run before it starts.
std::optional<std::string> decode_all(rt::World& world, AssetLoader& assets) {
    assets.decode_sounds(std::nullopt);
    if (auto error = assets.wait_all()) return error;
    return open_fonts(world, assets);
}

// What the first room draws that is known before it runs: its instances'
// sprites and the sprite fonts' glyphs.
std::vector<int> first_room_sprites(rt::World& world) {
    std::vector<int> sprites;
    for (const rt::Instance* inst : world.all()) {
        if (inst->sprite >= 0) sprites.push_back(inst->sprite);
    }
    for (rt::FontId id = 0; id < world.fonts().count(); ++id) {
        if (const rt::SpriteFont* font = world.fonts().sprite_font(id)) sprites.push_back(font->glyphs);
    }
    return sprites;
}

}  // namespace

std::optional<std::string> install_game(rt::World& world, const Options& options, AssetLoader& assets,
                                        const std::function<std::optional<std::string>()>& before_start) {
    game::StartOptions start;
    start.assets_dir = options.assets_dir;
    start.save_dir = options.save_dir;
    start.start_room = options.room;
    start.start_mode = options.mode;
    start.seed = options.seed;
    start.take_file = [&](game::AssetFile&& file) { assets.add(std::move(file)); };
    if (options.headless) {
        start.check_assets = [&](rt::World& w) { return decode_all(w, assets); };
    } else {
        start.check_assets = [&](rt::World& w) -> std::optional<std::string> {
            // Sprites with frame metrics are the glyphs of sprite fonts, which
            // the text of any room draws: decoded first, by this thread too
            // while it would wait.
            std::vector<int> glyphs;
            for (rt::SpriteId id = 0; id < w.sprites().count(); ++id) {
                if (!w.sprites().get(id)->frame_extents.empty()) glyphs.push_back(id);
            }
            assets.prefer(glyphs);
            assets.decode_preferred();
            if (before_start) return before_start();
            return std::nullopt;
        };
    }
    if (auto failure = game::install(world, start)) return failure;
    if (!options.headless) assets.prefer(first_room_sprites(world));
    return std::nullopt;
}

BackgroundInstall::BackgroundInstall(rt::World& world, const Options& options, AssetLoader& assets)
    : checks_passed_(checks_.get_future()) {
    thread_ = std::thread([this, &world, &options, &assets, has_display = display_.get_future().share()] {
        bool checked = false;
        failure_ = install_game(world, options, assets, [&]() -> std::optional<std::string> {
            checked = true;
            checks_.set_value(true);
            if (!has_display.get()) return std::string("no display");
            return std::nullopt;
        });
        if (!checked) checks_.set_value(false);
    });
}

BackgroundInstall::~BackgroundInstall() {
    if (!told_) display(false);
    if (thread_.joinable()) thread_.join();
}

void BackgroundInstall::display(bool present) {
    told_ = true;
    display_.set_value(present);
}

std::optional<std::string> BackgroundInstall::checked() {
    if (checks_passed_.get()) return std::nullopt;
    return started();
}

std::optional<std::string> BackgroundInstall::started() {
    if (thread_.joinable()) thread_.join();
    return failure_;
}

std::optional<rt::InputScript> load_input(const Options& options, std::string* error) {
    if (options.input_file.empty()) return rt::InputScript{};
    return rt::InputScript::load(options.input_file, error);
}

// What the line quotes went through excerpts already; a control byte left
// (a library's message) is shown as \xNN too, so the line stays one line.
// Whether stderr takes it changes nothing: nobody is left to tell.
void print_error(const std::string& line) {
    std::string shown = line.rfind("error:", 0) == 0 ? "" : "error: ";
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7f) {
            rt::append_hex_byte(shown, c);
        } else {
            shown += static_cast<char>(c);
        }
    }
    shown += '\n';
    std::fputs(shown.c_str(), stderr);
}

}  // namespace platform

#include "platform/sdl/asset_loader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <tuple>

#include "runtime/excerpt.h"

namespace platform {
namespace {

using Kind = game::AssetFile::Kind;

// A WAV as SDL reads it; converted to 16-bit PCM at `rate` when one is given,
// mono when the file is.
std::optional<std::string> decode_wav(const std::string& bytes, std::optional<int> rate, DecodedSound* out) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The game's check bounds the file far below 2 GB.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in || !SDL_LoadWAV_RW(in, 1, &spec, &data, &length)) return std::string(SDL_GetError());
    if (length == 0 || !data) {
        SDL_FreeWAV(data);
        return std::string("no samples");
    }
    if (!rate) {
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    const int channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt{};
    const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                         static_cast<Uint8>(channels), *rate);
    if (needed < 0) {
        SDL_FreeWAV(data);
        return std::string(SDL_GetError());
    }
    const auto per_frame = static_cast<std::size_t>(channels) * sizeof(Sint16);
    out->channels = channels;
    if (needed == 0) {
        // Already 16-bit at the rate: the samples as they are.
        out->samples.resize(length / per_frame * static_cast<std::size_t>(channels));
        std::memcpy(out->samples.data(), data, out->samples.size() * sizeof(Sint16));
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return std::string(SDL_GetError());
    out->samples.resize(static_cast<std::size_t>(cvt.len_cvt) / per_frame * static_cast<std::size_t>(channels));
    std::memcpy(out->samples.data(), buffer.data(), out->samples.size() * sizeof(Sint16));
    return std::nullopt;
}

// Decoding time grows with the pixels (from the IHDR chunk the check has
// confirmed); the smallest go first (next_job).
long long cost_of(const game::AssetFile& file) {
    if (file.kind != Kind::sprite || file.bytes.size() < 24) return static_cast<long long>(file.bytes.size());
    auto be32 = [&](std::size_t at) {
        long long v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(file.bytes[at + i]);
        return v;
    };
    return be32(16) * be32(20) * 4;
}

}  // namespace

AssetLoader::AssetLoader(int workers, bool keep, double scale)
    : keep_(keep), worker_count_(workers), scale_(std::min(scale, 1.0)) {
    start_workers(workers);
}

void AssetLoader::start_workers(int count) {
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

AssetLoader::~AssetLoader() { stop(); }

int AssetLoader::default_workers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

void AssetLoader::stop() {
    {
        Lock lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

void AssetLoader::add(game::AssetFile&& file) {
    Lock lock(mutex_);
    auto slot = std::make_unique<Slot>();
    slot->cost = cost_of(file);
    slot->file = std::move(file);
    Slot* s = slot.get();
    slots_.push_back(std::move(slot));
    const int index = s->file.index;
    switch (s->file.kind) {
        case Kind::sprite:
            sprites_[index] = s;
            s->state = State::queued;
            sprites_settled_ = false;
            work_.notify_one();
            break;
        case Kind::sound:
            sounds_[index] = s;
            break;
        case Kind::font:
            fonts_[index] = s;
            break;
    }
}

void AssetLoader::prefer(const std::vector<int>& sprites) {
    Lock lock(mutex_);
    for (int id : sprites) {
        if (Slot* s = find(Kind::sprite, id)) s->preferred = true;
    }
}

void AssetLoader::decode_preferred() {
    Lock lock(mutex_);
    while (Slot* s = next_job()) {
        if (!s->preferred) break;
        run(lock, *s);
    }
}

void AssetLoader::decode_sounds(std::optional<int> rate) {
    Lock lock(mutex_);
    for (auto& [index, s] : sounds_) {
        if (s->state != State::kept) continue;
        s->rate = rate;
        s->state = State::queued;
    }
    work_.notify_all();
}

void AssetLoader::release_held(const Slot& slot) {
    if (!keep_) return;
    held_bytes_ -= slot.held;
    work_.notify_all();
}

AssetLoader::Slot* AssetLoader::find(Kind kind, int index) {
    const auto& by_index = kind == Kind::sprite ? sprites_ : kind == Kind::sound ? sounds_ : fonts_;
    const auto it = by_index.find(index);
    return it == by_index.end() ? nullptr : it->second;
}

AssetLoader::Slot* AssetLoader::next_job(std::optional<Kind> only) {
    // Preferred sprites, then the sounds (quick, and their files are large:
    // decoded, they are held once, not twice), then the smaller first: the
    // first room's sprites, known only once it has started, are then mostly
    // decoded already, and the whole-screen pictures no room starts with
    // come last.
    auto rank = [](const Slot& x) { return std::make_tuple(x.preferred, x.file.kind == Kind::sound, -x.cost); };
    Slot* best = nullptr;
    for (const auto& s : slots_) {
        if (s->state != State::queued || (only && s->file.kind != *only)) continue;
        if (!best || rank(*s) > rank(*best)) best = s.get();
    }
    return best;
}

void AssetLoader::run(Lock& lock, Slot& slot) {
    slot.state = State::running;
    ++running_;
    const bool held = keep_ && slot.file.kind == Kind::sprite;
    slot.held = static_cast<long long>(static_cast<double>(slot.cost) * scale_ * scale_);
    if (held) held_bytes_ += slot.held;
    const std::optional<int> rate = slot.rate;
    const double scale = scale_;
    lock.unlock();
    // Only this thread touches the slot's file and results while it runs.
    std::optional<std::string> why;
    const bool sprite = slot.file.kind == Kind::sprite;
    if (sprite) {
        why = decode_png(slot.file.bytes, slot.file.frames, scale, &slot.image);
    } else {
        why = decode_wav(slot.file.bytes, rate, &slot.sound);
    }
    if (why) slot.error = (sprite ? "sprite image " : "sound ") + rt::path_excerpt(slot.file.path) + ": " + *why;
    // Frees them (assigning an empty string keeps the buffer), except a
    // sprite's: it may be decoded again at another scale.
    if (!(held && !why)) std::string().swap(slot.file.bytes);
    if (!keep_ || why) {
        slot.image = DecodedImage{};
        slot.sound = DecodedSound{};
    }
    lock.lock();
    slot.state = why ? State::failed : State::done;
    if (why) failed_ = true;
    if (held && why) release_held(slot);
    --running_;
    done_.notify_all();
}

bool AssetLoader::admits(const Slot& slot) const {
    if (!keep_ || slot.file.kind != Kind::sprite || slot.preferred) return true;
    return held_bytes_ == 0 ||
           held_bytes_ + static_cast<long long>(static_cast<double>(slot.cost) * scale_ * scale_) <= kMostHeldBytes;
}

void AssetLoader::work() {
    {
        Lock lock(mutex_);
        while (!stopping_) {
            Slot* s = next_job();
            if (s && admits(*s)) {
                run(lock, *s);
            } else {
                work_.wait(lock);
            }
        }
    }
    // SDL keeps an error message per thread; only its own threads free it.
    SDL_TLSCleanup();
}

void AssetLoader::wait_for(Lock& lock, Slot& slot) {
    while (slot.state == State::queued || slot.state == State::running) {
        if (slot.state == State::queued) {
            run(lock, slot);
        } else {
            done_.wait(lock);
        }
    }
}

// A decoded sprite leaves the loader: its pixels no longer count as held.
DecodedImage AssetLoader::hand_over(Slot& slot) {
    slot.state = State::taken;
    release_held(slot);
    slot.image.path = slot.file.path;
    return std::move(slot.image);
}

std::optional<DecodedImage> AssetLoader::take_sprite(int id) {
    Lock lock(mutex_);
    Slot* s = find(Kind::sprite, id);
    if (!s) return std::nullopt;
    wait_for(lock, *s);
    if (s->state != State::done) return std::nullopt;
    return hand_over(*s);
}

std::optional<std::pair<int, DecodedImage>> AssetLoader::take_next_sprite() {
    Lock lock(mutex_);
    for (;;) {
        if (failed_) return std::nullopt;
        bool running = false;
        for (auto& [id, s] : sprites_) {
            requeue_if_stale(*s);
            if (s->state == State::done) return std::make_pair(id, hand_over(*s));
            running = running || s->state == State::running;
        }
        if (Slot* s = next_job(Kind::sprite)) {
            run(lock, *s);
        } else if (running) {
            done_.wait(lock);
        } else {
            return std::nullopt;
        }
    }
}

void AssetLoader::requeue(Slot& slot) {
    if (slot.state == State::done) release_held(slot);  // a taken one's were released when taken
    slot.image = DecodedImage{};
    slot.state = State::queued;
    if (slot.file.kind == Kind::sprite) sprites_settled_ = false;
    work_.notify_one();
}

void AssetLoader::requeue_if_stale(Slot& slot) {
    // Decoded at a scale asked for before the last one.
    if (slot.state == State::done && slot.file.kind == Kind::sprite && slot.image.scale != scale_) requeue(slot);
}

void AssetLoader::rescale(double scale) {
    Lock lock(mutex_);
    scale_ = std::min(scale, 1.0);
    for (auto& [id, s] : sprites_) {
        // A sprite still on its way is decoded at the new scale when it comes
        // (poll_sprite); one that failed before has no file left.
        if ((s->state == State::taken || s->state == State::done) && !s->file.bytes.empty()) requeue(*s);
    }
    if (workers_.empty()) {
        stopping_ = false;
        start_workers(worker_count_);
    }
}

std::optional<std::pair<int, DecodedImage>> AssetLoader::poll_sprite() {
    assert(std::this_thread::get_id() == main_thread_);
    std::optional<std::pair<int, DecodedImage>> ready;
    bool busy = false;
    {
        Lock lock(mutex_);
        if (sprites_settled_) return std::nullopt;
        for (auto& [id, s] : sprites_) {
            requeue_if_stale(*s);
            if (s->state == State::done) {
                ready = std::make_pair(id, hand_over(*s));
                break;
            }
            busy = busy || s->state == State::queued || s->state == State::running;
        }
        // Only add() and requeue() make a sprite queued again.
        sprites_settled_ = !ready && !busy;
    }
    if (!ready && !busy && !workers_.empty()) stop();
    return ready;
}

std::optional<DecodedSound> AssetLoader::take_sound(int index) {
    Lock lock(mutex_);
    Slot* s = find(Kind::sound, index);
    if (!s) return std::nullopt;
    wait_for(lock, *s);
    if (s->state != State::done) return std::nullopt;
    s->state = State::taken;
    return std::move(s->sound);
}

std::optional<FontFile> AssetLoader::take_font(int id) {
    Lock lock(mutex_);
    Slot* s = find(Kind::font, id);
    if (!s || s->state != State::kept) return std::nullopt;
    s->state = State::taken;
    return FontFile{s->file.path, std::move(s->file.bytes)};
}

std::optional<std::string> AssetLoader::wait_all() {
    Lock lock(mutex_);
    for (;;) {
        if (Slot* s = next_job()) {
            run(lock, *s);
        } else if (running_ > 0) {
            done_.wait(lock);
        } else {
            break;
        }
    }
    for (const auto* by_index : {&sprites_, &sounds_}) {
        for (const auto& [index, s] : *by_index) {
            if (s->state == State::failed) return s->error;
        }
    }
    return std::nullopt;
}

}  // namespace platform

// Decodes the sprite images and sounds the game's checks have read, on a few
// worker threads, so that start-up waits only for what its first frame
// draws. Pixels and samples are only decoded here; textures and clips are
// made from them on the main thread. Each file is read once (by the game's
// check) and decoded once.
//
// The threads that take results wait for them and decode a file themselves
// when no worker has started it yet. A file that does not decode is kept as
// its error line ("sprite image <path>: <why>", "sound <path>: <why>").
#pragma once
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game.h"
#include "platform/sdl/png_decode.h"

namespace platform {

// 16-bit PCM, interleaved when stereo, at the rate decode_sounds() asked for.
struct DecodedSound {
    int channels = 1;  // 1 or 2, as the file has it
    std::vector<Sint16> samples;
};

// A font file as the game's check read it.
struct FontFile {
    std::string path;
    std::string bytes;
};

class AssetLoader {
public:
    // Starts `workers` threads. With `keep` false, what is decoded is
    // dropped at once: the run only needs to know that every file decodes.
    // Sprite images are decoded at `scale` of their size (at most 1: the
    // scale the window shows them at); with `keep` their files are kept
    // (compressed, a small fraction of the pixels) for rescale().
    AssetLoader(int workers, bool keep, double scale = 1);
    // Stops the workers after their current file and joins them.
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // The scale sprites are decoded at.
    double scale() const { return scale_; }

    // One fewer than the machine's cores, from 1 to 3.
    static int default_workers();

    // A file whose check has passed: a sprite image is queued for decoding
    // at once; a font is kept for take_font(); a sound waits for decode_sounds().
    void add(game::AssetFile&& file);
    // These sprites are decoded before every other one still waiting.
    void prefer(const std::vector<int>& sprites);
    // Decodes the preferred sprites no worker has started, on this thread.
    void decode_preferred();
    // Queues every sound, converted to 16-bit PCM at `rate` Hz, or only
    // decoded (no device) without one.
    void decode_sounds(std::optional<int> rate);

    // The sprite's pixels, waiting for them (decoding them on this thread
    // when no worker has started); nothing when they did not decode, were
    // taken already or were never given.
    std::optional<DecodedImage> take_sprite(int id);
    // Any sprite not taken yet, as soon as one is decoded (decoding one here
    // when none is ready and one waits); nothing once none is left or a
    // file has failed.
    std::optional<std::pair<int, DecodedImage>> take_next_sprite();
    // A sound's samples, as take_sprite.
    std::optional<DecodedSound> take_sound(int index);
    // The font's file, once; nothing when it was not given.
    std::optional<FontFile> take_font(int id);

    // Waits until every queued file is decoded, decoding on this thread
    // too; the first failure, sprites in order and then sounds, as one line.
    std::optional<std::string> wait_all();
    // Stops and joins the workers; whatever was not decoded stays so.
    void stop();

    // Decodes every sprite taken so far again at another scale, on worker
    // threads started for it; poll_sprite() hands them over.
    void rescale(double scale);
    // A sprite decoded again, if one is ready; never waits. Once none is
    // left the workers are stopped. Only the thread that made the loader (the
    // main thread, which draws) may call it: it stops and joins the workers. A file that does not decode again is
    // passed over: its sprite keeps what it has.
    std::optional<std::pair<int, DecodedImage>> poll_sprite();

private:
    enum class State { kept, queued, running, done, failed, taken };
    struct Slot {
        game::AssetFile file;
        State state = State::kept;
        bool preferred = false;
        long long cost = 0;            // the order of decoding: smaller first
        long long held = 0;            // sprites: the bytes of pixels it holds once decoded
        std::optional<int> rate;        // sounds: the rate to convert to
        DecodedImage image;
        DecodedSound sound;
        std::string error;
    };
    using Lock = std::unique_lock<std::mutex>;

    void start_workers(int count);
    void work();
    // With the lock held: the file to decode next (of this kind only, when
    // given); nothing when none is queued.
    Slot* next_job(std::optional<game::AssetFile::Kind> only = std::nullopt);
    // Whether a worker may start this job now: the pixels decoded and not
    // yet taken are kept to kMostHeldBytes (a first one always goes), so
    // that decoding ahead of the textures does not double the peak memory.
    bool admits(const Slot& slot) const;
    void release_held(const Slot& slot);  // a sprite's pixels taken or failed
    DecodedImage hand_over(Slot& slot);    // a done sprite, taken (with the lock held)
    void requeue(Slot& slot);              // a done or taken sprite, to be decoded again
    void requeue_if_stale(Slot& slot);     // a done sprite decoded at a former scale: queued again
    void run(Lock& lock, Slot& slot);
    void wait_for(Lock& lock, Slot& slot);
    Slot* find(game::AssetFile::Kind kind, int index);

    const bool keep_;
    const int worker_count_;
    double scale_;
    std::mutex mutex_;
    std::condition_variable work_;   // a job queued, or stopping
    std::condition_variable done_;   // a job finished
    std::vector<std::unique_ptr<Slot>> slots_;  // in the order given; never moved
    std::map<int, Slot*> sprites_, sounds_, fonts_;
    int running_ = 0;
    static constexpr long long kMostHeldBytes = 8ll << 20;  // about one large image
    long long held_bytes_ = 0;  // sprite pixels being decoded or waiting to be taken
    bool failed_ = false;
    bool stopping_ = false;
    // Every sprite handed over or failed, and none queued since: polling has
    // nothing to look at (a still screen polls 60 times a second).
    bool sprites_settled_ = false;
    std::vector<std::thread> workers_;
    const std::thread::id main_thread_ = std::this_thread::get_id();  // poll_sprite's caller
};

}  // namespace platform

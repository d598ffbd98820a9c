// The base of every entity kind: the built-in fields that the runtime moves,
// draws and tests, and the event handlers a kind overrides.
//
// A kind is a struct deriving from Instance that adds its own fields and
// overrides the events it handles. Every handler gets the World it lives in.
#pragma once
#include <cstddef>
#include <new>
#include <span>

#include "runtime/types.h"

namespace rt {

class World;

// Instances come from a pool of their own, except under the address
// sanitizer, which is to see each instance on its own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledInstances = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooledInstances = false;
#else
inline constexpr bool kPooledInstances = true;
#endif
#else
inline constexpr bool kPooledInstances = true;
#endif

// Aligned to a cache line, with the fields that every frame's passes read
// (update, motion, draw) in the first one: a title screen walks some four
// hundred rain drops several times a frame.
struct alignas(64) Instance {
private:
    friend class World;
    bool active_ = true;
    bool destroyed_ = false;
    int ordered_depth_ = 0;  // the depth the draw order last placed it by

public:
    // Built-in fields.
    bool visible = true;
    bool persistent = false;        // lives on into the next room
    int depth = 0;                  // higher depth is drawn first (further back)
    double x = 0, y = 0;
    double hspeed = 0, vspeed = 0;  // moved by these after every per-frame update
    double alpha = 1;
    SpriteId sprite = kNoSprite;    // also the collision shape; none = no bounds
    double xscale = 1, yscale = 1;
    int frame = 0;

    // Identity, set by the World when the instance is created.
    KindId kind = kNoKind;
    InstanceId id = 0;

    virtual ~Instance() = default;

    // Instances come from a pool of their own (see instance.cpp).
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

    // --- events (all default to doing nothing, except drawing) ---
    virtual void on_create(World&) {}
    virtual void on_step(World&) {}     // per-frame update
    // Runs for every active instance, visible or not; the default draws the
    // own sprite at frame, scale and alpha when visible and there is one.
    virtual void on_draw(World& w);

    // Touch. Press and release go to every active instance whose bounds contain
    // the touch point; drag events go to each instance the drag began on.
    virtual void on_press(World&) {}
    virtual void on_release(World&) {}
    virtual void on_release_anywhere(World&) {}
    virtual void on_tap(World&) {}       // press and release without a drag
    virtual void on_drag_start(World&) {}
    virtual void on_dragging(World&) {}
    virtual void on_drag_end(World&) {}
    virtual void on_drag_start_anywhere(World&) {}
    virtual void on_drag_end_anywhere(World&) {}

    // Keyboard: every frame in which the space key is held.
    virtual void on_key_space(World&) {}

    // Overlap events: after motion, once per frame for each active instance of
    // a listed kind whose bounds overlap this one's. The list may change;
    // only kinds that override this take part in the overlap pass.
    virtual std::span<const KindId> collision_kinds() const { return {}; }
    virtual void on_collision(World&, Instance& /*other*/) {}

    // Runtime state, read-only for game code.
    bool active() const { return active_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
};

}  // namespace rt

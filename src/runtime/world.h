// The World: rooms, instances, the frame order, queries, touch gestures, and
// the services (sprites, fonts, drawing, sound, random, save folder) that
// entity kinds reach through it.
//
// Frame order (step_frame):
//   1. input:  every touch event of the frame in order (press, drag start,
//              tap/drag end, release, release anywhere), the drag-time check,
//              dragging, then the space-key event;
//   2. update: on_step of every active instance, oldest first;
//   3. motion: x += hspeed, y += vspeed for every active instance, then the
//              overlap events (on_collision);
//   4. draw:   the draw list is rebuilt, higher depth first;
//   5. end:    destroyed instances are freed; a requested room change,
//              restart or end of game takes effect here, after the draw.
// A new room's instances are created (their on_create runs) at step 5, so
// the new room's first update is in the next frame.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/draw_list.h"
#include "runtime/fonts.h"
#include "runtime/ini.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/kinds.h"
#include "runtime/random.h"
#include "runtime/rooms.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"

namespace rt {

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- set-up (before start) ---
    SpriteRegistry& sprites() { return sprites_; }
    FontRegistry& fonts() { return fonts_; }
    KindRegistry& kinds() { return kinds_; }
    void add_room(RoomDef room);
    // Enters the first room, or the named one (creating its instances),
    // before frame 1.
    void start(const std::string& room_name = {});

    // --- the frame ---
    void step_frame(const FrameInput& input);
    long frame() const { return frame_; }  // frames run so far
    // Real time; the platform sets it before each frame, headless runs set
    // frame * 1000 / 60.
    ManualClock& clock() { return clock_; }

    // --- rooms (take effect at the end of the frame) ---
    void goto_room(const std::string& name);
    void goto_next_room();
    void restart_room();
    void end_game();
    bool game_ended() const { return ended_; }
    const std::string& room_name() const;
    int room_index() const { return room_; }
    int room_index_of(const std::string& name) const;  // -1 when missing
    const RoomDef& room() const { return rooms_.at(static_cast<std::size_t>(room_)); }

    // --- instances ---
    // Creates an instance of a kind; its on_create runs at once.
    Instance* create(KindId kind, double x, double y, int depth);
    template <class T>
    T* create_as(KindId kind, double x, double y, int depth) {
        return static_cast<T*>(create(kind, x, y, depth));
    }
    void destroy(Instance& inst);  // at once: no further events, gone from queries
    // Deactivation keeps the fields but stops events, drawing, touches and
    // queries; effective at once, inside the event that asks for it.
    void deactivate_all_except(const Instance& keep);
    void deactivate_kind(KindId kind);
    void activate_all();

    // Active instances only, oldest first.
    int count(KindId kind) const;
    bool exists(KindId kind) const { return first(kind) != nullptr; }
    Instance* first(KindId kind) const;  // the oldest: the one rule for "first instance"
    std::vector<Instance*> all_of(KindId kind) const;
    std::vector<Instance*> all() const;
    template <class T>
    T* first_as(KindId kind) const { return static_cast<T*>(first(kind)); }
    // Every instance of a kind, oldest first, without copying: inactive and
    // destroyed ones included, so callers test active(). For hot loops.
    const std::vector<Instance*>& kind_list(KindId kind) const { return of_kind(kind); }

    // --- queries (bounds: the sprite's collision box at the current scale) ---
    // Computed when asked: four multiplications, cheaper than keeping a copy
    // with every instance and checking it is still good.
    Rect bounds(const Instance& inst) const { return bounds_at(inst, inst.x, inst.y); }
    Rect bounds_at(const Instance& inst, double x, double y) const {
        return sprites_.bounds(inst.sprite, x, y, inst.xscale, inst.yscale);
    }
    // An instance of `kind`, other than `self`, that overlaps `self` placed at
    // (x, y); the oldest when several do.
    Instance* instance_place(const Instance& self, double x, double y, KindId kind) const;
    std::vector<Instance*> instances_place(const Instance& self, double x, double y,
                                           KindId kind) const;
    bool place_meeting(const Instance& self, double x, double y, KindId kind) const {
        return instance_place(self, x, y, kind) != nullptr;
    }
    bool place_meeting(const Instance& self, double x, double y, const Instance& other) const;
    // Every active instance of the kinds first_kind..last_kind, other than
    // `self`, whose bounds overlap `area`: kind by kind, oldest first within
    // a kind. One walk instead of a query per kind; `out` is cleared first,
    // so a caller can keep one buffer for every frame.
    void instances_overlapping(const Instance& self, const Rect& area, KindId first_kind, KindId last_kind,
                               std::vector<Instance*>& out) const;
    // The oldest instance of `kind` whose bounds contain the point.
    Instance* instance_position(double px, double py, KindId kind) const;
    // The instance of `kind` whose origin is nearest the point (oldest on ties).
    Instance* instance_nearest(double px, double py, KindId kind) const;

    // --- touch and keys ---
    const TouchState& touch() const { return touch_; }
    bool space_held() const { return space_held_; }
    void set_drag_time(double seconds) { drag_time_s_ = seconds; }
    double drag_time() const { return drag_time_s_; }
    // A touch that moves farther than this from where it went down, in view
    // units (the 1080x1920 view, whatever the window), is a drag at once,
    // however short it is held. 0: no limit.
    void set_tap_distance(double units) { tap_distance_ = units; }
    double tap_distance() const { return tap_distance_; }
    void set_device_viewport(DeviceViewport v) { viewport_ = v; }
    const DeviceViewport& device_viewport() const { return viewport_; }

    // --- drawing, camera, sound, random, storage ---
    DrawList& draw() { return draw_; }
    const DrawList& draw_list() const { return draw_; }
    View& view() { return view_; }
    SoundModel& sound() { return sound_; }
    Random& random() { return random_; }
    SaveFolder& save_folder() { return save_folder_; }

    // The game's own globals, owned by the application.
    void set_app(void* app) { app_ = app; }
    void set_app(std::shared_ptr<void> app) {
        app_holder_ = std::move(app);
        app_ = app_holder_.get();
    }
    template <class T>
    T& app() const { return *static_cast<T*>(app_); }

private:
    void enter_room(int index);
    void handle_touch_event(const TouchEvent& e);
    void start_drag();
    void update_touch_position(double raw_x, double raw_y);
    template <class F>
    void for_each_active(F&& f);
    template <class F>
    void for_each_drag_target(F&& f);
    std::vector<Instance*> instances_at_point(double px, double py) const;
    Instance* find_by_id(InstanceId id) const;
    const std::vector<Instance*>& of_kind(KindId kind) const {
        static const std::vector<Instance*> none;
        if (kind < 0 || static_cast<std::size_t>(kind) >= by_kind_.size()) return none;
        return by_kind_[static_cast<std::size_t>(kind)];
    }
    void mark_destroyed(Instance& inst);
    void free_destroyed();
    void free_all_but_persistent();
    void update_draw_order(bool depth_changed);
    void run_collisions(Instance& self);

    SpriteRegistry sprites_;
    FontRegistry fonts_;
    KindRegistry kinds_;
    std::vector<RoomDef> rooms_;
    std::vector<Instance*> instances_;  // creation order; owned: deleted when freed and with the world
    std::vector<std::vector<Instance*>> by_kind_;      // the same, per kind
    std::vector<Instance*> draw_order_;  // kept between frames, see update_draw_order
    std::vector<Instance*> colliders_;   // creation order: those of kinds that may collide
    bool collided_ = false;              // an overlap event ran in this frame
    InstanceId last_ordered_id_ = 0;     // the newest instance in draw_order_
    std::vector<Instance*> destroyed_;   // destroyed and not yet freed
    InstanceId next_id_ = 1;
    int room_ = -1;
    int pending_room_ = -1;
    bool ended_ = false;
    bool end_requested_ = false;
    long frame_ = 0;

    ManualClock clock_;
    DrawList draw_;
    View view_;
    SoundModel sound_{clock_};
    Random random_;
    SaveFolder save_folder_;
    void* app_ = nullptr;
    std::shared_ptr<void> app_holder_;

    TouchState touch_;
    bool space_held_ = false;
    double drag_time_s_ = 0;
    DeviceViewport viewport_;
    bool dragging_ = false;
    double down_ms_ = 0;
    double tap_distance_ = 0;
    double down_raw_x_ = 0, down_raw_y_ = 0;  // where the touch went down, device units
    std::vector<InstanceId> drag_targets_;  // instances the current touch began on
};

}  // namespace rt

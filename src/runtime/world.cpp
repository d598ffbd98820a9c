#include "runtime/world.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <limits>

namespace rt {

// Each phase walks the instances as they stood when it began: instances
// created during it wait for the next phase, and each is checked just before
// its event, so a destruction, deactivation or reactivation acts at once.
// Nothing is freed before the end of the frame and creation only appends, so
// the first `count` entries are that snapshot, walked by index without a
// copy (which also lets phases nest).
template <class F>
void World::for_each_active(F&& f) {
    const std::size_t count = instances_.size();
    for (std::size_t n = 0; n < count; ++n) {
        Instance* i = instances_[n];
        if (i->active()) f(*i);
    }
}

// The targets are looked up as they are reached: no instance is freed during
// a frame, so each id finds what it would have found at the start.
template <class F>
void World::for_each_drag_target(F&& f) {
    const std::size_t count = drag_targets_.size();
    for (std::size_t n = 0; n < count && n < drag_targets_.size(); ++n)
        if (Instance* i = find_by_id(drag_targets_[n]); i && i->active()) f(*i);
}

// The default drawing: the own sprite at its frame, scale and alpha. The
// draw pass calls it directly for kinds that keep it.
static void draw_own_sprite(DrawList& d, const Instance& i) {
    if (i.visible && i.sprite != kNoSprite) d.sprite(i.sprite, i.frame, i.x, i.y, i.xscale, i.yscale, i.alpha);
}

void Instance::on_draw(World& w) { draw_own_sprite(w.draw(), *this); }

World::World() = default;
World::~World() {
    for (Instance* i : instances_) delete i;
}

void World::add_room(RoomDef room) { rooms_.push_back(std::move(room)); }

void World::start(const std::string& room_name) {
    if (rooms_.empty()) {
        std::fprintf(stderr, "error: the game has no rooms to start\n");
        return;
    }
    const int index = room_name.empty() ? 0 : room_index_of(room_name);
    if (index < 0) {
        std::fprintf(stderr, "error: no room named '%s'\n", room_name.c_str());
        return;
    }
    enter_room(index);
}

// --- the frame ---

void World::step_frame(const FrameInput& input) {
    if (ended_) return;
    ++frame_;

    // 1. input. The view may have moved since the last event, so the touch's
    // room position is mapped again first.
    touch_.pressed = touch_.released = false;
    update_touch_position(touch_.raw_x, touch_.raw_y);
    for (const TouchEvent& e : input.touch) handle_touch_event(e);
    if (touch_.held && !dragging_ && clock_.now_ms() - down_ms_ >= drag_time_s_ * 1000) start_drag();
    if (touch_.held && dragging_) for_each_drag_target([&](Instance& i) { i.on_dragging(*this); });
    space_held_ = input.space_held;
    if (space_held_) for_each_active([&](Instance& i) { i.on_key_space(*this); });

    // 2. update
    for_each_active([&](Instance& i) { i.on_step(*this); });

    // 3. motion, then overlaps. The motion pass reads every instance anyway,
    // so it also notes whether a depth has changed since the draw order was
    // made (inactive instances included: they keep their place in it).
    bool depth_changed = false;
    const std::size_t count = instances_.size();
    for (std::size_t n = 0; n < count; ++n) {
        Instance& i = *instances_[n];
        depth_changed |= i.depth != i.ordered_depth_;
        if (!i.active()) continue;
        i.x += i.hspeed;
        i.y += i.vspeed;
    }
    // Only instances of kinds that list overlap kinds can have an event.
    collided_ = false;
    const std::size_t colliders = colliders_.size();
    for (std::size_t n = 0; n < colliders; ++n)
        if (Instance* i = colliders_[n]; i->active()) run_collisions(*i);

    // 4. draw, higher depth first; equal depths in creation order
    draw_.clear();
    update_draw_order(depth_changed);
    const std::size_t drawn = draw_order_.size();
    for (std::size_t n = 0; n < drawn; ++n) {
        Instance* i = draw_order_[n];
        if (!i->active()) continue;
        // Most instances (rain drops) draw just their sprite: called directly.
        if (kinds_.draws_default(i->kind))
            draw_own_sprite(draw_, *i);
        else
            i->on_draw(*this);
    }

    // 5. end
    free_destroyed();
    if (end_requested_) {
        ended_ = true;
        return;
    }
    if (pending_room_ >= 0) enter_room(pending_room_);
}

// By index up to the count at the start, without a copy: instances an
// overlap event creates are appended and wait for the next frame, and none
// is freed before the end of the frame.
void World::run_collisions(Instance& self) {
    for (KindId kind : self.collision_kinds()) {
        const std::size_t count = of_kind(kind).size();
        for (std::size_t n = 0; n < count; ++n) {
            Instance* other = of_kind(kind)[n];
            if (!self.active()) return;
            if (other == &self || !other->active()) continue;
            if (bounds(self).overlaps(bounds(*other))) {
                collided_ = true;
                self.on_collision(*this, *other);
            }
        }
    }
}

// --- rooms ---

void World::enter_room(int index) {
    free_all_but_persistent();
    room_ = index;
    pending_room_ = -1;
    const RoomDef& r = rooms_.at(static_cast<std::size_t>(index));
    view_.x = r.view_x;
    view_.y = r.view_y;
    // By index: a creation event may add rooms.
    for (std::size_t i = 0; i < rooms_[static_cast<std::size_t>(index)].instances.size(); ++i) {
        Placement p = rooms_[static_cast<std::size_t>(index)].instances[i];
        create(p.kind, p.x, p.y, p.depth);
    }
}

void World::goto_room(const std::string& name) {
    int index = room_index_of(name);
    if (index < 0) {
        std::fprintf(stderr, "error: no room named '%s'\n", name.c_str());
        return;
    }
    pending_room_ = index;
}

void World::goto_next_room() {
    if (room_ + 1 >= static_cast<int>(rooms_.size())) {
        std::fprintf(stderr, "error: no room after '%s'\n", room_name().c_str());
        return;
    }
    pending_room_ = room_ + 1;
}

void World::restart_room() {
    if (room_ >= 0) pending_room_ = room_;
}

void World::end_game() { end_requested_ = true; }

const std::string& World::room_name() const {
    static const std::string none;
    return room_ >= 0 ? room().name : none;
}

int World::room_index_of(const std::string& name) const {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return static_cast<int>(i);
    return -1;
}

// --- instances ---

Instance* World::create(KindId kind, double x, double y, int depth) {
    std::unique_ptr<Instance> made = kinds_.make(kind);
    if (!made) {
        std::fprintf(stderr, "error: no entity kind %d\n", kind);
        return nullptr;
    }
    Instance* inst = made.get();
    inst->kind = kind;
    inst->id = next_id_++;
    inst->x = x;
    inst->y = y;
    inst->depth = depth;
    instances_.push_back(made.release());
    if (static_cast<std::size_t>(kind) >= by_kind_.size()) by_kind_.resize(static_cast<std::size_t>(kind) + 1);
    by_kind_[static_cast<std::size_t>(kind)].push_back(inst);
    if (kinds_.may_collide(kind)) colliders_.push_back(inst);
    inst->on_create(*this);
    inst->ordered_depth_ = inst->depth;  // where the draw order will put it
    return inst;
}

void World::destroy(Instance& inst) { mark_destroyed(inst); }

void World::deactivate_all_except(const Instance& keep) {
    for (auto& i : instances_)
        if (i != &keep) i->active_ = false;
}

void World::deactivate_kind(KindId kind) {
    for (Instance* i : of_kind(kind)) i->active_ = false;
}

void World::activate_all() {
    for (auto& i : instances_) i->active_ = true;
}

int World::count(KindId kind) const {
    int n = 0;
    for (const Instance* i : of_kind(kind))
        if (i->active()) ++n;
    return n;
}

Instance* World::first(KindId kind) const {
    for (Instance* i : of_kind(kind))
        if (i->active()) return i;
    return nullptr;
}

std::vector<Instance*> World::all_of(KindId kind) const {
    std::vector<Instance*> out;
    for (Instance* i : of_kind(kind))
        if (i->active()) out.push_back(i);
    return out;
}

std::vector<Instance*> World::all() const {
    std::vector<Instance*> out;
    out.reserve(instances_.size());
    for (const auto& i : instances_)
        if (i->active()) out.push_back(i);
    return out;
}

Instance* World::find_by_id(InstanceId id) const {
    auto it = std::lower_bound(instances_.begin(), instances_.end(), id,
                               [](const Instance* i, InstanceId v) { return i->id < v; });
    return it != instances_.end() && (*it)->id == id ? *it : nullptr;
}

// Higher depth first, then older first: the order of a stable sort of the
// creation order by depth, and a strict order, since ids are unique.
static bool drawn_before(const Instance* a, const Instance* b) {
    return a->depth != b->depth ? a->depth > b->depth : a->id < b->id;
}

// The order is kept from frame to frame: instances created since the last
// draw are put in their places, and it is sorted again only when a depth
// has changed. The motion pass tells whether one had by then; an overlap
// event may change any depth, so after one the order is checked whole.
void World::update_draw_order(bool depth_changed) {
    const bool unsorted = collided_ ? !std::is_sorted(draw_order_.begin(), draw_order_.end(), drawn_before)
                                    : depth_changed;
    if (unsorted) {
        std::sort(draw_order_.begin(), draw_order_.end(), drawn_before);
        for (Instance* i : draw_order_) i->ordered_depth_ = i->depth;
    }
    std::size_t first_new = instances_.size();
    while (first_new > 0 && instances_[first_new - 1]->id > last_ordered_id_) --first_new;
    for (std::size_t n = first_new; n < instances_.size(); ++n) {
        Instance* i = instances_[n];
        draw_order_.insert(std::upper_bound(draw_order_.begin(), draw_order_.end(), i, drawn_before), i);
        i->ordered_depth_ = i->depth;
    }
    if (!instances_.empty()) last_ordered_id_ = std::max(last_ordered_id_, instances_.back()->id);
    assert(std::is_sorted(draw_order_.begin(), draw_order_.end(), drawn_before));
}

// A few at a time (a frame's worth) each is taken out of the lists where it
// stands; more (a room change) in one sweep of every list. Either way the
// lists keep their order.
void World::free_destroyed() {
    if (destroyed_.empty()) return;
    constexpr std::size_t kMostOneByOne = 16;
    if (destroyed_.size() <= kMostOneByOne) {
        auto remove = [](std::vector<Instance*>& list, const Instance* i) {
            if (auto at = std::find(list.begin(), list.end(), i); at != list.end()) list.erase(at);
        };
        for (Instance* i : destroyed_) {
            remove(by_kind_[static_cast<std::size_t>(i->kind)], i);
            remove(draw_order_, i);
            if (kinds_.may_collide(i->kind)) remove(colliders_, i);
            auto at = std::lower_bound(instances_.begin(), instances_.end(), i->id,
                                       [](const Instance* a, InstanceId v) { return a->id < v; });
            instances_.erase(at);
            delete i;
        }
    } else {
        auto gone = [](const Instance* i) { return i->destroyed_; };
        for (auto& list : by_kind_) std::erase_if(list, gone);
        std::erase_if(draw_order_, gone);
        std::erase_if(colliders_, gone);
        std::erase_if(instances_, gone);
        for (Instance* i : destroyed_) delete i;
    }
    destroyed_.clear();
}

void World::free_all_but_persistent() {
    for (auto& i : instances_)
        if (!i->persistent) mark_destroyed(*i);
    free_destroyed();
}

void World::mark_destroyed(Instance& inst) {
    if (inst.destroyed_) return;
    inst.destroyed_ = true;
    destroyed_.push_back(&inst);
}

// --- queries ---

Instance* World::instance_place(const Instance& self, double x, double y, KindId kind) const {
    Rect r = bounds_at(self, x, y);
    for (Instance* i : of_kind(kind))
        if (i != &self && i->active() && r.overlaps(bounds(*i))) return i;
    return nullptr;
}

std::vector<Instance*> World::instances_place(const Instance& self, double x, double y,
                                              KindId kind) const {
    Rect r = bounds_at(self, x, y);
    std::vector<Instance*> out;
    for (Instance* i : of_kind(kind))
        if (i != &self && i->active() && r.overlaps(bounds(*i))) out.push_back(i);
    return out;
}

void World::instances_overlapping(const Instance& self, const Rect& area, KindId first_kind, KindId last_kind,
                                  std::vector<Instance*>& out) const {
    out.clear();
    // The boxes are computed afresh: in this loop that is cheaper than
    // checking each instance's kept box.
    for (KindId kind = first_kind; kind <= last_kind; ++kind)
        for (Instance* i : of_kind(kind))
            if (i != &self && i->active() && area.overlaps(bounds_at(*i, i->x, i->y))) out.push_back(i);
}

bool World::place_meeting(const Instance& self, double x, double y, const Instance& other) const {
    return &other != &self && other.active() && bounds_at(self, x, y).overlaps(bounds(other));
}

Instance* World::instance_position(double px, double py, KindId kind) const {
    for (Instance* i : of_kind(kind))
        if (i->active() && bounds(*i).contains(px, py)) return i;
    return nullptr;
}

Instance* World::instance_nearest(double px, double py, KindId kind) const {
    Instance* best = nullptr;
    double best_d2 = std::numeric_limits<double>::infinity();
    for (Instance* i : of_kind(kind)) {
        if (!i->active()) continue;
        double dx = i->x - px, dy = i->y - py;
        double d2 = dx * dx + dy * dy;
        if (d2 < best_d2) {
            best = i;
            best_d2 = d2;
        }
    }
    return best;
}

std::vector<Instance*> World::instances_at_point(double px, double py) const {
    std::vector<Instance*> out;
    for (const auto& i : instances_)
        if (i->active() && bounds(*i).contains(px, py)) out.push_back(i);
    return out;
}

// --- touch ---

void World::update_touch_position(double raw_x, double raw_y) {
    touch_.raw_x = raw_x;
    touch_.raw_y = raw_y;
    touch_.x = view_.x + (raw_x - viewport_.x) * view_.w / viewport_.w;
    touch_.y = view_.y + (raw_y - viewport_.y) * view_.h / viewport_.h;
}

// A down while already down and an up while not down are ignored: one touch.
void World::handle_touch_event(const TouchEvent& e) {
    update_touch_position(e.raw_x, e.raw_y);
    const auto left_tap_distance = [&] {
        if (tap_distance_ <= 0 || viewport_.w <= 0 || viewport_.h <= 0) return false;
        const double dx = (e.raw_x - down_raw_x_) * view_.w / viewport_.w;
        const double dy = (e.raw_y - down_raw_y_) * view_.h / viewport_.h;
        return dx * dx + dy * dy > tap_distance_ * tap_distance_;
    };
    switch (e.type) {
    case TouchEvent::Type::move:
        if (touch_.held && !dragging_ && left_tap_distance()) start_drag();
        return;
    case TouchEvent::Type::down: {
        if (touch_.held) return;
        touch_.held = true;
        touch_.pressed = true;
        dragging_ = false;
        down_ms_ = clock_.now_ms();
        down_raw_x_ = e.raw_x;
        down_raw_y_ = e.raw_y;
        std::vector<Instance*> under = instances_at_point(touch_.x, touch_.y);
        drag_targets_.clear();
        for (Instance* i : under) drag_targets_.push_back(i->id);
        for (Instance* i : under)
            if (i->active()) i->on_press(*this);
        if (drag_time_s_ <= 0) start_drag();
        return;
    }
    case TouchEvent::Type::up: {
        if (!touch_.held) return;
        touch_.held = false;
        touch_.released = true;
        if (!dragging_ && (clock_.now_ms() - down_ms_ >= drag_time_s_ * 1000 || left_tap_distance())) start_drag();
        if (dragging_) {
            for_each_drag_target([&](Instance& i) { i.on_drag_end(*this); });
            for_each_active([&](Instance& i) { i.on_drag_end_anywhere(*this); });
        } else {
            for (Instance* i : instances_at_point(touch_.x, touch_.y))
                if (i->active()) i->on_tap(*this);
        }
        for (Instance* i : instances_at_point(touch_.x, touch_.y))
            if (i->active()) i->on_release(*this);
        for_each_active([&](Instance& i) { i.on_release_anywhere(*this); });
        dragging_ = false;
        drag_targets_.clear();
        return;
    }
    }
}

void World::start_drag() {
    dragging_ = true;
    for_each_drag_target([&](Instance& i) { i.on_drag_start(*this); });
    for_each_active([&](Instance& i) { i.on_drag_start_anywhere(*this); });
}

}  // namespace rt

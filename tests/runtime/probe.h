// Test kinds and a fixture for World tests: a Probe logs every event it gets
// (as "name.event", with the frame) and runs the hooks a test gives it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace rt_test {

struct LogEntry {
    long frame;
    std::string what;
};

struct Probe : rt::Instance {
    using Hook = std::function<void(rt::World&, Probe&)>;
    std::string name;
    std::vector<LogEntry>* log = nullptr;
    std::map<std::string, Hook> hooks;
    std::vector<rt::KindId> collides_with;
    rt::Instance* last_other = nullptr;
    int flag = 0;

    void fire(rt::World& w, const std::string& event) {
        if (log) log->push_back({w.frame(), name + "." + event});
        if (auto it = hooks.find(event); it != hooks.end()) it->second(w, *this);
    }
    void on_create(rt::World& w) override { fire(w, "create"); }
    void on_step(rt::World& w) override { fire(w, "step"); }
    void on_draw(rt::World& w) override {
        fire(w, "draw");
        Instance::on_draw(w);
    }
    void on_press(rt::World& w) override { fire(w, "press"); }
    void on_release(rt::World& w) override { fire(w, "release"); }
    void on_release_anywhere(rt::World& w) override { fire(w, "release_anywhere"); }
    void on_tap(rt::World& w) override { fire(w, "tap"); }
    void on_drag_start(rt::World& w) override { fire(w, "drag_start"); }
    void on_dragging(rt::World& w) override { fire(w, "dragging"); }
    void on_drag_end(rt::World& w) override { fire(w, "drag_end"); }
    void on_drag_start_anywhere(rt::World& w) override { fire(w, "drag_start_anywhere"); }
    void on_drag_end_anywhere(rt::World& w) override { fire(w, "drag_end_anywhere"); }
    void on_key_space(rt::World& w) override { fire(w, "space"); }
    std::span<const rt::KindId> collision_kinds() const override { return collides_with; }
    void on_collision(rt::World& w, rt::Instance& other) override {
        last_other = &other;
        fire(w, "collision");
    }
};

inline rt::TouchEvent down(double x, double y) { return {rt::TouchEvent::Type::down, x, y}; }
inline rt::TouchEvent move(double x, double y) { return {rt::TouchEvent::Type::move, x, y}; }
inline rt::TouchEvent up(double x, double y) { return {rt::TouchEvent::Type::up, x, y}; }

// Kinds 1 to 9 are probes with a 100x100 box sprite centred on the origin;
// the device viewport and the view are both 1080x1920 at 0,0, so touch
// positions are room positions.
class WorldTest : public ::testing::Test {
protected:
    static constexpr rt::KindId kMaxProbe = 9;
    rt::World world;
    std::vector<LogEntry> log;
    std::map<rt::KindId, std::map<std::string, Probe::Hook>> kind_hooks;  // given at creation
    rt::SpriteId box = rt::kNoSprite;

    WorldTest() {
        box = world.sprites().add({"box", 1, 100, 100, 50, 50, 0, 0, 99, 99, {}});
        for (rt::KindId k = 1; k <= kMaxProbe; ++k) {
            world.kinds().add(k, "probe" + std::to_string(k), [this, k] {
                auto p = std::make_unique<Probe>();
                p->name = "k" + std::to_string(k);
                p->log = &log;
                p->sprite = box;
                p->hooks = kind_hooks[k];
                return p;
            });
        }
    }

    Probe* make(rt::KindId kind, double x, double y, const std::string& name, int depth = 0) {
        Probe* p = world.create_as<Probe>(kind, x, y, depth);
        p->name = name;
        return p;
    }

    // One frame at the clock a headless run would have.
    void step(std::vector<rt::TouchEvent> touch = {}, bool space = false) {
        world.clock().set(static_cast<double>(world.frame() + 1) * 1000.0 / 60.0);
        world.step_frame(rt::FrameInput{std::move(touch), space});
    }

    // The log of one frame, keeping only the listed events (all when none).
    std::vector<std::string> logged(long frame, std::set<std::string> events = {}) const {
        std::vector<std::string> out;
        for (const LogEntry& e : log) {
            if (e.frame != frame) continue;
            std::string event = e.what.substr(e.what.find('.') + 1);
            if (events.empty() || events.count(event)) out.push_back(e.what);
        }
        return out;
    }
};

using Log = std::vector<std::string>;

}  // namespace rt_test

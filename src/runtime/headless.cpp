/*
 * Turns script text or builder calls into one array of events sorted by frame, and feeds that
 * array to a World frame by frame. Both parse and add keep the sort order, because first_at finds
 * a frame by binary search and the readers then walk neighbouring events. A cursor remembers its
 * place together with the script's revision number, so each change to the events has to take a new
 * revision. The driver sets the clock, reads the frame's input through its cursor and then steps
 * the world, in that order.
 */
#include "runtime/headless.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string_view>

#include "runtime/asset_check.h"
#include "runtime/excerpt.h"

namespace rt {
namespace {

// The range of script coordinates: parse clamps to it and touch_of divides by it.
constexpr double kScreenW = 1080, kScreenH = 1920;

// The whole word must be a finite number. from_chars takes no leading '+', so one is stepped over,
// but not in "+-5" or a lone "+", which then fail. It does read "inf" and "nan", hence the
// isfinite test.
std::optional<double> number(std::string_view s) {
    double d = 0;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, d);
    if (ec != std::errc() || ptr != end || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Refuses "0", "-3", "1.5", "+1" and numbers too large for a long.
std::optional<long> frame_number(std::string_view s) {
    long f = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    if (ec != std::errc() || ptr != s.data() + s.size() || f < 1) return std::nullopt;
    return f;
}

// '\n' is absent because parse has already split the text there; '\r' lets files with CRLF line
// ends read the same.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of a line, split at white space; `count` says how many there
// are, of which the first kMostWords are kept.
constexpr std::size_t kMostWords = 5;
struct Words {
    std::string_view word[kMostWords];
    std::size_t count = 0;
};

// Words past the fifth are counted but not kept, so the exact count tests in parse still refuse a
// line with too much on it. The views point into the caller's text and must not outlive it.
Words words_of(std::string_view line) {
    Words w;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && is_space(line[at])) ++at;
        if (at == line.size()) return w;
        const std::size_t begin = at;
        while (at < line.size() && !is_space(line[at])) ++at;
        if (w.count < kMostWords) w.word[w.count] = line.substr(begin, at - begin);
        ++w.count;
    }
}

// A script is a text file written by hand or by --record: anything larger is
// not one.
constexpr std::uintmax_t kMostScriptBytes = 64u << 20;
constexpr std::size_t kMostEventsAFrame = 1024;

// Touches outside the view have nothing to hit: they are moved to its edge,
// which also keeps huge coordinates out of the view arithmetic.
double clamp_x(double x) { return std::clamp(x, 0.0, kScreenW); }
double clamp_y(double y) { return std::clamp(y, 0.0, kScreenH); }

// Without a precision, to_chars gives the shortest text that reads back as the same double, so
// printing a script and parsing it loses no digits.
std::string format(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
    InputScript script;
    // At most one event a line, and the shortest line of one ("1 up 1 2")
    // has 8 characters and its line end: the array is sized once.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // The smaller bound wins: a text of 1000 bare line ends reserves 112 events, not 1001.
    script.events_.reserve(std::min(lines + 1, text.size() / 9 + 1));
    bool in_order = true;
    const std::string_view all = text;
    int line_no = 1;
    // The line number advances in the loop header so that blank and comment lines, which take the
    // `continue`, are counted too.
    for (std::size_t at = 0; at < all.size(); ++line_no) {
        std::size_t end = all.find('\n', at);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(at, end - at);
        at = end + 1;
        // With no '#', find gives npos and substr keeps the whole line; a comment may also follow
        // an event.
        line = line.substr(0, line.find('#'));
        const Words w = words_of(line);
        if (w.count == 0) continue;
        auto fail = [&](const std::string& what) {
            if (error) *error = "line " + std::to_string(line_no) + ": " + what;
            return std::nullopt;
        };
        auto frame = frame_number(w.word[0]);
        if (!frame) return fail("frame " + excerpt(std::string(w.word[0])) + " is not a whole number from 1");
        if (w.count < 2) return fail("an event must follow the frame");
        const std::string_view event = w.word[1];
        Event e;
        e.frame = *frame;
        if (event == "space") {
            // The count includes the frame and the event name, so "5 space down" has 3 words.
            if (w.count != 3 || (w.word[2] != "down" && w.word[2] != "up"))
                return fail("expected '<frame> space down|up'");
            e.kind = w.word[2] == "down" ? Event::Kind::space_down : Event::Kind::space_up;
        } else if (event == "down" || event == "move" || event == "up") {
            if (w.count != 4) return fail("expected '<frame> " + std::string(event) + " <x> <y>'");
            auto x = number(w.word[2]), y = number(w.word[3]);
            if (!x) return fail("x " + excerpt(std::string(w.word[2])) + " is not a number");
            if (!y) return fail("y " + excerpt(std::string(w.word[3])) + " is not a number");
            e.x = clamp_x(*x);
            e.y = clamp_y(*y);
            e.kind = event == "down" ? Event::Kind::down : event == "move" ? Event::Kind::move : Event::Kind::up;
        } else {
            return fail("unknown event " + excerpt(std::string(event)) + " (down, move, up or space)");
        }
        // Comparing with the event just before is enough: a list with no such drop is sorted.
        if (!script.events_.empty() && script.events_.back().frame > e.frame) in_order = false;
        script.events_.push_back(e);
    }
    // Out of order, sorted once; the events of a frame keep the order written.
    if (!in_order)
        std::stable_sort(script.events_.begin(), script.events_.end(),
                         [](const Event& a, const Event& b) { return a.frame < b.frame; });
    // No hand makes more in a sixtieth of a second, and a frame's events are
    // copied into its input.
    for (std::size_t first = 0, i = 0; i < script.events_.size(); ++i) {
        // `first` is where the current frame's run begins, which works only once equal frames are
        // adjacent, so this follows the sort. The difference reaches 1024 at the run's 1025th
        // event, so exactly 1024 pass.
        if (script.events_[i].frame != script.events_[first].frame) first = i;
        if (i - first == kMostEventsAFrame) {
            if (error)
                *error = "frame " + std::to_string(script.events_[i].frame) + " has more than " +
                         std::to_string(kMostEventsAFrame) + " events";
            return std::nullopt;
        }
    }
    // The reservation is an upper estimate; a file that is mostly comments would otherwise hold
    // much unused memory.
    if (script.events_.capacity() > 2 * script.events_.size()) script.events_.shrink_to_fit();
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    std::string text;
    // Only a regular file, read to its end: a folder or a device would throw
    // or never end, and files of /proc say they are empty.
    if (auto why = read_asset_file(path, kMostScriptBytes, &text)) {
        if (error) *error = path_excerpt(path) + ": cannot use it as the input script (" + *why + ")";
        return std::nullopt;
    }
    std::string why;
    // parse reports into a local string, since `error` may be null and the path has to go in front
    // of the message.
    auto script = parse(text, &why);
    if (!script && error) *error = path_excerpt(path) + ": " + why;
    return script;
}

// The first number given is 1, which leaves 0 for a cursor that has no place yet. The atomic
// counter keeps numbers distinct even when scripts are made on several threads.
std::uint64_t InputScript::new_revision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The revision is deliberately not copied: its member initializer draws a new one, so the copy and
// the source can change apart without a cursor confusing them.
InputScript::InputScript(const InputScript& other) : events_(other.events_) {}

InputScript::InputScript(InputScript&& other) noexcept : events_(std::move(other.events_)) {
    // The source has lost its events, so a cursor placed in it must seek again.
    other.revision_ = new_revision();
}

InputScript& InputScript::operator=(const InputScript& other) {
    events_ = other.events_;
    revision_ = new_revision();
    return *this;
}

InputScript& InputScript::operator=(InputScript&& other) noexcept {
    events_ = std::move(other.events_);
    revision_ = new_revision();
    other.revision_ = new_revision();
    return *this;
}

// Scripts are mostly written in frame order, so the end is tried first; an
// event goes after those already at its frame.
InputScript& InputScript::add(const Event& event) {
    revision_ = new_revision();
    if (events_.empty() || events_.back().frame <= event.frame) {
        events_.push_back(event);
    } else {
        // The first event of a later frame is the insertion point: adding frame 3 to frames 1, 3,
        // 3, 5 inserts at index 3, before the 5.
        events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(first_at(event.frame + 1)), event);
    }
    return *this;
}

// Needs events_ sorted by frame; gives events_.size() when no event is that late.
std::size_t InputScript::first_at(long frame) const {
    const auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                                     [](const Event& e, long f) { return e.frame < f; });
    return static_cast<std::size_t>(it - events_.begin());
}

InputScript& InputScript::down(long frame, double x, double y) { return add({frame, x, y, Event::Kind::down}); }

InputScript& InputScript::move(long frame, double x, double y) { return add({frame, x, y, Event::Kind::move}); }

InputScript& InputScript::up(long frame, double x, double y) { return add({frame, x, y, Event::Kind::up}); }

InputScript& InputScript::space(long frame, bool held) {
    return add({frame, 0, 0, held ? Event::Kind::space_down : Event::Kind::space_up});
}

// With frame 10, x from 0 to 100 and 4 frames, the moves fall on frames 11 to 14 at x 25, 50, 75
// and 100, and the up follows the last move on frame 14. With `frames` zero or less, down, move
// and up all share the starting frame.
InputScript& InputScript::drag(long frame, double x1, double y1, double x2, double y2, int frames) {
    down(frame, x1, y1);
    for (int i = 1; i <= frames; ++i) {
        double t = static_cast<double>(i) / frames;
        move(frame + i, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    if (frames <= 0) move(frame, x2, y2);
    up(frame + (frames > 0 ? frames : 0), x2, y2);
    return *this;
}

// A touch of the script in device units, or nothing for the space key.
std::optional<TouchEvent> InputScript::touch_of(const Event& e, const DeviceViewport& vp) {
    // A view at vp.x 100 with vp.w 540 puts script x 270 at 100 + 270 * 540 / 1080 = 235.
    TouchEvent touch{TouchEvent::Type::move, vp.x + e.x * vp.w / kScreenW, vp.y + e.y * vp.h / kScreenH};
    switch (e.kind) {
    case Event::Kind::down: touch.type = TouchEvent::Type::down; return touch;
    case Event::Kind::move: return touch;
    case Event::Kind::up: touch.type = TouchEvent::Type::up; return touch;
    case Event::Kind::space_down:
    case Event::Kind::space_up: break;
    }
    return std::nullopt;
}

FrameInput InputScript::at(long frame, const DeviceViewport& vp) const {
    FrameInput input;
    for (std::size_t i = first_at(frame); i < events_.size() && events_[i].frame == frame; ++i) {
        if (auto touch = touch_of(events_[i], vp)) input.touch.push_back(*touch);
    }
    input.space_held = space_state(frame).value_or(false);
    return input;
}

void InputScript::Cursor::seek(const InputScript& script, long frame) {
    revision_ = script.revision_;
    next_frame_ = frame;
    next_ = script.first_at(frame);
    // Takes the key as it was before `frame`, because read applies that frame's own space events
    // itself.
    space_ = script.space_state(frame - 1);
}

void InputScript::Cursor::read(const InputScript& script, long frame, const DeviceViewport& vp,
                               FrameInput& out) {
    // Reading the same frame twice also seeks, since next_frame_ has already moved past it.
    if (revision_ != script.revision_ || frame != next_frame_) seek(script, frame);
    out.touch.clear();
    for (; next_ < script.events_.size() && script.events_[next_].frame == frame; ++next_) {
        const Event& e = script.events_[next_];
        if (auto touch = touch_of(e, vp)) {
            out.touch.push_back(*touch);
        } else {
            // Several space events in one frame leave the state of the last one.
            space_ = e.kind == Event::Kind::space_down;
        }
    }
    next_frame_ = frame + 1;
    out.space_held = space_.value_or(false);
}

std::optional<bool> InputScript::space_state(long frame) const {
    // Walks back from the last event at or before `frame` to the nearest space event. The test
    // `i-- > 0` compares before decrementing, so the unsigned index stops correctly at 0 and on an
    // empty script.
    for (std::size_t i = first_at(frame + 1); i-- > 0;) {
        if (events_[i].kind == Event::Kind::space_down) return true;
        if (events_[i].kind == Event::Kind::space_up) return false;
    }
    return std::nullopt;
}

long InputScript::last_frame() const { return events_.empty() ? 0 : events_.back().frame; }

// A frame's touches in order, then the space key as the frame leaves it.
std::string InputScript::to_text() const {
    std::string out;
    for (std::size_t i = 0; i < events_.size();) {
        const long frame = events_[i].frame;
        const std::string f = std::to_string(frame);
        const Event* space = nullptr;
        for (; i < events_.size() && events_[i].frame == frame; ++i) {
            const Event& e = events_[i];
            if (e.kind == Event::Kind::space_down || e.kind == Event::Kind::space_up) {
                // Overwritten by each later space event of the frame: "2 space down", "2 down 5
                // 5", "2 space up" prints as "2 down 5 5" and "2 space up". Frame input carries
                // just the final key state, so it replays the same.
                space = &e;
                continue;
            }
            const char* type = e.kind == Event::Kind::down ? "down" : e.kind == Event::Kind::up ? "up" : "move";
            out += f + " " + type + " " + format(e.x) + " " + format(e.y) + "\n";
        }
        if (space) out += f + " space " + (space->kind == Event::Kind::space_down ? "down" : "up") + "\n";
    }
    return out;
}

void HeadlessDriver::run(long frames, const InputScript& script) {
    // `frames` counts from the world's present frame, so repeated calls carry on where the last
    // one stopped.
    for (long i = 0; i < frames && !world_.game_ended(); ++i) run_frame(script);
}

void HeadlessDriver::run_frame(const InputScript& script) {
    const long frame = world_.frame() + 1;
    world_.random().set_deterministic(true);
    // Computed from the frame number rather than by adding steps, so rounding does not build up:
    // frame 60 is exactly 1000 ms.
    world_.clock().set(static_cast<double>(frame) * 1000.0 / 60.0);
    cursor_.read(script, frame, world_.device_viewport(), input_);
    if (auto held = cursor_.space()) space_held_ = *held;
    // The cursor reports false for a script silent about the key, so the driver's own memory
    // replaces that. After a run with "1 space down", a run with an empty script still holds the
    // key.
    input_.space_held = space_held_;
    world_.step_frame(input_);
}

}  // namespace rt

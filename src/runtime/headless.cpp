/*
 * Turns scripts of touches and space key changes into the input of single frames, and steps a
 * world with it. parse checks the text line by line and builds the script through the same down,
 * move, up and space calls that code can use directly; events are kept in a map sorted by frame,
 * in screen units, and become device units only when read. HeadlessDriver reads through a Cursor,
 * which compares revisions to learn whether its iterator into that map still holds. Whatever
 * changes the map must therefore also renew revision_.
 */
#include "runtime/headless.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/excerpt.h"

namespace rt {
namespace {

constexpr double kScreenW = 1080, kScreenH = 1920;

std::optional<double> number(const std::string& s) {
    double d = 0;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars takes no leading plus, so it is skipped here: "+5" reads as 5, while "+-5" and a
    // lone "+" are left as they are and fail.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, d);
    // The whole word must be used up, which refuses "12px"; from_chars also accepts "inf" and
    // "nan", which the last test refuses.
    if (ec != std::errc() || ptr != end || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<long> frame_number(const std::string& s) {
    long f = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    // "1.5" fails because reading stops at the dot, and a number too large for a long fails
    // through ec.
    if (ec != std::errc() || ptr != s.data() + s.size() || f < 1) return std::nullopt;
    return f;
}

// A script is a text file written by hand or by --record: anything larger is
// not one.
constexpr std::uintmax_t kMostScriptBytes = 64u << 20;

// Touches outside the view have nothing to hit: they are moved to its edge,
// which also keeps huge coordinates out of the view arithmetic.
double clamp_x(double x) { return std::clamp(x, 0.0, kScreenW); }
double clamp_y(double y) { return std::clamp(y, 0.0, kScreenH); }

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// coordinates survive to_text and parse unchanged.
std::string format(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

const char* type_name(TouchEvent::Type t) {
    switch (t) {
    case TouchEvent::Type::down: return "down";
    case TouchEvent::Type::move: return "move";
    case TouchEvent::Type::up: return "up";
    }
    return "move";
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    for (int line_no = 1; std::getline(in, raw); ++line_no) {
        // Without a '#', find gives npos and substr keeps the whole line. Splitting at whitespace
        // below also drops the '\r' of Windows line ends.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            if (error) *error = "line " + std::to_string(line_no) + ": " + what;
            return std::nullopt;
        };
        auto frame = frame_number(w[0]);
        if (!frame) return fail("frame " + excerpt(w[0]) + " is not a whole number from 1");
        if (w.size() < 2) return fail("an event must follow the frame");
        const std::string& event = w[1];
        if (event == "space") {
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
                return fail("expected '<frame> space down|up'");
            script.space(*frame, w[2] == "down");
        } else if (event == "down" || event == "move" || event == "up") {
            if (w.size() != 4) return fail("expected '<frame> " + event + " <x> <y>'");
            auto x = number(w[2]), y = number(w[3]);
            if (!x) return fail("x " + excerpt(w[2]) + " is not a number");
            if (!y) return fail("y " + excerpt(w[3]) + " is not a number");
            const double cx = clamp_x(*x), cy = clamp_y(*y);
            if (event == "down") script.down(*frame, cx, cy);
            if (event == "move") script.move(*frame, cx, cy);
            if (event == "up") script.up(*frame, cx, cy);
        } else {
            return fail("unknown event " + excerpt(event) + " (down, move, up or space)");
        }
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    // Only a regular file: a folder or a device would throw or never end.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail("cannot read the input script (missing)");
    if (!std::filesystem::is_regular_file(status)) return fail("the input script is not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot read the input script");
    // Checked before the text is sized, so an oversized file is refused without allocating room
    // for it.
    if (size > kMostScriptBytes) return fail("the input script is larger than 64 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read the input script");
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after its size was taken gives a short read and is refused, not parsed
    // with zero bytes at its end.
    if (in.gcount() != static_cast<std::streamsize>(text.size())) return fail("cannot read the input script");
    std::string why;
    auto script = parse(text, &why);
    if (!script && error) *error = path + ": " + why;
    return script;
}

std::uint64_t InputScript::new_revision() {
    // Counting starts at 1, so the 0 of a fresh Cursor matches no script; atomic, so scripts made
    // on several threads still get different revisions.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The revision is deliberately not copied: the member initializer gives a new one, since a
// cursor's iterator into the other map means nothing in this one.
InputScript::InputScript(const InputScript& other) : frames_(other.frames_) {}

InputScript::InputScript(InputScript&& other) noexcept : frames_(std::move(other.frames_)) {
    // The source has lost its entries, so a cursor placed in it must seek again.
    other.revision_ = new_revision();
}

InputScript& InputScript::operator=(const InputScript& other) {
    frames_ = other.frames_;
    revision_ = new_revision();
    return *this;
}

InputScript& InputScript::operator=(InputScript&& other) noexcept {
    frames_ = std::move(other.frames_);
    revision_ = new_revision();
    other.revision_ = new_revision();
    return *this;
}

// Scripts are mostly written in frame order, so the end is tried first.
InputScript::Events& InputScript::events_at(long frame) {
    revision_ = new_revision();
    if (!frames_.empty() && frames_.rbegin()->first == frame) return frames_.rbegin()->second;
    // An existing entry is returned with its events intact; the end is only a hint, so frames
    // given out of order still land in their sorted place.
    return frames_.try_emplace(frames_.end(), frame)->second;
}

InputScript& InputScript::down(long frame, double x, double y) {
    events_at(frame).touch.push_back(TouchEvent{TouchEvent::Type::down, x, y});
    return *this;
}

InputScript& InputScript::move(long frame, double x, double y) {
    events_at(frame).touch.push_back(TouchEvent{TouchEvent::Type::move, x, y});
    return *this;
}

InputScript& InputScript::up(long frame, double x, double y) {
    events_at(frame).touch.push_back(TouchEvent{TouchEvent::Type::up, x, y});
    return *this;
}

InputScript& InputScript::space(long frame, bool held) {
    // One state is kept per frame: "down" then "up" on the same frame leaves only the "up".
    events_at(frame).space = held;
    return *this;
}

// With frame 10, x from 0 to 100 and 4 frames, the moves fall on frames 11 to 14 at 25, 50, 75 and
// 100, and the up follows the last move on 14. With no frames to spread over, down, move and up
// share one frame.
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

namespace {

// Works on a copy, so the script stays in screen units: with vp.x 100 and vp.w 540, x 540 becomes
// 100 + 540 * 540 / 1080 = 370.
TouchEvent to_device(TouchEvent e, const DeviceViewport& vp) {
    e.raw_x = vp.x + e.raw_x * vp.w / kScreenW;
    e.raw_y = vp.y + e.raw_y * vp.h / kScreenH;
    return e;
}

}  // namespace

FrameInput InputScript::at(long frame, const DeviceViewport& vp) const {
    FrameInput input;
    if (auto it = frames_.find(frame); it != frames_.end()) {
        for (const TouchEvent& e : it->second.touch) input.touch.push_back(to_device(e, vp));
    }
    input.space_held = space_state(frame).value_or(false);
    return input;
}

void InputScript::Cursor::seek(const InputScript& script, long frame) {
    revision_ = script.revision_;
    next_frame_ = frame;
    next_ = script.frames_.lower_bound(frame);
    // The state before this frame, since read applies the frame's own space event itself.
    space_ = script.space_state(frame - 1);
}

void InputScript::Cursor::read(const InputScript& script, long frame, const DeviceViewport& vp,
                               FrameInput& out) {
    // Must come before next_ is touched: after a change to the script the iterator may point at an
    // entry that is gone.
    if (revision_ != script.revision_ || frame != next_frame_) seek(script, frame);
    out.touch.clear();
    if (next_ != script.frames_.end() && next_->first == frame) {
        for (const TouchEvent& e : next_->second.touch) out.touch.push_back(to_device(e, vp));
        if (next_->second.space) space_ = next_->second.space;
        // Steps on only once its frame is read: with entries at 3 and 7, reading 4 to 6 leaves
        // next_ waiting at 7.
        ++next_;
    }
    next_frame_ = frame + 1;
    out.space_held = space_.value_or(false);
}

std::optional<bool> InputScript::space_state(long frame) const {
    // Walks back from the last entry not after the frame, passing over those with touches only,
    // until one mentions the space key.
    for (auto it = frames_.upper_bound(frame); it != frames_.begin();) {
        --it;
        if (it->second.space) return it->second.space;
    }
    return std::nullopt;
}

long InputScript::last_frame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }

std::string InputScript::to_text() const {
    std::string out;
    for (const auto& [frame, events] : frames_) {
        const std::string f = std::to_string(frame);
        for (const TouchEvent& e : events.touch)
            out += f + " " + type_name(e.type) + " " + format(e.raw_x) + " " + format(e.raw_y) + "\n";
        // Written after the frame's touches wherever it stood among them, as Events does not keep
        // that order.
        if (events.space) out += f + " space " + (*events.space ? "down" : "up") + "\n";
    }
    return out;
}

void HeadlessDriver::run(long frames, const InputScript& script) {
    for (long i = 0; i < frames && !world_.game_ended(); ++i) run_frame(script);
}

void HeadlessDriver::run_frame(const InputScript& script) {
    const long frame = world_.frame() + 1;
    world_.random().set_deterministic(true);
    // Taken from the frame number, not added up, so rounding does not build up: frame 60 is at
    // 1000 ms.
    world_.clock().set(static_cast<double>(frame) * 1000.0 / 60.0);
    cursor_.read(script, frame, world_.device_viewport(), input_);
    // read reports false when the script has not mentioned the key, so the driver's own state
    // replaces it; a key left down by one script stays down through a run with an empty one.
    if (auto held = cursor_.space()) space_held_ = *held;
    input_.space_held = space_held_;
    world_.step_frame(input_);
}

}  // namespace rt

// Fuzzes the input script parser: whatever the bytes, it returns a script or
// one short error line; a parsed script keeps its touches within the view and
// prints as text that parses back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/headless.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_input_script: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = rt::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!script) {
        check(!error.empty() && error.size() < 200 && error.find('\n') == std::string::npos, "bad error line");
        return 0;
    }
    const std::string printed = script->to_text();
    std::string again_error;
    const auto again = rt::InputScript::parse(printed, &again_error);
    check(again.has_value(), "printed script does not parse");
    check(again->to_text() == printed, "printing is not stable");
    for (long frame = 1; frame <= script->last_frame() && frame < 64; ++frame) {
        for (const rt::TouchEvent& e : script->at(frame, rt::DeviceViewport{}).touch)
            check(e.raw_x >= 0 && e.raw_x <= 1080 && e.raw_y >= 0 && e.raw_y <= 1920, "touch outside the view");
    }
    return 0;
}

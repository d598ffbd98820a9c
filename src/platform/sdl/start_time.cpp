/*
 * Measures elapsed milliseconds from two starting points: a steady-clock mark set by
 * mark_main_start(), and the kernel's record of the process start.
 */
#include "platform/sdl/start_time.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {
namespace {

// Starts at static initialisation, so ms_since_main() has a usable origin even before the mark is
// set.
std::chrono::steady_clock::time_point main_start = std::chrono::steady_clock::now();

}  // namespace

void mark_main_start() { main_start = std::chrono::steady_clock::now(); }

double ms_since_main() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - main_start).count();
}

double ms_since_process_start() {
    // Field 22 of /proc/self/stat, after the name in parentheses (which may
    // hold spaces): clock ticks since boot, on the boot-time clock.
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last parenthesis is sought because the name may itself contain some.
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    // Skips fields 3 to 21, leaving field 22 next.
    for (int n = 3; n < 22 && fields >> field; ++n) {
    }
    unsigned long long start_ticks = 0;
    if (!(fields >> start_ticks)) return -1;
    timespec now{};
    const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
    if (ticks_per_second <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double now_ms = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    // At 100 ticks per second, 5000 ticks are 50000 ms; if now is 50250 ms, the result is 250.
    return now_ms - static_cast<double>(start_ticks) * 1000.0 / static_cast<double>(ticks_per_second);
}

}  // namespace platform

// Fuzzes the INI reader: whatever the bytes, parsing never fails, and the
// printed file parses back to the same keys with the same values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/ini.h"

namespace {

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_ini: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double kDefault = std::nan("");
    rt::IniFile first;
    first.parse(std::string(reinterpret_cast<const char*>(data), size));
    const std::string printed = first.to_text();

    rt::IniFile second;
    second.parse(printed);
    check(second.to_text() == printed, "printing is not stable");
    check(second.keys() == first.keys(), "keys differ after a round trip");

    rt::IniFile rewritten;
    for (const auto& [section, key] : first.keys()) {
        check(second.key_exists(section, key) && second.section_exists(section), "key lost");
        const double value = first.read_real(section, key, kDefault);
        check(same(second.read_real(section, key, kDefault), value), "value differs after a round trip");
        if (!std::isnan(value)) rewritten.write_real(section, key, value);
    }

    // Every number, written back, reads back equal.
    rt::IniFile reread;
    reread.parse(rewritten.to_text());
    for (const auto& [section, key] : rewritten.keys())
        check(same(reread.read_real(section, key, kDefault), first.read_real(section, key, kDefault)),
              "written value differs when read back");
    return 0;
}

// Fuzzes the word-list check: whatever the bytes, it answers without a crash,
// and a problem is one short line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto problem = game::word_list_problem(text);
    if (problem && (problem->size() > 200 || problem->find('\n') != std::string::npos)) {
        std::fprintf(stderr, "fuzz_word_list: bad error line\n");
        std::abort();
    }
    return 0;
}

// Line-by-line text-file reading.
#include <gtest/gtest.h>

#include "runtime/text_file.h"
#include "temp_dir.h"

namespace rt_test {
namespace {

// Each read_string is paired with next_line, because a read stops at the line end and would never
// pass it by itself. A file that cannot be opened gives one marker line that no case expects, so a
// failed open cannot pass for the empty file.
std::vector<std::string> read_all(const std::string& path) {
    rt::TextFileReader reader;
    std::vector<std::string> lines;
    if (!reader.open(path)) return {"<cannot open>"};
    while (!reader.eof()) {
        lines.push_back(reader.read_string());
        reader.next_line();
    }
    reader.close();
    return lines;
}

struct FileCase {
    const char* text;
    std::vector<std::string> lines;
};

class TextFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(TextFileTest, ReadsEachLineWithoutItsLineEnd) {
    TempDir dir;
    write_file(dir.file("words.txt"), GetParam().text);
    EXPECT_EQ(read_all(dir.file("words.txt")), GetParam().lines);
}

// A final line end adds no empty line, and a last line without one still counts. The empty text
// gives no lines, since eof is already true before the first read.
INSTANTIATE_TEST_SUITE_P(Files, TextFileTest,
                         ::testing::Values(FileCase{"aa\nab\n", {"aa", "ab"}},
                                           FileCase{"aa\r\nab\r\n", {"aa", "ab"}},
                                           FileCase{"aa\nab", {"aa", "ab"}},
                                           FileCase{"aa\n\nab\n", {"aa", "", "ab"}},
                                           FileCase{" a b \n", {" a b "}},
                                           FileCase{"", {}}));

TEST(TextFileReaderTest, MissingFileDoesNotOpenAndReadsNothing) {
    rt::TextFileReader reader;
    EXPECT_FALSE(reader.open("/nonexistent/words.txt"));
    EXPECT_EQ(reader.read_string(), "");
    EXPECT_TRUE(reader.eof());
}

TEST(TextFileReaderTest, AReadMovesToTheLineEnd) {
    TempDir dir;
    write_file(dir.file("f.txt"), "first\r\nsecond\n");
    rt::TextFileReader reader;
    ASSERT_TRUE(reader.open(dir.file("f.txt")));
    EXPECT_EQ(reader.read_string(), "first");
    // A second read without next_line finds nothing left on the line, and it neither repeats
    // "first" nor runs on into "second".
    EXPECT_EQ(reader.read_string(), "");
    reader.next_line();
    EXPECT_EQ(reader.read_string(), "second");
}

}  // namespace
}  // namespace rt_test

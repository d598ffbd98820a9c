// INI storage: round trip, missing files, sections and keys, damaged files,
// atomic store, and the save folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "runtime/ini.h"
#include "temp_dir.h"

namespace rt_test {
namespace {

// Exercises rt::IniFile both in memory, through parse, write and to_text, and on disk, through
// open, reads or writes, and close. A store happens at close and its result says whether the text
// reached the file, so most disk tests check it before they open the same name again. Reopening
// makes the reads come from the disk rather than from what was just written. Parameterised suites
// cover number formatting, values that are no numbers, tolerant parsing and refused names.
// Defaults passed to the reads differ from the stored values, so a lost key shows up as a wrong
// number.
class IniTest : public ::testing::Test {
protected:
    // Must stay declared before folder, whose initialiser takes its path: members are initialised
    // in declaration order.
    TempDir dir;
    rt::SaveFolder folder{dir.path()};
    std::string save_path() const { return dir.file("save.ini"); }
};

TEST_F(IniTest, EveryWrittenValueReadsBackEqual) {
    // These values lose bits under a short format: 1.0 / 3 needs 17 significant digits,
    // 9007199254740994 is the next double after 2^53, and -4.9e-324 is the negative subnormal
    // nearest zero. The comparison below is exact, with no tolerance.
    const std::vector<double> values = {0,     1,         -1,         530,        20,
                                        1200,  -0.25,     0.5,        1.0 / 3,    -2.0 / 3,
                                        1e-7,  123456789, 1e15,       9007199254740992.0,  // 2^53
                                        9007199254740994.0, -1152921504606846976.0,  // -2^60
                                        1e300, -4.9e-324, 0.1 + 0.2};
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    for (std::size_t i = 0; i < values.size(); ++i) ini.write_real("records", std::to_string(i), values[i]);
    ASSERT_TRUE(ini.close());

    // The same object is opened again after close has dropped its contents, so what is read here
    // went through the file's text.
    ini.open(folder, "save.ini");
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(ini.read_real("records", std::to_string(i), -99), values[i]) << "key " << i;
    ini.close();
}

struct FormatCase {
    double value;
    const char* text;
};

class IniFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(IniFormatTest, WholeNumbersHaveNoFraction) {
    rt::IniFile ini;
    // No file is opened: a write to an unopened IniFile changes its sections in memory, and
    // to_text shows them.
    ini.write_real("s", "k", GetParam().value);
    EXPECT_EQ(ini.to_text(), std::string("[s]\nk=") + GetParam().text + "\n");
}

// 1e15 still prints all its digits while 1e20 takes an exponent. 0.1 prints as 0.10000000000000001
// because 17 significant digits bring back the same double.
INSTANTIATE_TEST_SUITE_P(Values, IniFormatTest,
                         ::testing::Values(FormatCase{1, "1"}, FormatCase{-530, "-530"},
                                           FormatCase{1e15, "1000000000000000"},
                                           FormatCase{0.5, "0.5"}, FormatCase{0.1, "0.10000000000000001"},
                                           FormatCase{1e20, "1e+20"}));

TEST_F(IniTest, ReadsASaveFile) {
    write_file(save_path(),
               "[settings]\nmusic=1\nsfx=0\nman=1\nfirst=0\n[records]\n0=530\n51=20\n[ads]\ntotal=1200\n");
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    EXPECT_EQ(ini.read_real("settings", "music", -1), 1);
    EXPECT_EQ(ini.read_real("settings", "sfx", -1), 0);
    EXPECT_EQ(ini.read_real("records", "51", -1), 20);
    EXPECT_EQ(ini.read_real("ads", "total", -1), 1200);
    EXPECT_TRUE(ini.section_exists("records"));
    EXPECT_TRUE(ini.key_exists("records", "0"));
    EXPECT_FALSE(ini.key_exists("records", "1"));
    EXPECT_FALSE(ini.key_exists("settings", "total"));  // a key of another section
    ini.close();
}

TEST_F(IniTest, MissingFileSectionsAndKeysGiveTheDefault) {
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    // A missing file still counts as open, so a first run can read defaults and write without a
    // special case.
    EXPECT_TRUE(ini.is_open());
    EXPECT_EQ(ini.read_real("settings", "music", 1), 1);
    EXPECT_FALSE(ini.section_exists("settings"));
    EXPECT_TRUE(ini.close());
    EXPECT_FALSE(std::filesystem::exists(save_path()));  // nothing written, nothing stored

    // Now the file exists, which separates a key missing from a present section (sfx) from a
    // section that is missing altogether (records).
    write_file(save_path(), "[settings]\nmusic=0\n");
    ini.open(folder, "save.ini");
    EXPECT_EQ(ini.read_real("settings", "sfx", 7), 7);
    EXPECT_EQ(ini.read_real("records", "0", 8), 8);
    EXPECT_FALSE(ini.key_exists("records", "0"));
    ini.close();
}

class NotANumberTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NotANumberTest, ReadsAsTheDefault) {
    rt::IniFile ini;
    ini.parse(std::string("[s]\nk=") + GetParam() + "\n");
    // The key is there even though its value is unusable, so key_exists cannot tell a caller
    // whether read_real will return the stored value or the default.
    EXPECT_TRUE(ini.key_exists("s", "k"));
    EXPECT_EQ(ini.read_real("s", "k", 42), 42);
}

INSTANTIATE_TEST_SUITE_P(Values, NotANumberTest,
                         ::testing::Values("", "abc", "12abc", "1.5.2", "nan", "inf", "-inf", "1e999",
                                           "0x10", "1 2", "\"\"", "--1", "+-1"));

struct TolerantCase {
    const char* text;
    double music;  // settings/music, default -1
    bool damaged;  // a line skipped or a value not a number
};

class TolerantParseTest : public ::testing::TestWithParam<TolerantCase> {};

TEST_P(TolerantParseTest, ReadsWhatItCan) {
    rt::IniFile ini;
    ini.parse(GetParam().text);
    EXPECT_EQ(ini.read_real("settings", "music", -1), GetParam().music);
    EXPECT_EQ(ini.damage().empty(), !GetParam().damaged) << ini.damage();
}

// A repeated section is merged and its later value wins, so music reads 4. A header without its
// closing bracket is damage, and the key after it does not land in settings. A key before any
// section is not damage, yet it is not found under settings either.
INSTANTIATE_TEST_SUITE_P(
    Texts, TolerantParseTest,
    ::testing::Values(TolerantCase{"[settings]\r\nmusic=1\r\n", 1, false},
                      TolerantCase{"  [ settings ]  \n\t music \t=\t 2  \n", 2, false},
                      TolerantCase{"; comment\n# comment\n[settings]\n;music=5\nmusic=3", 3, false},
                      TolerantCase{"[settings]\n  # a comment = with an equals sign\nmusic=7\n", 7, false},
                      TolerantCase{"[settings]\nmusic=\"1.000000\"\n", 1, false},
                      TolerantCase{"[settings]\nmusic=1\n[other]\nx=1\n[settings]\nmusic=4\n", 4, false},
                      TolerantCase{"[settings\nmusic=1\n", -1, true},
                      TolerantCase{"music=1\n", -1, false},
                      TolerantCase{"[settings]\nno equals sign\n=5\nmusic=+6\n", 6, true},
                      TolerantCase{"[settings]\nmusic=1e2\n", 100, false},
                      TolerantCase{"", -1, false}));

TEST_F(IniTest, GarbageBytesNeverCrashAndAReadNeverRewritesTheFile) {
    std::string garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        // Unsigned arithmetic wraps at 2^32, and the fixed start value makes the same 4096 bytes
        // on each run, so a failure can be repeated.
        x = x * 1664525u + 1013904223u;
        garbage += static_cast<char>(x >> 24);
    }
    // The leading newline ends the last garbage line. Without it the header would be glued to that
    // line and music could not be found.
    garbage += "\n[settings]\nmusic=0\n";
    // The length of 8 is needed: built from the pointer alone, the string would stop at the first
    // zero byte and insert nothing.
    garbage.insert(100, std::string("\0\0[x]\0=\0", 8));
    write_file(save_path(), garbage);

    rt::IniFile ini;
    ini.open(folder, "save.ini");
    EXPECT_EQ(ini.read_real("settings", "music", 1), 0);
    EXPECT_EQ(ini.read_real("settings", "sfx", 1), 1);
    // The result is ignored because either answer will do; looking up an empty key next to zero
    // bytes just has to return.
    ini.key_exists("x", "");
    EXPECT_TRUE(ini.close());
    EXPECT_EQ(read_file(save_path()), garbage);
}

TEST_F(IniTest, AWriteOverADamagedFileKeepsItsBytesBeside) {
    const std::string damaged = "[settings]\nmusic=0\n\x01\x02 lost line\n[records\n0=530\n";
    write_file(save_path(), damaged);
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    ini.write_real("settings", "man", 1);
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(read_file(save_path() + ".damaged"), damaged);
    ini.open(folder, "save.ini");
    EXPECT_EQ(ini.read_real("settings", "music", 1), 0);
    EXPECT_EQ(ini.read_real("settings", "man", 0), 1);
    // Changes man from 1 to 0 so that this close has something to store. A copy made now would
    // hold the repaired text and no longer equal the damaged bytes.
    ini.write_real("settings", "man", 0);
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(read_file(save_path() + ".damaged"), damaged) << "a clean file is stored without a copy";
}

TEST_F(IniTest, AStoreInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    ini.write_real("records", "0", 530);
    ini.write_real("ads", "total", 1200);
    ASSERT_TRUE(ini.close());
    const std::string before = read_file(save_path());

    // The hook is asked when the new text is ready but not yet renamed over save.ini. Returning
    // true ends the store there, as a crash at that point would.
    ini.set_fail_before_rename_for_tests([] { return true; });
    ini.open(folder, "save.ini");
    ini.write_real("records", "0", 999);
    // Together with the overwritten record this gives the lost store two kinds of change, and the
    // old file must show neither.
    ini.section_delete("ads");
    EXPECT_FALSE(ini.close());
    // An empty function takes the hook away again.
    ini.set_fail_before_rename_for_tests({});

    EXPECT_EQ(read_file(save_path()), before);
    ini.open(folder, "save.ini");
    EXPECT_EQ(ini.read_real("records", "0", -1), 530);
    EXPECT_EQ(ini.read_real("ads", "total", -1), 1200);
    ini.close();
}

TEST_F(IniTest, StoreReplacesTheFileAndMakesTheFolder) {
    // None of a, b and c exists yet, so the first store has to create the whole chain of folders.
    rt::SaveFolder nested{dir.file("a/b/c")};
    rt::IniFile ini;
    ini.open(nested, "save.ini");
    ini.write_real("settings", "first", 0);
    ASSERT_TRUE(ini.close());
    ini.open(nested, "save.ini");
    ini.write_real("settings", "first", 1);
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(read_file(dir.file("a/b/c/save.ini")), "[settings]\nfirst=1\n");
    EXPECT_EQ(std::filesystem::status(dir.file("a/b/c/save.ini")).permissions(),
              static_cast<std::filesystem::perms>(0644))
        << "the stored file reads for every user, whatever the temporary file's mode";
    // Only the save file is left in the folder: no temporary files.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("a/b/c"))) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(IniTest, WritesKeysInPlaceAndDeletesSections) {
    rt::IniFile ini;
    ini.parse("[settings]\nmusic=1\nsfx=1\n[save]\nx=1\n[records]\n0=5\n");
    // An existing key keeps its place and a new one goes to the end of its own section, which is
    // why man lands after sfx and before [records] in the expected text.
    ini.write_real("settings", "music", 0);
    ini.write_real("settings", "man", 1);
    ini.section_delete("save");
    // Deleting a section that is not there changes nothing.
    ini.section_delete("none");
    EXPECT_FALSE(ini.section_exists("save"));
    EXPECT_EQ(ini.to_text(), "[settings]\nmusic=0\nsfx=1\nman=1\n[records]\n0=5\n");
}

TEST_F(IniTest, CloseForgetsTheFile) {
    rt::IniFile ini;
    ini.open(folder, "save.ini");
    ini.write_real("s", "k", 1);
    ini.close();
    EXPECT_FALSE(ini.is_open());
    EXPECT_FALSE(ini.key_exists("s", "k"));
}

class PathOfTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PathOfTest, RefusesNamesWithAPath) {
    rt::SaveFolder folder("/data");
    EXPECT_EQ(folder.path_of(GetParam()), std::nullopt);
}

// "..save.ini" holds no separator and would be a plain file name, but it is refused as well.
// Backslashes count as separators like slashes.
INSTANTIATE_TEST_SUITE_P(Names, PathOfTest,
                         ::testing::Values("", "a/b.ini", "/etc/passwd", "..", "..save.ini",
                                           "a\\b.ini", "../save.ini"));

TEST(SaveFolderTest, PlainNamesAndTheDefaultFolder) {
    EXPECT_EQ(rt::SaveFolder("/data").path_of("save.ini"), "/data/save.ini");
    EXPECT_EQ(rt::SaveFolder("/data").path_of("Save.ini"), "/data/Save.ini");

    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve just to tell whether a variable was set.
    std::string xdg = old_xdg ? old_xdg : "", home = old_home ? old_home : "";
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/me", 1);
    EXPECT_EQ(rt::SaveFolder::default_dir("game"), "/xdg/game");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(rt::SaveFolder::default_dir("game"), "/home/me/.local/share/game");
    ::unsetenv("HOME");  // then the home folder is the password database's
    const struct passwd* user = ::getpwuid(::getuid());
    const std::string from_passwd = user ? std::string(user->pw_dir) + "/.local/share/game" : "no entry";
    EXPECT_EQ(rt::SaveFolder::default_dir("game"), from_passwd);
    ::setenv("HOME", "", 1);
    // An empty HOME is treated like an unset one; taken literally it would give
    // /.local/share/game.
    EXPECT_EQ(rt::SaveFolder::default_dir("game"), from_passwd);
    if (old_xdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (old_home) ::setenv("HOME", home.c_str(), 1);
}

TEST_F(IniTest, OpeningARefusedNameReadsNothingAndStoresNothing) {
    write_file(dir.file("other.ini"), "[s]\nk=1\n");
    rt::IniFile ini;
    ini.open(folder, "../other.ini");
    EXPECT_EQ(ini.read_real("s", "k", 5), 5);
    ini.write_real("s", "k", 2);
    ini.close();
    EXPECT_EQ(read_file(dir.file("other.ini")), "[s]\nk=1\n");
}

}  // namespace
}  // namespace rt_test

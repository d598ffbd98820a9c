// The real binary against damaged assets, odd input files and options, and
// environments without a display: each stops with one line and its exit
// status, and leaves the save folder as it found it.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "binary_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Replaces the mirrored asset `rel` (a link) with a file of `bytes`.
void put(const fs::path& assets, const std::string& rel, const std::string& bytes) {
    // The link has to go first: opening it for writing would follow it and truncate the shipped
    // asset it points to.
    fs::remove(assets / rel);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk before the binary starts.
    std::ofstream(assets / rel, std::ios::binary) << bytes;
}

// Reads from the shipped folder, not the mirror, so a second damage to the same asset would start
// from the shipped text again and drop the first.
std::string shipped(const std::string& rel) { return read_file(fs::path(GAME_ASSETS_DIR) / rel); }

// getline drops the newline, and a final newline adds no empty last line: "aa\nab\n" gives two
// lines, as "aa\nab" does.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Inverse of lines_of, except that the last line gets a newline even if the text it came from had
// none.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The word list with line `n` (from 1) changed by `change`.
std::function<void(const fs::path&)> word_list_line(int n, std::function<std::string(std::string)> change) {
    // Captures by value because the closure runs in the test body, long after n and change have
    // gone out of scope.
    return [=](const fs::path& assets) {
        auto lines = lines_of(shipped("atw2-7check.txt"));
        // n is not checked against the length of the list, so a case must name a line that exists.
        lines[static_cast<std::size_t>(n - 1)] = change(lines[static_cast<std::size_t>(n - 1)]);
        put(assets, "atw2-7check.txt", joined(lines));
    };
}

// A shipped text file with `from` replaced by `to` in its first matching line.
std::function<void(const fs::path&)> edit(const std::string& rel, const std::string& from, const std::string& to) {
    // The reference parameters are captured as copies of their strings, so temporaries made from
    // literals in the table are fine here.
    return [=](const fs::path& assets) {
        std::string text = shipped(rel);
        const auto at = text.find(from);
        // Without this check a changed asset would leave the case running on undamaged data.
        // ASSERT returns from this lambda alone: the failure is recorded, nothing is written, and
        // the test body carries on.
        ASSERT_NE(at, std::string::npos) << rel << " has no " << from;
        put(assets, rel, text.replace(at, from.size(), to));
    };
}

std::function<void(const fs::path&)> truncated(const std::string& rel, std::size_t keep) {
    // substr returns the whole text when it is shorter than keep, so keep has to be below the
    // shipped size for the file to be damaged at all.
    return [=](const fs::path& assets) { put(assets, rel, shipped(rel).substr(0, keep)); };
}

std::function<void(const fs::path&)> replaced(const std::string& rel, const std::string& bytes) {
    return [=](const fs::path& assets) { put(assets, rel, bytes); };
}

// A WAV header whose data chunk is empty: 44 bytes and no sample.
std::string header_only_wav() {
    // Relies on the shipped sound having the plain layout, with the data chunk's header in bytes
    // 36 to 43 and samples from byte 44.
    std::string wav = shipped("sounds/Rain_0.wav").substr(0, 44);
    // Bytes 40 to 43 are the data chunk's length. With them at zero the header agrees with the
    // missing samples, so the file counts as empty of sound and not as truncated.
    for (std::size_t i = 40; i < 44; ++i) wav[i] = 0;
    return wav;
}

const std::string kGarbage = "this is not what it claims to be\n";
// SDL's dummy drivers open a window and an audio device without a display or sound card, so the
// windowed start-up path can run on a build machine.
const std::map<std::string, std::string> kDummy = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
// SDL has no audio driver of this name, so opening audio fails; a damaged sound must still be
// reported, not passed over because nothing could play it.
const std::map<std::string, std::string> kNoAudio = {{"SDL_VIDEODRIVER", "dummy"},
                                                     {"SDL_AUDIODRIVER", "no-such-device"}};

// A save folder that a run must leave alone: a damaged save file and the
// temporary file of an interrupted store.
void damaged_save_folder(const fs::path& assets) {
    // The stream would fail silently if the save folder were missing, so the test creates that
    // folder before it applies the damage.
    std::ofstream(assets.parent_path() / "save" / "save.ini") << "this is no ini file\n";
    std::ofstream(assets.parent_path() / "save" / "save.ini.tmp-Ab12Cd") << "[settings]\nmu";
}

// Every file of a folder with what it holds.
std::map<std::string, std::string> files_in(const fs::path& dir) {
    // A map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in, and differ on an added, removed or changed file.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename()] = read_file(entry.path());
    return files;
}

// One row of the table: how to damage the scratch folder, how to start the binary, and what it
// must answer.
struct Case {
    // Also the suffix of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Applied to the assets copy, whose parent holds the save folder "save".
    std::function<void(const fs::path&)> damage;
    // A leading "@" stands for the scratch folder, whose path is not known when the table is
    // built.
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    // The table expects 2 for bad assets, input or options, and 1 where no display can be opened.
    int status;
    std::string message;  // part of the one line printed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would print the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Stands for a display number that is free on this machine.
constexpr const char* kNoDisplay = ":none";

class DamagedInput : public BinaryFixture<::testing::TestWithParam<Case>> {};

// The order matters: mirror the assets, make the save folder, damage, take the snapshot, run,
// compare. Damage may write into either folder, so both must exist before it.
TEST_P(DamagedInput, StopsWithOneLineAndLeavesTheSaveFolder) {
    const Case& c = GetParam();
    const fs::path assets = tmp.path() / "assets", save = tmp.path() / "save";
    mirror_assets(assets, {});
    fs::create_directories(save);
    // An empty function marks a case whose fault lies in its arguments or environment, with the
    // assets left whole.
    if (c.damage) c.damage(assets);
    // Taken after the damage, so a broken save.ini and a leftover temporary file are part of what
    // must survive the run unchanged.
    const auto save_before = files_in(save);
    // Paths in the arguments are relative to the scratch folder.
    std::vector<std::string> args;
    // "@in.txt" becomes in.txt inside the scratch folder and "@assets" the mirror itself; an
    // argument such as "/proc/self/status" is passed on as it is.
    for (const std::string& a : c.args) args.push_back(a.rfind("@", 0) == 0 ? (tmp.path() / a.substr(1)).string() : a);
    if (c.args.empty() || c.args[0] != "--no-frames") {
        // Bounds a run that gets past start-up when it should have stopped, so the case fails on
        // its status instead of hanging.
        args.insert(args.end(), {"--frames", "30"});
    } else {
        args.erase(args.begin());
    }
    // A case that brings its own --assets keeps it; the others get the mirror, the copy that the
    // damage was applied to.
    if (std::find(args.begin(), args.end(), "--assets") == args.end()) args.insert(args.end(), {"--assets", assets.string()});
    // Added for each case, so a run works on the scratch save folder and not on one belonging to
    // the user.
    args.insert(args.end(), {"--save-dir", save.string()});
    // A display number no X server on this machine listens on.
    auto env = c.env;
    // Changes the copy, since the parameter is const. The NoDisplay case sets DISPLAY to an empty
    // string, which does not match the marker and stays empty.
    for (auto& [name, value] : env)
        if (name == "DISPLAY" && value == kNoDisplay) {
            // X servers keep their sockets in this folder as X<number>. If X97 and X98 exist, the
            // search ends at 99 and DISPLAY becomes ":99".
            int n = 97;
            while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
            value = ":" + std::to_string(n);
        }
    const auto r = run_binary(env, args, tmp.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    // Counts newlines, so a message without its final newline fails as surely as one of two lines.
    // Control bytes echoed raw from an argument would show up here too.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The cases with arguments of a hundred thousand characters depend on this limit: quoting one
    // in full would still be a single line.
    EXPECT_LT(r.err.size(), 300u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Compares names and bytes, so rewriting the broken save.ini or tidying away the temporary
    // file fails the test as much as adding a file does.
    EXPECT_EQ(files_in(save), save_before);
}

std::string upper(std::string s) {
    // Holds for a to z only: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. Any other character would
    // be shifted by 32 as well, so the line passed in must be plain lowercase.
    for (char& ch : s) ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

const std::string kWords = "atw2-7check.txt";

// Some numbers sit just past a limit. 30000000 frames of width 120 make 3600000000, above the
// largest 32-bit int, 2147483647. A frame 2161 wide is one pixel over twice the view's 1080. A
// sheet of 8 frames of 2160x3840 holds 66355200 pixels, while the budget of 8294400 is exactly one
// such frame.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedInput,
    ::testing::Values(
        Case{"UppercaseWord", word_list_line(1, upper), {"--headless"}, {}, 2, "atw2-7check.txt: line 1 "},
        Case{"TrailingSpace", word_list_line(50, [](std::string s) { return s + " "; }), {"--headless"}, {}, 2,
             "line 50 "},
        Case{"NonAsciiLetter", word_list_line(700, [](std::string s) { return s.substr(0, 2) + "\xc3\xa9"; }),
             {}, kDummy, 2, "line 700 "},
        Case{"TwoLetterLineMovedToTheEnd",
             [](const fs::path& assets) {
                 auto lines = lines_of(shipped("atw2-7check.txt"));
                 std::rotate(lines.begin(), lines.begin() + 1, lines.begin() + 23335);
                 put(assets, "atw2-7check.txt", joined(lines));
             },
             {"--headless"}, {}, 2, "line 47 "},
        Case{"WordListIsAFolder", [](const fs::path& a) { fs::remove(a / kWords); fs::create_directory(a / kWords); },
             {"--headless"}, {}, 2, "atw2-7check.txt: not a regular file"},
        Case{"WordListIsAFifo",
             [](const fs::path& a) {
                 // mkfifo fails if the path already exists, even as a link.
                 fs::remove(a / kWords);
                 // Opening a FIFO for reading blocks until a writer comes, and none does here, so
                 // the binary has to look at the file type before it opens the list.
                 ASSERT_EQ(::mkfifo((a / kWords).c_str(), 0600), 0);
             },
             {"--headless"}, {}, 2, "atw2-7check.txt: not a regular file"},
        Case{"GarbagePngHeadless", replaced("sprites/spr_tile.png", kGarbage), {"--headless"}, {}, 2,
             "spr_tile.png: not a PNG"},
        Case{"EmptyPngHeadless", replaced("sprites/spr_tile.png", ""), {"--headless"}, {}, 2, "spr_tile.png: not a PNG"},
        Case{"TruncatedPngHeadless", truncated("sprites/spr_tile.png", 200), {"--headless"}, {}, 2,
             "spr_tile.png: truncated PNG"},
        Case{"TruncatedPngInAWindow", truncated("sprites/spr_tile.png", 200), {}, kDummy, 2,
             "spr_tile.png: truncated PNG"},
        Case{"GarbageWavHeadless", replaced("sounds/Rain_0.wav", kGarbage), {"--headless"}, {}, 2,
             "Rain_0.wav: not a WAV"},
        Case{"EmptyWavHeadless", replaced("sounds/Song_0.wav", ""), {"--headless"}, {}, 2, "Song_0.wav: not a WAV"},
        Case{"TruncatedWavHeadless", truncated("sounds/Rain_1.wav", 1000), {"--headless"}, {}, 2,
             "Rain_1.wav: truncated WAV"},
        Case{"GarbageWavWithoutAudioDevice", replaced("sounds/Rain_0.wav", kGarbage), {}, kNoAudio, 2,
             "Rain_0.wav: not a WAV"},
        Case{"HeaderOnlyWav", replaced("sounds/Rain_0.wav", header_only_wav()), {}, kDummy, 2,
             "Rain_0.wav: WAV without samples"},
        Case{"GarbageTtfHeadless", replaced("fonts/fnt_logo.ttf", kGarbage), {"--headless"}, {}, 2,
             "fnt_logo.ttf: not a TrueType"},
        Case{"EmptyTtfHeadless", replaced("fonts/fnt_test.ttf", ""), {"--headless"}, {}, 2, "fnt_test.ttf: not a font"},
        Case{"TruncatedTtfHeadless", truncated("fonts/fnt_pause_small.ttf", 2000), {"--headless"}, {}, 2,
             "fnt_pause_small.ttf: truncated font"},
        Case{"FramesTimesWidthBeyondAnInt", edit("sprites/sprites.txt", "spr_tile 3 ", "spr_tile 30000000 "),
             {"--headless"}, {}, 2, "sprites.txt:2: at most"},
        Case{"TwoBillionGlyphFrames", edit("sprites/sprites.txt", "spr_glyphs 73 ", "spr_glyphs 2000000000 "),
             {"--headless"}, {}, 2, "at most 4096 frames"},
        Case{"GlyphFramesNotInTheImage", edit("sprites/sprites.txt", "spr_glyphs 73 ", "spr_glyphs 74 "),
             {"--headless"}, {}, 2, "spr_glyphs.png: "},
        Case{"HugeNegativeOrigin", edit("sprites/sprites.txt", "spr_tile 3 120 120 60 ", "spr_tile 3 120 120 -2000000000 "),
             {"--headless"}, {}, 2, "the origin is outside the frame"},
        Case{"FontPointSizeZero", edit("fonts/fonts.txt", " 220", " 0"), {"--headless"}, {}, 2,
             "fonts.txt: line 1 has a point size outside 1 to 1000"},
        Case{"FontListWithoutAFontTheGameDrawsWith", edit("fonts/fonts.txt", "fnt_pause_small fnt_pause_small.ttf 36\n", ""),
             {"--headless"}, {}, 2, "fonts.txt: no line for fnt_pause_small, a font the game draws with"},
        // Frames and sheets within what the 1080x1920 view can show.
        Case{"FrameWiderThanTwiceTheView",
             edit("sprites/sprites.txt", "spr_tile 3 120 120 60 60 0 0 119 119 0 0 120 120",
                  "spr_tile 3 2161 120 60 60 0 0 119 119 0 0 120 120"),
             {"--headless"}, {}, 2, "sprites.txt:2: a frame is at most 2160x3840 pixels"},
        Case{"SheetBeyondItsPixelBudget",
             edit("sprites/sprites.txt", "spr_tile 3 120 120 60 60 0 0 119 119 0 0 120 120",
                  "spr_tile 8 2160 3840 60 60 0 0 119 119"),
             {"--headless"}, {}, 2, "sprites.txt:2: its image would hold 66355200 pixels, at most 8294400"},
        // What the command line gave is quoted short and escaped: one line.
        Case{"RoomWithControlBytes", nullptr, {"--headless", "--room", "a\x1b[31mb\nc"}, {}, 2,
             "no room named 'a\\x1b[31mb\\x0ac'"},
        Case{"RoomOfAHundredThousandCharacters", nullptr, {"--headless", "--room", std::string(100000, 'r')}, {}, 2,
             "no room named 'rrrrrrrrrrrrrrrrrrrrrrrr...'"},
        Case{"AssetsPathWithANewline", nullptr, {"--headless", "--assets", "@as\nsets"}, {}, 2,
             "as\\x0asets/sprites/sprites.txt: file missing"},
        Case{"AssetsPathOfAHundredThousandCharacters", nullptr, {"--headless", "--assets", "@" + std::string(100000, 'a')},
             {}, 2, "aaaa/sprites/sprites.txt: "},
        Case{"InputPathWithANewline", nullptr, {"--headless", "--input", "@in\nput.txt"}, {}, 2,
             "in\\x0aput.txt: cannot use it as the input script (file missing)"},
        // A recording is made in a window only, and its file opened at start.
        Case{"RecordHeadless", nullptr, {"--headless", "--record", "@rec.txt"}, {}, 2, "--record needs a window"},
        Case{"RecordIntoAMissingFolder", nullptr, {"--record", "@no/such/rec.txt"}, kDummy, 2,
             "cannot write the recording "},
        // The save folder is not touched before every asset has decoded.
        Case{"UndecodableImageInAWindowWithADamagedSaveFolder",
             [](const fs::path& a) {
                 put(a, "sprites/spr_tile.png", garbled_png("sprites/spr_tile.png"));
                 // Fills the save folder before the snapshot is taken, so a start-up that repaired
                 // or cleaned it before decoding the image would be noticed.
                 damaged_save_folder(a);
             },
             {}, kDummy, 2, "spr_tile.png: "},
        Case{"InputIsAFolder", nullptr, {"--headless", "--input", "@assets"}, {}, 2,
             "assets: cannot use it as the input script (not a regular file)"},
        // /proc says its files are empty: read to their end, they are not.
        Case{"InputWhoseSizeReadsZero", nullptr, {"--headless", "--input", "/proc/self/status"}, {}, 2,
             "/proc/self/status: line 1: frame 'Name:' is not"},
        Case{"InputWithBinaryBytes",
             [](const fs::path& a) { std::ofstream(a.parent_path() / "in.txt") << "\x01\xff\xfe\x80 down 1 2\n"; },
             {"--headless", "--input", "@in.txt"}, {}, 2, "line 1: frame '\\x01\\xff\\xfe\\x80' is not"},
        Case{"InputWithAHugeToken",
             [](const fs::path& a) { std::ofstream(a.parent_path() / "in.txt") << "1 down " << std::string(2 << 20, '7') << "x 5\n"; },
             {"--headless", "--input", "@in.txt"}, {}, 2, "line 1: x '777777777777777777777777...' is not a number"},
        Case{"NoDisplay", nullptr, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                                        {"SDL_AUDIODRIVER", "dummy"}},
             1, "no display (SDL fell back to its offscreen driver): set DISPLAY or WAYLAND_DISPLAY, or run with --headless"},
        // SDL's probe of a display that is not there goes through libdbus,
        // which keeps a buffer to the end: not a leak of ours.
        Case{"DisplayThatDoesNotExist", nullptr, {}, {{"DISPLAY", kNoDisplay}, {"WAYLAND_DISPLAY", "no-such-wayland"},
                                                      {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"},
                                                      {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}},
             1, "no display"}),
    [](const ::testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

// A screenshot that cannot be written whole is a failure: exit 1, one line.
TEST(ScreenshotOnAFullDisk, ExitsOneWithOneLine) {
    // This test does not use the fixture, so it checks for the binary and makes its scratch folder
    // itself.
    if (!fs::exists(binary_path())) GTEST_SKIP() << "not built: " << binary_path();
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir tmp;
    fs::create_directories(tmp.path() / "save");
    // /dev/full opens like a normal file and fails each write with ENOSPC, so the error appears
    // only once data is really written out, which may be as late as the flush or close.
    const auto r = run_binary({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}},
                              {"--frames", "12", "--screenshot", "10:/dev/full", "--save-dir",
                               (tmp.path() / "save").string()},
                              tmp.path());
    EXPECT_EQ(r.status, 1) << r.err;
    // Compares the whole output, so a second line fails too. The words in brackets are the
    // system's text for ENOSPC.
    EXPECT_EQ(r.err, "error: screenshot /dev/full: cannot write it (No space left on device)\n");
}

}  // namespace
}  // namespace e2e
#endif

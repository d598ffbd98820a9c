// Runs the desktop binary under the offscreen video driver and keeps a
// picture of every room, and of a few overlays reached by scripted input, in
// <build>/screens/<name>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each Scene is turned into one shell command that runs the binary with a fixed seed, a save
// folder of its own and, where given, a save file and scripted input. The test waits for the run
// to end, deletes the folder and then checks the exit status and the picture. Only the picture's
// presence and size are judged, so a wrong drawing passes and has to be spotted by eye. Pictures
// stay in the build tree, where the next run replaces them.
const fs::path kBinary = fs::path(GAME_BINARY_DIR) / "src/platform/sdl/tomblewusk";
const fs::path kPictures = fs::path(GAME_BINARY_DIR) / "screens";

struct Scene {
    const char* name;  // the picture's file name
    const char* room;
    // Mode 0 is a real value that scenes pass, so only a negative one leaves --mode off the
    // command.
    int mode = -1;              // -1: as the room leaves it
    const char* save_ini = "";  // the save file to start from
    const char* input = "";     // input script
    long frames = 120;
    // Kept below frames in each scene, as in 110 of 120 or 1890 of 1900, so the run reaches the
    // frame to be captured.
    long shot = 110;
};

class Screenshots : public ::testing::TestWithParam<Scene> {};

TEST_P(Screenshots, TheScreenOpensAndLeavesAPicture) {
    if (!fs::exists(kBinary)) GTEST_SKIP() << "no desktop binary in this build (GAME_BUILD_SDL=OFF)";
    const Scene& s = GetParam();
    // A random folder name keeps test processes running side by side from sharing save data.
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("screenshots_" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::create_directories(kPictures);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // binary starts.
    if (*s.save_ini) std::ofstream(dir / "save.ini") << s.save_ini;
    const fs::path picture = kPictures / (std::string(s.name) + ".png");
    // A picture left by an earlier run would otherwise satisfy the checks below.
    fs::remove(picture);
    std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + kBinary.string() +
                          "' --room " + s.room + " --frames " + std::to_string(s.frames) +
                          " --screenshot " + std::to_string(s.shot) + ":'" + picture.string() +
                          "' --save-dir '" + dir.string() + "' --seed 5";
    if (s.mode >= 0) command += " --mode " + std::to_string(s.mode);
    if (*s.input) {
        std::ofstream(dir / "input.txt") << s.input;
        command += " --input '" + (dir / "input.txt").string() + "'";
    }
    const int status = std::system(command.c_str());
    // Removed before the checks, since a failing ASSERT leaves the function at once.
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << command;
    ASSERT_TRUE(fs::exists(picture)) << command;
    EXPECT_GT(fs::file_size(picture), 1000u);
}

constexpr const char* kReturningPlayer = "[settings]\nman=1\nfirst=0\n[records]\n0=2500\n7=900\n";

// A scene's name is both test suffix and picture file name: letters, digits and underscores only,
// and unique across both suites, which write to one folder.
INSTANTIATE_TEST_SUITE_P(
    Rooms, Screenshots,
    ::testing::Values(Scene{"rm_ini", "rm_ini"}, Scene{"rm_main", "rm_main"},
                      Scene{"rm_tutorial", "rm_tutorial", 0}, Scene{"rm_mode", "rm_mode"},
                      Scene{"rm_challenges", "rm_challenges"}, Scene{"rm_settings", "rm_settings"},
                      Scene{"rm_play", "rm_play", 0}),
    [](const ::testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

// Each tap is a down line and an up line one frame later. The last scripted one ends at frame 41,
// long before the shot at 110.
INSTANTIATE_TEST_SUITE_P(
    Overlays, Screenshots,
    ::testing::Values(
        Scene{"title_returning", "rm_main", -1, kReturningPlayer},
        Scene{"challenge_list_three_cards", "rm_main", -1, kReturningPlayer,
              "10 down 540 800\n11 up 540 800\n", 150, 140},
        Scene{"tutorial_page_5", "rm_tutorial", 0, "",
              "10 down 900 800\n11 up 900 800\n14 down 900 800\n15 up 900 800\n"
              "18 down 900 800\n19 up 900 800\n22 down 900 800\n23 up 900 800\n"
              "26 down 900 800\n27 up 900 800\n"},
        Scene{"pause_menu", "rm_play", 0, "", "20 down 100 1880\n21 up 100 1880\n"},
        Scene{"pause_menu_check_switched", "rm_play", 0, "",
              "20 down 100 1880\n21 up 100 1880\n40 down 540 350\n41 up 540 350\n"},
        Scene{"game_over", "rm_play", 0, "", "", 1900, 1890},
        // A total of 26000: 27 cards, card 14 (unlocked) in the middle of the list.
        Scene{"challenge_card_unlocked", "rm_main", -1, "[settings]\nfirst=0\n[records]\n0=20000\n14=6000\n",
              "10 down 540 800\n11 up 540 800\n", 150, 140},
        Scene{"longest_banner", "rm_play", 28, "[records]\n28=9999999\n"}),
    [](const ::testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

}  // namespace

// Start-up: save defaults, sprite font, word list, the splash timeline and
// the ways out of the splash.
#include <gtest/gtest.h>

#include <fstream>

#include "support/play_field.h"

using test_support::PlayField;
using test_support::PlayFieldOptions;

namespace {

// Starts in the splash room with the start-up object present, so calling start() runs the real
// start-up code.
PlayFieldOptions splash() {
    PlayFieldOptions o;
    o.start_room = "rm_ini";
    o.startup_object = true;
    return o;
}

// A word list of `lines` lines: "w0", "w1", ... each with a "\n" end.
void write_word_list(PlayField& pf, int lines) {
    // Written to the path the game itself reads, so this has to happen before start(). The stream
    // closes when the function returns, which leaves the file complete by then.
    std::ofstream out(pf.game().wordlist_path);
    for (int n = 0; n < lines; ++n) out << "w" << n << "\n";
}

// Looked up afresh on each call, because the object may be gone after the splash.
game::StartUp* startup(PlayField& pf) { return pf.world.first_as<game::StartUp>(game::obj_ini); }

}  // namespace

// One save file as found at start-up, with the values that must be in it afterwards.
struct DefaultsCase {
    const char* name;
    const char* save_text;  // nullptr: no file
    double man, first;
};

// A default is written per missing key, not per missing file. With only man=0 present, man stays 0
// and first becomes 1.
TEST(StartUp, WritesTheMissingSettingsDefaultsOnly) {
    const DefaultsCase cases[] = {
        {"first start, no file", nullptr, 1, 1},
        {"empty file", "", 1, 1},
        {"manual check kept", "[settings]\nman=0\n", 0, 1},
        {"first run over kept", "[settings]\nfirst=0\n", 1, 0},
        {"both kept", "[settings]\nman=0\nfirst=0\nmusic=0\n", 0, 0},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(splash());
        // An empty string is not a null pointer, so the "empty file" case does write a file, while
        // nullptr leaves none at all.
        if (c.save_text) pf.write_save_text(c.save_text);
        write_word_list(pf, game::kWordListLines);
        pf.start();
        // The fallback of -1 sets a key that was never written apart from one stored as 0.
        EXPECT_EQ(pf.saved("settings", "man", -1), c.man);
        EXPECT_EQ(pf.saved("settings", "first", -1), c.first);
        EXPECT_FALSE(pf.saved_exists("settings", "sfx")) << "only man and first are defaults";
    }
}

// The mode and drag time are first set to other values, so the zeros found afterwards must come
// from start-up. All of this happens inside start(), with the frame count still 0.
TEST(StartUp, SetsTheGlobalsBeforeTheFirstFrame) {
    PlayField pf(splash());
    write_word_list(pf, game::kWordListLines);
    pf.game().mode = 17;
    pf.world.set_drag_time(0.16);
    pf.start();
    EXPECT_EQ(pf.world.frame(), 0);
    EXPECT_EQ(pf.game().mode, 0);
    EXPECT_EQ(pf.world.drag_time(), 0);
    EXPECT_EQ(pf.game().wordlist.size(), static_cast<std::size_t>(game::kWordListLines));
    // The timer begins at 120 and reaches 0 in frame 240, half a unit per frame. The persistent
    // flag lets the object outlive the room change that the timer causes.
    EXPECT_EQ(startup(pf)->time, 120);
    EXPECT_TRUE(startup(pf)->persistent);
}

// The list has the same size whatever the file holds. Entries are numbered from 0, so a last entry
// of w23334 means 23335 lines. A file of 1000 lines fills w0 to w999, and the remaining entries
// are empty strings.
TEST(StartUp, ReadsExactlyTheFirstWordListLines) {
    struct Case {
        const char* name;
        int lines_in_file;
        std::string last_entry;
    } cases[] = {
        {"as shipped", game::kWordListLines, "w23334"},
        {"longer: the rest is never read", game::kWordListLines + 50, "w23334"},
        // Not shipped (the installer refuses it): missing lines read as empty
        // entries, which no word window can equal.
        {"shorter", 1000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(splash());
        write_word_list(pf, c.lines_in_file);
        pf.start();
        const auto& list = pf.game().wordlist;
        ASSERT_EQ(list.size(), static_cast<std::size_t>(game::kWordListLines));
        EXPECT_EQ(list.front(), "w0");
        EXPECT_EQ(list[46], "w46");
        EXPECT_EQ(list.back(), c.last_entry);
        // The lookup is built from the list: "w0" stands at index 0 of the two-letter block.
        std::vector<int> found;
        pf.game().words.find(game::kBlocks[2], "w0", found);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], 0);
    }
}

// The font is built during start-up, and building it again must return the same id without adding
// another font.
TEST(StartUp, BuildsTheSpriteFontOnce) {
    PlayField pf(splash());
    write_word_list(pf, game::kWordListLines);
    pf.start();
    const rt::FontId id = pf.game().fnt_tomble_wusk;
    ASSERT_NE(id, rt::kNoFont);
    EXPECT_EQ(pf.world.fonts().name(id), "fnt_tomble_wusk");
    const rt::SpriteFont* font = pf.world.fonts().sprite_font(id);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphs, pf.world.sprites().find("spr_glyphs"));
    // The order of this string ties each character to its glyph, so inserting one shifts all that
    // follow. The 11 characters from position 62 on, ending in the space, bring the length to 62 +
    // 11 = 73.
    EXPECT_EQ(font->map.size(), 73u);
    EXPECT_EQ(font->map.substr(0, 27), "ABCDEFGHIJKLMNOPQRSTUVWXYZa");
    EXPECT_EQ(font->map.substr(62), ".,;:?!-+\"' ");
    EXPECT_EQ(font->map.back(), ' ');
    EXPECT_TRUE(font->proportional);
    EXPECT_EQ(font->separation, -12);
    const int fonts = pf.world.fonts().count();
    EXPECT_EQ(game::build_sprite_font(pf.world), id);
    EXPECT_EQ(pf.world.fonts().count(), fonts);
}

// Leaving by a release differs from leaving by the timer: the room changes in the same frame and
// the object is destroyed. The word list survives because it belongs to the game, not to the
// object.
TEST(StartUp, ReleaseInTheFirstFrameOpensTheNextRoomAtOnceAndEndsTheObject) {
    PlayField pf(splash());
    write_word_list(pf, game::kWordListLines);
    pf.start();
    rt::InputScript s;
    PlayField::tap(s, 1, 540, 960);
    pf.run(1, s);
    EXPECT_EQ(pf.world.room_name(), "rm_main");
    EXPECT_EQ(pf.world.count(game::obj_ini), 0);
    EXPECT_EQ(pf.game().wordlist.size(), static_cast<std::size_t>(game::kWordListLines));
}

// Frame 239 is still the splash and frame 240 opens the title room. The persistent object keeps
// counting below zero afterwards, so the change must hang on passing 0, not on being at or below
// it, or the room would be opened again and again.
TEST(StartUp, WithoutAReleaseTheRoomChangesInExactlyFrame240AndTheObjectLivesOn) {
    PlayField pf(splash());
    write_word_list(pf, game::kWordListLines);
    pf.start();
    pf.run(239);
    EXPECT_EQ(pf.world.room_name(), "rm_ini");
    pf.run(1);
    EXPECT_EQ(pf.world.room_name(), "rm_main");
    ASSERT_NE(startup(pf), nullptr);
    EXPECT_EQ(startup(pf)->time, 0);
    pf.run(300);
    EXPECT_EQ(pf.world.room_name(), "rm_main") << "the timer passes 0 once";
    EXPECT_LT(startup(pf)->time, 0);
}

// Alpha values expected at the end of the given frame.
struct SplashFrame {
    long frame;
    double logo_alpha, title_alpha;
};

// The title letters fade in over frames 61 to 120, with alpha (frame - 60) / 60, so frame 90 gives
// 0.5. The logo fades out over frames 181 to 240, with alpha (240 - frame) / 60, so frame 210
// gives 0.5. Between the two ramps both are fully shown.
TEST(StartUp, SplashTimelineOfLogoAndTitleLetters) {
    const SplashFrame frames[] = {{1, 1, 0},          {60, 1, 0},     {61, 1, 1.0 / 60},
                                  {90, 1, 0.5},       {120, 1, 1},    {180, 1, 1},
                                  {181, 59.0 / 60, 1}, {210, 0.5, 1}, {240, 0, 1}};
    PlayField pf(splash());
    write_word_list(pf, game::kWordListLines);
    pf.start();
    for (const SplashFrame& f : frames) {
        SCOPED_TRACE(f.frame);
        // Runs only the frames between the last row and this one, so the table must stay in
        // ascending order.
        pf.run(f.frame - pf.world.frame());
        auto logo = pf.texts("VEQ");
        auto second = pf.texts(game::kLogoSecondLine);
        ASSERT_EQ(logo.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_NEAR(logo[0].alpha, f.logo_alpha, 1e-9);
        EXPECT_EQ(logo[0].x, 540);
        EXPECT_EQ(logo[0].y, 960 - 750);
        EXPECT_EQ(logo[0].halign, rt::HAlign::center);
        EXPECT_EQ(second[0].y, 960 - 500);
        EXPECT_EQ(second[0].xscale, 0.25);
        // Each title letter is drawn as a text of its own, so T and K can be found singly and
        // stand for the two title rows.
        auto t = pf.texts("T");
        auto k = pf.texts("K");
        ASSERT_EQ(t.size(), 1u);
        ASSERT_EQ(k.size(), 1u);
        EXPECT_NEAR(t[0].alpha, f.title_alpha, 1e-9);
        EXPECT_EQ(t[0].x, 90);
        EXPECT_EQ(t[0].y, 1325);
        EXPECT_EQ(k[0].x, 810);
        EXPECT_EQ(k[0].y, 1505);
        EXPECT_EQ(t[0].font, pf.game().fnt_tomble_wusk);
    }
    pf.run(1);  // frame 241, in the title room
    auto t = pf.texts("T");
    ASSERT_EQ(t.size(), 1u);
    // In the title room both rows sit 53 units lower: 1325 becomes 1378 and 1505 becomes 1558.
    EXPECT_EQ(t[0].y, 1378);
    EXPECT_EQ(t[0].alpha, 1);
    EXPECT_EQ(pf.texts("W")[0].y, 1558);
    // The surviving object goes on drawing the logo, now at alpha 0, so the text is still found.
    EXPECT_EQ(pf.texts("VEQ")[0].alpha, 0);
}

// Every text of the screens fits its panel or the screen at its longest
// value. The texts are taken from the draw lists of the installed game and
// measured in the fonts they are drawn in: the sprite font's glyph extents,
// or a TTF's advance widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

#include "core/globals.h"
#include "core/play_controller.h"
#include "screens/tutorial.h"
#include "support/screens_fixture.h"
#include "support/ttf_advance.h"

namespace {

using namespace screens_test;

constexpr double kNone = std::numeric_limits<double>::infinity();
constexpr double kLongestScore = 9999999;

struct Box {
    double left = kNone, top = kNone, right = -kNone, bottom = -kNone;
};

// Where a drawn text may stand, in room units; unbounded sides are kNone.
struct Room {
    double left = -kNone, top = -kNone, right = kNone, bottom = kNone;
};

// The rows of a glyph frame that the sprite font's art inks (7..100): capitals on
// rows 22..74, ascenders and descenders beyond, and the 10-row halo round
// them all.
constexpr double kInkTop = 7, kInkBottom = 101;

// The drawn box of a text: the glyphs' drawn columns and inked rows for the
// sprite font; for a TTF the advance widths, horizontally only.
Box measure(rt::World& w, const rt::TextCmd& t) {
    Box b;
    if (const rt::SpriteFont* f = w.fonts().sprite_font(t.font)) {
        const rt::SpriteInfo* s = w.sprites().get(f->glyphs);
        for (const rt::GlyphQuad& q : w.fonts().layout(t, w.sprites())) {
            const auto [first, last] = s->frame_extents.at(static_cast<std::size_t>(q.frame));
            b.left = std::min(b.left, q.x + first * q.xscale);
            b.right = std::max(b.right, q.x + (last + 1) * q.xscale);
            b.top = std::min(b.top, q.y + kInkTop * q.yscale);
            b.bottom = std::max(b.bottom, q.y + kInkBottom * q.yscale);
        }
        return b;
    }
    const rt::TtfFont* ttf = w.fonts().ttf_font(t.font);
    if (!ttf) return b;
    const auto face = test_support::TtfAdvance::load(std::string(GAME_ASSETS_DIR) + "/fonts/" + ttf->file);
    if (!face) {
        ADD_FAILURE() << "cannot read " << ttf->file;
        return b;
    }
    double width = 0;
    std::size_t start = 0;
    while (start <= t.text.size()) {
        const std::size_t end = std::min(t.text.find('\n', start), t.text.size());
        width = std::max(width, face->width(t.text.substr(start, end - start), ttf->point_size) * t.xscale);
        start = end + 1;
    }
    b.left = t.x - (t.halign == rt::HAlign::center ? width / 2 : t.halign == rt::HAlign::right ? width : 0);
    b.right = b.left + width;
    return b;
}

struct Fit {
    std::string what;
    rt::TextCmd text;
    Room room;
};

void expect_fits(rt::World& w, const Fit& f) {
    const Box b = measure(w, f.text);
    ASSERT_LT(b.left, b.right) << f.what << ": nothing drawn for \"" << f.text.text << "\"";
    const bool fits = b.left >= f.room.left && b.right <= f.room.right &&
                      (b.top == kNone || (b.top >= f.room.top && b.bottom <= f.room.bottom));
    EXPECT_TRUE(fits) << f.what << ": \"" << f.text.text << "\" spans x " << b.left << ".." << b.right << ", y "
                      << b.top << ".." << b.bottom << "; its room is x " << f.room.left << ".." << f.room.right
                      << ", y " << f.room.top << ".." << f.room.bottom;
}

std::optional<rt::TextCmd> drawn_text(const rt::World& w, const std::function<bool(const std::string&)>& which) {
    for (const rt::TextCmd& t : drawn_texts(w))
        if (which(t.text)) return t;
    return std::nullopt;
}
bool starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

rt::TextCmd with_text(rt::TextCmd t, const std::string& text) {
    t.text = text;
    return t;
}

class GameRooms {
public:
    GameRooms() {
        for (rt::Instance* ini : g.w.all_of(game::obj_ini)) g.w.destroy(*ini);
        for (int mode = 0; mode <= game::kEndlessMode; ++mode)
            g.save_value("records", std::to_string(mode), kLongestScore);
    }
    void open(const std::string& room, int mode = -1) {
        if (mode >= 0) g.g->mode = mode;
        g.w.goto_room(room);
        g.run(2);  // entered at the end of the first frame, drawn in the second
    }
    GameWorld g{[] {
        game::StartOptions o;
        o.start_room = "rm_settings";
        return o;
    }()};
};

// The bottom line of the play screen: pause label, score and best score
// from left to right, each ending a gap before the next begins; the banner
// within the screen, for every mode.
constexpr double kGap = 12;
constexpr double kEdge = 8;

TEST(TextsFit, EveryTextOfTheScreensFitsItsRoomAtItsLongest) {
    GameRooms r;
    ASSERT_EQ(r.g.error, "");
    rt::World& w = r.g.w;
    std::vector<Fit> fits;

    // Play: the score line at its longest, and every mode's banner.
    for (int mode = 0; mode <= game::kEndlessMode; ++mode) {
        r.open("rm_play", mode);
        auto* pc = w.first_as<game::PlayController>(game::obj_spawner);
        ASSERT_NE(pc, nullptr);
        r.g.g->score = kLongestScore;
        pc->high_score = kLongestScore;
        r.g.run(1);
        // Mode 50 shows the titles of the modes it draws from; each mode's own
        // title is measured as its banner.
        const auto banner = drawn_text(w, [&](const std::string& s) { return s == pc->text; });
        ASSERT_TRUE(banner) << "mode " << mode;
        if (mode != 0)
            fits.push_back({"banner of mode " + std::to_string(mode), with_text(*banner, std::string(game::mode_title(mode))),
                            {kEdge, -kNone, 1080 - kEdge}});
        if (mode != 0) continue;
        const auto pause = drawn_text(w, [](const std::string& s) { return s == "Pause"; });
        const auto score = drawn_text(w, [](const std::string& s) { return starts(s, "Score: "); });
        const auto best = drawn_text(w, [](const std::string& s) { return starts(s, "Best: "); });
        ASSERT_TRUE(pause && score && best);
        EXPECT_EQ(score->text, "Score: 9999999");
        EXPECT_EQ(best->text, "Best: 9999999");
        const Box score_box = measure(w, *score), best_box = measure(w, *best);
        fits.push_back({"pause label", *pause, {kEdge, -kNone, score_box.left - kGap}});
        fits.push_back({"pause label, paused", with_text(*pause, "Resume"), {kEdge, -kNone, score_box.left - kGap}});
        fits.push_back({"score", *score, {kEdge, -kNone, best_box.left - kGap}});
        fits.push_back({"best score", *best, {kEdge, -kNone, 1080 - kEdge}});
    }

    // The challenge cards: card art 940 x 1300 centred on the card, its
    // header on local rows 10..218, the record panel on 766..874 (x 110..830).
    const double card_top = 960 - 650, header_bottom = card_top + 218, record_top = card_top + 766;
    auto add_cards = [&](double total) {
        r.g.g->totalscore = total;
        r.open("rm_challenges");
        const double view_x = w.view().x;
        for (rt::Instance* card : w.all_of(game::obj_challenges)) {
            const double left = card->x - 470, right = card->x + 470;
            for (const rt::TextCmd& t : drawn_texts(w)) {
                if (t.x != card->x) continue;
                const std::string what = "card at x " + std::to_string(static_cast<int>(card->x));
                if (starts(t.text, "Challenge ")) {
                    fits.push_back({what + " number", t, {left + 20, card_top + 10, right - 20, header_bottom}});
                } else if (starts(t.text, "High Score: ")) {
                    fits.push_back({what + " record", t, {left + 110, record_top - 20, right - 110, card_top + 894}});
                } else if (t.text != "PLAY") {
                    fits.push_back({what + " text", t, {left + 20, header_bottom, right - 20, record_top}});
                }
            }
        }
        const auto total_line = drawn_text(w, [](const std::string& s) { return starts(s, "Total Score: "); });
        const auto back = drawn_text(w, [](const std::string& s) { return s == "Back"; });
        ASSERT_TRUE(total_line && back);
        fits.push_back({"list total", *total_line, {view_x + kEdge, -kNone, measure(w, *back).left - kGap}});
    };
    add_cards(kLongestScore);  // every card unlocked, the longest total
    add_cards(49999);          // card 50 locked: the longest locked text
    EXPECT_EQ(w.count(game::obj_challenges), 50);

    // The mode list: three cards of 960 x 518 from 430 above their Play
    // label; the header ends 304 above the label, the Play pill starts 62
    // above it.
    r.open("rm_mode");
    for (const double y : {550.0, 1125.0, 1700.0}) {
        for (const rt::TextCmd& t : drawn_texts(w)) {
            const std::string what = "mode card at y " + std::to_string(static_cast<int>(y));
            if (t.y == y - 350) fits.push_back({what + " title", t, {80, y - 430, 1000, y - 304}});
            if (t.y == y - 200) fits.push_back({what + " description", t, {80, y - 304, 1000, y - 62}});
        }
    }

    // The tutorial's pages.
    r.open("rm_tutorial", 0);
    const auto page = drawn_text(w, [](const std::string& s) { return s == game::tutorial_page_text(0); });
    ASSERT_TRUE(page);
    for (int p = 0; p < game::kTutorialPages; ++p)
        fits.push_back({"tutorial page " + std::to_string(p), with_text(*page, game::tutorial_page_text(p)),
                        {kEdge, -kNone, 1080 - kEdge}});

    // Settings: the check explanation (both ways) and the exit warning, TTF.
    r.open("rm_settings");
    rt::Instance* check = w.first(game::obj_check_toggle);
    rt::Instance* exit = w.first(game::obj_exit);
    ASSERT_TRUE(check && exit);
    r.g.press(check->x, check->y);
    r.g.release(check->x, check->y);
    r.g.press(exit->x, exit->y);
    r.g.release(exit->x, exit->y);
    r.g.run(1);
    const auto explanation = drawn_text(w, [](const std::string& s) { return starts(s, "WORDS WILL "); });
    const auto warning = drawn_text(w, [](const std::string& s) { return s == "TAP EXIT AGAIN TO EXIT GAME"; });
    ASSERT_TRUE(explanation && warning);
    for (const char* text : {"WORDS WILL BE CHECKED FOR AUTOMATICALLY", "WORDS WILL NEED TO BE CHECKED FOR MANUALLY"})
        fits.push_back({"check explanation, on its dark band", with_text(*explanation, text),
                        {check->x - 470, -kNone, check->x + 470}});
    fits.push_back({"exit warning", *warning, {kEdge, -kNone, 1080 - kEdge}});

    for (const Fit& f : fits) expect_fits(w, f);
    EXPECT_GT(fits.size(), 160u);
}

}  // namespace

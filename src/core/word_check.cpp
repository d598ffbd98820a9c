// The word check: the cell sync pass, the 15 windows of both bucket rows,
// and the kill pass. It runs within one frame on a field of up to a few dozen
// tiles, so the passes work on a snapshot of the tiles' boxes taken once;
// the snapshot keeps the oldest-first order of each kind, so "the first
// instance" and "the oldest overlapping tile" mean what they mean everywhere.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/cells.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/mode_step.h"
#include "core/play_scripts.h"

namespace game {

namespace {

constexpr int kCellCount = last_cell - first_cell + 1;

// The cells in rows (bucket row 1, row 2, rusty buckets), as snapshot indices.
constexpr std::pair<std::size_t, std::size_t> kCellRows[] = {{0, 6}, {6, 12}, {12, 17}};

// True when two boxes' heights meet (the cheap half of an overlap test).
bool spans_meet(const rt::Rect& a, const rt::Rect& b) { return a.top < b.bottom && b.top < a.bottom; }

// The active tiles, kind by kind (3..28) and oldest first within a kind, with
// their boxes, and the cells with theirs.
struct FieldSnapshot {
    std::vector<TileBox>& tiles;  // the game's, reused between checks: no allocation once warm
    std::array<Cell*, kCellCount> cells{};
    std::array<rt::Rect, kCellCount> cell_boxes{};
    // Per row start: the union of the row's cell heights.
    std::array<rt::Rect, kCellCount> row_spans{};

    void take(const rt::World& w) {
        tiles.clear();
        for (rt::KindId k = obj_A; k <= obj_Z; ++k) {
            for (rt::Instance* i : w.kind_list(k)) {
                if (i->active()) tiles.push_back({static_cast<LetterTile*>(i), w.bounds(*i)});
            }
        }
        for (rt::KindId c = first_cell; c <= last_cell; ++c) {
            Cell* cell = w.first_as<Cell>(c);
            cells[index(c)] = cell;
            cell_boxes[index(c)] = cell ? w.bounds(*cell) : rt::Rect{};
        }
        for (const auto& [begin, end] : kCellRows) {
            rt::Rect span{0, 1e300, 0, -1e300};
            for (std::size_t c = begin; c < end; ++c) {
                if (cell_boxes[c].empty()) continue;
                span.top = std::min(span.top, cell_boxes[c].top);
                span.bottom = std::max(span.bottom, cell_boxes[c].bottom);
            }
            row_spans[begin] = span;
        }
    }
    static std::size_t index(rt::KindId cell) { return static_cast<std::size_t>(cell - first_cell); }
};

rt::KindId row_first_cell(int row) { return row == 1 ? obj_count11 : obj_count21; }

// The letters of both bucket rows, read again after every drain. When every
// cell holds one character (as in play), a window's word is cut from them;
// otherwise it is joined from the cells' letters.
struct RowLetters {
    char letters[2][6] = {};
    bool single = true;  // every cell holds one character

    void read(const FieldSnapshot& field) {
        single = true;
        for (int row = 1; row <= 2; ++row) {
            for (int column = 1; column <= 6; ++column) {
                const Cell* cell = field.cells[FieldSnapshot::index(row_first_cell(row) + column - 1)];
                const std::string_view l = cell ? std::string_view(cell->letter) : std::string_view(" ");
                single = single && l.size() == 1;
                letters[row - 1][column - 1] = l.empty() ? ' ' : l[0];
            }
        }
    }

    // The window's letters of one row, in reading order, into `out` (its length).
    void window_letters(const WordWindow& win, int row, bool reversed, char* out) const {
        for (int c = 0; c < win.length(); ++c) {
            const int column = reversed ? win.last_column - c : win.first_column + c;
            out[c] = letters[row - 1][column - 1];
        }
    }

    // The window's word of one row packed by WordLookup::pack; false when it
    // holds anything but a..z.
    bool pack(const WordWindow& win, int row, bool reversed, std::uint32_t& key) const {
        char buf[6];
        window_letters(win, row, reversed, buf);
        return WordLookup::pack(std::string_view(buf, static_cast<std::size_t>(win.length())), key);
    }
};

void build_window_word(std::string& word, const FieldSnapshot& field, const RowLetters& rows,
                       const WordWindow& win, int row, bool reversed) {
    if (rows.single) {
        char buf[6];
        rows.window_letters(win, row, reversed, buf);
        word.resize(static_cast<std::size_t>(win.length()));  // cheaper than assign() for short words
        std::copy(buf, buf + win.length(), word.begin());
        return;
    }
    word.clear();
    for (int c = 0; c < win.length(); ++c) {
        const int column = reversed ? win.last_column - c : win.first_column + c;
        const Cell* cell = field.cells[FieldSnapshot::index(row_first_cell(row) + column - 1)];
        word += cell ? cell->letter : std::string(" ");
    }
}

// Cell sync pass: every cell takes the letter of the alphabetically last
// kind that overlaps it, as that kind's first instance bears it; a cell that
// no tile overlaps reads blank.
void sync_cells(PlayController& pc, rt::World& w, FieldSnapshot& field) {
    std::array<const LetterTile*, obj_Z + 1> first{};  // each kind's first instance
    std::array<rt::KindId, kCellCount> last_kind{};    // last overlapping kind per cell
    for (TileBox& t : field.tiles) {
        const rt::KindId k = t.tile->kind;
        if (!first[static_cast<std::size_t>(k)]) first[static_cast<std::size_t>(k)] = t.tile;
        t.cells = 0;
        for (const auto& [begin, end] : kCellRows) {
            if (!spans_meet(t.box, field.row_spans[begin])) continue;
            for (std::size_t c = begin; c < end; ++c) {
                if (field.cells[c] && t.box.overlaps(field.cell_boxes[c])) {
                    last_kind[c] = k;
                    t.cells |= 1u << c;
                }
            }
        }
    }
    const rt::Rect pc_box = w.bounds(pc);  // the controller has no sprite in our rooms
    for (rt::KindId c = first_cell; c <= last_cell; ++c) {
        Cell* cell = field.cells[FieldSnapshot::index(c)];
        if (!cell) continue;
        pc.counto = c;
        pc.countx = cell->x;
        pc.county = cell->y;
        if (!(pc.active() && pc_box.overlaps(field.cell_boxes[FieldSnapshot::index(c)])) && cell->letter != " ") {
            cell->letter = " ";
        }
        if (const rt::KindId k = last_kind[FieldSnapshot::index(c)]) {
            pc.letterc = k;
            const std::string& letter = first[static_cast<std::size_t>(k)]->letter;
            if (pc.set_letter != letter) pc.set_letter = letter;
            if (cell->letter != letter) cell->letter = letter;
        }
    }
}

// Kill pass: on each blank bucket cell, the oldest overlapping tile of each
// kind starts to drain.
void kill_on_blank_cells(PlayController& pc, const FieldSnapshot& field) {
    for (rt::KindId c = first_cell; c <= last_bucket_cell; ++c) {
        const Cell* cell = field.cells[FieldSnapshot::index(c)];
        if (!cell || cell->letter != " ") continue;
        pc.counto = c;
        const std::uint32_t bit = 1u << FieldSnapshot::index(c);
        rt::KindId killed_kind = 0;
        for (const TileBox& t : field.tiles) {  // kinds in order, oldest first
            if (t.tile->kind == killed_kind || !(t.cells & bit)) continue;
            killed_kind = pc.letterc = t.tile->kind;
            t.tile->kill = 1;
            t.tile->letter = " ";
        }
    }
}

void accept_match(PlayController& pc, rt::World& w, const StepRules& rules, const WordWindow& win,
                  int row, const std::string& word) {
    pc.word_check += 1;
    game_of(w).score += rules.window_points ? rules.window_points(pc, win) : win.points;
    if (rules.accept_action) rules.accept_action(pc, w, row, word);
    for (int column = win.first_column; column <= win.last_column; ++column) {
        pc.i = row_first_cell(row) + column - 1;
        run_play_script(scr_delete, pc, w);
    }
}

// Compares both words of a window with its block. The lookup gives the list
// indices where each word stands; walking them in increasing order, row 1
// before row 2 at one index, is the order of a scan over the whole block.
// Returns whether anything matched (and so drained).
bool compare_window(PlayController& pc, rt::World& w, const StepRules& rules, const WordWindow& win) {
    Game& g = game_of(w);
    const std::string word1 = pc.word1, word2 = pc.word2;
    std::vector<int>& m1 = g.scratch.row1_matches;
    std::vector<int>& m2 = g.scratch.row2_matches;
    g.words.find(win.block, word1, m1);
    g.words.find(win.block, word2, m2);
    const bool any = !m1.empty() || !m2.empty();
    std::size_t a = 0, b = 0;
    while (a < m1.size() || b < m2.size()) {
        const int index = b >= m2.size() || (a < m1.size() && m1[a] <= m2[b]) ? m1[a] : m2[b];
        const std::string& entry = g.wordlist[static_cast<std::size_t>(index)];
        if (a < m1.size() && m1[a] == index) {
            ++a;
            if (pc.word1 == entry) accept_match(pc, w, rules, win, 1, word1);
        }
        if (b < m2.size() && m2[b] == index) {
            ++b;
            if (pc.word2 == entry) accept_match(pc, w, rules, win, 2, word2);
        }
    }
    return any;
}

bool window_may_match(const RowLetters& rows, const WordLookup& words, const WordWindow& win,
                      bool reversed) {
    if (!rows.single) return true;
    for (int row = 1; row <= 2; ++row) {
        std::uint32_t key = 0;
        const bool packed = rows.pack(win, row, reversed, key);
        if (words.may_match(win.block, packed, key)) return true;
    }
    return false;
}

// A window may be passed over without building its words when nothing it
// would compare can equal an entry: neither row's word as laid nor, where a
// filter may put one in its place, the rejected word (no packable word). A
// gate only reads, and a filter only replaces words by a rejected word, so
// passing over changes nothing but the words the fields hold afterwards: the
// last window passed over is built and filtered at the end, so they end as
// they would. A filter that reads the words accepted so far judges them
// alike then: they equal no entry of their block, and every word accepted in
// between is an entry of its own.
bool may_pass_over(const StepRules& rules, const RowLetters& rows, const WordLookup& words,
                   const WordWindow& win) {
    if (words.literal_scan()) return false;
    if (!rules.searched_length[win.length()]) return true;
    if (rules.window_filter && words.may_match(win.block, false, 0)) return false;
    return !window_may_match(rows, words, win, rules.read_reversed);
}

}  // namespace

void run_word_check(PlayController& pc, rt::World& w, const StepRules& rules) {
    FieldSnapshot field{game_of(w).scratch.check_tiles};
    field.take(w);
    sync_cells(pc, w, field);
    RowLetters rows;
    rows.read(field);
    const WordLookup& words = game_of(w).words;
    const WordWindow* unbuilt = nullptr;  // the last window passed over unbuilt
    for (const WordWindow& win : kWordWindows) {
        if (rules.window_gate && !rules.window_gate(pc, win)) continue;
        if (may_pass_over(rules, rows, words, win)) {
            unbuilt = &win;
            continue;
        }
        unbuilt = nullptr;
        build_window_word(pc.word1, field, rows, win, 1, rules.read_reversed);
        build_window_word(pc.word2, field, rows, win, 2, rules.read_reversed);
        if (rules.window_filter) rules.window_filter(pc, w, win);
        if (!rules.searched_length[win.length()]) continue;
        if (compare_window(pc, w, rules, win)) rows.read(field);
    }
    if (unbuilt) {
        build_window_word(pc.word1, field, rows, *unbuilt, 1, rules.read_reversed);
        build_window_word(pc.word2, field, rows, *unbuilt, 2, rules.read_reversed);
        if (rules.window_filter) rules.window_filter(pc, w, *unbuilt);
    }
    kill_on_blank_cells(pc, field);
    pc.check = 0;
}

}  // namespace game

// A seeded game of a mode played for some frames by a player that spells
// words, summed up in one line: the frame, the room, the score, a hash of every instance's
// state and a hash of the save file. Two builds that print the same lines
// play the same games bit for bit (bench/replay_digest prints every mode's;
// tests/e2e/replay_digest.golden holds them).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "core/word_lookup.h"
#include "modes/mode_table.h"
#include "support/installed_game.h"

namespace test_support {

constexpr long kDigestFrames = 4000;

namespace digest_detail {

struct Hash {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
};

inline std::uint64_t instances_hash(rt::World& w) {
    Hash h;
    for (const rt::Instance* i : w.all()) {
        h.add(i->kind);
        h.add(i->id);
        for (double v : {i->x, i->y, i->hspeed, i->vspeed, i->xscale, i->yscale, i->alpha}) h.add(v);
        h.add(i->sprite);
        h.add(i->frame);
        h.add(i->depth);
        h.add(i->visible);
    }
    return h.h;
}

inline std::uint64_t file_hash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Hash h;
    const std::string text = s.str();
    h.bytes(text.data(), text.size());
    return h.h;
}

// A player that spells words, as one who has read the mode's card would: it
// reads the tiles in play, picks a listed word it can lay from them that the
// mode's rules take (the longest; once tiles pile up with no long word, the
// shortest), and drags its letters into bucket row 1 in the order the mode
// reads the row, one cell at a time, never so that a part of the word is
// taken on the way. A falling tile that gets low is parked in a rusty bucket
// or in bucket row 2, a letter for later words; with nothing else to do it
// lifts the lowest falling tile up again. A word the check refuses all the
// same is not tried again. It decides from the game's state (and what it saw
// earlier in the same game) only, so the same seed plays the same game.
class WordPlayer {
public:
    explicit WordPlayer(rt::World& w) : world_(w), game_(game::game_of(w)) {
        for (int length = 2; length <= 6; ++length)
            for (int e = game::kBlocks[length].begin; e < game::kBlocks[length].end; ++e)
                if (std::optional<Word> word = word_of(game_.wordlist[static_cast<std::size_t>(e)]))
                    words_.push_back(*word);
    }

    // Sets `script` to this frame's touches (if any), from the next frame on.
    void act(rt::InputScript& script) {
        const long f = world_.frame();
        if (f < busy_until_) return;
        auto* pc = world_.first_as<game::PlayController>(game::obj_spawner);
        if (!pc || pc->strike > 3) return;
        read_field();
        if (!plan_.empty()) follow_plan(*pc, script, f);
        if (f < busy_until_) return;
        if (park_a_low_tile(script, f)) return;
        if (plan_.empty() && f >= next_search_ && choose_word(*pc, f)) follow_plan(*pc, script, f);
        if (f < busy_until_) return;
        juggle_a_falling_tile(script, f);
    }

private:
    // A listed word by its letters (a..z only; the check takes no other).
    struct Word {
        const std::string* text = nullptr;
        std::array<std::uint8_t, 26> counts{};
        std::uint32_t letters = 0;  // one bit per letter it holds
    };

    static std::optional<Word> word_of(const std::string& text) {
        Word w{&text, {}, 0};
        for (char c : text) {
            if (c < 'a' || c > 'z') return std::nullopt;
            ++w.counts[static_cast<std::size_t>(c - 'a')];
            w.letters |= 1u << (c - 'a');
        }
        return w;
    }

    static constexpr std::size_t kLongWord = 5;  // letters of a word worth waiting for
    static constexpr int kManyTiles = 10;        // tiles in play that no longer wait
    static constexpr double kRowY[3] = {game::kBucketRow1Y, game::kBucketRow2Y, game::kRustyRowY};
    static constexpr int kColumns[3] = {6, 6, 5};

    static bool live(const game::LetterTile* t) { return t && t->kill == 0; }
    static char letter_of(const game::LetterTile* t) { return static_cast<char>('a' + (t->kind - game::obj_A)); }

    // Which tile stands on each cell (live or draining), and the live,
    // full-grown falling tiles a drag can take.
    void read_field() {
        for (auto& row : cells_) row.fill(nullptr);
        falling_.clear();
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k)
            for (const rt::Instance* i : world_.all_of(k)) {
                const auto* t = static_cast<const game::LetterTile*>(i);
                bool on_cell = false;
                for (int row = 0; row < 3; ++row)
                    for (int column = 1; column <= kColumns[row]; ++column)
                        if (t->x == game::bucket_column_x(column) && t->y == kRowY[row]) {
                            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)] = t;
                            on_cell = true;
                        }
                if (!on_cell && live(t) && t->grab == 0 && t->xscale >= 1 && t->y > 200 && t->y < 1150)
                    falling_.push_back(t);
            }
    }

    const game::LetterTile* cell_tile(int row, int column) const {
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
    }

    // Row 1's column of the word's n-th letter, as the mode reads the row.
    int column_of(std::size_t n) const {
        const int length = static_cast<int>(plan_.size());
        return reversed_ ? length - static_cast<int>(n) : 1 + static_cast<int>(n);
    }

    void drag(rt::InputScript& script, long f, const game::LetterTile& t, double to_x, double to_y) {
        const bool falling = t.y < game::kRainAreaMaxY;
        // A falling tile has moved on by the frame of the press.
        const double x = falling ? t.x + 0.1 : t.x, y = falling ? t.y + 1 : t.y;
        script = rt::InputScript{};  // the last drag's touches are all past
        script.down(f + 1, x, y);
        script.move(f + 2, to_x, to_y);
        script.up(f + 3, to_x, to_y);
        busy_until_ = f + 4;
    }

    // The rules the word check will run next (the mixed challenge's drawn
    // mode), each mode's fetched once; none for a number that is no mode.
    const game::StepRules* current_rules(const game::PlayController& pc) {
        const int mode = game_.mode == game::kMixedChallenge ? pc.modevar51 : game_.mode;
        if (!game::is_mode(mode)) return nullptr;
        const auto at = static_cast<std::size_t>(mode);
        if (!rules_fetched_[at]) rules_[at] = game::step_rules_for_mode(mode);
        rules_fetched_[at] = true;
        return rules_[at] ? &*rules_[at] : nullptr;
    }

    // Would the check take `word` as row 1's word of the window from column
    // `first` on? `probe` is a copy of the controller, for the rules to read.
    static bool takes(const game::StepRules& rules, game::PlayController& probe, rt::World& w,
                      const std::string& word, int first) {
        const int last = first + static_cast<int>(word.size()) - 1;
        const game::WordWindow* window = nullptr;
        for (const game::WordWindow& win : game::kWordWindows)
            if (win.first_column == first && win.last_column == last) window = &win;
        if (!window || !rules.searched_length[window->length()]) return false;
        if (rules.window_gate && !rules.window_gate(probe, *window)) return false;
        probe.word1 = word;
        probe.word2 = " ";
        if (rules.window_filter) rules.window_filter(probe, w, *window);
        return probe.word1 == word;
    }

    // Is `word` in the list's block of its length? Asks the game's own lookup.
    bool listed(const std::string& word) {
        game_.words.find(game::kBlocks[word.size()], word, found_);
        return !found_.empty();
    }

    // A listed word the mode would take that the live tiles spell, first in
    // list order: the longest, as longer words score more for each tile;
    // once tiles pile up with no long word among them, the shortest, to make
    // room. None found, it looks again a little later.
    bool choose_word(const game::PlayController& pc, long f) {
        next_search_ = f + 10;
        std::array<int, 26> have{};
        std::uint32_t letters = 0;
        int tiles = 0;
        auto count = [&](const game::LetterTile* t) {
            if (!live(t)) return;
            ++have[static_cast<std::size_t>(letter_of(t) - 'a')];
            letters |= 1u << (letter_of(t) - 'a');
            ++tiles;
        };
        for (const game::LetterTile* t : falling_) count(t);
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column <= kColumns[row]; ++column) count(cell_tile(row, column));
        const game::StepRules* rules = current_rules(pc);
        if (!rules) return false;
        game::PlayController probe = pc;
        const Word *longest = nullptr, *shortest = nullptr;
        for (const Word& w : words_) {
            if (w.letters & ~letters) continue;
            const bool longer = !longest || w.text->size() > longest->text->size();
            const bool shorter = !shortest || w.text->size() < shortest->text->size();
            if (!longer && !shorter) continue;
            bool enough = true;
            for (std::size_t c = 0; c < 26 && enough; ++c) enough = w.counts[c] <= have[c];
            if (!enough || refused_.count(*w.text) || !takes(*rules, probe, world_, *w.text, 1)) continue;
            if (longer) longest = &w;
            if (shorter) shortest = &w;
        }
        if (!longest) return false;
        const Word* best = longest->text->size() >= kLongWord ? longest : tiles >= kManyTiles ? shortest : nullptr;
        if (!best) return false;
        plan_ = *best->text;
        reversed_ = rules->read_reversed;
        plan_started_ = f;
        return true;
    }

    // Places the plan's next letter, or gives the plan up when it is laid and
    // still there (refused), broken, or stuck for long.
    void follow_plan(const game::PlayController& pc, rt::InputScript& script, long f) {
        bool laid = true, broken = false;
        for (std::size_t n = 0; n < plan_.size(); ++n) {
            const game::LetterTile* t = cell_tile(0, column_of(n));
            if (t && t->kill) broken = true;
            if (!live(t) || letter_of(t) != plan_[n]) laid = false;
        }
        if (laid) refused_.insert(plan_);
        if (laid || broken || f - plan_started_ > 900) {
            plan_.clear();
            return;
        }
        // The next letter to lay: one whose cell, once it is laid, leaves no
        // part of the row that the check would take.
        const game::StepRules* rules = current_rules(pc);
        if (!rules) return;
        game::PlayController probe = pc;
        for (std::size_t n = 0; n < plan_.size(); ++n) {
            const int column = column_of(n);
            const game::LetterTile* there = cell_tile(0, column);
            if (live(there) && letter_of(there) == plan_[n]) continue;
            const game::LetterTile* source = source_of(plan_[n]);
            if (!source) continue;
            if (!safe_to_lay(*rules, probe, n)) continue;
            drag(script, f, *source, game::bucket_column_x(column), game::kBucketRow1Y);
            return;
        }
        // No safe letter: lay any one that has a tile.
        for (std::size_t n = 0; n < plan_.size(); ++n) {
            const game::LetterTile* there = cell_tile(0, column_of(n));
            if (live(there) && letter_of(there) == plan_[n]) continue;
            if (const game::LetterTile* source = source_of(plan_[n])) {
                drag(script, f, *source, game::bucket_column_x(column_of(n)), game::kBucketRow1Y);
                return;
            }
        }
    }

    // A live tile bearing `letter` that is not a laid letter of the plan: the
    // lowest falling one, else one parked, else one in row 1 off the plan.
    const game::LetterTile* source_of(char letter) const {
        const game::LetterTile* best = nullptr;
        for (const game::LetterTile* t : falling_)
            if (letter_of(t) == letter && (!best || t->y > best->y)) best = t;
        if (best) return best;
        for (int row : {2, 1})
            for (int column = 1; column <= kColumns[row]; ++column) {
                const game::LetterTile* t = cell_tile(row, column);
                if (live(t) && letter_of(t) == letter) return t;
            }
        for (int column = static_cast<int>(plan_.size()) + 1; column <= 6; ++column) {
            const game::LetterTile* t = cell_tile(0, column);
            if (live(t) && letter_of(t) == letter) return t;
        }
        return nullptr;
    }

    // With the plan's n-th letter laid too, does no window of row 1 short of
    // the whole word hold letters the mode would take?
    bool safe_to_lay(const game::StepRules& rules, game::PlayController& probe, std::size_t n) {
        char row[6];
        for (int column = 1; column <= 6; ++column) {
            const game::LetterTile* t = cell_tile(0, column);
            row[column - 1] = live(t) ? letter_of(t) : ' ';
        }
        row[column_of(n) - 1] = plan_[n];
        const int length = static_cast<int>(plan_.size());
        for (int first = 1; first <= 5; ++first)
            for (int last = first + 1; last <= 6; ++last) {
                if (first == 1 && last == length) continue;
                const std::string part(row + first - 1, row + last);
                if (part.find(' ') != std::string::npos || !listed(part)) continue;
                if (takes(rules, probe, world_, part, first)) return false;
            }
        return true;
    }

    // The lowest falling tile, once low enough to strike soon, goes to a free
    // rusty bucket, else to a free cell of row 2.
    bool park_a_low_tile(rt::InputScript& script, long f) {
        const game::LetterTile* low = nullptr;
        for (const game::LetterTile* t : falling_)
            if (t->y > 1000 && (!low || t->y > low->y)) low = t;
        if (!low) return false;
        for (int row : {2, 1})
            for (int column = 1; column <= kColumns[row]; ++column)
                if (!cell_tile(row, column)) {
                    drag(script, f, *low, game::bucket_column_x(column), kRowY[row]);
                    return true;
                }
        return false;
    }

    // With nothing else to do, it lifts the lowest falling tile well up into
    // the rain again: the tile has longer to fall, and drags that stay in the
    // rain make the tiles come sooner.
    void juggle_a_falling_tile(rt::InputScript& script, long f) {
        const game::LetterTile* low = nullptr;
        for (const game::LetterTile* t : falling_)
            if (!low || t->y > low->y) low = t;
        if (low) drag(script, f, *low, low->x, std::max(250.0, low->y - 400));
    }

    rt::World& world_;
    const game::Game& game_;
    std::vector<Word> words_;  // the searched blocks, in list order
    std::vector<int> found_;  // the lookup's answer, reused
    std::array<std::array<const game::LetterTile*, 6>, 3> cells_{};  // rows 1, 2, rusty
    std::vector<const game::LetterTile*> falling_;
    std::string plan_;  // the word being laid, as the mode reads it
    bool reversed_ = false;
    long plan_started_ = 0;
    long busy_until_ = 0, next_search_ = 0;
    std::set<std::string> refused_;
    std::array<std::optional<game::StepRules>, game::kModeCount> rules_;
    std::array<bool, game::kModeCount> rules_fetched_{};
};

// Plays `frames` frames (fewer when the game ends) with the word player.
inline void play(InstalledGame& game, long frames) {
    rt::World& w = game.world;
    rt::InputScript script;
    WordPlayer player(w);
    while (w.frame() < frames && !w.game_ended()) {
        player.act(script);
        game.driver.run_frame(script);
    }
}

}  // namespace digest_detail

// The digest line of `mode` after `frames` frames (fewer when the game ends).
inline std::string replay_digest_line(int mode, long frames = kDigestFrames) {
    using namespace digest_detail;
    InstalledGame game("rm_play", mode);
    play(game, frames);
    game.world.save_folder().flush();
    char line[200];
    std::snprintf(line, sizeof line, "mode %2d frame %ld room %s score %.17g instances %016llx save %016llx", mode,
                  game.world.frame(), game.world.room_name().c_str(), game::game_of(game.world).score,
                  static_cast<unsigned long long>(instances_hash(game.world)),
                  static_cast<unsigned long long>(file_hash(game.save_dir + "/save.ini")));
    return line;
}

}  // namespace test_support

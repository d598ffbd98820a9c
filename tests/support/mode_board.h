// A play field for the mode rules: bucket rows laid from text, a word check
// or a spawn attempt run with any mode's step rules, and the fate of each
// cell's tile read back. The controller is inert: the test drives the step's
// parts itself.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/mode_step.h"
#include "core/play_scripts.h"
#include "runtime/text_file.h"
#include "support/play_field.h"
#include "modes/mode_table.h"

namespace test_support {

// A full-size word list whose blocks hold the given words first and filler
// (which no board can spell) after them.
inline std::vector<std::string> word_list(std::initializer_list<std::string> words) {
    std::vector<std::string> list(game::kWordListLines, "#");
    int next[7] = {0, 0, game::kBlocks[2].begin, game::kBlocks[3].begin, game::kBlocks[4].begin,
                   game::kBlocks[5].begin, game::kBlocks[6].begin};
    for (const std::string& w : words) list[static_cast<std::size_t>(next[w.size()]++)] = w;
    return list;
}

// The shipped word list.
inline std::vector<std::string> real_word_list() {
    std::vector<std::string> list;
    rt::TextFileReader f;
    if (!f.open(std::string(GAME_ASSETS_DIR) + "/atw2-7check.txt")) return list;
    for (int n = 0; n < game::kWordListLines; ++n, f.next_line()) list.push_back(f.read_string());
    return list;
}

class ModeBoard {
public:
    ModeBoard() {
        game::register_play_scripts(field.game());
        field.start();
    }

    void use_words(std::initializer_list<std::string> words) { use_list(word_list(words)); }
    void use_list(std::vector<std::string> list) {
        field.game().wordlist = std::move(list);
        field.game().words.build(field.game().wordlist);
    }

    // Lays tiles into the bucket rows: one lowercase letter per column, blank = none.
    void lay(const std::string& row1, const std::string& row2) {
        for (int column = 1; column <= 6; ++column) {
            const char a = column <= static_cast<int>(row1.size()) ? row1[static_cast<std::size_t>(column - 1)] : ' ';
            const char b = column <= static_cast<int>(row2.size()) ? row2[static_cast<std::size_t>(column - 1)] : ' ';
            if (a != ' ') field.tile_in_cell(static_cast<char>(a - 'a' + 'A'), game::obj_count11 + column - 1);
            if (b != ' ') field.tile_in_cell(static_cast<char>(b - 'a' + 'A'), game::obj_count21 + column - 1);
        }
    }
    // Removes every tile and sets the score back to 0: a fresh board.
    void clear() {
        for (rt::Instance* i : field.world.all()) {
            if (game::is_letter_kind(i->kind)) field.world.destroy(*i);
        }
        field.run(1);  // frees them: destroyed instances wait for the frame's end
        field.game().score = 0;
    }

    static game::StepRules rules_of(int mode) {
        std::optional<game::StepRules> rules = game::step_rules_for_mode(mode);
        EXPECT_TRUE(rules) << "mode " << mode;
        return rules ? std::move(*rules) : game::StepRules{};
    }
    // One word check by the rules of `mode`, with the mode number set as play sets it.
    void check(int mode) {
        field.game().mode = mode;
        game::run_word_check(*pc(), field.world, rules_of(mode));
    }
    // One spawn attempt by the rules of `mode`.
    void spawn_attempt(int mode) {
        field.game().mode = mode;
        game::run_spawn_attempt(*pc(), field.world, rules_of(mode));
    }

    // The draining state of each bucket row, one character per column:
    // 'k' for a killed tile, 'l' for a live one, ' ' for none.
    std::string fate(int row) {
        std::string out;
        for (int column = 1; column <= 6; ++column) {
            const game::Cell* c = field.cell((row == 1 ? game::obj_count11 : game::obj_count21) + column - 1);
            char mark = ' ';
            for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) {
                for (rt::Instance* t : field.world.all_of(k)) {
                    if (t->x == c->x && t->y == c->y) mark = static_cast<game::LetterTile*>(t)->kill ? 'k' : 'l';
                }
            }
            out += mark;
        }
        return out;
    }

    // Tiles lying far from every cell (high in the rain, not falling), so they only count.
    void park(const std::string& capitals) {
        double x = 100;
        for (char c : capitals) {
            game::LetterTile* t = field.tile(c, x, 700);
            t->vspeed = t->hspeed = 0;
            x += 2;
        }
    }
    int tiles_of(char capital) { return field.world.count(game::letter_kind(capital)); }

    game::PlayController* pc() { return field.controller(); }
    double score() { return field.game().score; }

    PlayField field;
};

}  // namespace test_support

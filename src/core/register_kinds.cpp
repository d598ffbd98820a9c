/*
 * Ties kind numbers to the classes that implement them and to their names, in the registry the
 * caller passes in. Kinds that share a class are added in runs, with number and name both worked
 * out from one counter.
 */
#include "core/register_kinds.h"

#include <string>

#include "core/cells.h"
#include "core/letter_tile.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/playfield.h"
#include "core/startup.h"

namespace game {

void register_core_kinds(rt::KindRegistry& kinds) {
    for (char c = 'A'; c <= 'Z'; ++c) kinds.add<LetterTile>(letter_kind(c), std::string("obj_") + c);
    // Numbers count up from the row's first constant while names take the digit, so each row's
    // constants must be consecutive: column 3 gives obj_count11 + 2 and "obj_count13".
    for (int column = 1; column <= 6; ++column) {
        kinds.add<Cell>(obj_count11 + column - 1, "obj_count1" + std::to_string(column));
        kinds.add<Cell>(obj_count21 + column - 1, "obj_count2" + std::to_string(column));
    }
    for (int n = 1; n <= 5; ++n) kinds.add<Cell>(obj_hold1 + n - 1, "obj_hold" + std::to_string(n));
    kinds.add<PlayController>(obj_spawner, "obj_spawner");
    kinds.add<StartUp>(obj_ini, "obj_ini");
    kinds.add<Flower>(obj_flower, "obj_flower");
    kinds.add<FlowerPot>(obj_flower_pot, "obj_flower_pot");
    kinds.add<WaterLine>(obj_waterline1, "obj_waterline1");
    kinds.add<WaterLine>(obj_waterline2, "obj_waterline2");
    kinds.add<WaterLine>(obj_waterline3, "obj_waterline3");
    kinds.add<RainDrop>(obj_rain_drop, "obj_rain_drop");
    kinds.add<CheckButton>(obj_check, "obj_check");
    kinds.add<CheckArea>(obj_check_area, "obj_check_area");
    kinds.add<FloatText>(obj_float_text, "obj_float_text");
}

}  // namespace game

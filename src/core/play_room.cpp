/*
 * Builds the list of instances that make up the play field, taking positions and depths from the
 * layout constants.
 */
#include "core/play_room.h"

#include "core/objects.h"

namespace game {

std::vector<rt::Placement> play_field_placements() {
    std::vector<rt::Placement> p;
    for (int column = 1; column <= 6; ++column) {
        p.push_back({obj_count11 + column - 1, bucket_column_x(column), kBucketRow1Y, kCellDepth});
    }
    for (int column = 1; column <= 6; ++column) {
        p.push_back({obj_count21 + column - 1, bucket_column_x(column), kBucketRow2Y, kCellDepth});
    }
    // Five rusty buckets fill columns 1 to 5. Column 6 is centred at 90 + 180 * 5 = 990, exactly
    // where the check button sits in this row.
    for (int n = 0; n < 5; ++n) p.push_back({obj_hold1 + n, bucket_column_x(n + 1), kRustyRowY, kCellDepth});
    p.push_back({obj_flower_pot, 540, 1272, kPotDepth});
    p.push_back({obj_flower, 960, 1262, kFlowerDepth});
    p.push_back({obj_check, kCheckButtonX, kCheckButtonY, kCheckControlDepth});
    p.push_back({obj_check_area, kCheckAreaX, kCheckAreaY, kCheckControlDepth});
    return p;
}

}  // namespace game

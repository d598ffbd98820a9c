// The play field's layout: the 17 cells, the flower pot, the flower and the
// check controls, placed before the play controller (which deactivates one of
// the check controls on its creation).
#pragma once
#include <vector>

#include "runtime/rooms.h"

namespace game {

// Play-field zones: presses, drops and juggles are judged by the rain-area
// line; falling tiles stop at the landing line, above every cell.
constexpr double kRainAreaMaxY = 1200;
constexpr double kLandingLineY = 1339;

// Bucket cells centred at x = 90 + 180 * (column - 1), rows at these ys.
constexpr double kBucketRow1Y = 1343;
constexpr double kBucketRow2Y = 1523;
constexpr double kRustyRowY = 1703;
constexpr double bucket_column_x(int column) { return 90.0 + 180.0 * (column - 1); }

// The check controls: the manual button and the automatic area. The pause
// menu creates them here again on resuming.
constexpr double kCheckButtonX = 990, kCheckButtonY = 1703;
constexpr double kCheckAreaX = 540, kCheckAreaY = 1543;
constexpr int kCheckControlDepth = 100;

// Play-field depths: higher is further back.
constexpr int kCellDepth = 110;
constexpr int kPotDepth = 106;
constexpr int kFlowerDepth = 105;
constexpr int kTileDepth = 100;
constexpr int kHeldTileDepth = 99;  // the tile under the finger, over the others
constexpr int kRainDepth = 101;

std::vector<rt::Placement> play_field_placements();

}  // namespace game

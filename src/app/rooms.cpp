/*
 * Builds the game's room list: the start and play rooms are made here, and the five between them
 * are picked by name from screen_rooms().
 */
#include "app/rooms.h"

#include <stdexcept>

#include "core/objects.h"
#include "core/play_room.h"
#include "core/startup.h"
#include "screens/register_screens.h"

namespace game {

namespace {

rt::RoomDef splash_room() {
    rt::RoomDef room{"rm_ini", {{obj_ini, 540, 960, 0}}, kSplashBackground};
    return room;
}

rt::RoomDef play_room() {
    rt::RoomDef room{"rm_play", play_field_placements(), rt::Color{34, 46, 66}};
    room.instances.push_back({obj_pause, 100, 1880, 0});
    room.instances.push_back({obj_spawner, 0, 0, 0});
    return room;
}

}  // namespace

std::vector<rt::RoomDef> game_rooms() {
    std::vector<rt::RoomDef> screens = screen_rooms();
    // Returns a copy, so the list stays whole for the next lookup; a name that screen_rooms()
    // lacks throws instead of leaving a gap in the order.
    auto take = [&](const char* name) {
        for (auto& r : screens) {
            if (r.name == name) return r;
        }
        throw std::logic_error(std::string("screen room missing: ") + name);
    };
    return {splash_room(),         take("rm_main"),     take("rm_tutorial"), take("rm_mode"),
            take("rm_challenges"), take("rm_settings"), play_room()};
}

}  // namespace game

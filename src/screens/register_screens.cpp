/*
 * Ties each screen kind's id to the class that implements it and describes the five screen rooms
 * as lists of placements. The kinds have to be registered before the world starts, since entering
 * a room creates its instances from their ids. Some rooms list all their controls, while the mode
 * and challenge lists place a single controller that creates the rest in its on_create.
 */
#include "screens/register_screens.h"

#include "core/objects.h"
#include "core/play_room.h"
#include "screens/challenge_list.h"
#include "screens/lose_screen.h"
#include "screens/mode_list.h"
#include "screens/pause_menu.h"
#include "screens/settings_buttons.h"
#include "screens/settings_toggles.h"
#include "screens/title_screen.h"
#include "screens/tutorial.h"
#include "screens/unfinished_controls.h"

namespace game {

// The id and class of each pair must agree with what callers expect: first_as and create_as cast
// without a check, so a wrong pairing would compile and then misread the object.
void register_screen_kinds(rt::KindRegistry& kinds) {
    kinds.add<PauseButton>(obj_pause, "obj_pause");
    kinds.add<PauseBackdrop>(obj_pause_screen, "obj_pause_screen");
    kinds.add<LoseScreen>(obj_lose_screen, "obj_lose_screen");

    kinds.add<PlayButton>(obj_play, "obj_play");
    kinds.add<SettingsButton>(obj_settings, "obj_settings");
    kinds.add<TutorialButton>(obj_tutorial_button, "obj_tutorial_button");
    kinds.add<ChallengesButton>(obj_challenges_button, "obj_challenges_button");
    kinds.add<FadeIn>(obj_fade_in, "obj_fade_in");
    kinds.add<FallingLetter>(obj_tomble_wusk, "obj_tomble_wusk");

    // Several of these serve more than the settings room: the pause menu creates the three toggles
    // and the reset, menu and exit buttons, and the lose screen creates those three buttons.
    kinds.add<SettingScreen>(obj_setting_screen, "obj_setting_screen");
    kinds.add<CheckToggle>(obj_check_toggle, "obj_check_toggle");
    kinds.add<MusicToggle>(obj_music, "obj_music");
    kinds.add<SfxToggle>(obj_sfx, "obj_sfx");
    kinds.add<MenuButton>(obj_menu, "obj_menu");
    kinds.add<ResetButton>(obj_rese, "obj_rese");
    kinds.add<ExitButton>(obj_exit, "obj_exit");
    kinds.add<SettingPlayButton>(obj_setting_play, "obj_setting_play");

    kinds.add<TutorialController>(obj_tutorial, "obj_tutorial");
    kinds.add<NextButton>(obj_next, "obj_next");
    kinds.add<BackButton>(obj_back, "obj_back");

    // No room places the cards; the list controller creates them, as many as the total score calls
    // for.
    kinds.add<ListController>(obj_scroll, "obj_scroll");
    kinds.add<ChallengeCard>(obj_challenges, "obj_challenges");

    kinds.add<ModeMaster>(obj_mode_master, "obj_mode_master");
    kinds.add<ModePanel>(obj_mode, "obj_mode");
    kinds.add<NormalModeCard>(obj_mode_0, "obj_mode_0");
    kinds.add<ZenModeCard>(obj_mode_z, "obj_mode_z");
    kinds.add<EndlessModeCard>(obj_mode_x, "obj_mode_x");

    kinds.add<SpawnSlider>(obj_slide_spawn, "obj_slide_spawn");
    kinds.add<StrikeSlider>(obj_slide_stike, "obj_slide_stike");
    kinds.add<SpawnKnob>(obj_mode_x_spawn, "obj_mode_x_spawn");
    kinds.add<StrikeKnob>(obj_mode_x_strike, "obj_mode_x_strike");
    kinds.add<SaveButton>(obj_save, "obj_save");
    kinds.add<ContinueButton>(obj_continue, "obj_continue");
    kinds.add<WarnPlay>(obj_warn_play, "obj_warn_play");
    kinds.add<WarnContinue>(obj_warn_cont, "obj_warn_cont");
}

namespace {

const rt::Color kScreenBackground{34, 46, 66};

// Placements read kind, x, y, depth. The letters at 5 are drawn first, the controls at -10 over
// them, and the fade at -1000 last, so it covers everything else.
rt::RoomDef title_room() {
    rt::RoomDef room{"rm_main", {}, kScreenBackground};
    // Decorative letters drift down behind the controls.
    room.instances = {
        {obj_tomble_wusk, 160, 260, 5},   {obj_tomble_wusk, 430, 40, 5},
        {obj_tomble_wusk, 700, 420, 5},   {obj_tomble_wusk, 930, 150, 5},
        {obj_play, 540, 560, -10},        {obj_challenges_button, 540, 800, -10},
        {obj_tutorial_button, 540, 1040, -10}, {obj_settings, 540, 1760, -10},
        {obj_fade_in, 0, 0, -1000},
    };
    return room;
}

// Extends the normal play field with the tutorial's page text, its two page buttons, the pause
// button and the play controller.
rt::RoomDef tutorial_room() {
    rt::RoomDef room{"rm_tutorial", play_field_placements(), kScreenBackground};
    // The page text stands where the scripted letters fall: it lies behind
    // the tiles, so their letters stay readable over it.
    room.instances.push_back({obj_tutorial, 540, 100, kTileDepth + 1});
    // Back and next stand 360 units either side of the centre at 540.
    room.instances.push_back({obj_back, 180, 800, -20});
    room.instances.push_back({obj_next, 900, 800, -20});
    room.instances.push_back({obj_pause, 100, 1880, 0});
    room.instances.push_back({obj_spawner, 0, 0, 0});
    return room;
}

}  // namespace

// The controllers' depths lie below those of what they create (-20 against -10 and -15, -200
// against -101), so their score line is drawn over the cards.
std::vector<rt::RoomDef> screen_rooms() {
    return {
        title_room(),
        rt::RoomDef{"rm_mode", {{obj_mode_master, 540, 960, -20}}, kScreenBackground},
        rt::RoomDef{"rm_challenges", {{obj_scroll, 540, 960, -200}}, kScreenBackground},
        rt::RoomDef{"rm_settings", {{obj_setting_screen, 540, 960, 0}}, kScreenBackground},
        tutorial_room(),
    };
}

}  // namespace game

#include "similar/main/newdemo.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int demo_state = ND_STATE_NORMAL; // TODO(unbuilt): set by the demo recorder and player
ZV_UNBUILT std::uint8_t demo_view_kind = DEMO_VIEW_NONE; // TODO(unbuilt): the frame composer marks the main view and each cockpit window
ZV_UNBUILT std::array<std::uint8_t, 2> demo_cockpit_window_kinds{DEMO_VIEW_NONE, DEMO_VIEW_NONE}; // TODO(unbuilt): set by the playback's viewer events

ZV_UNBUILT void newdemo_write_frame_start(zvc::fixed32 frame_time)
{
	(void)frame_time; // TODO(unbuilt): writes the frame-start event of a recorded frame (at most 20 a second)
}

ZV_UNBUILT void newdemo_write_viewer_object(const object &viewer)
{
	(void)viewer; // TODO(unbuilt): writes the viewer-object event with the view kind, once per view and frame
}

ZV_UNBUILT void newdemo_write_render_object(const object &obj)
{
	(void)obj; // TODO(unbuilt): writes the drawn object's render-object event
}

ZV_UNBUILT void newdemo_write_door_opening(int segnum, unsigned sidenum)
{
	(void)segnum, (void)sidenum; // TODO(unbuilt): writes the door-opening event
}

ZV_UNBUILT void newdemo_write_cloaking_wall(int front_wall, int back_wall, std::uint8_t type, std::uint8_t state,
	std::int8_t cloak_value, zvc::fixed32 l0, zvc::fixed32 l1, zvc::fixed32 l2, zvc::fixed32 l3)
{
	(void)front_wall, (void)back_wall, (void)type, (void)state, (void)cloak_value, (void)l0, (void)l1, (void)l2, (void)l3; // TODO(unbuilt): writes the cloaking-wall event
}

ZV_UNBUILT void newdemo_write_wall_hit(int segnum, unsigned sidenum, zvc::fixed32 damage, unsigned pnum)
{
	(void)segnum, (void)sidenum, (void)damage, (void)pnum; // TODO(unbuilt): writes the wall-hit event
}

ZV_UNBUILT void newdemo_write_trigger(int segnum, unsigned sidenum, int objnum, int shot)
{
	(void)segnum, (void)sidenum, (void)objnum, (void)shot; // TODO(unbuilt): writes the trigger event
}

ZV_UNBUILT void newdemo_write_secret_teleport(int value)
{
	(void)value; // TODO(unbuilt): writes the secret-exit check event
}

int demo_vcr_state = 0; // TODO(unbuilt): set by the demo playback keys

ZV_UNBUILT void newdemo_begin_recording()
{
	// TODO(unbuilt): opens the demo file and starts recording
}

ZV_UNBUILT int newdemo_count_demo_files()
{
	return 0; // TODO(unbuilt): counts the files with extension "dem" in "demos/"
}

ZV_UNBUILT void newdemo_begin_playback(const char *filename)
{
	(void)filename; // TODO(unbuilt): opens the demo (a random one for null), hides the menus and starts playback
}

ZV_UNBUILT void newdemo_swap_file_byte_order(const char *filename)
{
	(void)filename; // TODO(unbuilt): copies the demo to its ".ppc" backup and rewrites it in the other byte order
}

ZV_UNBUILT void newdemo_finish_recording()
{
	// TODO(unbuilt): writes the demo's end and closes the file
}

ZV_UNBUILT void newdemo_end_playback()
{
	// TODO(unbuilt): closes the demo being played
}

ZV_UNBUILT zvc::window_event_result newdemo_play_tick()
{
	return zvc::window_event_result::ignored; // TODO(unbuilt): reads and applies the next recorded frame
}

ZV_UNBUILT void newdemo_write_palette_effect(int red, int green, int blue)
{
	(void)red, (void)green, (void)blue; // TODO(unbuilt): writes the palette-effect event
}

ZV_UNBUILT void newdemo_write_rear_view()
{
	// TODO(unbuilt): writes the rear-view event
}

ZV_UNBUILT void newdemo_write_restore_rear_view()
{
	// TODO(unbuilt): writes the end of the rear view
}

ZV_UNBUILT void newdemo_write_reactor_destroyed(zvc::fixed32 countdown)
{
	(void)countdown; // TODO(unbuilt): writes the reactor-destroyed event with the countdown
}

ZV_UNBUILT void newdemo_write_hud_message(const char *text)
{
	(void)text; // TODO(unbuilt): writes the HUD-message event
}

ZV_UNBUILT void newdemo_write_letterbox()
{
	// TODO(unbuilt): records event 23
}

ZV_UNBUILT void newdemo_write_restore_cockpit()
{
	// TODO(unbuilt): records event 24
}

ZV_UNBUILT void newdemo_write_guided_start()
{
	// TODO(unbuilt): records the start of the guided-missile view
}

ZV_UNBUILT void newdemo_write_guided_end()
{
	// TODO(unbuilt): records the end of the guided-missile view
}

ZV_UNBUILT void newdemo_write_player_score(int score)
{
	(void)score; // TODO(unbuilt): records the player's score
}

ZV_UNBUILT void newdemo_write_shields(int shields)
{
	(void)shields; // TODO(unbuilt): records the shields shown
}

ZV_UNBUILT void newdemo_write_energy(int energy)
{
	(void)energy; // TODO(unbuilt): records the energy shown
}

ZV_UNBUILT void newdemo_write_afterburner(zvc::fixed32 charge)
{
	(void)charge; // TODO(unbuilt): records the afterburner's charge
}

ZV_UNBUILT void newdemo_write_player_flags(std::uint32_t flags)
{
	(void)flags; // TODO(unbuilt): records the ship's flags
}


ZV_UNBUILT void newdemo_write_player_weapon(int kind, int slot)
{
	(void)kind, (void)slot; // TODO(unbuilt): records the weapon selection event
}

ZV_UNBUILT void newdemo_write_laser_level(int old_level, int new_level)
{
	(void)old_level, (void)new_level; // TODO(unbuilt): records the laser level change
}

ZV_UNBUILT void newdemo_write_sound(int soundnum)
{
	(void)soundnum; // TODO(unbuilt): writes the flat-sound event
}

ZV_UNBUILT void newdemo_write_panned_sound(int soundnum, zvc::fixed32 pan, zvc::fixed32 volume)
{
	(void)soundnum, (void)pan, (void)volume; // TODO(unbuilt): writes the panned-sound event
}

ZV_UNBUILT void newdemo_write_link_sound(int soundnum, const object &obj, zvc::fixed32 max_volume,
	zvc::fixed32 max_distance, int loop_start, int loop_end)
{
	(void)soundnum, (void)obj, (void)max_volume, (void)max_distance, (void)loop_start, (void)loop_end; // TODO(unbuilt): writes the link-sound event with the object's signature
}

ZV_UNBUILT void newdemo_write_unlink_sound(const object &obj)
{
	(void)obj; // TODO(unbuilt): writes the unlink-sound event with the object's signature
}

ZV_UNBUILT object *newdemo_find_object_by_signature(int signature)
{
	(void)signature; // TODO(unbuilt): finds the live object with that signature
	return nullptr;
}

}

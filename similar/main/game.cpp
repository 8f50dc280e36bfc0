#include "similar/main/game.h"

#include "similar/main/bm.h"
#include "similar/main/object.h"
#include "similar/main/render.h"

#include <algorithm>
#include <climits>

namespace ZV_NS {

zvc::fixed64 game_time = 0; // TODO(unbuilt): the game frame advances it.
zvc::fixed32 frame_delta = 0; // TODO(unbuilt): the game frame measures it.
int frame_counter = 0; // TODO(unbuilt): the game frame counts the 30 Hz ticks.

palette_flash_amounts palette_flash{}; // TODO(unbuilt): raised by pickups and hits, decayed by the game frame

zvc::window *current_game_window = nullptr;

int set_screen_mode(int mode)
{
	(void)mode;
	return 1; // TODO(unbuilt): sets the menu or game screen mode and the cockpit view for it
}

void game_init_object_system()
{
	init_object_table();
	clear_view_mode = CLEAR_VIEW_TERMINAL_WINDOWS;
	// TODO(unbuilt): the animated wall effects reset their timers (effects_reset_timers)
}

void game_free_at_exit()
{
	// TODO(unbuilt): frees what the game module holds (object system, view canvases)
}

void game_select_cockpit_mode(int mode)
{
	(void)mode; // TODO(unbuilt): stores the mode and re-initialises the view in game mode
}

void game_cancel_rear_view()
{
	// TODO(unbuilt): turns the rear view off (recording the restore) and selects the saved cockpit mode
}

void game_save_screenshot(int automap)
{
	(void)automap; // TODO(unbuilt): writes the screen canvas as "%sscrn%04u.pcx" into "screenshots/"
}

#if ZV_GAME >= 2
mine_table<flickering_light, MAX_FLICKERING_LIGHTS> Flickering_lights;
std::array<std::uint8_t, zvc::MAX_SEGMENTS> Sliding_side_masks{};

bool flickering_light_read(zvc::byte_reader &r, flickering_light &fl)
{
	const std::uint16_t segnum = r.u16();
	const std::uint16_t sidenum = r.u16();
	const std::uint32_t mask = r.u32();
	const fixed32 timer = r.s32();
	const fixed32 delay = r.s32();
	if (r.short_read())
		return false;
	fl.segnum = segnum;
	fl.sidenum = static_cast<std::uint8_t>(sidenum);
	fl.mask = mask;
	fl.timer = timer;
	fl.delay = delay;
	return true;
}

void flickering_light_write(zvc::byte_writer &out, const flickering_light &fl)
{
	out.u16(fl.segnum);
	out.u16(fl.sidenum);
	out.u32(fl.mask);
	out.s32(fl.timer);
	out.s32(fl.delay);
}

static flickering_light *find_flickering_light(int segnum, unsigned sidenum)
{
	const std::size_t n = std::min<std::size_t>(Flickering_lights.count, MAX_FLICKERING_LIGHTS);
	for (std::size_t i = 0; i < n; ++i)
		if (Flickering_lights[i].segnum == segnum && Flickering_lights[i].sidenum == sidenum)
			return &Flickering_lights[i];
	return nullptr;
}

void flickering_light_disable(int segnum, unsigned sidenum)
{
	if (flickering_light *fl = find_flickering_light(segnum, sidenum))
		fl->timer = FLICKERING_LIGHT_STOPPED;
}

void flickering_light_enable(int segnum, unsigned sidenum)
{
	if (flickering_light *fl = find_flickering_light(segnum, sidenum))
		fl->timer = 0;
}

void compute_sliding_side_masks()
{
	Sliding_side_masks.fill(0);
	const std::size_t n = std::min<std::size_t>(Segments.count, zvc::MAX_SEGMENTS);
	for (std::size_t s = 0; s < n; ++s)
	{
		const segment &seg = Segments[s];
		std::uint8_t mask = 0;
		for (unsigned i = 0; i < zvc::MAX_SIDES_PER_SEGMENT; ++i)
		{
			const side &sd = seg.sides[i];
			const unsigned tmap = static_cast<std::uint16_t>(sd.tmap_num);
			if (tmap >= NumTextures || tmap >= MAX_TEXTURES)
				continue;
			const tmap_info &ti = TmapInfo[tmap];
			if (ti.slide_u == 0 && ti.slide_v == 0)
				continue;
			if (!child_is_segment(seg.children[i]) || sd.has_wall())
				mask = static_cast<std::uint8_t>(mask | (1u << i));
		}
		Sliding_side_masks[s] = mask;
	}
}
#endif

}

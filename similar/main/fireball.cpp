#include "similar/main/fireball.h"
#include "common/include/unbuilt.h"
#include "similar/main/vclip.h"

#include <algorithm>

namespace ZV_NS {

ZV_UNBUILT void exploding_walls_reset()
{
	// TODO(unbuilt): frees the 10 exploding-wall entries.
}

ZV_UNBUILT void exploding_wall_start(int segnum, unsigned sidenum)
{
	(void)segnum, (void)sidenum; // TODO(unbuilt): takes the first free entry, fraction 0, sound 31 at the side's centre
}

ZV_UNBUILT void blast_nearby_glass(const object &obj, zvc::fixed32 damage)
{
	(void)obj, (void)damage; // TODO(unbuilt): breaks the glass textures of the sides near the object
}

ZV_UNBUILT void exploding_walls_frame()
{
	// TODO(unbuilt): grows each exploding wall's fireballs and ends it after its time
}

ZV_UNBUILT void net_powerup_redrop(unsigned powerup_id, int count, int flags)
{
	(void)powerup_id, (void)count, (void)flags; // TODO(unbuilt): drops the powerup again at a random place of the mine in a network game
}

optobjptridx create_simple_explosion(segptridx seg, const vec3 &pos, fixed32 size, int clip)
{
	const auto obj = object_create(OBJ_FIREBALL, static_cast<std::uint8_t>(clip), seg, pos, nullptr, size, CT_EXPLOSION,
		MT_NONE, RT_FIREBALL);
	if (!obj)
		return obj;
	object &o = *obj.get_pointer();
	const vclip *vc = clip >= 0 && static_cast<unsigned>(clip) < std::min<std::size_t>(Num_vclips, VCLIP_MAX_NUM)
		? &Vclip[static_cast<std::size_t>(clip)]
		: nullptr;
	o.lifeleft = vc ? vc->play_time : 0;
	o.rtype.vclip_info.vclip_num = clip;
	o.rtype.vclip_info.frametime = vc ? vc->frame_time : 0;
	o.rtype.vclip_info.framenum = 0;
	explosion_object_state &e = o.ctype.expl_info;
	e.spawn_time = -1;
	e.delete_time = -1;
	e.delete_objnum = -1;
	return obj;
}

ZV_UNBUILT void create_object_blast(objptridx obj)
{
	(void)obj; // TODO(unbuilt): an explosion of the object's first clip with damage 50.0, radius 40.0, force 150.0, and sound 11
}

ZV_UNBUILT void drop_player_belongings(objptridx ship)
{
	(void)ship; // TODO(unbuilt): laser levels, quad lasers, devices, primaries and missiles dropped as powerups
}

ZV_UNBUILT void explosion_object_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): ends the explosion, blows up or removes the object it stands for
}

ZV_UNBUILT void object_start_explosion(objptridx obj, fixed32 delay)
{
	(void)obj, (void)delay; // TODO(unbuilt): the death explosion (hidden delayed explosion, or at once with debris)
}

ZV_UNBUILT void weapon_splash_explosion(objptridx weapon, const vec3 &point)
{
	(void)weapon, (void)point; // TODO(unbuilt): sound 11 and an explosion with the weapon's splash damage
}

ZV_UNBUILT void emit_afterburner_trail(objptridx obj, unsigned count, fixed32 size, fixed32 life)
{
	(void)obj, (void)count, (void)size, (void)life; // TODO(unbuilt): blobs of clip 95 behind the object
}

}

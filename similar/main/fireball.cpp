#include "similar/main/fireball.h"
#include "common/include/unbuilt.h"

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

ZV_UNBUILT optobjptridx object_create_explosion(int segnum, const vec3 &pos, fixed32 size, int vclip_num)
{
	(void)segnum, (void)pos, (void)size, (void)vclip_num;
	return {}; // TODO(unbuilt): creates the explosion object with the clip's play time as its life
}

}

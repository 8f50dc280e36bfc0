#include "similar/main/laser.h"

namespace ZV_NS {

unsigned Difficulty_level = 2;

int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum)
{
	(void)a, (void)anum, (void)b, (void)bnum; return 0; // TODO(unbuilt): a weapon and its parent, or two shots of one parent, are related (mines and old shots aside)
}

}

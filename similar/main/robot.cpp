/*
 * Places a robot's guns in the mine and keeps the joint lists of its animation. Building comes
 * first: robot_set_joint_angles walks from a gun's sub-model up through its parents, sorts the
 * sub-models by gun and appends one run per gun and state to the shared Robot_joints table.
 * robot_anim_joints later hands out such a run as a view into that table, without copying.
 * robot_gun_point climbs the same parent chain, but with the object's current angles.
 */
#include "similar/main/robot.h"

#include "similar/main/polyobj.h"

namespace ZV_NS {

vec3 robot_gun_point(const object &robot, unsigned gun)
{
	const robot_info &ri = Robot_info[robot.id < MAX_ROBOT_TYPES ? robot.id : 0];
	const unsigned n_guns = ri.n_guns < MAX_GUNS ? ri.n_guns : MAX_GUNS;
	if (gun >= n_guns)
		gun = 0;
	vec3 point = ri.gun_points[gun];
	std::int32_t model_num = ri.model_num;
	if (robot.render_type == RT_POLYOBJ || robot.render_type == RT_MORPH)
		model_num = robot.rtype.pobj_info.model_num;
	if (model_num >= 0 && static_cast<std::size_t>(model_num) < MAX_POLYGON_MODELS)
	{
		const polygon_model &pm = Polygon_models[static_cast<std::size_t>(model_num)];
		unsigned sub = ri.gun_submodels[gun];
		// A chain has at most one step per sub-model; a looping parent table ends the walk.
		for (unsigned steps = 0; sub != 0 && sub < OBJECT_SUBMODEL_COUNT && steps < OBJECT_SUBMODEL_COUNT; ++steps)
		{
			const mat3 m = zvc::mat3_from_angles(robot.rtype.pobj_info.anim_angles[sub]);
			// The transposed matrix turns the point from the sub-model's frame into its parent's.
			// The offset is added after the turn, so the two steps cannot be swapped.
			point = zvc::vec3_add(zvc::vec3_rotate(point, zvc::mat3_transpose(m)), pm.submodel_offsets[sub]);
			sub = pm.submodel_parents[sub];
		}
	}
	return zvc::vec3_add(zvc::vec3_rotate(point, zvc::mat3_transpose(robot.orient)), robot.pos);
}

std::span<const jointpos> robot_anim_joints(unsigned robot_kind, unsigned gun, unsigned state)
{
	// gun may equal MAX_GUNS: the body's list sits one past the last gun.
	if (robot_kind >= MAX_ROBOT_TYPES || gun > MAX_GUNS || state >= N_ANIM_STATES)
		return {};
	const jointlist &jl = Robot_info[robot_kind].anim_states[gun][state];
	if (jl.n_joints < 0 || jl.offset < 0 ||
		static_cast<std::size_t>(jl.offset) + static_cast<std::size_t>(jl.n_joints) > MAX_ROBOT_JOINTS)
		return {};
	return std::span<const jointpos>(Robot_joints.data() + jl.offset, static_cast<std::size_t>(jl.n_joints));
}

void robot_set_joint_angles(unsigned robot_kind, const polygon_model &pm, const robot_anim_angles &angles)
{
	robot_info &ri = Robot_info.at(robot_kind);
	std::array<int, OBJECT_SUBMODEL_COUNT> gun_nums;
	const std::size_t n_models = pm.n_models > 0 ? static_cast<std::size_t>(pm.n_models) : 0;
	if (n_models > gun_nums.size())
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", n_models, gun_nums.data(), gun_nums.size(),
			"gun_nums");
	const unsigned n_guns = ri.n_guns < MAX_GUNS ? ri.n_guns : MAX_GUNS;
	gun_nums.fill(static_cast<int>(n_guns));
	// The root gets no joint, as -1 matches no list below. The others start as body: with 2 guns,
	// a sub-model off both chains keeps 2 and lands in anim_states[2].
	gun_nums[0] = -1;
	for (unsigned g = 0; g < n_guns; ++g)
	{
		unsigned sub = ri.gun_submodels[g];
		for (unsigned steps = 0; sub != 0 && sub < OBJECT_SUBMODEL_COUNT && steps < OBJECT_SUBMODEL_COUNT; ++steps)
		{
			// Where two chains meet, the later gun takes the shared sub-models.
			gun_nums[sub] = static_cast<int>(g);
			sub = pm.submodel_parents[sub];
		}
	}
	for (unsigned g = 0; g <= n_guns; ++g)
		for (unsigned state = 0; state < N_ANIM_STATES; ++state)
		{
			jointlist &jl = ri.anim_states[g][state];
			jl.offset = static_cast<std::int16_t>(N_robot_joints);
			jl.n_joints = 0;
			for (unsigned m = 0; m < n_models; ++m)
			{
				if (gun_nums[m] != static_cast<int>(g))
					continue;
				if (N_robot_joints >= MAX_ROBOT_JOINTS)
					zvc::throw_partial_range_error(__FILE__, __LINE__, "end", N_robot_joints + 1,
						Robot_joints.data(), MAX_ROBOT_JOINTS, "Robot_joints");
				Robot_joints[N_robot_joints++] = jointpos{static_cast<std::int16_t>(m), angles[state][m]};
				++jl.n_joints;
			}
		}
}

}

// The temporary-point pool and clipping against the four side planes of the view pyramid.
#include "common/projection/clipper.h"

#include <stdexcept>

namespace zvc {

namespace {

view_point pool_points[VIEW_POOL_POINTS];
view_point *pool_free_list[VIEW_POOL_POINTS];
int pool_taken = 0;
bool pool_ready = false;

void pool_init_if_needed()
{
	if (!pool_ready)
		view_pool_reset();
}

// (a * b) / 65536 rounded toward zero, in 64 bits (the fixed multiply's rounding).
inline std::int64_t mul16(std::int64_t a, std::int64_t b)
{
	return (a * b) / 65536;
}

}

void view_pool_reset()
{
	for (int i = 0; i < VIEW_POOL_POINTS; ++i)
		pool_free_list[i] = &pool_points[i];
	pool_taken = 0;
	pool_ready = true;
}

int view_pool_taken()
{
	return pool_taken;
}

view_point *view_pool_take()
{
	pool_init_if_needed();
	if (pool_taken >= VIEW_POOL_POINTS)
		throw std::out_of_range("not enough free points");
	view_point *p = pool_free_list[pool_taken++];
	p->flags = PF_TEMP_POINT;
	return p;
}

void view_pool_free(view_point *p)
{
	pool_init_if_needed();
	if (!p || !(p->flags & PF_TEMP_POINT))
		throw std::invalid_argument("freeing non-temporary point");
	if (pool_taken <= 0)
		throw std::out_of_range("too many free points");
	pool_free_list[--pool_taken] = p;
}

view_point *view_clip_edge(std::uint8_t plane, const view_point &on, const view_point &off)
{
	view_point *n = view_pool_take();
	const bool on_x = plane == CC_OFF_LEFT || plane == CC_OFF_RIGHT;
	const std::int64_t s = (plane == CC_OFF_RIGHT || plane == CC_OFF_TOP) ? 1 : -1;
	const std::int64_t c_on = on_x ? on.x : on.y, c_off = on_x ? off.x : off.y;
	// a <= 0 (inside), b > 0 (outside): t = a / (a - b) lies in 0..1, so it fits 16.16.
	const std::int64_t a = s * c_on - on.z, b = s * c_off - off.z;
	const std::int64_t den = a - b;
	const std::int64_t t = den ? (a * 65536) / den : 0;
	n->x = fixed32(on.x + mul16(std::int64_t(off.x) - on.x, t));
	n->y = fixed32(on.y + mul16(std::int64_t(off.y) - on.y, t));
	n->z = fixed32(s * (on_x ? n->x : n->y));
	std::uint8_t flags = PF_TEMP_POINT;
	if (on.flags & PF_UVS) {
		n->u = fixed32(on.u + mul16(std::int64_t(off.u) - on.u, t));
		n->v = fixed32(on.v + mul16(std::int64_t(off.v) - on.v, t));
		flags |= PF_UVS;
	}
	if (on.flags & PF_LS) {
		n->light = fixed32(on.light + mul16(std::int64_t(off.light) - on.light, t));
		flags |= PF_LS;
	}
	view_code_point(*n);
	n->flags = flags;
	return n;
}

view_codes view_combine_codes(int count, view_point *const *points)
{
	view_codes c;
	for (int i = 0; i < count; ++i) {
		c.and_codes &= points[i]->codes;
		c.or_codes |= points[i]->codes;
	}
	return c;
}

void view_free_temp_points(int count, view_point *const *points)
{
	for (int i = 0; i < count; ++i)
		if (points[i]->flags & PF_TEMP_POINT)
			view_pool_free(points[i]);
}

int view_clip_polygon(int count, view_point *const *points, view_point **out, std::uint8_t or_codes)
{
	if (count < 1 || count > VIEW_MAX_POINT_LIST - 2)
		return 0;
	view_point *lists[2][VIEW_MAX_POINT_LIST];
	view_point **src = lists[0], **dst = lists[1];
	for (int i = 0; i < count; ++i)
		src[i] = points[i];
	int n = count;
	for (std::uint8_t plane = CC_OFF_LEFT; plane <= CC_OFF_TOP; plane <<= 1) {
		if (!(or_codes & plane))
			continue;
		// The first two entries repeated at the end: every point sees its neighbours.
		src[n] = src[0];
		src[n + 1] = src[1 % n];
		int m = 0;
		view_codes c;
		bool overflow = false;
		view_point *dropped[VIEW_MAX_POINT_LIST];
		int ndropped = 0;
		for (int i = 1; i <= n; ++i) {
			view_point *p = src[i];
			if (!(p->codes & plane)) {
				if (m >= VIEW_MAX_POINT_LIST - 2) {
					overflow = true;
					break;
				}
				dst[m++] = p;
				c.and_codes &= p->codes;
				c.or_codes |= p->codes;
				continue;
			}
			for (view_point *nb : {src[i - 1], src[i + 1]}) {
				if (nb->codes & plane)
					continue;
				if (m >= VIEW_MAX_POINT_LIST - 2) {
					overflow = true;
					break;
				}
				view_point *q = view_clip_edge(plane, *nb, *p);
				dst[m++] = q;
				c.and_codes &= q->codes;
				c.or_codes |= q->codes;
			}
			if (overflow)
				break;
			if (p->flags & PF_TEMP_POINT)
				dropped[ndropped++] = p;
		}
		// Points clipped away go back only after the pass: the repeated entries at the end of the list
		// still refer to them, and a freed point would be handed out again as a new intersection.
		for (int i = 0; i < ndropped; ++i)
			view_pool_free(dropped[i]);
		if (overflow || m == 0 || c.and_codes) {
			// Rejected: what this pass made goes back to the pool.
			view_free_temp_points(m, dst);
			return 0;
		}
		or_codes = c.or_codes;
		std::swap(src, dst);
		n = m;
	}
	for (int i = 0; i < n; ++i)
		out[i] = src[i];
	return n;
}

bool view_clip_line(view_point *&a, view_point *&b)
{
	// Each plane leaves its new end exactly on the plane, so a few rounds settle any pair.
	for (int round = 0; round < 8; ++round) {
		if (a->codes & b->codes)
			return false;
		const std::uint8_t or_codes = a->codes | b->codes;
		if (!or_codes)
			return true;
		for (std::uint8_t plane = CC_OFF_LEFT; plane <= CC_OFF_TOP; plane <<= 1) {
			if (!(or_codes & plane))
				continue;
			view_point *&off = (a->codes & plane) ? a : b;
			view_point *&on = (a->codes & plane) ? b : a;
			if (on->codes & plane)
				continue;
			view_point *old = off;
			off = view_clip_edge(plane, *on, *old);
			if (old->flags & PF_TEMP_POINT)
				view_pool_free(old);
			break;
		}
	}
	return !(a->codes | b->codes);
}

}

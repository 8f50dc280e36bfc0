// The exit sequence: the level's exit data, the flythrough out of the mine and the exit view.
#include "similar/main/endlevel.h"

#include "common/include/unbuilt.h"

#include "common/main/console.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "common/misc/txb.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/draw2d.h"
#include "similar/2d/iff.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/objframe.h"
#include "similar/main/polyobj.h"
#include "similar/main/render.h"
#include "similar/main/terrain.h"
#if ZV_GAME >= 2
#include "second_game/main/movie.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ZV_NS {

// Loads a level's exit data and plays the flight out of the mine as a state machine driven by
// exit_sequence_state, where 0 means that no sequence runs. The loaders must fill Exit_data, the
// terrain and the two pictures before endlevel_begin_exit, which may end the level at once or
// build a path through the tunnel and start the first phase. endlevel_frame then moves ship,
// camera and explosions through Exit_flythrough, and endlevel_render_view draws from the same
// state. The last phase leads to endlevel_stop, which removes the camera and completes the level.
ZV_SEAM_POINT int exit_sequence_state = 0;
endlevel_exit_data Exit_data;
zvc::gr_bitmap Exit_terrain_bitmap;
zvc::gr_bitmap Exit_satellite_bitmap;
std::array<zvc::vec3, MAX_EXIT_STARS> Exit_stars{};
endlevel_flythrough Exit_flythrough;

namespace {

using zvc::F1_0;
using zvc::console_printf;
using zvc::fixed32;
using zvc::mat3;
using zvc::vec3;

constexpr int ND_STATE_RECORDING_EXIT = 3;       // demo recording while the exit sequence runs
constexpr std::size_t EXIT_FILE_MAX_BYTES = 0x10000;   // an exit data file is read up to this size
// The lines in order: terrain picture, height map, grid cell "x,y", exit heading, satellite
// picture, satellite "pitch,heading", satellite size, station "pitch,heading". Angles are in whole
// degrees.
constexpr unsigned EXIT_DATA_LINES = 8;
constexpr fixed32 EXIT_GROUND_BEHIND = 20 * F1_0;
constexpr fixed32 STATION_DISTANCE = 1024 * F1_0;
constexpr fixed32 EXTERIOR_MODEL_DISTANCE = 15 * F1_0;
constexpr fixed32 EXPLOSION_SOUND_DISTANCE = 256 * F1_0;

// The flythrough's speeds (units a second), turn rates (share of the turn a second) and phase times (seconds).
constexpr fixed32 TUNNEL_SPEED = 30 * F1_0;
constexpr fixed32 OUTSIDE_SPEED = 45 * F1_0;
constexpr fixed32 CLIMB_SPEED = 80 * F1_0;
constexpr fixed32 TUNNEL_TURN_RATE = 4 * F1_0;
constexpr fixed32 SATELLITE_TURN_RATE = F1_0;
constexpr fixed32 CAMERA_FOLLOW_RATE = 2 * F1_0;
constexpr fixed32 BEYOND_MOUTH = 60 * F1_0;      // the last path point lies this far out of the mouth
constexpr fixed32 LEAVING_TIME = 6 * F1_0 / 5;
constexpr fixed32 TURN_TIME = 2 * F1_0;
constexpr fixed32 CLIMB_TIME = 5 * F1_0 / 2;
constexpr fixed32 FADE_TIME = F1_0;
constexpr fixed32 BIG_EXPLOSION_INTERVAL = 2 * F1_0 / 5;
constexpr fixed32 SMALL_EXPLOSION_INTERVAL = F1_0 / 5;
constexpr fixed32 CAMERA_CHASE_DISTANCE = 40 * F1_0;
constexpr fixed32 CAMERA_CHASE_HEIGHT = 10 * F1_0;

// Sides pair up as 0 with 2, 1 with 3 and 4 with 5, so applying the table twice gives the side
// back.
constexpr std::array<std::uint8_t, zvc::MAX_SIDES_PER_SEGMENT> OPPOSITE_SIDE{2, 3, 0, 1, 5, 4};

// Only the second game's program plays movies.
bool play_movie(const char *filename, int flags)
{
#if ZV_GAME >= 2
	return movie_play(filename, flags);
#else
	(void)filename, (void)flags;
	return false;
#endif
}

// Exit movie letters by level number (1 to 24).
constexpr char EXIT_MOVIE_LETTERS[] = "abcadfdfghigjkljmomopqpq";

bool local_player_dead()
{
	// Shields of exactly zero still count as alive; a missing ship, or an object that is no longer
	// of the player type, counts as dead.
	const object *ship = Local_player_object;
	return !ship || ship->type != OBJ_PLAYER || ship->shields < 0 || Player_death_state != DEATH_ALIVE;
}

void free_exit_bitmaps()
{
	// The pixel data goes first: clearing the structures before it would lose the pointers.
	zvc::gr_bitmap_free_data(Exit_terrain_bitmap);
	zvc::gr_bitmap_free_data(Exit_satellite_bitmap);
	Exit_terrain_bitmap = {};
	Exit_satellite_bitmap = {};
}

// Runs before a load and again after a failed one, so no piece of another level or of a half-read
// file stays behind.
void forget_exit_data()
{
	Exit_data = {};
	free_exit_bitmaps();
	free_terrain();
}

// A world direction from a pitch and heading in degrees, in the frame of the surface.
vec3 surface_direction(const mat3 &surface, int pitch_degrees, int heading_degrees, vec3 *up_out)
{
	// A full turn is 0x10000 angle units, so 90 degrees become 90 * 65536 / 360 = 16384. The
	// heading's sign is flipped.
	const zvc::angles3 a{static_cast<zvc::angle16>(pitch_degrees * 0x10000 / 360), 0,
		static_cast<zvc::angle16>(-heading_degrees * 0x10000 / 360)};
	const mat3 m = zvc::mat3_from_angles(a);
	// The angles are relative to the surface, so their matrix is combined with the surface's to
	// give world axes.
	const mat3 world = zvc::mat3_mul(m, surface);
	if (up_out)
		*up_out = world.up;
	return world.forward;
}

// An IFF picture remapped to the game palette; the IFF result.
int load_exit_picture(const char *filename, zvc::gr_bitmap &bm)
{
	zvc::gr_palette palette{};
	zvc::gr_bitmap_free_data(bm);
	bm = {};
	const int r = iff_load_picture(filename, bm, &palette);
	if (r != IFF_NO_ERROR)
	{
		// A failed load ends with an empty bitmap, whatever the loader had put in it; the view
		// skips a satellite without pixels.
		zvc::gr_bitmap_free_data(bm);
		bm = {};
		return r;
	}
	// The picture's own palette lives only in this function, so the pixels must be turned into
	// game palette indices before it returns.
	zvc::gr_bitmap_remap_to_palette(bm, palette, zvc::TRANSPARENT_COLOUR, -1);
	return r;
}

const char *iff_text(int code)
{
	const char *t = iff_error_message(code);
	return t ? t : "unknown error";
}

// The lines that count: comments from ";" dropped, leading and trailing white space trimmed, at most
// EXIT_DATA_LINE_CHARS characters each, empty lines skipped.
std::vector<std::string> exit_data_lines(std::string text)
{
	std::vector<std::string> lines;
	std::size_t start = 0;
	while (start < text.size())
	{
		std::size_t end = text.find_first_of("\r\n", start);
		if (end == std::string::npos)
			end = text.size();
		// The cut comes before comments and blanks are removed, so both count toward the character
		// limit.
		std::string line = text.substr(start, std::min(end - start, EXIT_DATA_LINE_CHARS));
		// For a CR LF pair the next round starts on the LF and finds an empty line, which the
		// blank test below skips.
		start = end + 1;
		if (const std::size_t semi = line.find(';'); semi != std::string::npos)
			line.erase(semi);
		const std::size_t first = line.find_first_not_of(" \t");
		if (first == std::string::npos)
			continue;
		const std::size_t last = line.find_last_not_of(" \t");
		lines.push_back(line.substr(first, last - first + 1));
	}
	return lines;
}

bool read_whole_file(const char *filename, bool scrambled, std::string &text)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(filename);
	if (!f)
		return false;
	const std::int64_t length = zvc::PHYSFSX_file_length(f.get());
	// A length of zero or less gives an empty text but still returns true: the file exists, so the
	// caller reports it as incomplete instead of trying the other name.
	const std::size_t n = length > 0 ? std::min<std::size_t>(std::size_t(length), EXIT_FILE_MAX_BYTES) : 0;
	text.assign(n, '\0');
	const std::int64_t got = n ? zvc::PHYSFSX_read_bytes(f.get(), text.data(), n) : 0;
	// Shrunk to the bytes really read, so the zero padding is neither unscrambled nor parsed.
	text.resize(got > 0 ? std::size_t(got) : 0);
	if (scrambled)
		zvc::txb_unscramble_bytes(text.data(), text.size());
	return true;
}

bool parse_pair(const std::string &line, int &a, int &b)
{
	char extra = 0;
	// The trailing %c catches leftovers: "12, 5" converts two values and passes, "12, 5x" converts
	// three and is refused. Blanks at the end do no harm, since the space before %c skips them.
	return std::sscanf(line.c_str(), "%d , %d %c", &a, &b, &extra) == 2;
}

bool parse_one(const std::string &line, int &a)
{
	char extra = 0;
	return std::sscanf(line.c_str(), "%d %c", &a, &extra) == 1;
}

// The first segment with a side to the outside; false when the level has none.
bool find_exit_side(int &segnum, unsigned &sidenum)
{
	for (unsigned s = 0; s < Segments.count && s < zvc::MAX_SEGMENTS; ++s)
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT; ++side)
			if (Segments[s].children[side] == zvc::segment_exit)
			{
				segnum = int(s);
				sidenum = side;
				return true;
			}
	return false;
}

// Reads one exit data file's lines into Exit_data; false (logged) when the file is bad.
bool apply_exit_data(const char *filename, const std::vector<std::string> &lines)
{
	// Lines after the eighth are ignored.
	if (lines.size() < EXIT_DATA_LINES)
	{
		console_printf(0, "Exit data file %s is incomplete: no exit sequence", filename);
		return false;
	}
	// A failure from here on may leave pictures or terrain loaded; load_exit_files clears them
	// when this returns false.
	if (const int r = load_exit_picture(lines[0].c_str(), Exit_terrain_bitmap); r != IFF_NO_ERROR)
	{
		console_printf(0, "Can't load exit terrain from file %s: IFF error: %s", lines[0].c_str(), iff_text(r));
		return false;
	}
	// A height map that can't be read leaves the flat sky: the flythrough still plays.
	load_terrain(lines[1].c_str());
	int gx = 0, gy = 0, heading = 0, sat_pitch = 0, sat_heading = 0, sat_size = 0, st_pitch = 0, st_heading = 0;
	if (!parse_pair(lines[2], gx, gy) || !parse_one(lines[3], heading) || !parse_pair(lines[5], sat_pitch, sat_heading) ||
		!parse_one(lines[6], sat_size) || !parse_pair(lines[7], st_pitch, st_heading))
	{
		console_printf(0, "Exit data file %s holds a number that can't be read: no exit sequence", filename);
		return false;
	}
	// Without a loaded height map there are no dimensions to check against, so the cell is taken
	// as it is.
	if (Exit_terrain.loaded() && (gx < 0 || gy < 0 || unsigned(gx) >= Exit_terrain.width || unsigned(gy) >= Exit_terrain.height))
	{
		console_printf(0, "Exit data file %s places the exit at %d,%d, outside the terrain: no exit sequence", filename, gx, gy);
		return false;
	}
	if (const int r = load_exit_picture(lines[4].c_str(), Exit_satellite_bitmap); r != IFF_NO_ERROR)
	{
		console_printf(0, "Can't load exit satellite from file %s: IFF error: %s", lines[4].c_str(), iff_text(r));
		return false;
	}
	int segnum = -1;
	unsigned sidenum = 0;
	// Searches the Segments table, so the level's mine must be in place before its exit data is
	// loaded.
	if (!find_exit_side(segnum, sidenum))
	{
		console_printf(0, "Level has no side to the outside: no exit sequence");
		return false;
	}
	endlevel_exit_data &e = Exit_data;
	e.grid_x = gx;
	e.grid_y = gy;
	e.exit_segnum = segnum;
	e.exit_sidenum = sidenum;
	const segment &seg = Segments[std::size_t(segnum)];
	e.exit_point = segment_center_point(seg);
	e.exit_orientation = segment_orientation_matrix(seg);
	e.exit_side_centre = segment_side_center(seg, sidenum);
	// The point lies behind the exit segment's centre, against its forward direction.
	e.ground_point = zvc::vec3_scale_add(e.exit_point, e.exit_orientation.forward, -EXIT_GROUND_BEHIND);
	e.exit_angles = {0, 0, static_cast<zvc::angle16>(heading * 0x10000 / 360)};
	// The surface is the exit segment's orientation turned by the heading from the file; satellite
	// and station directions are measured from it.
	e.surface_orientation = zvc::mat3_mul(zvc::mat3_from_angles(e.exit_angles), e.exit_orientation);
	vec3 sat_up{};
	const vec3 sat_dir = surface_direction(e.surface_orientation, sat_pitch, sat_heading, &sat_up);
	e.satellite_position = zvc::vec3_scale_add(e.exit_point, sat_dir, STATION_DISTANCE);
	e.satellite_size = zvc::i2f(sat_size);
	// The up vector is 9/4 of the size: a satellite of size 16 gets one 36 long.
	e.satellite_upvec = zvc::vec3_copy_scale(sat_up, zvc::fixed_mul(e.satellite_size, 9 * F1_0 / 4));
	const vec3 st_dir = surface_direction(e.surface_orientation, st_pitch, st_heading, nullptr);
	e.station_position = zvc::vec3_scale_add(e.exit_point, st_dir, STATION_DISTANCE);
	// Set last, after the checks that can fail, because the exit sequence and the view take this
	// flag as proof that the other fields are filled.
	e.loaded = true;
	return true;
}

// The exit data names of a level file: its name up to the dot with "END" and with "txb".
bool exit_file_names(const char *level_name, std::string &plain, std::string &scrambled)
{
	const char *dot = nullptr;
	// Only the first nine characters are searched, so the dot may follow a name of at most eight.
	for (unsigned i = 0; i < 9 && level_name[i]; ++i)
		if (level_name[i] == '.')
		{
			dot = level_name + i;
			break;
		}
	if (!dot)
	{
		console_printf(0, "Error converting filename <%s> for endlevel data", level_name);
		return false;
	}
	// The stem keeps its dot: "level01.rdl" gives "level01.", then "level01.END" and
	// "level01.txb".
	const std::string stem(level_name, std::size_t(dot - level_name) + 1);
	plain = stem + "END";
	scrambled = stem + "txb";
	return true;
}

// 1 loaded, 0 bad or missing (logged), -1 neither file exists.
int load_exit_files(const char *level_name)
{
	forget_exit_data();
	std::string plain, scrambled;
	if (!exit_file_names(level_name, plain, scrambled))
		return 0;
	std::string text;
	const char *used = plain.c_str();
	// The scrambled file is tried only when the plain one can't be opened. A plain file with bad
	// contents ends the load with 0.
	if (!read_whole_file(plain.c_str(), false, text))
	{
		used = scrambled.c_str();
		if (!read_whole_file(scrambled.c_str(), true, text))
			return -1;
	}
	if (!apply_exit_data(used, exit_data_lines(std::move(text))))
	{
		forget_exit_data();
		return 0;
	}
	return 1;
}

const char *level_file_name_of(int level)
{
	if (const char *name = mission_level_file_name(level))
		return name;
	// The loaded level's own name serves only for that level; for another number it would fetch
	// the wrong exit data.
	if (level == Current_level_num && Level_file_name[0])
		return Level_file_name.data();
	return nullptr;
}

// Explosions and their sound.
void exit_explosion(int segnum, const vec3 &pos, fixed32 size, fixed32 volume)
{
	if (!segment_number_valid(segnum))
		return;
	// The segment test above must come first, as the number is turned into a segment pointer here.
	// When no explosion object could be made, there is nothing to attach the sound to.
	const auto expl = object_create_explosion(vmsegptridx(unsigned(segnum)), pos, size, EXIT_EXPLOSION_CLIP);
	if (expl)
		digi_attach_sound_dist(EXIT_EXPLOSION_SOUND, expl.require(), false, volume, EXPLOSION_SOUND_DISTANCE);
}

// Turns the orientation's forward toward dir by a share of the way (rate x frame time, at most all of it).
void turn_toward(mat3 &orient, const vec3 &dir, fixed32 rate, const vec3 *up)
{
	vec3 want = dir;
	// A zero direction, with the ship exactly on its target, leaves the orientation alone.
	if (!zvc::vec3_normalize(want))
		return;
	// At rate 4 and a frame of 1/20 second the turn covers a fifth of the difference. The cap at 1
	// keeps a long frame from swinging past the target.
	const fixed32 k = std::min(F1_0, zvc::fixed_mul(rate, frame_delta));
	vec3 f = zvc::vec3_add(orient.forward, zvc::vec3_copy_scale(zvc::vec3_sub(want, orient.forward), k));
	// Halfway between two opposite directions the blend can cancel out to zero; the wanted
	// direction is then taken at once.
	if (!zvc::vec3_normalize(f))
		f = want;
	zvc::mat3_from_vectors(orient, f, up ? up : &orient.up, nullptr);
}

// Moves the ship along the path by distance; past the last point it flies straight on.
void fly_ship(object &ship, fixed32 distance)
{
	endlevel_flythrough &F = Exit_flythrough;
	// One frame may pass several points: with 5 to go and the next point 2 away, the ship lands on
	// that point and the remaining 3 count toward the one after it.
	while (distance > 0 && F.next_point < F.path_count)
	{
		const vec3 &to = F.path[F.next_point];
		const fixed32 d = zvc::vec3_dist(ship.pos, to);
		if (d <= distance)
		{
			ship.pos = to;
			distance -= d;
			++F.next_point;
			continue;
		}
		vec3 dir{};
		zvc::vec3_direction(dir, ship.pos, to);
		zvc::vec3_scale_add_to(ship.pos, dir, distance);
		distance = 0;
	}
	if (distance > 0)
		zvc::vec3_scale_add_to(ship.pos, ship.orient.forward, distance);
	// next_point is now the first point not yet reached. Once there is none left, the ship keeps
	// its heading.
	if (F.next_point < F.path_count)
		turn_toward(ship.orient, zvc::vec3_sub(F.path[F.next_point], ship.pos), TUNNEL_TURN_RATE, nullptr);
	// Inside the mine the ship keeps its segment list right; outside it stays linked to the exit segment.
	if (F.next_point < F.path_count && F.path_segments[F.next_point] >= 0)
		obj_update_segment(vmobjptridx(&ship - Objects.items.data()));
}

object *camera_object()
{
	const endlevel_flythrough &F = Exit_flythrough;
	if (F.camera_objnum < 0 || unsigned(F.camera_objnum) >= MAX_OBJECTS)
		return nullptr;
	object &o = Objects[std::size_t(F.camera_objnum)];
	// The slot may have been given to another object since the camera was made, so type and
	// signature must both still match. Callers treat null as no camera.
	return o.type == OBJ_CAMERA && o.signature == F.camera_signature ? &o : nullptr;
}

void start_phase(int phase)
{
	exit_sequence_state = phase;
	// Phase limits are measured from the phase's first frame; time beyond the previous limit is
	// not carried over.
	Exit_flythrough.phase_time = 0;
}

// The camera at the ship (or just inside the mouth when the ship is past it), looking at the ship.
void create_exit_camera(const object &ship)
{
	const endlevel_exit_data &e = Exit_data;
	const int segnum = e.exit_segnum;
	vec3 at = ship.pos;
	auto cam = object_create(OBJ_CAMERA, 0, vmsegptridx(segnum), at, &ship.orient, 0, CT_NONE, MT_NONE, RT_NONE);
	if (!cam)
	{
		// The midpoint between the exit segment's centre and its outer side lies within that
		// segment, which suits the segment number passed along.
		at = zvc::vec3_average(e.exit_point, e.exit_side_centre);
		cam = object_create(OBJ_CAMERA, 0, vmsegptridx(segnum), at, &ship.orient, 0, CT_NONE, MT_NONE, RT_NONE);
	}
	// Without a camera the viewer stays as it was and the sequence still runs.
	if (!cam)
		return;
	object &c = *cam.require();
	Exit_flythrough.camera_objnum = int(cam.require().get_index());
	Exit_flythrough.camera_signature = c.signature;
	Viewer_object = &c;
}

void aim_camera(object &cam, const object &ship)
{
	// The surface's up vector, rather than the ship's, keeps the horizon steady while the ship
	// turns.
	const vec3 up = Exit_data.surface_orientation.up;
	zvc::mat3_from_vectors(cam.orient, zvc::vec3_sub(ship.pos, cam.pos), &up, nullptr);
}

// Follows the tunnel from the ship's segment through the side it faces; false when it ends in a wall
// or loops (more steps than the level has segments).
bool build_tunnel_path(object &ship)
{
	endlevel_flythrough &F = Exit_flythrough;
	F = {};
	int segnum = ship.segnum;
	if (!segment_number_valid(segnum))
		return false;
	const segment &start = Segments[std::size_t(segnum)];
	const vec3 centre = segment_center_point(start);
	unsigned side = 0;
	// Starting from the lowest value lets the first side win any comparison, even when it points
	// away from the ship's heading.
	fixed32 best = zvc::FIXED32_MIN;
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		vec3 d{};
		zvc::vec3_direction(d, centre, segment_side_center(start, s));
		// Both vectors are of unit length, so the largest product belongs to the side nearest to
		// straight ahead.
		const fixed32 dot = zvc::vec3_dot(d, ship.orient.forward);
		if (dot > best)
		{
			best = dot;
			side = s;
		}
	}
	F.tunnel_entry_segnum = segnum;
	// The side behind the ship, where tunnel_explosions sets off the big explosions.
	F.tunnel_entry_side = OPPOSITE_SIDE[side];
	// points and segs grow together: an entry of segs is the segment a point is filed under, and a
	// side centre between two segments goes with the one beyond it.
	std::vector<vec3> points{ship.pos};
	std::vector<std::int16_t> segs{std::int16_t(segnum)};
	for (unsigned steps = 0;; ++steps)
	{
		// A path that never repeats a segment can't take more steps than there are segments, so
		// going past that count proves a loop.
		if (steps > Segments.count)
			return false;
		const segment &seg = Segments[std::size_t(segnum)];
		const int child = seg.children[side];
		const vec3 side_centre = segment_side_center(seg, side);
		++F.tunnel_length;
		points.push_back(side_centre);
		if (child == zvc::segment_exit)
		{
			// Nothing lies beyond the mouth, so its side centre keeps the last segment's number.
			// The point outside gets -1, which tells fly_ship and tunnel_explosions that it
			// belongs to no segment.
			segs.push_back(std::int16_t(segnum));
			vec3 out{};
			zvc::vec3_direction(out, segment_center_point(seg), side_centre);
			points.push_back(zvc::vec3_scale_add(side_centre, out, BEYOND_MOUTH));
			segs.push_back(-1);
			break;
		}
		if (!segment_number_valid(child))
			return false;
		const unsigned entry = side_toward_neighbour(segnum, Segments[std::size_t(child)]);
		if (entry >= zvc::MAX_SIDES_PER_SEGMENT)
			return false;
		segs.push_back(std::int16_t(child));
		segnum = child;
		// The path leaves by the side opposite the one it came in by: entering through side 2
		// means leaving through side 0. Other openings are not followed, so a bend ends the path
		// at a wall.
		side = OPPOSITE_SIDE[entry];
	}
	// Keep the last MAX_PATH points: the ones nearest the mouth.
	const std::size_t drop = points.size() > F.MAX_PATH ? points.size() - F.MAX_PATH : 0;
	// When points are dropped, path[0] is no longer the ship's position; place_ship_on_path moves
	// the ship onto the shortened path.
	F.path_count = unsigned(points.size() - drop);
	for (unsigned i = 0; i < F.path_count; ++i)
	{
		F.path[i] = points[drop + i];
		F.path_segments[i] = segs[drop + i];
	}
	return true;
}

// Puts the ship a third of the tunnel's length back from the mouth along the path.
void place_ship_on_path(object &ship)
{
	endlevel_flythrough &F = Exit_flythrough;
	// Needs a path from a successful build_tunnel_path. That has at least the start, the mouth and
	// the point beyond, so the subtraction can't wrap.
	const unsigned mouth = F.path_count - 2;   // the mouth's side centre
	fixed32 total = 0;
	for (unsigned i = 0; i < mouth; ++i)
		total += zvc::vec3_dist(F.path[i], F.path[i + 1]);
	fixed32 go = total - total / 3;
	F.next_point = 1;
	ship.pos = F.path[0];
	// For stretches of 40 and 50 the total is 90 and the ship goes 60: the first stretch uses up
	// 40, and the ship stops 20 into the second with next_point at 2, the first point still ahead
	// of it.
	while (F.next_point <= mouth)
	{
		const fixed32 d = zvc::vec3_dist(F.path[F.next_point - 1], F.path[F.next_point]);
		if (d > go)
		{
			vec3 dir{};
			zvc::vec3_direction(dir, F.path[F.next_point - 1], F.path[F.next_point]);
			ship.pos = zvc::vec3_scale_add(F.path[F.next_point - 1], dir, go);
			break;
		}
		go -= d;
		ship.pos = F.path[F.next_point];
		++F.next_point;
	}
	vec3 dir{};
	if (zvc::vec3_direction(dir, ship.pos, F.path[std::min(F.next_point, F.path_count - 1)]))
		zvc::mat3_from_vectors(ship.orient, dir, &ship.orient.up, nullptr);
	// The ship was moved by hand, so its segment must be found again before anything relies on it.
	obj_update_segment(vmobjptridx(&ship - Objects.items.data()));
}

// The level ends at once: the game sequence's level end.
void end_level_now()
{
	// Cleared before the level is completed, so endlevel_frame ignores any later call.
	exit_sequence_state = 0;
	complete_level(0);
}

void tunnel_explosions(const object &ship)
{
	endlevel_flythrough &F = Exit_flythrough;
	F.big_explosion_timer -= frame_delta;
	F.small_explosion_timer -= frame_delta;
	if (F.big_explosion_timer <= 0 && segment_number_valid(F.tunnel_entry_segnum))
	{
		// Adding the interval instead of setting it keeps the average rate: a timer at -0.05
		// seconds restarts at 0.35, not 0.4. At most one big explosion starts in a frame.
		F.big_explosion_timer += BIG_EXPLOSION_INTERVAL;
		const segment &seg = Segments[std::size_t(F.tunnel_entry_segnum)];
		exit_explosion(F.tunnel_entry_segnum, segment_side_center(seg, F.tunnel_entry_side), EXIT_BIG_EXPLOSION_SIZE,
			3 * F1_0 / 4);
	}
	if (F.small_explosion_timer <= 0)
	{
		F.small_explosion_timer += SMALL_EXPLOSION_INTERVAL;
		// The segment just behind the ship, else the ship's own.
		int segnum = ship.segnum;
		// Walks back from the last point passed. Decrementing inside the test lets the unsigned
		// index reach 0 and stop there.
		for (unsigned i = F.next_point; i-- > 0;)
			if (F.path_segments[i] >= 0 && F.path_segments[i] != ship.segnum)
			{
				segnum = F.path_segments[i];
				break;
			}
		if (segment_number_valid(segnum))
			exit_explosion(segnum, segment_center_point(Segments[std::size_t(segnum)]), EXIT_SMALL_EXPLOSION_SIZE, F1_0);
	}
}

}

ZV_SEAM_POINT void endlevel_init_starfield()
{
	for (vec3 &s : Exit_stars)
	{
		s.x = (zvc::game_rand() - 0x3fff) << 14;
		s.z = (zvc::game_rand() - 0x3fff) << 14;
		// Unlike x and z, y has no offset subtracted, so the stars are not spread evenly around
		// the viewer: a random number of 0x4000 gives x a value of 1 << 14 but y one of 0x2000 <<
		// 14.
		s.y = (zvc::game_rand() / 2) << 14;
	}
}

ZV_SEAM_POINT void endlevel_free_data()
{
	forget_exit_data();
}

bool load_endlevel_data_for(const char *level_file_name)
{
	return load_exit_files(level_file_name) == 1;
}

void load_endlevel_data(int level)
{
	const char *name = level_file_name_of(level);
	if (!name)
	{
		forget_exit_data();
		zvc::console_printf(0, "Level %d has no file name: no exit sequence", level);
		return;
	}
	// A copy of the name, used for the load and again for the message at the end.
	const std::string level_name = name;
	const int r = load_exit_files(level_name.c_str());
	// Bad data (0) has already been logged and ends here; only a level with neither file (-1) goes
	// on to borrow level 1's data.
	if (r >= 0)
		return;
	// Level 1 never calls itself again, so the fallback goes one step deep at most.
	if (level != 1)
	{
		load_endlevel_data(1);
		return;
	}
	std::string plain, scrambled;
	exit_file_names(level_name.c_str(), plain, scrambled);
	zvc::console_printf(0, "Cannot load file text of binary version of <%s>", scrambled.c_str());
}

char endlevel_exit_movie_letter(int level)
{
	// Levels may share a movie: 1 and 4 both give "a". Numbers outside 1 to 24 give 0, which
	// callers take as no movie.
	return level >= 1 && level <= 24 ? EXIT_MOVIE_LETTERS[level - 1] : 0;
}

bool endlevel_play_exit_movie()
{
	if constexpr (ZV_GAME >= 2)
	{
		const char letter = endlevel_exit_movie_letter(Current_level_num);
		if (!letter)
			return false;
		char filename[] = "esa.mve";
		// The letter replaces the third character: level 5 has "d" and plays "esd.mve".
		filename[2] = letter;
		// Playing a movie may change the game palette, so it is put back whether or not the movie
		// played.
		const zvc::gr_palette saved = zvc::gr_game_palette;
		const bool played = play_movie(filename, (game_mode_flags & GM_NETWORK) ? 0 : 1);
		zvc::gr_game_palette = saved;
		if (demo_state == ND_STATE_PLAYBACK)
			set_screen_mode(1);
		return played;
	}
	return false;
}

ZV_SEAM_POINT void endlevel_begin_exit()
{
	game_cancel_rear_view();
	const bool exit_movies = ZV_GAME >= 2 && mission_has_exit_movies();
	if (demo_state == ND_STATE_RECORDING)
	{
		// The state changes before the death test, so the recording moves on even when a dead
		// player leaves here.
		demo_state = ND_STATE_RECORDING_EXIT;
		if (local_player_dead())
			return;
	}
	else if (demo_state == ND_STATE_PLAYBACK)
	{
		// Playback shows the movie at most; it neither starts the flythrough nor completes the
		// level here.
		if (exit_movies && current_game_window)
		{
			zvc::window_set_visible(current_game_window, false);
			endlevel_play_exit_movie();
			zvc::window_set_visible(current_game_window, true);
		}
		return;
	}
	else if (local_player_dead() || (Local_player_object->flags & OF_SHOULD_BE_DEAD))
		return;

	hud_message_printf(HM_DEFAULT, "You have escaped the mine!");

	// Companion robots go with the mine.
	for (unsigned n = 0; n <= highest_object_index(); ++n)
	{
		object &o = Objects[n];
		if (o.type != OBJ_ROBOT || o.id >= MAX_ROBOT_TYPES || !Robot_info[o.id].companion)
			continue;
		if (segment_number_valid(o.segnum))
			object_create_explosion(vmsegptridx(unsigned(o.segnum)), o.pos, COMPANION_EXPLOSION_SIZE, COMPANION_EXPLOSION_CLIP);
		// Marked instead of deleted, so the object table stays unchanged under this loop.
		o.flags |= OF_SHOULD_BE_DEAD;
	}
	if (player_ship_state *ps = obj_player_state(*Local_player_object))
		ps->homing_object_dist = -F1_0;

	bool movie_played = false;
	if (game_mode_flags & GM_NETWORK)
	{
		// The others are told, and the message is pushed out by a protocol frame, before a movie
		// can hold this program up. Network games never reach the flythrough.
		multi_send_endlevel_start();
		multi_do_protocol_frame();
		if (exit_movies)
			endlevel_play_exit_movie();
		end_level_now();
		return;
	}
	if (exit_movies)
	{
		if (current_game_window)
			zvc::window_set_visible(current_game_window, false);
		movie_played = endlevel_play_exit_movie();
		if (current_game_window)
			zvc::window_set_visible(current_game_window, true);
	}
	// A movie that played replaces the flythrough; without exit data there is nothing to fly
	// through.
	if (movie_played || !Exit_data.loaded)
	{
		end_level_now();
		return;
	}
	if constexpr (ZV_GAME >= 2)
		if (!bm_prepare_exit_models())
		{
			end_level_now();
			return;
		}
	object &ship = *Local_player_object;
	// The order matters from here: building the path resets Exit_flythrough, so the speed must be
	// set afterwards, and placing the ship needs the finished path.
	if (!build_tunnel_path(ship))
	{
		zvc::console_printf(1, "The exit tunnel leads nowhere: the level ends at once");
		end_level_now();
		return;
	}
	place_ship_on_path(ship);
	Exit_flythrough.speed = TUNNEL_SPEED;
	game_select_cockpit_mode(CM_LETTERBOX);
	// The state becomes non-zero only once path, ship and speed are ready, since endlevel_frame
	// acts on it from its next call.
	start_phase(EXIT_PHASE_TUNNEL);
}

ZV_SEAM_POINT zvc::window_event_result endlevel_frame()
{
	if (!exit_sequence_state)
		return zvc::window_event_result::ignored;
	object *ship_ptr = Local_player_object;
	if (!ship_ptr)
		return endlevel_stop();
	object &ship = *ship_ptr;
	endlevel_flythrough &F = Exit_flythrough;
	F.phase_time += frame_delta;
	// Taken before the phases change the speed, so a new speed counts from the next frame.
	const fixed32 step = zvc::fixed_mul(F.speed, frame_delta);
	switch (exit_sequence_state)
	{
	case EXIT_PHASE_TUNNEL:
		fly_ship(ship, step);
		tunnel_explosions(ship);
		// With five points the mouth is index 3; once it is passed next_point is 4, and 4 + 1
		// reaches the count.
		if (F.next_point + 1 >= F.path_count)   // past the mouth's side centre
		{
			create_exit_camera(ship);
			// From here on the exterior is drawn with the destroyed model, and with the phase
			// change the view stops drawing the mine's inside.
			F.mine_destroyed = true;
			F.speed = OUTSIDE_SPEED;
			start_phase(EXIT_PHASE_LEAVING);
		}
		break;
	case EXIT_PHASE_LEAVING:
		// The camera keeps its place in this phase and only turns after the ship, through
		// aim_camera below.
		fly_ship(ship, step);
		if (F.phase_time >= LEAVING_TIME)
			start_phase(EXIT_PHASE_TURN);
		break;
	case EXIT_PHASE_TURN:
	case EXIT_PHASE_CLIMB:
	case EXIT_PHASE_FADE:
	{
		const vec3 up = Exit_data.surface_orientation.up;
		turn_toward(ship.orient, zvc::vec3_sub(Exit_data.satellite_position, ship.pos), SATELLITE_TURN_RATE, &up);
		// Gaining 20 units a second each second, the speed rises from 45 to its cap of 80 in 1.75
		// seconds, within the two seconds of the turn phase.
		F.speed = std::min(CLIMB_SPEED, F.speed + zvc::fixed_mul(20 * F1_0, frame_delta));
		zvc::vec3_scale_add_to(ship.pos, ship.orient.forward, step);
		// The camera moves only in the turn phase; during climb and fade it stays put and watches
		// the ship fly off.
		if (object *cam = camera_object(); cam && exit_sequence_state == EXIT_PHASE_TURN)
		{
			// The camera closes in behind the ship.
			vec3 want = zvc::vec3_scale_add(ship.pos, ship.orient.forward, -CAMERA_CHASE_DISTANCE);
			zvc::vec3_scale_add_to(want, up, CAMERA_CHASE_HEIGHT);
			// A share of the remaining gap, so the camera slows as it nears its place: at 1/20
			// second a frame closes a tenth of it. The cap prevents overshooting.
			const fixed32 k = std::min(F1_0, zvc::fixed_mul(CAMERA_FOLLOW_RATE, frame_delta));
			cam->pos = zvc::vec3_add(cam->pos, zvc::vec3_copy_scale(zvc::vec3_sub(want, cam->pos), k));
		}
		const fixed32 limit = exit_sequence_state == EXIT_PHASE_TURN ? TURN_TIME :
			exit_sequence_state == EXIT_PHASE_CLIMB ? CLIMB_TIME : FADE_TIME;
		if (F.phase_time >= limit)
		{
			if (exit_sequence_state == EXIT_PHASE_FADE)
				return endlevel_stop();
			// Relies on the turn, climb and fade phases having consecutive numbers in that order.
			start_phase(exit_sequence_state + 1);
		}
		break;
	}
	default:
		return endlevel_stop();
	}
	// Aimed after the ship and camera have moved, so the picture doesn't lag a frame behind.
	if (object *cam = camera_object())
		aim_camera(*cam, ship);
	return zvc::window_event_result::handled;
}

zvc::window_event_result endlevel_stop()
{
	game_cancel_rear_view();
	exit_sequence_state = 0;
	// The camera goes before the level is completed, and the viewer returns to the ship because
	// Viewer_object may still point to the deleted object.
	if (object *cam = camera_object())
		object_delete(vmobjptridx(cam - Objects.items.data()));
	Exit_flythrough.camera_objnum = -1;
	Viewer_object = Local_player_object;
	return complete_level(0);
}

void endlevel_draw_mine_exterior(zvc::gr_canvas &canvas)
{
	if (!Exit_data.loaded)
		return;
	const int model = Exit_flythrough.mine_destroyed ? Destroyed_exit_model_num : Exit_model_num;
	// A model number that is negative, out of range or without data draws nothing.
	if (model < 0 || unsigned(model) >= N_polygon_models || !Polygon_models[std::size_t(model)].model_data)
		return;
	const vec3 pos = zvc::vec3_scale_add(Exit_data.exit_point, Exit_data.exit_orientation.forward, EXTERIOR_MODEL_DISTANCE);
	const model_light light{F1_0, F1_0, F1_0};
	polyobj_draw_model(canvas, pos, Exit_data.exit_orientation, {}, unsigned(model), 0, light, {}, nullptr);
}

namespace {

void draw_stars(zvc::gr_canvas &canvas)
{
	const std::uint8_t bright = zvc::gr_find_closest_colour(63, 63, 63);
	const std::uint8_t dim = zvc::gr_find_closest_colour(36, 36, 40);
	for (std::size_t i = 0; i < Exit_stars.size(); ++i)
	{
		zvc::view_point p;
		// Only rotated, never shifted by the eye's position, so the stars seem endlessly far away
		// and don't move as the ship flies.
		const vec3 d = zvc::view_rotate_delta(Exit_stars[i]);
		p.x = d.x;
		p.y = d.y;
		p.z = d.z;
		// A non-zero code means the point lies outside the view, so it isn't projected.
		if (zvc::view_code_point(p))
			continue;
		zvc::view_project_point(p);
		if (!(p.flags & zvc::PF_PROJECTED) || (p.flags & zvc::PF_OVERFLOW))
			continue;
		const int x = zvc::f2i(p.sx), y = zvc::f2i(p.sy);
		// Projected points can still fall just off the canvas, and the pixel write needs a
		// position on it. Stars 0, 3, 6 and so on are bright, the others dim.
		if (x >= 0 && y >= 0 && x < canvas.bitmap.width && y < canvas.bitmap.height)
			zvc::gr_canvas_put_pixel(canvas, unsigned(x), unsigned(y), i % 3 ? dim : bright);
	}
}

view_render_record Exit_view_record;

}

ZV_SEAM_POINT void endlevel_render_view(zvc::gr_canvas &canvas, zvc::fixed32 eye_offset)
{
	object *viewer = Viewer_object;
	if (!viewer)
		return;
	zvc::view_begin_frame(canvas);
	view_eye = viewer->pos;
	// Shifts the eye along the viewer's right axis, to the left for a negative offset; the camera
	// must be set after this.
	if (eye_offset)
		zvc::vec3_scale_add_to(view_eye, viewer->orient.right, eye_offset);
	zvc::view_set_camera(view_eye, viewer->orient, RENDER_ZOOM);
	// A negative value means the colour hasn't been looked up yet; the result is kept for later
	// frames.
	if (clear_view_colour < 0)
		clear_view_colour = zvc::gr_find_closest_colour(0, 0, 0);
	zvc::gr_clear_canvas(canvas, static_cast<std::uint8_t>(clear_view_colour));
	if (Exit_data.loaded)
	{
		// Drawn from far to near, since later drawing covers earlier: stars, satellite, terrain,
		// then the mine's exterior.
		draw_stars(canvas);
		if (Exit_satellite_bitmap.pixels)
			zvc::view_draw_bitmap_sprite(canvas, Exit_data.satellite_position, Exit_data.satellite_size,
				Exit_data.satellite_size, Exit_satellite_bitmap);
		render_terrain(canvas, Exit_data.ground_point, Exit_data.surface_orientation, Exit_data.grid_x, Exit_data.grid_y,
			Exit_terrain_bitmap);
		endlevel_draw_mine_exterior(canvas);
	}
	if (exit_sequence_state == EXIT_PHASE_TUNNEL || !Exit_data.loaded)
	{
		// Still inside: the mine as the mine renderer draws it, the outside showing through the mouth.
		int start = find_segment_of_point(view_eye, viewer->segnum < Segments.count ? viewer->segnum : -1);
		// When the eye is in no segment that can be found, the viewer's own segment is the
		// starting point.
		if (start < 0)
			start = viewer->segnum;
		view_render_record_init(Exit_view_record, viewer, 0);
		if (segment_number_valid(start))
			render_visible_segments(canvas, start, eye_offset, Exit_view_record);
		return;
	}
	// Outside, the mine renderer doesn't run, so the ship must be drawn here. It is left out when
	// it is itself the viewer, as when no camera could be made.
	if (Local_player_object && viewer != Local_player_object)
		render_object(canvas, *Local_player_object, unsigned(Local_player_object - Objects.items.data()));
}


}

/*
 * Runs doors, blastable walls, cloaks, illusions and stuck objects through the wall code and
 * compares states, textures, pass flags, sounds and HUD lines with worked values. Time moves only
 * through frames(), at 1/8 s a step, so a step count is also an exact time. The walls, their
 * textures, the active door and cloak tables and the call recorder are globals: wall_pair writes
 * two walls afresh but leaves the active tables alone, so a test that reuses walls 0 and 1 must
 * see that no old entry still names them. Timed rows count steps from the start of the movement,
 * and their loops run just the difference to the row before.
 */
#include "tests/similar/wall/wall_fixture.h"

#include "similar/main/fireball.h"

#include "common/misc/error.h"
#include "similar/main/text.h"

#include <cstdio>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// The expected value is a sum of bits: 1 for flying through, 2 for drawing the side, 4 for seeing
// past it, and 16 in addition for a cloaked wall. An opening door gives 6 (2 + 4), and one
// standing open gives 7 because bit 1 joins them.
TEST_F(WallMine, PassFlagsFollowTypeFlagsStateAndTextureTransparency)
{
	// Texture 1 opaque, 2 with transparent pixels, 3 an overlay with super-transparent pixels.
	for (unsigned t = 1; t <= 3; ++t)
		Textures[t].index = static_cast<std::uint16_t>(t);
	GameBitmaps[2].flags = zvc::BM_FLAG_TRANSPARENT;
	GameBitmaps[3].flags = zvc::BM_FLAG_SUPER_TRANSPARENT;
	struct row
	{
		const char *what;
		std::uint8_t type, flags, state;
		std::int16_t tmap;
		// The overlay, where 0 means none and leaves the base texture to decide. The top two bits
		// turn the overlay and are not part of its number: 0xC003 is texture 3, so that row must
		// give the same 6 as plain 3.
		std::uint16_t tmap2;
		unsigned expected;
	};
	const row rows[] = {
		{"open", WALL_OPEN, 0, 0, 2, 0, 5},
		{"cloaked", WALL_CLOAKED, 0, 0, 1, 0, 22},
		{"illusion switched off", WALL_ILLUSION, WALL_ILLUSION_OFF, 0, 1, 0, 5},
		{"opaque illusion", WALL_ILLUSION, 0, 0, 1, 0, 3},
		{"see-through illusion", WALL_ILLUSION, 0, 0, 2, 0, 7},
		{"blasted wall", WALL_BLASTABLE, WALL_BLASTED, 0, 1, 0, 7},
		{"whole blastable wall", WALL_BLASTABLE, 0, 0, 1, 0, 2},
		{"door standing open", WALL_DOOR, WALL_DOOR_OPENED, WALL_DOOR_WAITING, 1, 0, 7},
		{"door starting to open", WALL_DOOR, 0, WALL_DOOR_OPENING, 1, 0, 6},
		{"closed opaque door", WALL_DOOR, 0, WALL_DOOR_CLOSED, 1, 0, 2},
		{"closed door with a window", WALL_DOOR, 0, WALL_DOOR_CLOSED, 2, 0, 6},
		{"the overlay decides: super-transparent", WALL_CLOSED, 0, 0, 1, 3, 6},
		{"the overlay decides: plain transparency does not count", WALL_CLOSED, 0, 0, 3, 2, 2},
		{"overlay rotation bits ignored", WALL_CLOSED, 0, 0, 1, 0xC003, 6},
	};
	for (const row &r : rows)
	{
		wall_pair(0, r.type, r.flags);
		// The state has to follow wall_pair, which clears the whole wall and would set it back to
		// 0.
		W(0).state = r.state;
		S(0, 4).tmap_num = r.tmap;
		S(0, 4).tmap_num2 = r.tmap2;
		EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), r.expected) << r.what;
	}
	EXPECT_EQ(wall_side_pass_flags(Segments[0], 0), 5u) << "no wall";
}

// Door states and shown frames while a door opens, waits and closes, 1/8 s a frame (clip: 4 frames in
// 1.0 s).
TEST_F(WallMine, SelfClosingDoorOpensWaitsAndCloses)
{
	// With 4 frames in 1.0 s each frame lasts 0.25 s, or two steps. The last frame, index 3, is
	// therefore reached at 0.75 s, which is step 6, and the door does not wait for the full 1.0 s
	// to count as open.
	wall_pair(0, WALL_DOOR, WALL_DOOR_AUTO, DOOR_CLIP);
	wall_open_door(vmsegptridx(0), 4);
	EXPECT_EQ(W(0).state, WALL_DOOR_OPENING);
	EXPECT_EQ(W(1).state, WALL_DOOR_OPENING);
	EXPECT_EQ(Seam.started(DOOR_OPEN_SOUND), 1u);
	EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), 6u) << "seen through, not flown through, while opening";
	struct row
	{
		int frames;   // frames stepped so far
		std::uint8_t state;
		std::uint16_t overlay;
		bool opened;
		unsigned doors;
	};
	// Closing starts its time again from 0 and counts the frames down. It begins at step 6 + 35,
	// 5.125 s after the opening began; four steps later 0.5 s have passed, giving frame 3 - 2 = 1
	// (texture 12), and after six steps frame 0 (texture 11) closes the door.
	const row rows[] = {
		{1, WALL_DOOR_OPENING, 11, false, 1},
		{4, WALL_DOOR_OPENING, 13, false, 1},
		{6, WALL_DOOR_WAITING, 14, true, 1},
		// The wait counts on from the opening's 0.75 s: 5.0 s after the door began to open it still waits.
		{6 + 34, WALL_DOOR_WAITING, 14, true, 1},
		{6 + 35, WALL_DOOR_CLOSING, 14, true, 1},
		{6 + 36, WALL_DOOR_CLOSING, 14, true, 1},
		{6 + 39, WALL_DOOR_CLOSING, 12, false, 1},
		{6 + 41, WALL_DOOR_CLOSED, 11, false, 0},
	};
	int done = 0;
	for (const row &r : rows)
	{
		frames(r.frames - done);
		done = r.frames;
		SCOPED_TRACE(r.frames);
		EXPECT_EQ(W(0).state, r.state);
		EXPECT_EQ(W(1).state, r.state);
		// Both faces are checked because each has its own texture and wall: a door that moved on
		// one side only would look or act differently from the next segment.
		EXPECT_EQ(S(0, 4).tmap_num2, r.overlay);
		EXPECT_EQ(S(1, 5).tmap_num2, r.overlay);
		EXPECT_EQ((W(0).flags & WALL_DOOR_OPENED) != 0, r.opened);
		EXPECT_EQ((W(1).flags & WALL_DOOR_OPENED) != 0, r.opened);
		EXPECT_EQ(ActiveDoors.count, r.doors);
	}
	EXPECT_EQ(Seam.started(DOOR_CLOSE_SOUND), 1u);
	EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), 2u);
}

// Without WALL_DOOR_AUTO there is no wait: at the last frame the door goes to WALL_DOOR_OPEN and
// gives up its table entry, so it closes only when asked to.
TEST_F(WallMine, PlainDoorStaysOpenAndLeavesTheTable)
{
	wall_pair(0, WALL_DOOR, 0, DOOR_CLIP);
	wall_open_door(vmsegptridx(0), 4);
	wall_open_door(vmsegptridx(0), 4);   // already opening: nothing more
	EXPECT_EQ(ActiveDoors.count, 1u);
	frames(6);
	EXPECT_EQ(W(0).state, WALL_DOOR_OPEN);
	EXPECT_EQ(W(1).state, WALL_DOOR_OPEN);
	EXPECT_EQ(ActiveDoors.count, 0u);
	EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), 7u);
	wall_open_door(vmsegptridx(0), 4);
	EXPECT_EQ(ActiveDoors.count, 0u) << "an open door does not open again";
	wall_begin_door_close(vmsegptridx(0), 4);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSING);
	// The count is 2 because the first opening has already played this sound once; the second open
	// call, made while the door was moving, added none.
	EXPECT_EQ(Seam.started(DOOR_OPEN_SOUND), 2u) << "closing plays the clip's open sound";
	frames(6);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSED);
	EXPECT_EQ(ActiveDoors.count, 0u);
}

TEST_F(WallMine, BlockedDoorwayKeepsTheDoorOpenAndReopensAClosingDoor)
{
	wall_pair(0, WALL_DOOR, WALL_DOOR_AUTO, DOOR_CLIP);
	// The centre is 1 unit before the side and the radius is 3, so the robot reaches 2 units
	// through the doorway.
	object &robot = make_object(OBJ_ROBOT, 0, before_side4(0, F1_0), 3 * F1_0);
	make_object(OBJ_WEAPON, 0, before_side4(0, F1_0), 3 * F1_0);   // weapons never block
	EXPECT_FALSE(wall_doorway_clear(vmsegptridx(0), 4));
	wall_open_door(vmsegptridx(0), 4);
	frames(6 + 80);   // 10 s of waiting
	EXPECT_EQ(W(0).state, WALL_DOOR_WAITING);
	// The weapon stays in the doorway, so the closing on the next step also shows that a weapon
	// does not hold the door.
	object_delete(vmobjptridx(&robot));
	frames(1);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSING);
	frames(2);
	// Something arrives from the far side while the door closes.
	make_object(OBJ_ROBOT, 1, {CUBE / 2, CUBE / 2, CUBE + F1_0}, 3 * F1_0);
	// Dropping the earlier sounds leaves just those of the next step, so the first entry must be
	// the stop of the closing sound and the opening sound must count 1.
	Seam.sounds.clear();
	frames(1);
	EXPECT_EQ(W(0).state, WALL_DOOR_OPENING);
	EXPECT_EQ(W(1).state, WALL_DOOR_OPENING);
	EXPECT_EQ(ActiveDoors.count, 1u);
	ASSERT_FALSE(Seam.sounds.empty());
	EXPECT_TRUE(Seam.sounds[0].stop) << "the closing sound is stopped";
	EXPECT_EQ(Seam.started(DOOR_OPEN_SOUND), 1u);
	// A door that was asked to close by a trigger stays open while blocked.
	wall_pair(1, WALL_DOOR, 0, DOOR_CLIP);
	// Set by hand to skip the opening steps. Wall 2 is the front wall of the second pair, since
	// wall_pair numbers it 2 x 1.
	W(2).state = WALL_DOOR_OPEN;
	make_object(OBJ_ROBOT, 1, before_side4(1, F1_0), 3 * F1_0);
	wall_begin_door_close(vmsegptridx(1), 4);
	EXPECT_EQ(W(2).state, WALL_DOOR_OPEN);
}

// A reversal keeps the entry and sets its time to the play time less the time already run, so the
// door goes on from about the frame it shows and does not jump to an end of the clip.
TEST_F(WallMine, DoorsReverseFromTheFrameTheyReached)
{
	wall_pair(0, WALL_DOOR, WALL_DOOR_AUTO, DOOR_CLIP);
	wall_open_door(vmsegptridx(0), 4);
	frames(3);   // 0.375 s: frame 1
	EXPECT_EQ(S(0, 4).tmap_num2, 12);
	wall_begin_door_close(vmsegptridx(0), 4);
	ASSERT_EQ(ActiveDoors.count, 1u) << "the same door reverses";
	// 1.0 - 0.375 = 0.625 s. Counted down from frame 3 that is 3 - 2 = 1, the frame on show; one
	// more step makes it 0.75 s and frame 0.
	EXPECT_EQ(ActiveDoors[0].time, F1_0 - 3 * F1_0 / 8);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSING);
	EXPECT_EQ(W(1).state, WALL_DOOR_CLOSING);
	frames(1);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSED) << "frame 1 was reached, so one more frame closes it";
	EXPECT_EQ(S(0, 4).tmap_num2, 11);

	wall_open_door(vmsegptridx(0), 4);
	frames(6 + 35 + 2);   // open, wait out the 5.0 s since opening began, then 0.25 s of closing (frame 2)
	ASSERT_EQ(W(0).state, WALL_DOOR_CLOSING);
	EXPECT_EQ(S(0, 4).tmap_num2, 13);
	wall_open_door(vmsegptridx(0), 4);
	ASSERT_EQ(ActiveDoors.count, 1u);
	// 1.0 - 0.25 = 0.75 s, where opening has reached frame 3. The next step therefore shows the
	// last frame and starts the wait.
	EXPECT_EQ(ActiveDoors[0].time, 3 * F1_0 / 4);
	frames(1);
	EXPECT_EQ(W(0).state, WALL_DOOR_WAITING);
	EXPECT_EQ(S(0, 4).tmap_num2, 14);
}

TEST_F(WallMine, LinkedDoorMovesBothPartsAndTheTableHasNinetySlots)
{
	wall_pair(0, WALL_DOOR, 0, DOOR_CLIP);
	wall_pair(1, WALL_DOOR, 0, DOOR_CLIP);
	// Only wall 0 carries the link, and wall 2 has none back. Opening through wall 0 must still
	// find the second pair, giving one table entry with two parts and four moving walls.
	W(0).linked_wall = 2;
	wall_open_door(vmsegptridx(0), 4);
	ASSERT_EQ(ActiveDoors.count, 1u);
	EXPECT_EQ(ActiveDoors[0].n_parts, 2);
	for (int w = 0; w < 4; ++w)
		EXPECT_EQ(W(w).state, WALL_DOOR_OPENING) << w;
	frames(6);
	for (int w = 0; w < 4; ++w)
		EXPECT_EQ(W(w).state, WALL_DOOR_OPEN) << w;
	EXPECT_EQ(S(1, 4).tmap_num2, 14);
	EXPECT_EQ(S(2, 5).tmap_num2, 14);

	ActiveDoors.count = zvc::MAX_ACTIVE_DOORS;
	// The door still stands open from the steps above, and an open door is left alone before a
	// table entry is needed. Closing it by hand lets the call reach the full table.
	W(0).state = WALL_DOOR_CLOSED;
	EXPECT_THROW(wall_open_door(vmsegptridx(0), 4), zvc::partial_range_error);
}

TEST_F(WallMine, ClipsWithoutFramesOrTimeNeverDivideByZero)
{
	struct row
	{
		std::int16_t frames;
		fixed32 play_time;
	};
	// These are no frames, a time too short to share out (3 / 4 is 0 in whole numbers), no time, a
	// single frame whose first is also its last, and a negative time. In each case one step must
	// finish the movement, both opening and closing.
	const row rows[] = {{0, F1_0}, {4, 3}, {4, 0}, {1, F1_0}, {4, -F1_0}};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.frames);
		SCOPED_TRACE(r.play_time);
		// SetUp counts three clips but fills only 0 and 1, so slot 2 is free for a changed copy
		// and the shared door clip stays as it was.
		WallAnims[2] = WallAnims[DOOR_CLIP];
		WallAnims[2].num_frames = r.frames;
		WallAnims[2].play_time = r.play_time;
		wall_pair(0, WALL_DOOR, 0, 2);
		ActiveDoors.count = 0;
		wall_open_door(vmsegptridx(0), 4);
		frames(1);
		EXPECT_EQ(W(0).state, WALL_DOOR_OPEN);
		wall_begin_door_close(vmsegptridx(0), 4);
		frames(1);
		EXPECT_EQ(W(0).state, WALL_DOOR_CLOSED);
		EXPECT_EQ(ActiveDoors.count, 0u);
		W(0).flags = 0;
		wall_apply_damage(vmsegptridx(0), 4, F1_0);   // a door takes no damage
		EXPECT_EQ(W(0).hps, WALL_HPS);
	}
}

TEST_F(WallMine, BlastableWallShowsAFrameForEachShareLostThenBlowsUp)
{
	struct row
	{
		fixed32 damage;
		std::int16_t texture;   // base texture of both sides; 0: blown up
	};
	// One share is a clip frame's part of the full strength: 100 / 8 = 12.5. Frame i shows once
	// the strength is below 100 - 12.5 x i, so 87.5 left still shows frame 0 (texture 21) while 87
	// left shows frame 1 (texture 22). Below the last 12.5 the wall blows up.
	const fixed32 share = WALL_HPS / 8;   // 12.5
	const row rows[] = {
		{F1_0 / 2, 21},
		{share, 21},                // exactly one share: the next frame needs more
		{share + F1_0 / 2, 22},
		{3 * share + F1_0 / 2, 24},
		{6 * share + F1_0 / 2, 27},
		{7 * share, 27},            // 12.5 left: not below one share, so frame 6 stands
		{7 * share + 1, 0},
		{200 * F1_0, 0},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.damage);
		wall_pair(0, WALL_BLASTABLE, 0, BLAST_CLIP);
		// Texture 5 is no frame of the clip, so a side that was not repainted cannot pass for a
		// right one.
		S(0, 4).tmap_num = S(1, 5).tmap_num = 5;
		// The damage comes in two hits; the result depends only on what is left.
		wall_apply_damage(vmsegptridx(0), 4, r.damage / 2);
		// The second hit takes the remainder and not another half, since halving an odd amount
		// such as 7 x share + 1 would lose its last unit, the very one that blows the wall up.
		wall_apply_damage(vmsegptridx(0), 4, r.damage - r.damage / 2);
		if (r.texture)
		{
			EXPECT_EQ(W(0).hps, WALL_HPS - r.damage);
			EXPECT_EQ(W(1).hps, WALL_HPS - r.damage);
			EXPECT_EQ(S(0, 4).tmap_num, r.texture);
			EXPECT_EQ(S(1, 5).tmap_num, r.texture);
			EXPECT_EQ(W(0).flags & WALL_BLASTED, 0);
		}
		else
		{
			// Blowing up sets the strength to -1, whatever was left: in the 7 x share + 1 row the
			// wall still had just under 12.5.
			EXPECT_EQ(W(0).hps, -1);
			EXPECT_EQ(W(1).hps, -1);
			EXPECT_NE(W(0).flags & WALL_BLASTED, 0);
			EXPECT_NE(W(1).flags & WALL_BLASTED, 0);
			EXPECT_EQ(S(0, 4).tmap_num, 28);
			EXPECT_EQ(S(1, 5).tmap_num, 28);
			EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), 7u);
			const fixed32 hps = W(0).hps;
			wall_apply_damage(vmsegptridx(0), 4, F1_0);
			EXPECT_EQ(W(0).hps, hps) << "a blasted wall takes no more damage";
		}
	}
	// The effect needs bit 1 in the clip's flags, and this clip has only 4, so these walls are
	// blasted at once.
	for (const exploding_wall &e : Exploding_walls)
		EXPECT_EQ(e.segnum, 0xFFFF) << "no exploding-wall effect";
}

TEST_F(WallMine, ExplodingClipsAndClipsWithoutFramesBlowUp)
{
	WallAnims[2] = WallAnims[BLAST_CLIP];
	WallAnims[2].flags |= 1;   // explodes
	wall_pair(0, WALL_BLASTABLE, 0, 2);
	wall_apply_damage(vmsegptridx(0), 4, WALL_HPS);
	EXPECT_EQ(Exploding_walls[0].segnum, 0);
	EXPECT_EQ(Exploding_walls[0].sidenum, 4);
	// The pair takes one entry, for the face that was hit, and not one for each face.
	EXPECT_EQ(Exploding_walls[1].segnum, 0xFFFF);
	EXPECT_EQ(Seam.started(SOUND_EXPLODING_WALL), 1u);
	EXPECT_EQ(W(0).flags & WALL_BLASTED, 0) << "the exploding-wall effect blasts it later";
	EXPECT_EQ(W(0).hps, -1);

	WallAnims[2] = {};
	wall_pair(0, WALL_BLASTABLE, 0, 2);
	// With no frames there are no shares to lose, so even 1 point of damage out of 100 has to blow
	// the wall up.
	wall_apply_damage(vmsegptridx(0), 4, F1_0);
	EXPECT_NE(W(0).flags & WALL_BLASTED, 0);

	wall_pair(0, WALL_BLASTABLE, 0, BLAST_CLIP);
	wall_trigger_toggle(vmsegptridx(0), 4);
	EXPECT_NE(W(1).flags & WALL_BLASTED, 0) << "a trigger destroys a blastable wall at once";
}

// A death test matches its pattern against what the dying process writes to stderr, so the error
// text has to be sent there.
void error_to_stderr(const char *text)
{
	std::fprintf(stderr, "%s\n", text);
}

TEST_F(WallMine, DestroyingAnIndestructibleWallIsFatal)
{
	wall_pair(0, WALL_DOOR, 0, DOOR_CLIP);
	// The callback is set inside the tested statement, which runs in the child process, so the
	// parent's error handling stays unchanged for later tests.
	EXPECT_DEATH((zvc::error_set_error_callback(error_to_stderr), wall_destroy(vmsegptridx(0), 4)),
		"Hey bub, you are trying to destroy an indestructable wall.");
}

#if ZV_GAME >= 2
// Corner lights of a side, all four alike here.
fixed32 light(int seg, unsigned side)
{
	return Segments[static_cast<std::size_t>(seg)].sides[side].uvls[0].l;
}

// Writes one value to the corners of both faces, so that light(), which reads corner 0 alone, can
// speak for the whole side.
void light_both_sides(fixed32 l)
{
	for (auto &c : Segments[0].sides[4].uvls)
		c.l = l;
	for (auto &c : Segments[1].sides[5].uvls)
		c.l = l;
}

TEST_F(WallMine, CloakFadesTheLightsThenTheWallAndDecloakIsItsMirror)
{
	wall_pair(0, WALL_CLOSED);
	light_both_sides(3 * F1_0 / 4);
	const fixed32 lit = light(0, 4);
	ASSERT_GT(lit, 0);
	frame_delta = F1_0 / 8;
	wall_begin_cloak(vmsegptridx(0), 4);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOAKING);
	EXPECT_EQ(W(1).state, WALL_DOOR_CLOAKING);
	EXPECT_EQ(Seam.started(160), 1u);
	ASSERT_EQ(CloakingWalls.count, 1u);
	struct row
	{
		int frames;
		std::uint8_t type;
		fixed32 light;      // of both sides
		int cloak_value;
		unsigned fading;
	};
	// The fade lasts 1.0 s in two halves. The light falls to 0 by 0.5 s; past that the wall turns
	// to WALL_CLOAKED with its light restored, and cloak_value climbs from 0 to 32. At step 5,
	// 0.125 s into the second half, it is 32 / 4 = 8. The fade ends only once 1.0 s is passed,
	// hence step 9.
	const row cloak[] = {
		{2, WALL_CLOSED, zvc::fixed_mul(lit, F1_0 / 2), 0, 1},   // 0.25 s: half the light
		{4, WALL_CLOSED, 0, 0, 1},                               // 0.5 s: dark
		{5, WALL_CLOAKED, lit, 8, 1},                            // the light is back, the wall fades
		{7, WALL_CLOAKED, lit, 24, 1},
		{9, WALL_OPEN, lit, 32, 0},
	};
	int done = 0;
	for (const row &r : cloak)
	{
		frames(r.frames - done);
		done = r.frames;
		SCOPED_TRACE(r.frames);
		EXPECT_EQ(W(0).type, r.type);
		EXPECT_EQ(W(1).type, r.type);
		EXPECT_EQ(light(0, 4), r.light);
		EXPECT_EQ(light(1, 5), r.light);
		EXPECT_EQ(W(0).cloak_value, r.cloak_value);
		EXPECT_EQ(CloakingWalls.count, r.fading);
	}
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSED);
	EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), 5u);

	wall_begin_cloak(vmsegptridx(0), 4);
	EXPECT_EQ(CloakingWalls.count, 0u) << "an open wall does not cloak";
	wall_begin_decloak(vmsegptridx(0), 4);
	// The halves run in the opposite order: cloak_value falls from 32 to 0 in the first 0.5 s (24
	// after one step), then the closed wall brightens. Step 6 is 0.75 s, halfway through the
	// second half, so half the light is back.
	const row decloak[] = {
		{1, WALL_CLOAKED, lit, 24, 1},
		{4, WALL_CLOAKED, lit, 0, 1},
		{6, WALL_CLOSED, zvc::fixed_mul(lit, F1_0 / 2), 0, 1},
		{9, WALL_CLOSED, lit, 0, 0},
	};
	done = 0;
	for (const row &r : decloak)
	{
		frames(r.frames - done);
		done = r.frames;
		SCOPED_TRACE(r.frames);
		EXPECT_EQ(W(0).type, r.type);
		EXPECT_EQ(W(1).type, r.type);
		EXPECT_EQ(light(0, 4), r.light);
		EXPECT_EQ(light(1, 5), r.light);
		EXPECT_EQ(W(0).cloak_value, r.cloak_value);
		EXPECT_EQ(CloakingWalls.count, r.fading);
	}
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSED);
}

TEST_F(WallMine, ReversedCloakKeepsTheLightsItFirstKept)
{
	wall_pair(0, WALL_CLOSED);
	light_both_sides(3 * F1_0 / 4);
	const fixed32 lit = light(0, 4);
	wall_begin_cloak(vmsegptridx(0), 4);
	frames(3);   // 0.375 s: the lights are at a quarter
	ASSERT_LT(light(0, 4), lit);
	wall_begin_decloak(vmsegptridx(0), 4);
	ASSERT_EQ(CloakingWalls.count, 1u);
	// 1.0 - 0.375 = 0.625 s. A decloak at that time is a quarter of the way through its
	// brightening half, which matches the quarter light on show, so nothing jumps.
	EXPECT_EQ(CloakingWalls[0].time, F1_0 - 3 * F1_0 / 8);
	// The entry must keep the full light from before the cloak. Taking the dimmed light at the
	// reversal instead would leave the side at a quarter for good.
	EXPECT_EQ(CloakingWalls[0].front_ls[0], lit);
	EXPECT_EQ(W(0).state, WALL_DOOR_DECLOAKING);
	// Three steps would bring the time to exactly 1.0 s, and the fade ends only beyond that.
	frames(4);
	EXPECT_EQ(CloakingWalls.count, 0u);
	EXPECT_EQ(W(0).type, WALL_CLOSED);
	EXPECT_EQ(light(0, 4), lit);
	EXPECT_EQ(light(1, 5), lit);
}

TEST_F(WallMine, EleventhCloakOpensAtOnceAndPlaybackLeavesWallsAlone)
{
	CloakingWalls.count = zvc::MAX_CLOAKING_WALLS;
	// The filled entries name wall 200 so that none of them matches walls 0 and 1; a match would
	// be taken for a running fade of this wall and reversed.
	for (auto &c : CloakingWalls.items)
		c.front_wallnum = c.back_wallnum = 200;
	wall_pair(0, WALL_CLOSED);
	wall_begin_cloak(vmsegptridx(0), 4);
	EXPECT_EQ(W(0).type, WALL_OPEN);
	EXPECT_EQ(W(1).type, WALL_OPEN);
	EXPECT_EQ(W(0).state, WALL_DOOR_CLOSED);
	EXPECT_EQ(CloakingWalls.count, zvc::MAX_CLOAKING_WALLS);
	wall_begin_decloak(vmsegptridx(0), 4);
	EXPECT_EQ(W(0).type, WALL_CLOSED);

	CloakingWalls.count = 0;
	demo_state = ND_STATE_PLAYBACK;
	wall_begin_cloak(vmsegptridx(0), 4);
	EXPECT_EQ(CloakingWalls.count, 0u);
	demo_state = ND_STATE_NORMAL;
	wall_begin_cloak(vmsegptridx(0), 4);
	demo_state = ND_STATE_PLAYBACK;
	// 20 steps are 2.5 s, more than twice the length of a fade, so the entry could not still be
	// there if it had been stepped.
	frames(20);
	EXPECT_EQ(CloakingWalls.count, 1u) << "cloaking walls do not step during playback";
}
#endif

TEST_F(WallMine, HitsOpenDoorsAskForKeysAndDamageBlastableWalls)
{
	Text_string[52] = "access denied";
	Text_string[53] = "Blue";
	Text_string[54] = "Red";
	Text_string[55] = "Gold";
	Text_string[56] = "This door is locked.";
	object &ship = Objects[0];
	ship.movement_type = MT_PHYSICS;
	// The third vector is the ship's forward direction, here +z, which leads to side 4. A velocity
	// along -z therefore means backing, and a ship that backs into a door gets no message.
	ship.orient = {{F1_0, 0, 0}, {0, F1_0, 0}, {0, 0, F1_0}};
	ship.mtype.phys_info.velocity = {0, 0, F1_0};
	object &player_shot = make_object(OBJ_WEAPON, 0, before_side4(0, F1_0), F1_0);
	player_shot.control_type = CT_WEAPON;
	// The shooter's type decides how a shot is treated: a player's shot gets the key message and
	// damages blastable walls, a robot's does neither.
	player_shot.ctype.laser_info.parent_type = OBJ_PLAYER;
	object &robot_shot = make_object(OBJ_WEAPON, 0, before_side4(0, F1_0), F1_0);
	robot_shot.control_type = CT_WEAPON;
	robot_shot.ctype.laser_info.parent_type = OBJ_ROBOT;
	struct row
	{
		const char *what;
		std::uint8_t type, flags, keys;
		unsigned player_keys, pnum;
		const object *hitter;
		bool backing_away;
		wall_hit_result result;
		std::uint8_t state;   // of the wall afterwards
		const char *message;
	};
	const unsigned BLUE = PLAYER_FLAGS_BLUE_KEY, GOLD = PLAYER_FLAGS_GOLD_KEY;
	const row rows[] = {
		{"plain door", WALL_DOOR, 0, KEY_NONE, 0, 0, &ship, false, wall_hit_result::door_opened, WALL_DOOR_OPENING, nullptr},
		{"blue door without the key", WALL_DOOR, 0, KEY_BLUE, GOLD, 0, &ship, false, wall_hit_result::no_key, 0,
			"Blue access denied"},
		{"gold door shot", WALL_DOOR, 0, KEY_GOLD, BLUE, 0, &player_shot, false, wall_hit_result::no_key, 0,
			"Gold access denied"},
		{"red door, ship backing into it", WALL_DOOR, 0, KEY_RED, 0, 0, &ship, true, wall_hit_result::no_key, 0, nullptr},
		{"robot's shot at a blue door", WALL_DOOR, 0, KEY_BLUE, 0, 0, &robot_shot, false, wall_hit_result::no_key, 0,
			nullptr},
		{"blue door with the key", WALL_DOOR, 0, KEY_BLUE, BLUE, 0, &ship, false, wall_hit_result::door_opened,
			WALL_DOOR_OPENING, nullptr},
		{"locked door", WALL_DOOR, WALL_DOOR_LOCKED, KEY_NONE, 0, 0, &ship, false, wall_hit_result::no_key, 0,
			"This door is locked."},
		{"another player's hit", WALL_DOOR, 0, KEY_NONE, 0, 1, &ship, false, wall_hit_result::nothing, 0, nullptr},
		{"closed wall", WALL_CLOSED, 0, KEY_BLUE, 0, 0, &ship, false, wall_hit_result::nothing, 0, nullptr},
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		Seam.hud.clear();
		// A row that opened the door leaves its entry behind, as no steps are run here, and that
		// entry would still name the walls built for the next row.
		ActiveDoors.count = 0;
		wall_pair(0, r.type, r.flags, DOOR_CLIP);
		W(0).keys = r.keys;
		ship.mtype.phys_info.velocity = {0, 0, r.backing_away ? -F1_0 : F1_0};
		EXPECT_EQ(wall_react_to_hit(r.player_keys, vmsegptridx(0), 4, 10 * F1_0, r.pnum, *r.hitter), r.result);
		EXPECT_EQ(W(0).state, r.state);
		if (r.message)
		{
			ASSERT_EQ(Seam.hud.size(), 1u);
			EXPECT_EQ(Seam.hud[0], r.message);
		}
		else
			EXPECT_TRUE(Seam.hud.empty());
	}

	wall_pair(0, WALL_BLASTABLE, 0, BLAST_CLIP);
	EXPECT_EQ(wall_react_to_hit(0, vmsegptridx(0), 4, 10 * F1_0, 0, robot_shot), wall_hit_result::blastable);
	EXPECT_EQ(W(0).hps, WALL_HPS) << "robots' shots do not damage blastable walls";
	EXPECT_EQ(wall_react_to_hit(0, vmsegptridx(0), 4, 10 * F1_0, 1, player_shot), wall_hit_result::blastable);
	EXPECT_EQ(W(0).hps, WALL_HPS - 10 * F1_0) << "any player's shot does";
	EXPECT_EQ(wall_react_to_hit(0, vmsegptridx(0), 0, 10 * F1_0, 0, player_shot), wall_hit_result::nothing);
	// TearDown does not touch the text table, so the words set here would otherwise stay for later
	// tests.
	for (unsigned i = 52; i <= 56; ++i)
		Text_string[i] = "";
}

TEST_F(WallMine, IllusionsSwitchBothSides)
{
	wall_pair(0, WALL_ILLUSION);
	// Switched off through the back face and on again through the front one, so each direction has
	// to find the wall on the other side.
	wall_illusion_off(vmsegptridx(1), 5);
	EXPECT_NE(W(0).flags & WALL_ILLUSION_OFF, 0);
	EXPECT_NE(W(1).flags & WALL_ILLUSION_OFF, 0);
	EXPECT_EQ(wall_side_pass_flags(Segments[0], 4), 5u);
	wall_illusion_on(vmsegptridx(0), 4);
	EXPECT_EQ(W(0).flags & WALL_ILLUSION_OFF, 0);
	EXPECT_EQ(W(1).flags & WALL_ILLUSION_OFF, 0);
}

TEST_F(WallMine, StuckObjectsAreReleasedByTheirWall)
{
	wall_pair(0, WALL_DOOR, 0, DOOR_CLIP);
	wall_pair(1, WALL_BLASTABLE, 0, BLAST_CLIP);
	object &in_door = make_object(OBJ_WEAPON, 0, before_side4(0, F1_0), F1_0);
	object &flare = make_object(OBJ_WEAPON, 1, before_side4(1, F1_0), F1_0);
	// The id is what later tells this object from shot, which is made the same way in the same
	// place: releasing the stuck objects shortens the life of this one alone.
	flare.id = 9;
	in_door.lifeleft = flare.lifeleft = 10 * F1_0;
	wall_add_stuck_object(vmobjptridx(&in_door), vmsegptridx(0), 4);
	wall_add_stuck_object(vmobjptridx(&flare), vmsegptridx(1), 4);
	EXPECT_EQ(Num_stuck_objects, 2u);
	// A side without a wall has nothing to stick to, so the call must leave the table as it is.
	wall_add_stuck_object(vmobjptridx(&in_door), vmsegptridx(0), 0);   // no wall there
	EXPECT_EQ(Num_stuck_objects, 2u);

	// Opening the door lets its weapon fall out; the flare in the other wall stays.
	wall_open_door(vmsegptridx(0), 4);
	frames(1);
	EXPECT_EQ(Num_stuck_objects, 1u);
	EXPECT_EQ(in_door.lifeleft, F1_0 / 8);
	EXPECT_EQ(flare.lifeleft, 10 * F1_0);

	// The check looks at one entry a frame and drops it once its wall moves or its slot is reused.
	for (unsigned f = 0; f < MAX_STUCK_OBJECTS; ++f)
		wall_check_stuck_object(f);
	EXPECT_EQ(Num_stuck_objects, 1u);
	// A changed signature makes the entry point at what counts as another object in the same slot,
	// without deleting and creating one.
	flare.signature = static_cast<std::int16_t>(flare.signature + 1);
	for (unsigned f = 0; f < MAX_STUCK_OBJECTS; ++f)
		wall_check_stuck_object(f);
	EXPECT_EQ(Num_stuck_objects, 0u);
	flare.signature = static_cast<std::int16_t>(flare.signature - 1);

	// A new level lets stuck flares burn out and forgets the rest.
	object &shot = make_object(OBJ_WEAPON, 1, before_side4(1, F1_0), F1_0);
	shot.lifeleft = 10 * F1_0;
	wall_add_stuck_object(vmobjptridx(&flare), vmsegptridx(1), 4);
	wall_add_stuck_object(vmobjptridx(&shot), vmsegptridx(1), 4);
	wall_release_stuck_objects();
	EXPECT_EQ(Num_stuck_objects, 0u);
	EXPECT_EQ(flare.lifeleft, F1_0 / 8);
	EXPECT_EQ(shot.lifeleft, 10 * F1_0);

	// Sticking into a wall already blasted marks the object to go.
	W(2).flags |= WALL_BLASTED;
	wall_add_stuck_object(vmobjptridx(&shot), vmsegptridx(1), 4);
	EXPECT_NE(shot.flags & OF_SHOULD_BE_DEAD, 0);
	EXPECT_EQ(Num_stuck_objects, 1u);
}

TEST_F(WallMine, LevelResetClearsTheUnusedWallSlots)
{
	wall_pair(0, WALL_DOOR, WALL_DOOR_AUTO, DOOR_CLIP);
	// Copied straight into slot 5, past the two walls in use: put_wall would have raised
	// Walls.count to 6 and made the slot a used one, which the reset keeps.
	W(5) = W(0);
	W(5).trigger = 3;
	wall_reset_level();
	EXPECT_EQ(W(0).type, WALL_DOOR);
	EXPECT_EQ(W(5).type, WALL_NORMAL);
	EXPECT_EQ(W(5).flags, 0);
	EXPECT_EQ(W(5).trigger, zvc::trigger_none);
	EXPECT_EQ(W(5).clip_num, -1);
}

}
}

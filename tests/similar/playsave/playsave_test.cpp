// Pilot files in a temporary write directory: the defaults, the pilot file of each version laid out
// byte by byte, the options file's sections and rules, the netgame profile, the highest levels, damaged
// files and failed writes.
#include "similar/main/playsave.h"

#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/include/valptridx.h"
#include "similar/main/kconfig.h"
#include "similar/main/mission.h"
#include "similar/main/net_udp.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/hog_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

using namespace ZV_NS;
using bytes = std::vector<std::uint8_t>;

namespace {

// Puts the globals that pilot code reads into a known state for each test: one player named
// "tester", no players directory, no demo, no mission and default settings. The callsign is what
// the file names in the tests come from.
class pilot_files : public zvtest::physfs_dir
{
protected:
	void SetUp() override
	{
		// The base class sets up the directory and PhysFS and has to run before anything that
		// could touch a file.
		physfs_dir::SetUp();
		Player_num = 0;
		Players[0].callsign = {};
		std::strcpy(Players[0].callsign.data(), "tester");
		zvc::Game_args.sys_use_players_dir = 0;
		demo_state = ND_STATE_NORMAL;
		ActiveMission.reset();
		reset_player_config();
	}
	void TearDown() override
	{
		ActiveMission.reset();
		physfs_dir::TearDown();
	}
	void put(const std::string &name, const bytes &b) { ASSERT_TRUE(zvtools::write_file(dir.file(name), b)); }
	void put(const std::string &name, const std::string &t) { put(name, bytes(t.begin(), t.end())); }
	bytes file(const std::string &name) const { return zvtools::read_file(dir.file(name)); }
};

// Clears the whole array before copying, because settings are compared as whole arrays and old
// letters behind the zero would count as a difference. At most N - 1 characters are taken, so the
// text is zero-ended: "mymission" in nine places becomes "mymissio".
template <std::size_t N>
void set_text(std::array<char, N> &a, const char *s)
{
	a = {};
	std::strncpy(a.data(), s, N - 1);
}

// Replaces the active mission with a fresh record in which just the path is set.
void set_mission(const char *path)
{
	ActiveMission = std::make_unique<mission_record>();
	ActiveMission->path = path;
}

TEST_F(pilot_files, defaults_of_a_new_pilot)
{
	// A reference, not a copy: it would follow later changes to PlayerCfg.
	const pilot_settings &c = PlayerCfg;
	EXPECT_EQ(c.default_difficulty, 1);
	EXPECT_EQ(c.auto_leveling, 1);
	EXPECT_EQ(c.NHighestLevels, 1);
	EXPECT_EQ(c.HighestLevels[0].level_num, 1);
	EXPECT_STREQ(c.HighestLevels[0].shortname.data(), "");
	EXPECT_EQ(c.retrgba, (std::array<int, 4>{0, 32, 0, 0}));
	EXPECT_EQ(c.missile_view, 1);
	EXPECT_EQ(c.mouse_fsindi, 1);
	EXPECT_EQ(c.keyboard_sensitivity[4], 16);
	EXPECT_EQ(c.joystick_sensitivity[5], 8);
	EXPECT_EQ(c.joystick_speed[0], 16);
	EXPECT_EQ(c.mouse_sensitivity[0], 8);
	EXPECT_STREQ(c.multi_macros[3].data(), "This one's headed for Uranus");
	// Number key i starts with scan code 2 + i in the first place and 255 in the other two.
	for (std::size_t i = 0; i < WEAPON_KEYS; ++i)
		EXPECT_EQ(c.weapon_key_settings[i], (std::array<std::uint8_t, 3>{std::uint8_t(2 + i), 255, 255})) << i;
	// Pitch forward on the up arrow and keypad 8; fire primary on button 0 of the joystick and the mouse.
	EXPECT_EQ(c.key_settings[BINDING_KEYBOARD][0], 0xc8);
	EXPECT_EQ(c.key_settings[BINDING_KEYBOARD][1], 0x48);
	EXPECT_EQ(c.key_settings[BINDING_JOYSTICK][0], 0);
	EXPECT_EQ(c.key_settings[BINDING_MOUSE][0], 0);
	EXPECT_EQ(c.key_settings[BINDING_MOUSE][59], 255);
#if ZV_GAME >= 2
	// A weapon order holds each slot number once and a single 255 among them, which makes eleven
	// entries for ten weapons.
	EXPECT_EQ(c.primary_order, (std::array<std::uint8_t, 11>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 255}));
	EXPECT_EQ(c.secondary_order, (std::array<std::uint8_t, 11>{9, 8, 4, 3, 1, 5, 0, 255, 7, 6, 2}));
	EXPECT_STREQ(c.guidebot_name.data(), "GUIDE-BOT");
	EXPECT_STREQ(c.guidebot_name_real.data(), "GUIDE-BOT");
	EXPECT_EQ(c.escorthotkeys, 1);
#else
	EXPECT_EQ(c.primary_order, (std::array<std::uint8_t, 6>{4, 3, 2, 1, 0, 255}));
#endif
	// Without a pilot file nothing changes.
	PlayerCfg.default_difficulty = 4;
	// The result 2 tells a missing file apart from a refused one, which gives -1.
	EXPECT_EQ(read_player_file(), 2);
	EXPECT_EQ(PlayerCfg.default_difficulty, 4);
}

// Every stored setting away from its default.
pilot_settings changed_settings()
{
	// Starting from the defaults makes the result independent of earlier changes. It also resets
	// PlayerCfg, so a caller that wants these settings active has to assign the returned value.
	reset_player_config();
	pilot_settings c = PlayerCfg;
	c.control_type = 2;
	c.hud = 3;
	c.respawnkey = 1;
	c.mouselook = 3;
	// Reversing and rotating keep each entry exactly once, so the check on reading accepts both
	// orders as they are.
	std::reverse(c.primary_order.begin(), c.primary_order.end());
	std::rotate(c.secondary_order.begin(), c.secondary_order.begin() + 2, c.secondary_order.end());
	// Each device gets its own range of values: control 0 is 1 on the first device, 61 on the
	// second and 121 on the third, so swapped blocks would show. The first game's pilot file
	// stores 50 controls per device, so just those are changed there.
	for (std::size_t d = 0; d < BINDING_DEVICES; ++d)
		for (std::size_t i = 0; i < (ZV_GAME == 1 ? 50u : MAX_CONTROLS); ++i)
			c.key_settings[d][i] = std::uint8_t(d * 60 + i + 1);
	// Invert flags hold only 0 or 1 (applying the bindings forces any other value to 0).
	for (const auto &[screen, device] : {std::pair{KCONFIG_JOYSTICK, BINDING_JOYSTICK}, std::pair{KCONFIG_MOUSE, BINDING_MOUSE}})
	{
		const kc_items_view items = kconfig_items(screen);
		for (std::size_t i = 0; i < items.size(); ++i)
			if (items[i].type == KC_INVERT)
				c.key_settings[device][i] = std::uint8_t(i & 1);
	}
	// A row with all three places filled, unlike the defaults, which use just the first.
	c.weapon_key_settings[9] = {0x2f, 3, 4};
	c.default_difficulty = 3;
	c.auto_leveling = 0;
	c.NHighestLevels = 3;
	set_text(c.HighestLevels[1].shortname, "zq2");
	c.HighestLevels[1].level_num = 7;
	set_text(c.HighestLevels[2].shortname, "mymission");
	c.HighestLevels[2].level_num = 2;
	c.keyboard_sensitivity = {1, 2, 3, 4, 5};
	c.joystick_sensitivity = {1, 2, 3, 4, 5, 6};
	c.joystick_deadzone = {6, 5, 4, 3, 2, 1};
	c.joystick_linearity = {0, 1, 0, 1, 0, 16};
	c.joystick_speed = {9, 9, 9, 9, 9, 9};
	c.mouse_flightsim = 1;
	c.mouse_sensitivity = {11, 12, 13, 14, 15, 16};
	c.mouse_overrun = {1, 1, 2, 2, 3, 3};
	c.mouse_fsdead = 7;
	c.mouse_fsindi = 0;
	c.cockpit_mode = 3;
	set_text(c.multi_macros[0], "first macro");
	set_text(c.multi_macros[3], "last one");
	c.rettype = 5;
	c.retrgba = {2, 4, 6, 8};
	c.retsize = 4;
#if ZV_GAME >= 2
	c.cockpit_window_views = {2, 4};
	c.net_kills_total = 123;
	c.net_deaths_total = 45;
	c.missile_view = 2;
	c.headlight_on_when_picked_up = 0;
	c.guided_in_main_view = 1;
	// The pilot file holds one name and reading puts it in both fields, so they must agree here
	// for the comparison after a reload to succeed.
	set_text(c.guidebot_name, "BUDDY");
	set_text(c.guidebot_name_real, "BUDDY");
	c.escorthotkeys = 0;
#else
	c.bombgauge = 0;
#endif
	c.persistentdebris = 1;
	c.prshot = 1;
	c.noredundancy = 1;
	c.multimessages = 1;
	c.multipinghud = 1;
	c.norankings = 1;
	c.automapfreeflight = 1;
	c.nofireautoselect = 2;
	c.cycleautoselectonly = 1;
	c.cloakinvultimer = 1;
	c.alphaeffects = 1;
	c.dynlightcolor = 1;
	return c;
}

// The settings are spread over two files, so the comparison of the whole structure succeeds only
// if both are written and both are read.
TEST_F(pilot_files, every_setting_survives_a_save_and_a_read)
{
	const pilot_settings changed = changed_settings();
	PlayerCfg = changed;
	save_player_profile();
	EXPECT_FALSE(file("tester.plr").empty());
	EXPECT_FALSE(file("tester.qln").empty());
	// The temporary name must be gone after a successful save.
	EXPECT_FALSE(std::filesystem::exists(dir.file("tester.pl$")));
	// Wipes the settings in memory, so that what is compared below can have come only from the
	// files.
	reset_player_config();
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_TRUE(PlayerCfg == changed);
	// Repeats parts of the comparison above, so that a failure shows which block differs.
	for (std::size_t d = 0; d < BINDING_DEVICES; ++d)
		EXPECT_EQ(PlayerCfg.key_settings[d], changed.key_settings[d]) << d;
	EXPECT_EQ(PlayerCfg.primary_order, changed.primary_order);
	EXPECT_EQ(std::string(PlayerCfg.multi_macros[0].data()), "first macro");
	EXPECT_EQ(qln_file_build(PlayerCfg), qln_file_build(changed));
}

TEST_F(pilot_files, nothing_is_written_while_a_demo_plays_back)
{
	demo_state = ND_STATE_PLAYBACK;
	save_player_profile();
	// Set back before the checks, so the state does not stay behind for other tests.
	demo_state = ND_STATE_NORMAL;
	EXPECT_FALSE(std::filesystem::exists(dir.file("tester.plr")));
	EXPECT_FALSE(std::filesystem::exists(dir.file("tester.qln")));
	EXPECT_FALSE(std::filesystem::exists(dir.file("zorvane.cfg")));
}

TEST_F(pilot_files, a_failed_write_keeps_the_old_files)
{
	PlayerCfg.default_difficulty = 3;
	save_player_profile();
	// The contents are kept from a save that worked, to compare byte for byte after the one that
	// fails.
	const bytes plr = file("tester.plr"), qln = file("tester.qln");
	// The temporary files can't be made: a directory holds their names.
	for (const char *name : {"tester.pr$", "tester.pl$"})
		std::filesystem::create_directory(dir.file(name));
	// The difficulty lives in the pilot file and the hud in the options file, so one value of each
	// file changes and both saves are put to the test.
	PlayerCfg.default_difficulty = 0;
	PlayerCfg.hud = 2;
	save_player_profile();
	EXPECT_EQ(file("tester.plr"), plr);
	EXPECT_EQ(file("tester.qln"), qln);
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_EQ(PlayerCfg.default_difficulty, 3);
	EXPECT_EQ(PlayerCfg.hud, 0);
}

TEST_F(pilot_files, players_directory_prefixes_every_name_and_is_made_on_demand)
{
	// With the option on, names get the directory in front, and the ten-letter callsign is cut to
	// eight letters.
	zvc::Game_args.sys_use_players_dir = -8;
	EXPECT_EQ(pilot_file_path("abcdefghij", "plr"), "Players/abcdefgh.plr");
	save_player_profile();
	// Turned off before the checks, because the last one expects a plain name without the
	// directory.
	zvc::Game_args.sys_use_players_dir = 0;
	EXPECT_TRUE(std::filesystem::exists(dir.file("Players/tester.plr")));
	EXPECT_TRUE(std::filesystem::exists(dir.file("Players/tester.qln")));
	EXPECT_EQ(pilot_file_path("abc", "qln"), "abc.qln");
}

TEST_F(pilot_files, weapon_orders_are_checked)
{
	using order = std::array<std::uint8_t, WEAPON_ORDER_BYTES>;
	// A broken order is replaced as a whole by 255 followed by the slot numbers in rising order:
	// 255, 0, 1, 2 and so on.
	order repaired{};
	repaired[0] = 255;
	for (std::size_t i = 1; i < repaired.size(); ++i)
		repaired[i] = std::uint8_t(i - 1);
	order good = PlayerCfg.primary_order;
	EXPECT_TRUE(validate_weapon_order(good));
	EXPECT_EQ(good, PlayerCfg.primary_order);
	// With the first entry doubled, one weapon appears twice and another is missing.
	order repeated = good;
	repeated[1] = repeated[0];
	order two_cuts = good;
	// The default order already ends in 255, so this makes a second one and drops a weapon.
	two_cuts[0] = 255;
	order out_of_range = good;
	// Slot numbers start at 0, so WEAPON_SLOTS itself is the first value out of range.
	out_of_range[0] = std::uint8_t(WEAPON_SLOTS);
	// Each order is taken as a copy because the check repairs its argument in place.
	for (order o : {repeated, two_cuts, out_of_range}) {
		EXPECT_FALSE(validate_weapon_order(o));
		EXPECT_EQ(o, repaired);
	}
}

#if ZV_GAME >= 2
// A pilot file of a version laid out from the format's table, little- or big-endian.
struct plr_values
{
	// The version decides which of the optional fields plr_fixture writes.
	std::uint16_t version = 24;
	bool big_endian = false;
	std::uint16_t n = 2;
	std::uint32_t kills = 12, deaths = 34;
	// When false, the guard number is written one too high, so it no longer fits the totals.
	bool good_guard = true;
	std::array<std::uint8_t, 11> primary{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
	std::array<std::uint8_t, 11> secondary{255, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
	const char *guidebot = "BUDDY";
	const char *second_name = "mymission";   // nine characters: no room for the zero
};

// Writes the format by hand instead of using the program's writer, so that a mistake shared by
// writer and reader can't cancel out.
bytes plr_fixture(const plr_values &v)
{
	bytes b;
	auto u8 = [&](unsigned x) { b.push_back(std::uint8_t(x)); };
	auto u16 = [&](unsigned x) {
		if (v.big_endian) { u8(x >> 8); u8(x); } else { u8(x); u8(x >> 8); }
	};
	// Builds on u16, which orders the two bytes, while this orders the two halves. 0x01020304
	// comes out as 01 02 03 04 in big-endian form and as 04 03 02 01 otherwise.
	auto u32 = [&](std::uint32_t x) {
		if (v.big_endian) { u16(x >> 16); u16(x & 0xffff); } else { u16(x & 0xffff); u16(x >> 16); }
	};
	// Pads with zeros up to n bytes, or cuts at n without a closing zero, as happens to a
	// nine-letter name in a nine-byte field.
	auto text = [&](const char *s, std::size_t n) {
		for (std::size_t i = 0; i < n; ++i)
			u8(i < std::strlen(s) ? s[i] : 0);
	};
	// 0: signature, 4: version, 6: reserved
	if (v.big_endian) { u8('Z'); u8('P'); u8('L'); u8('R'); } else { u8('R'); u8('L'); u8('P'); u8('Z'); }
	u16(v.version);
	u32(0);
	u8(3);   // 10 default_difficulty
	u8(0);   // 11 auto_leveling
	u8(1);   // 12 reticle flag
	u8(2);   // 13 cockpit_mode
	u8(0);   // 14 reserved
	u8(2);   // 15 missile_view
	u8(0);   // 16 headlight_on_when_picked_up
	u8(1);   // 17 guided_in_main_view
	// From version 19 on there is one more byte here, so everything from the level count onwards
	// lies one byte further back than in older files.
	if (v.version >= 19)
		u8(0);   // 18 reserved
	u16(v.n);
	// The entries get levels 4 and 5, which lets a test tell them apart.
	for (unsigned i = 0; i < v.n; ++i) {   // 10 bytes an entry
		text(i ? v.second_name : "zq2", 9);
		u8(i + 4);
	}
	for (const char *m : {"one", "two", "three", "four"})
		text(m, 35);
	for (unsigned i = 0; i < 60; ++i)
		u8(i);          // keyboard
	for (unsigned i = 0; i < 60; ++i)
		u8(100 + i);    // joystick
	// Filler of 180 bytes lies between the joystick and mouse blocks. Its value differs from the
	// first byte of the mouse block, so a reader that skips too little is noticed.
	b.insert(b.end(), 180, 0x30);
	for (unsigned i = 0; i < 60; ++i)
		u8(200 - i);    // mouse
	// The filler behind the mouse block grew from 60 to 120 bytes with version 20.
	b.insert(b.end(), v.version >= 20 ? 120 : 60, 0x30);
	u8(1);   // control_type
	if (v.version >= 21)
		u8(0);
	u8(8);
	// The two orders are interleaved, one primary and one secondary entry at a time, not stored
	// one after the other.
	for (unsigned i = 0; i < 11; ++i) {
		u8(v.primary[i]);
		u8(v.secondary[i]);
	}
	u32(1);  // cockpit windows
	u32(3);
	if (v.version >= 22) {
		u32(v.kills);
		u32(v.deaths);
	}
	if (v.version >= 23)
		u32(net_totals_guard(v.kills, v.deaths) + (v.good_guard ? 0 : 1));
	// This text has no fixed length: it ends with its zero, so "BUDDY" takes six bytes and the
	// position of what follows depends on the name.
	if (v.version >= 18)
		text(v.guidebot, std::strlen(v.guidebot) + 1);
	if (v.version >= 24)
		text("DOS joystick", 13);
	return b;
}

TEST_F(pilot_files, the_written_pilot_file_is_the_format_laid_out_byte_by_byte)
{
	// Sets the same values that plr_fixture writes, so the program's own output can be held
	// against the hand-made file.
	pilot_settings &c = PlayerCfg;
	c.default_difficulty = 3;
	c.auto_leveling = 0;
	c.cockpit_mode = 2;
	c.missile_view = 2;
	c.headlight_on_when_picked_up = 0;
	c.guided_in_main_view = 1;
	c.NHighestLevels = 2;
	set_text(c.HighestLevels[0].shortname, "zq2");
	c.HighestLevels[0].level_num = 4;
	set_text(c.HighestLevels[1].shortname, "mymission");
	c.HighestLevels[1].level_num = 5;
	const char *macros[] = {"one", "two", "three", "four"};
	for (unsigned i = 0; i < 4; ++i)
		set_text(c.multi_macros[i], macros[i]);
	for (unsigned i = 0; i < 60; ++i) {
		c.key_settings[0][i] = std::uint8_t(i);
		c.key_settings[1][i] = std::uint8_t(100 + i);
		c.key_settings[2][i] = std::uint8_t(200 - i);
	}
	c.control_type = 1;
	plr_values v;
	// The setting holds eight letters and a zero, so the expected file must have the cut name and
	// not the nine letters of the fixture's default.
	v.second_name = "mymissio";
	c.primary_order = v.primary;
	c.secondary_order = v.secondary;
	c.cockpit_window_views = {1, 3};
	c.net_kills_total = 12;
	c.net_deaths_total = 34;
	// The other name field keeps its default, so finding "BUDDY" in the file shows that this is
	// the field that gets written.
	set_text(c.guidebot_name_real, "BUDDY");
	const bytes built = plr_file_build(c);
	const bytes expected = plr_fixture(v);
	// The fixed parts of version 24 add up to 686 bytes; two level entries add 20, "BUDDY" with
	// its zero 6 and the joystick text 13, which gives 725.
	ASSERT_EQ(built.size(), 686 + 10 * 2 + 6 + 13u);
	// Equal lengths are required first, so the loop below can index both files.
	ASSERT_EQ(expected.size(), built.size());
	for (std::size_t i = 0; i < built.size(); ++i)
		ASSERT_EQ(int(built[i]), int(expected[i])) << "offset " << i;
}

TEST_F(pilot_files, versions_17_to_24_in_either_byte_order)
{
	// The reader is not told the byte order; it has to find it from the signature, whose four
	// letters are reversed in a big-endian file.
	for (const bool big : {false, true})
		for (std::uint16_t version = 17; version <= 24; ++version) {
			SCOPED_TRACE(testing::Message() << "version " << version << (big ? " big-endian" : ""));
			plr_values v;
			v.version = version;
			v.big_endian = big;
			put("tester.plr", plr_fixture(v));
			// Fields that an older version lacks must show their defaults, not values left from
			// the round before.
			reset_player_config();
			ASSERT_EQ(read_player_file(), 0);
			const pilot_settings &c = PlayerCfg;
			EXPECT_EQ(c.default_difficulty, 3);
			EXPECT_EQ(c.cockpit_mode, 2);
			EXPECT_EQ(c.missile_view, 2);
			EXPECT_EQ(c.guided_in_main_view, 1);
			// Stops the test if the count is wrong, since the checks below look at the second
			// entry.
			ASSERT_EQ(c.NHighestLevels, 2);
			EXPECT_STREQ(c.HighestLevels[1].shortname.data(), "mymissio");   // 8 characters and the forced zero
			EXPECT_EQ(c.HighestLevels[1].level_num, 5);
			EXPECT_STREQ(c.multi_macros[2].data(), "three");
			EXPECT_EQ(c.key_settings[1][59], 159);
			EXPECT_EQ(c.key_settings[2][0], 200);
			EXPECT_EQ(c.control_type, 1);
			EXPECT_EQ(c.primary_order, v.primary);
			EXPECT_EQ(c.secondary_order, v.secondary);
			EXPECT_EQ(c.cockpit_window_views, (std::array<int, 2>{1, 3}));
			// The totals were added in version 22 and the guide's name in version 18; older files
			// leave the defaults of 0 and "GUIDE-BOT".
			EXPECT_EQ(c.net_kills_total, version >= 22 ? 12 : 0);
			EXPECT_EQ(c.net_deaths_total, version >= 22 ? 34 : 0);
			EXPECT_STREQ(c.guidebot_name.data(), version >= 18 ? "BUDDY" : "GUIDE-BOT");
			EXPECT_STREQ(c.guidebot_name_real.data(), version >= 18 ? "BUDDY" : "GUIDE-BOT");
		}
}

TEST_F(pilot_files, refused_files_give_their_messages)
{
	struct row
	{
		const char *what;
		bytes file;
		const char *message;
	};
	plr_values old;
	// One below 17, the oldest version that is accepted.
	old.version = 16;
	plr_values many;
	// One above the 5000 entries that the settings can hold. The count has to be refused before
	// any entry is stored.
	many.n = 5001;
	bytes wrong = plr_fixture({});
	wrong[0] = 'X';
	const row rows[] = {
		{"signature", wrong, "Invalid player file"},
		{"version 16", plr_fixture(old), ""},   // game text 201
		{"5001 highest levels", plr_fixture(many), "Invalid player file"},
	};
	for (const row &r : rows) {
		pilot_settings c;
		const plr_read_outcome o = plr_file_read(r.file, c);
		EXPECT_EQ(o.result, -1) << r.what;
		// A refusal is an ordinary result that returns to the caller, unlike a fatal one, which
		// ends the program.
		EXPECT_FALSE(o.fatal) << r.what;
		EXPECT_EQ(o.message, r.message) << r.what;
	}
	// A refused file changes nothing.
	PlayerCfg.hud = 2;
	put("tester.plr", wrong);
	EXPECT_EQ(read_player_file(), -1);
	EXPECT_EQ(PlayerCfg.hud, 2);
}

TEST_F(pilot_files, pilot_file_values_beyond_the_menus_are_limited)
{
	// Bytes 10, 13 and 15 lie in front of the first version-dependent byte, so these positions
	// hold for each version.
	bytes f = plr_fixture({});
	f[10] = 200;   // default_difficulty
	f[13] = 9;     // cockpit_mode
	f[15] = 7;     // missile_view
	pilot_settings c;
	ASSERT_EQ(plr_file_read(f, c).result, 0);
	// Too large a value is brought down to the largest one allowed instead of the file being
	// refused: 200 becomes 4, 9 becomes 4 and 7 becomes 2.
	EXPECT_EQ(c.default_difficulty, 4);
	EXPECT_EQ(c.cockpit_mode, 4);
	EXPECT_EQ(c.missile_view, 2);
}

TEST_F(pilot_files, a_guard_mismatch_clears_the_totals_and_writes_the_pilot_again)
{
	plr_values v;
	v.good_guard = false;
	put("tester.plr", plr_fixture(v));
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_EQ(PlayerCfg.net_kills_total, 0);
	EXPECT_EQ(PlayerCfg.net_deaths_total, 0);
	// Reads the file on disk once more into separate settings. If the totals had been cleared in
	// memory alone, the old guard would fail here again.
	pilot_settings again;
	const plr_read_outcome o = plr_file_read(file("tester.plr"), again);
	EXPECT_EQ(o.result, 0);
	EXPECT_FALSE(o.guard_failed);
	EXPECT_EQ(again.net_kills_total, 0);
}

TEST_F(pilot_files, broken_weapon_orders_are_repaired_on_reading)
{
	plr_values v;
	// Slot 2 now appears twice and slot 3 not at all.
	v.primary[3] = 2;
	// The slots end at 9, so 10 is out of range; it also overwrites the order's single 255.
	v.secondary[0] = 10;
	put("tester.plr", plr_fixture(v));
	ASSERT_EQ(read_player_file(), 0);
	const std::array<std::uint8_t, 11> repaired{255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
	EXPECT_EQ(PlayerCfg.primary_order, repaired);
	EXPECT_EQ(PlayerCfg.secondary_order, repaired);
}

TEST_F(pilot_files, a_short_number_ends_the_program_naming_the_reader)
{
	const bytes good = plr_fixture({});
	// Keeps bytes 0 to 10, so the difficulty is the last value present and the read at offset 11
	// finds nothing.
	put("tester.plr", bytes(good.begin(), good.begin() + 11));
	// The expected text is a regular expression that leaves the line number open, so moving code
	// in the reader does not break the test.
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			read_player_file();
		},
		"similar.main.playsave:[0-9]+: read_player_file: error: reading at 11");
}
#endif

TEST_F(pilot_files, damaged_pilot_files_are_read_or_refused_never_crash)
{
	PlayerCfg = changed_settings();
	const bytes good = plr_file_build(PlayerCfg);
	std::mt19937 rng(23);
	// Counts the three ways a read can end. Each must occur at least once, or the damage would not
	// have reached that path.
	unsigned read = 0, refused = 0, fatal = 0;
	zvtest::for_each_damaged_copy(good, rng, 400, [&](const bytes &f) {
		pilot_settings c;
		const plr_read_outcome o = plr_file_read(f, c);
		// Fatal is looked at first, so such a file is not counted among the refusals whatever its
		// result says.
		if (o.fatal)
			++fatal;
		else if (o.result < 0)
			++refused;
		else {
			++read;
			EXPECT_LE(c.NHighestLevels, MAX_HIGHEST_LEVELS);
			// Whatever the file holds, the last byte of each macro must be zero, because the
			// macros are used as C strings.
			for (const auto &m : c.multi_macros)
				EXPECT_EQ(m.back(), 0);
		}
	});
	EXPECT_GT(read, 0u);
	EXPECT_GT(refused, 0u);
	EXPECT_GT(fatal, 0u);
	// A damaged options file reads without trouble too.
	const std::string qln = qln_file_build(PlayerCfg);
	zvtest::for_each_damaged_copy(bytes(qln.begin(), qln.end()), rng, 300, [&](bytes f) {
		// The options reader takes a C string, so a closing zero is added behind the damaged
		// bytes.
		f.push_back(0);
		pilot_settings c = PlayerCfg;
		qln_file_read(reinterpret_cast<const char *>(f.data()), c);
		// Checked for any damaged text, because a dead zone outside the slider's range would upset
		// the axis formula.
		for (const int s : c.joystick_deadzone)
			EXPECT_TRUE(s >= 0 && s <= SETTING_SLIDER_MAX);
	});
}

TEST_F(pilot_files, options_file_rules)
{
	// The two games use different header lines, but the sections below are the same.
	const std::string header = ZV_GAME == 1 ? "[ZV1 Options]\n" : "[ZV2 OPTIONS]\n";
	pilot_settings c = PlayerCfg;
	// Set beforehand so that it can be seen being cleared.
	c.mouselook = 3;
	// Mixes good lines with ones that must be ignored or corrected: indices that are too large,
	// missing or not numbers, values outside their range, an unknown section, a weapon row with
	// too few values and lines behind the final "[end]".
	qln_file_read((header +
		"[keyboard]\nsensitivity0=3\nsensitivity5=9\nsensitivityx=9\nsensitivity=9\nsensitivity01=4\n[end]\n"
		"[joystick]\nsensitivity5=2\nsensitivity6=9\ndeadzone0=200\nlinearity1=-4\nspeed2=junk\n[end]\n"
		"[strange]\nhud=3\nmore=1\n[end]\n"
		"[weapon keys v2]\n0=0x10,0x1,0x2\n1=0x11,0x3\n10=0x1,0x2,0x3\n[end]\n"
		"[cockpit]\nhud=9\nrettype=1\nretrgba=1,64,-3,8\nretsize=3\n[end]\n"
		"[toggles]\nprshot=5\nnofireautoselect=2\nno equals here\n[end]\n"
		"[qln version]\nqln version=0.56.0\n[end]\n"
		"[end]\n"
		"[graphics]\nalphaeffects=1\n[end]\n").c_str(), c);
	// Index 5, the letter x and a missing index leave the other entries at their default of 16.
	EXPECT_EQ(c.keyboard_sensitivity, (std::array<int, 5>{3, 4, 16, 16, 16}));   // "01" is index 1
	EXPECT_EQ(c.joystick_sensitivity[5], 2);
	EXPECT_EQ(c.joystick_deadzone[0], SETTING_SLIDER_MAX);   // a larger dead zone would break the axis formula
	EXPECT_EQ(c.joystick_linearity[1], 0);
	EXPECT_EQ(c.joystick_speed[2], 0);                       // garbage reads as 0
	// Weapon row 0 is stored at index 9 and row 1 at index 0, the order of the number keys on a
	// keyboard. Row 10 does not wrap round to index 9.
	EXPECT_EQ(c.weapon_key_settings[9], (std::array<std::uint8_t, 3>{0x10, 1, 2}));
	EXPECT_EQ(c.weapon_key_settings[0], (std::array<std::uint8_t, 3>{2, 255, 255}));   // two values change nothing
	EXPECT_EQ(c.hud, 3);          // from "[cockpit]", clamped; the unknown section's line was skipped
	EXPECT_EQ(c.rettype, 0);      // type 1 is no reticle the menu offers
	// Each colour part is limited by itself to 0 to 32: 64 becomes 32 and -3 becomes 0.
	EXPECT_EQ(c.retrgba, (std::array<int, 4>{1, 32, 0, 8}));
	EXPECT_EQ(c.retsize, 3);
	EXPECT_EQ(c.prshot, 1);
	EXPECT_EQ(c.nofireautoselect, 2);
	EXPECT_EQ(c.mouselook, 0);    // cleared when "[toggles]" starts
	// An options file marked 0.56.0 ends with mouse controls 28 and 29 at 255, whatever they were
	// bound to.
	EXPECT_EQ(c.key_settings[BINDING_MOUSE][28], 255);
	EXPECT_EQ(c.key_settings[BINDING_MOUSE][29], 255);
	EXPECT_EQ(c.alphaeffects, 0); // after the closing "[end]" nothing is read
	// The same mouse lines under another version keep their bindings.
	pilot_settings d = PlayerCfg;
	d.key_settings[BINDING_MOUSE][28] = 7;
	qln_file_read("[qln version]\nqln version=0.59.100\n[end]\n[end]\n", d);
	EXPECT_EQ(d.key_settings[BINDING_MOUSE][28], 7);
}

TEST_F(pilot_files, a_pilot_without_options_file_has_the_default_options)
{
	// These settings stay in memory, so the defaults seen below must have been put back by the
	// read itself.
	PlayerCfg = changed_settings();
	save_player_profile();
	std::filesystem::remove(dir.file("tester.qln"));
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_EQ(PlayerCfg.keyboard_sensitivity[0], 16);
	EXPECT_EQ(PlayerCfg.retrgba[1], 32);
	// The difficulty comes from the pilot file, which is still there, so it keeps the saved value
	// while the options fall back.
	EXPECT_EQ(PlayerCfg.default_difficulty, 3);
}

TEST_F(pilot_files, highest_levels_per_mission)
{
	set_mission("missions/Alpha");
	// The search adds an entry if it finds none, so the count goes from 1 to 2. The name is the
	// part of the path behind the last slash, and the level starts at 0.
	highest_level_entry &e = find_highest_level_entry();
	EXPECT_EQ(PlayerCfg.NHighestLevels, 2);
	EXPECT_STREQ(e.shortname.data(), "Alpha");
	EXPECT_EQ(e.level_num, 0);
	set_highest_level(3);
	EXPECT_EQ(get_highest_level(), 3);
	set_highest_level(2);   // lower: kept
	EXPECT_EQ(get_highest_level(), 3);
	set_mission("ALPHA");   // names compare without case
	EXPECT_EQ(get_highest_level(), 3);
	EXPECT_EQ(PlayerCfg.NHighestLevels, 2);
	// Saved with the pilot, and unsaved settings survive (nothing reads the file again).
	PlayerCfg.hud = 2;
	set_mission("beta");
	// Setting a level also saves the pilot, which is why the hud value changed just before is
	// found in the file afterwards.
	set_highest_level(5);
	reset_player_config();
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_EQ(PlayerCfg.hud, 2);
	EXPECT_EQ(get_highest_level(), 5);
	// A name longer than an entry holds finds its entry again.
	set_mission("missions/averylongname");
	// The name is cut to "averylon" when it is stored, and the search must compare the cut form;
	// with the full name it would add a new entry on each call.
	set_highest_level(4);
	const std::uint16_t count = PlayerCfg.NHighestLevels;
	EXPECT_EQ(get_highest_level(), 4);
	EXPECT_EQ(PlayerCfg.NHighestLevels, count);
	// A mission without a short name shares the level of "HALVERN".
	set_mission("halvern");
	set_highest_level(9);
	set_mission("");
	EXPECT_EQ(get_highest_level(), 9);
	// All 5000 in use: the last is overwritten.
	PlayerCfg.NHighestLevels = MAX_HIGHEST_LEVELS;
	set_mission("newcomer");
	highest_level_entry &last = find_highest_level_entry();
	// Compares addresses, so this proves that the last place in the array is used again and
	// nothing is written behind it.
	EXPECT_EQ(&last, &PlayerCfg.HighestLevels[MAX_HIGHEST_LEVELS - 1]);
	EXPECT_EQ(PlayerCfg.NHighestLevels, MAX_HIGHEST_LEVELS);
	// A count above the limit would index past the array, so the search throws instead. The count
	// is set back to 1 afterwards.
	PlayerCfg.NHighestLevels = MAX_HIGHEST_LEVELS + 1;
	EXPECT_THROW(find_highest_level_entry(), zvc::partial_range_error);
	PlayerCfg.NHighestLevels = 1;
}

TEST_F(pilot_files, netgame_profile_round_trip_and_values_out_of_range)
{
	netgame_record ng;
	set_text(ng.game_name, "My Game");
	ng.gamemode = 3;
	ng.RefusePlayers = 1;
	ng.difficulty = 4;
	// All bits of the low byte are set except 1 and 7, the two that a profile does not carry.
	ng.game_flags = 0x7d;
	ng.AllowedItems = 0xfedcba98u;
	ng.SpawnGrantedItems = 0x1234;
	// Three numbers of three bits each are packed together: 5 + 3 * 8 + 7 * 64 = 477. Each can go
	// up to 7, which is why the file further down tries 8.
	ng.duplicate_powerups = 5 | (3 << 3) | (7 << 6);
	ng.Allow_marker_view = 1;
	ng.AlwaysLighting = -2;
	ng.ShowEnemyNames = 1;
	ng.BrightPlayers = 1;
	ng.InvulAppear = 4;
	ng.KillGoal = 10;
	ng.PlayTimeAllowed = -7;
	ng.control_invul_time = 100000;
	ng.PacketsPerSec = 20;
	ng.NoFriendlyFire = 1;
	ng.Mouselook = 1;
	ng.Tracker = 1;
	save_netgame_settings(ng);
	// A fresh record, so the values checked below must come from the file.
	netgame_record back;
	load_netgame_settings(back);
	EXPECT_STREQ(back.game_name.data(), "My Game");
	EXPECT_EQ(back.AllowedItems, ng.AllowedItems);
	EXPECT_EQ(back.duplicate_powerups, ng.duplicate_powerups);
	EXPECT_EQ(back.AlwaysLighting, -2);
	EXPECT_EQ(back.control_invul_time, 100000);
	EXPECT_EQ(back.PlayTimeAllowed, -7);
	EXPECT_EQ(back.Tracker, 1);
	EXPECT_EQ(back.game_flags, 0x7d);

	// A value that does not fit its field is dropped, not clamped: 70000 is more than 16 bits
	// hold, 256 more than 8 bits, and 12x is not a whole number.
	put("tester.ngp", "game_name=\nSpawnGrantedItems=70000\ngamemode=256\ngame_flags=255\n"
		"DuplicatePrimaries=8\nPacketsPerSec=40000\nKillGoal=12x\nunknown=1\nngp version=0.59.100\n");
	netgame_record kept = back;
	// Sets just bits 1 and 7. The file supplies the other six, so 0x82 and 0x7d together give
	// 0xff.
	kept.game_flags = 0x82;
	load_netgame_settings(kept);
	EXPECT_STREQ(kept.game_name.data(), "My Game");
	EXPECT_EQ(kept.SpawnGrantedItems, 0x1234);
	EXPECT_EQ(kept.gamemode, 3);
	EXPECT_EQ(kept.game_flags, 0xff);   // bits 1 and 7 kept, the others taken
	EXPECT_EQ(kept.duplicate_powerups, back.duplicate_powerups);
	EXPECT_EQ(kept.PacketsPerSec, 20);
	EXPECT_EQ(kept.KillGoal, 10);
}

#if ZV_GAME == 1
TEST_F(pilot_files, first_game_pilot_file_sizes)
{
	PlayerCfg = changed_settings();
	const bytes good = plr_file_build(PlayerCfg);
	// Each level entry takes 10 bytes on top of the fixed 2252, so three entries give 2282.
	ASSERT_EQ(good.size(), 2252 + 10u * PlayerCfg.NHighestLevels);
	struct row
	{
		std::size_t size;
		bool accepted;
	};
	// The reader tells the file forms apart by length alone, after taking off 10 bytes for each
	// level entry; 2253 matches none of them.
	for (const row r : {row{2212, true}, row{2220, true}, row{2252, true}, row{2260, true}, row{2253, false}}) {
		bytes f = good;
		// Cuts the end off for the smaller sizes and fills up with zeros for 2260.
		f.resize(r.size + 10u * PlayerCfg.NHighestLevels, 0);
		pilot_settings c;
		const plr_read_outcome o = plr_file_read(f, c);
		EXPECT_EQ(o.result, r.accepted ? 0 : -1) << r.size;
		if (!r.accepted) {
			EXPECT_EQ(o.message, "Error invalid or unknown\nplayerfile-size");
		} else if (r.size >= 2252) {
			// The shorter files have lost bytes from the end, so the bindings are compared only
			// where all three blocks are still complete.
			for (std::size_t d = 0; d < BINDING_DEVICES; ++d)
				EXPECT_TRUE(std::equal(c.key_settings[d].begin(), c.key_settings[d].begin() + 50,
					PlayerCfg.key_settings[d].begin())) << r.size << " block " << d;
		}
	}
	// An old saved game in the pilot file is refused with a message.
	bytes saved = good;
	// Ten saved-game records of 174 bytes follow the level entries. With three entries this is
	// byte 20 + 30 + 174 = 224, the first byte of the second record.
	saved[20 + 10 * PlayerCfg.NHighestLevels + 174] = 1;
	pilot_settings c;
	const plr_read_outcome o = plr_file_read(saved, c);
	EXPECT_EQ(o.result, -1);
	EXPECT_EQ(o.message, "old save game not supported");
}

TEST_F(pilot_files, first_game_pilot_file_laid_out_byte_by_byte)
{
	pilot_settings &c = PlayerCfg;
	c.default_difficulty = 2;
	c.auto_leveling = 0;
	c.NHighestLevels = 1;
	set_text(c.HighestLevels[0].shortname, "zorvane");
	c.HighestLevels[0].level_num = 6;
	for (unsigned i = 0; i < 50; ++i) {
		c.key_settings[0][i] = std::uint8_t(i);
		c.key_settings[1][i] = std::uint8_t(100 + i);
		c.key_settings[2][i] = std::uint8_t(200 - i);
	}
	c.control_type = 3;
	bytes b;
	auto u8 = [&](unsigned x) { b.push_back(std::uint8_t(x)); };
	auto u16 = [&](unsigned x) { u8(x); u8(x >> 8); };
	// Writes the low half first, so each number has its lowest byte in front.
	auto u32 = [&](unsigned x) { u16(x & 0xffff); u16(x >> 16); };
	u8('R'); u8('L'); u8('P'); u8('Z');   // 0 signature
	u16(8);                                 // 4 saved-game format
	u16(16);                                // 6 pilot version
	u32(1);                                 // 8 highest-level count
	u32(2);                                 // 12 default_difficulty
	u32(0);                                 // 16 auto_leveling
	// The explicit length of 9 keeps the two zeros in the string; without it the text would end at
	// the first one.
	for (const char ch : std::string("zorvane\0\0", 9))   // 20 the entry: name and level
		u8(std::uint8_t(ch));
	u8(6);
	b.insert(b.end(), 1740, 0);             // 30 ten empty saved-game records
	for (const auto &m : c.multi_macros)    // 1770 macros
		for (const char ch : m)
			u8(std::uint8_t(ch));
	for (unsigned i = 0; i < 50; ++i)
		u8(i);                              // 1910 keyboard
	for (unsigned i = 0; i < 50; ++i)
		u8(100 + i);                        // 1960 joystick
	// The joystick and mouse blocks each have filler behind them, 150 bytes and 50 bytes, which
	// the writer has to reproduce exactly.
	b.insert(b.end(), 150, 0x30);           // 2010 filler
	for (unsigned i = 0; i < 50; ++i)
		u8(200 - i);                        // 2160 mouse
	b.insert(b.end(), 50, 0x30);            // 2210 filler
	u8(3);                                  // 2260 control_type
	u8(8);
	const bytes built = plr_file_build(c);
	ASSERT_EQ(built.size(), b.size());
	for (std::size_t i = 0; i < b.size(); ++i)
		ASSERT_EQ(int(built[i]), int(b[i])) << "offset " << i;
	pilot_settings back;
	// The same hand-made bytes are read back, so writer and reader are both held to this layout.
	ASSERT_EQ(plr_file_read(b, back).result, 0);
	EXPECT_EQ(back.HighestLevels[0], c.HighestLevels[0]);
	EXPECT_EQ(back.control_type, 3);
	EXPECT_EQ(back.key_settings[2][49], 151);
}

TEST_F(pilot_files, first_game_efficiency_file)
{
	int kills = -1, deaths = -1;
	// The pairs include zero, the largest 32-bit number and a negative one, so that the text form
	// is tried at its limits.
	for (const auto &[k, d] : {std::pair{0, 0}, std::pair{17, 5}, std::pair{123456, 99}, std::pair{2147483647, -1}}) {
		const std::string text = efficiency_file_build(k, d);
		EXPECT_TRUE(efficiency_file_read(text.c_str(), kills, deaths)) << text;
		EXPECT_EQ(kills, k);
		EXPECT_EQ(deaths, d);
	}
	// Changes the kills but not the check stored with them. The two no longer agree, so the file
	// is refused and both totals are set to 0 instead of keeping the edited number.
	std::string edited = efficiency_file_build(17, 5);
	edited.replace(edited.find("kills:17"), 8, "kills:99");
	EXPECT_FALSE(efficiency_file_read(edited.c_str(), kills, deaths));
	EXPECT_EQ(kills, 0);
	EXPECT_EQ(deaths, 0);
	// Saved beside the pilot file and read with it.
	PlayerCfg.net_kills_total = 8;
	PlayerCfg.net_deaths_total = 3;
	// The totals have a file of their own in the first game, so they need this call besides the
	// profile save; reading the pilot picks up both files.
	save_efficiency_stats();
	save_player_profile();
	reset_player_config();
	ASSERT_EQ(read_player_file(), 0);
	EXPECT_EQ(PlayerCfg.net_kills_total, 8);
	EXPECT_EQ(PlayerCfg.net_deaths_total, 3);
}
#endif

}

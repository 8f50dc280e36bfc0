// Missions in a temporary search path: the built-in missions by archive size, the list's order and
// filters, the mission files' keys and refusals, add-on archives, the choice, and the sample missions.
#include "similar/main/mission.h"

#include "common/main/console.h"
#include "common/misc/error.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "tools/lib/ham_writer.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/hog_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ZV_NS;
namespace fs = std::filesystem;

namespace {

// Matches text as a substring of a single scrollback line, so a check can give just part of a
// message, but a text split over two lines isn't found.
bool logged(const std::string &text)
{
	// Goes through every slot rather than the newest line alone, because loading can log other
	// lines after the one looked for.
	for (std::size_t i = 0; i < zvc::CON_SCROLLBACK_LINES; ++i)
		if (std::string(zvc::console_scrollback(i).line).find(text) != std::string::npos)
			return true;
	return false;
}

// Gives each test a search path in a temporary directory and starts it with no active mission. In
// the second program it also lays out a minimal built-in mission, since building the list there
// ends the program when zq2.mn2 is missing.
class missions : public zvtest::physfs_dir
{
protected:
	void SetUp() override
	{
		physfs_dir::SetUp();
		ActiveMission.reset();
		// 1000 is not one of the known archive sizes, so the list falls back to zq2.mn2 and its
		// title "Built In". Tests that need another built-in mission resize the archive
		// afterwards.
		if constexpr (ZV_GAME >= 2) {
			sized("zorvane2.hog", 1000);
			put("zq2.mn2", "name = Built In\nnum_levels = 1\nbuilt.rl2\n");
			put("built.rl2", "");
		}
	}
	// The order matters: a mission's archive lies in the temporary directory and is on the search
	// path, so it is unloaded before the base class takes both down.
	void TearDown() override
	{
		// A test can end with no mission, for example after a refused load, and an empty
		// ActiveMission must not be dereferenced.
		if (ActiveMission)
			mission_unload(*ActiveMission);
		ActiveMission.reset();
		physfs_dir::TearDown();
	}
	// Replaces the whole file if it exists, so a test can rewrite a mission between two loads. The
	// unnamed stream is closed at the end of its statement, which puts the text on disk before the
	// next call reads it.
	void put(const std::string &name, const std::string &text)
	{
		// Makes folders such as missions/sub on the way. For a name without a folder the parent is
		// the temporary directory itself and nothing is created.
		fs::create_directories(fs::path(dir.file(name)).parent_path());
		std::ofstream(dir.file(name), std::ios::binary) << text;
	}
	// A file of the given length (an archive whose size picks a built-in mission).
	void sized(const std::string &name, std::uintmax_t size)
	{
		// resize_file needs an existing file, so an empty one is written first. Growing it fills
		// it with zero bytes: only the length means something, the content is no archive.
		put(name, "");
		fs::resize_file(dir.file(name), size);
	}
	// Builds the list anew on each call, so files put since the last call are seen, and keeps the
	// list's order for the comparisons.
	std::vector<std::string> titles(bool anarchy)
	{
		std::vector<std::string> t;
		for (const mission_list_entry &e : mission_list_build(anarchy))
			t.push_back(e.title.data());
		return t;
	}
	// Loads the add-on mission "missions/<stem>" with its file's text.
	bool load_addon(const std::string &stem, const std::string &text)
	{
		// The extension and the kind set below must agree, as the entry's path carries no
		// extension to tell the two sorts of mission file apart.
		const std::string ext = ZV_GAME == 1 ? ".msn" : ".mn2";
		put("missions/" + stem + ext, text);
		// The entry is filled by hand instead of being taken from mission_list_build, so its title
		// stays empty and only path and kind steer the load.
		mission_list_entry e;
		e.path = "missions/" + stem;
		e.kind = ZV_GAME == 1 ? MISSION_KIND_FIRST_GAME : MISSION_KIND_SECOND_GAME;
		return mission_load(e);
	}
};

// Turns the fixed name buffers into strings, so that comparisons stop at the terminator and a
// failure prints readable names.
std::vector<std::string> names(const std::vector<mission_file_name> &v)
{
	std::vector<std::string> out;
	for (const auto &n : v)
		out.push_back(n.data());
	return out;
}

#if ZV_GAME >= 2
// Each row gives the archive another length and expects the list entry and the loaded mission to
// follow from that length alone.
TEST_F(missions, second_game_built_in_mission_by_archive_size)
{
	// Creates two sets of five empty files, zq2leva-1 to -4 and -s, then the same with b. That
	// makes the 8 levels and 2 secret levels of the first row; they must exist, because a built-in
	// mission ends at its first missing level.
	for (const char part : {'a', 'b'})
		for (const char *n : {"1", "2", "3", "4", "s"})
			put(std::string("zq2lev") + part + "-" + n + ".rl2", "");
	struct row
	{
		std::int32_t size;
		const char *title;
		const char *stem;
		std::size_t levels, secrets;
		bool unknown_logged;
	};
	// The last four rows all end in zq2.mn2. 7110007 and 7107354 do so silently, as known sizes,
	// while 7000000 and 1234 are unknown and log that they try it.
	const row rows[] = {
		{6132957, "Zorvane 2 OEM", "zq2", 8, 2, false},
		{4292746, "Zorvane 2 Demo", "zq2demo", 4, 1, false},
		{2292566, "Zorvane 2 Demo", "zq2demo", 4, 1, false},
		{7110007, "Built In", "zq2", 1, 0, false},
		{7107354, "Built In", "zq2", 1, 0, false},
		{7000000, "Built In", "zq2", 1, 0, true},
		{1234, "Built In", "zq2", 1, 0, true},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.size);
		zvc::console_init();
		sized("zorvane2.hog", std::uintmax_t(r.size));
		const auto list = mission_list_build(false);
		ASSERT_EQ(list.size(), 1u);
		EXPECT_STREQ(list[0].title.data(), r.title);
		EXPECT_EQ(list[0].path, r.stem);
		EXPECT_EQ(list[0].builtin_hogsize, r.size);
		EXPECT_EQ(list[0].kind, MISSION_KIND_SECOND_GAME);
		// Compared with the flag instead of just expected, so a known size that logs the message
		// fails too. For 1234 the text is "Unknown hogsize 1234, trying zq2.mn2".
		EXPECT_EQ(logged("Unknown hogsize " + std::to_string(r.size) + ", trying zq2.mn2"), r.unknown_logged);
		// Must be an ASSERT: the lines below dereference ActiveMission, which a refused load
		// leaves empty.
		ASSERT_TRUE(mission_load(list[0]));
		EXPECT_EQ(ActiveMission->last_level, r.levels);
		EXPECT_EQ(ActiveMission->n_secret_levels, r.secrets);
		// Secret levels count down from -1, so two of them end at -2 and none gives 0. The cast
		// comes before the minus because negating the unsigned count would wrap.
		EXPECT_EQ(ActiveMission->last_secret_level, -int(r.secrets));
		EXPECT_TRUE(ActiveMission->mounted_archive.empty());
	}
	// The mission still active is that of the last row, 1234, which was read from zq2.mn2.
	EXPECT_EQ(names(ActiveMission->level_names), std::vector<std::string>{"built.rl2"});
	sized("zorvane2.hog", 6132957);
	ASSERT_TRUE(mission_load(mission_list_build(false)[0]));
	// The index is zero-based: 0 to 3 are the four levels of set a, so 4 is the first one of set
	// b.
	EXPECT_EQ(ActiveMission->level_names[4].data(), std::string("zq2levb-1.rl2"));
	// Holds the base level of each secret level: the first belongs to level 1, the second to level
	// 5, the opening level of each set.
	EXPECT_EQ(ActiveMission->secret_level_table, (std::vector<std::uint8_t>{1, 5}));
	EXPECT_STREQ(ActiveMission->briefing_text_filename.data(), "brief2o.txb");
	// A data set with fewer levels than its size promises ends at the first missing level.
	fs::remove(dir.file("zq2leva-3.rl2"));
	// zq2leva-4 and all of set b are still there, yet the count is 2: levels after a gap are not
	// taken up.
	ASSERT_TRUE(mission_load(mission_list_build(false)[0]));
	EXPECT_EQ(ActiveMission->last_level, 2);
}

TEST_F(missions, a_missing_built_in_mission_file_ends_the_program)
{
	fs::remove(dir.file("zq2.mn2"));
	// The statement runs in a child process, so neither the exit nor the callback reaches the
	// other tests. The match is made against the child's stderr, which is why the callback prints
	// the error text there.
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			mission_list_build(false);
		},
		"Could not find required mission file <zq2.mn2>");
}
#endif

// Runs in both programs, because the second one also offers the first game's built-in mission when
// its archive is found.
TEST_F(missions, first_game_built_in_mission_by_archive_size)
{
	// Every level exists in both forms, so the last level's extension shows which form the archive
	// size picked: .sdl for the demo rows, .rzl for the full game.
	for (int i = 1; i <= 27; ++i) {
		char n[16];
		std::snprintf(n, sizeof n, "level%02d.rzl", i);
		put(n, "");
		std::snprintf(n, sizeof n, "level%02d.sdl", i);
		put(n, "");
	}
	// vexlor15.rzl closes the 15 levels of the OEM rows. The three levels files are the secret
	// levels, one for each base level in the full game's {10, 21, 24}.
	for (const char *n : {"vexlor15.rzl", "levels1.rzl", "levels2.rzl", "levels3.rzl"})
		put(n, "");
	struct row
	{
		std::uintmax_t size;
		const char *title;
		std::size_t levels;
		const char *last_level;
		std::vector<std::uint8_t> secret_bases;
		const char *ending;
	};
	// 777 is no known size: it is taken as the full game, with the same expectations as 6856183
	// and a log line in addition.
	const row rows[] = {
		{2339773, "Zorvane Demo", 7, "level07.sdl", {}, "ending.txb"},
		{2365676, "Zorvane Demo", 7, "level07.sdl", {}, "ending.txb"},
		{3370339, "Zorvane Demo", 3, "level03.sdl", {}, "ending.txb"},
		{4492107, "Zorvane OEM", 15, "vexlor15.rzl", {10}, "endoem.txb"},
		{4494862, "Zorvane OEM", 15, "vexlor15.rzl", {10}, "endoem.txb"},
		{6856183, "Zorvane: Ardenfall", 27, "level27.rzl", {10, 21, 24}, "endreg.txb"},
		{777, "Zorvane: Ardenfall", 27, "level27.rzl", {10, 21, 24}, "endreg.txb"},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.size);
		zvc::console_init();
		sized("zorvane.hog", r.size);
		const auto list = mission_list_build(false);
		// The second program adds its own built-in mission from the files of SetUp, hence two
		// entries there.
		ASSERT_EQ(list.size(), ZV_GAME == 1 ? 1u : 2u);
		const mission_list_entry &e = list[0];   // "zorvane" is the first of the front names
		EXPECT_EQ(e.path, "zorvane");
		EXPECT_EQ(e.kind, MISSION_KIND_FIRST_GAME);
		// Stays 0 for the first game's mission whatever the archive's length; the second game's
		// entry carries the size instead.
		EXPECT_EQ(e.builtin_hogsize, 0);
		EXPECT_STREQ(e.title.data(), r.title);
		EXPECT_EQ(logged("Unknown ZQ1 hogsize"), r.size == 777);
		ASSERT_TRUE(mission_load(e));
		EXPECT_EQ(ActiveMission->last_level, r.levels);
		EXPECT_STREQ(ActiveMission->level_names.back().data(), r.last_level);
		EXPECT_EQ(ActiveMission->secret_level_table, r.secret_bases);
		EXPECT_STREQ(ActiveMission->ending_text_filename.data(), r.ending);
	}
	// The sample's archive holds one level: the built-in mission ends there.
	for (int i = 2; i <= 27; ++i) {
		// Only the .rzl files go. The .sdl ones remain but play no part, since the archive still
		// has the 777 bytes of the last row, which selects .rzl names.
		char n[16];
		std::snprintf(n, sizeof n, "level%02d.rzl", i);
		fs::remove(dir.file(n));
	}
	// levels2.rzl and levels3.rzl are left in place, and still no secret level is expected.
	fs::remove(dir.file("levels1.rzl"));
	ASSERT_TRUE(mission_load(mission_list_build(false)[0]));
	EXPECT_EQ(names(ActiveMission->level_names), std::vector<std::string>{"level01.rzl"});
	EXPECT_EQ(ActiveMission->n_secret_levels, 0);
}

// Add-on missions are sorted by title without regard to case, so "Alpha" comes before "beta"
// although its file lies in a subfolder. The front names precede them in their own order.
TEST_F(missions, list_order_name_lines_and_filters)
{
	const std::string ext = ZV_GAME == 1 ? ".msn" : ".mn2";
	put("missions/b" + ext, "name=beta\n");
	// Covers the parsing of one line: the key in capitals, spaces around the value and a comment
	// after the semicolon all have to leave plain "Alpha".
	put("missions/sub/a" + ext, "NAME=  Alpha ; a comment  \ntype=normal\n");
	// Without a name line a file is no mission and is left out, even with the right extension.
	put("missions/c" + ext, "title=not a mission\n");
	put("missions/d" + ext, "name=Deathmatch\ntype = anarchy\n");
	// The title is cut to 25 characters, which leaves "Thirty characters of a ti".
	put("missions/long" + ext, "name=Thirty characters of a title\n");
	put("missions/x.txt", "name=not a mission file\n");
	// The title would sort last, which shows the effect of the file name: in the second program it
	// stands right after the built-in mission.
	put("missions/zv2" + ext, "name=Zzz add-on set\n");
	const std::vector<std::string> front = ZV_GAME == 1 ? std::vector<std::string>{}
	                                                    : std::vector<std::string>{"Built In", "Zzz add-on set"};
	std::vector<std::string> single = front;
	for (const char *t : {"Alpha", "beta", "Thirty characters of a ti"})
		single.push_back(t);
	if constexpr (ZV_GAME == 1)
		single.push_back("Zzz add-on set");   // no add-on set in the first game's front names
	EXPECT_EQ(titles(false), single);
	std::vector<std::string> anarchy = titles(true);
	EXPECT_NE(std::find(anarchy.begin(), anarchy.end(), "Deathmatch"), anarchy.end());
	// Exactly one more than the single-player list, so the flag adds the anarchy mission without
	// dropping the others.
	EXPECT_EQ(anarchy.size(), single.size() + 1);
	for (const mission_list_entry &e : mission_list_build(true)) {
		if (!std::strcmp(e.title.data(), "Alpha")) {
			EXPECT_EQ(e.path, "missions/sub/a");
			EXPECT_STREQ(e.filename(), "a");
		} else if (!std::strcmp(e.title.data(), "Deathmatch")) {
			EXPECT_EQ(e.anarchy_only, 1);
		}
	}
#if ZV_GAME >= 2
	// The second game also lists the first game's missions, and knows the other name keys.
	put("missions/one.msn", "name=One of the first game\n");
	put("missions/x2.mn2", "xname=Extended\n");
	bool first = false, extended = false;
	for (const mission_list_entry &e : mission_list_build(false)) {
		// Title and kind have to match in the same entry; the |= keeps a hit from an earlier turn
		// of the loop.
		first |= !std::strcmp(e.title.data(), "One of the first game") && e.kind == MISSION_KIND_FIRST_GAME;
		extended |= !std::strcmp(e.title.data(), "Extended");
	}
	EXPECT_TRUE(first);
	EXPECT_TRUE(extended);
#else
	// The first program doesn't know the xname key, so this file has no title for it and the list
	// is unchanged.
	put("missions/x2.msn", "xname=Extended\n");
	EXPECT_EQ(titles(false), single);
#endif
}

TEST_F(missions, the_list_holds_at_most_5000_missions)
{
	const std::string ext = ZV_GAME == 1 ? ".msn" : ".mn2";
	// Ten files more than the limit, all with the same title: equal titles are not merged, so it
	// is the limit that stops the list.
	for (int i = 0; i < 5010; ++i)
		put("missions/m" + std::to_string(i) + ext, "name=m\n");
	EXPECT_EQ(mission_list_build(false).size(), MAX_MISSIONS);
}

TEST_F(missions, mission_file_keys_and_the_add_on_archive)
{
	// The archive shares the stem of the mission file, missions/m, and that is how the load finds
	// it. inhog.rl2 exists nowhere else, so whether it can be seen tells if the archive is
	// mounted.
	zvtools::hog_writer hog;
	ASSERT_TRUE(hog.add("inhog.rl2", std::string("level")));
	fs::create_directories(dir.file("missions"));
	ASSERT_TRUE(zvtools::write_file(dir.file("missions/m.hog"), hog.build()));
	put("m.tex", "briefing");
	put("brief.txb", "briefing");
	// num_levels = 3 takes the next three lines whatever they hold. The 17-character name is too
	// long and is dropped, but its line is used up, so num_secrets is still read as a key and two
	// levels remain.
	ASSERT_TRUE(load_addon("m",
		"name = Mine Field\n"
		"briefing = brief.tex ; the plain text is missing, the scrambled one is used\n"
		"num_levels = 3\n"
		"one.rl2\n"
		"  two.rl2 ; second\n"
		"thirteenchars.rl2\n"
		"num_secrets = 2\n"
		"s1.rl2,1\n"
		"s2.rl2,9\n"));
	// Refers into ActiveMission, so it must not be used after the next load, which replaces or
	// empties the record.
	const mission_record &m = *ActiveMission;
	EXPECT_EQ(m.mission_name, "");   // the title comes from the list entry
	EXPECT_EQ(names(m.level_names), (std::vector<std::string>{"one.rl2", "two.rl2"}));
	EXPECT_EQ(names(m.secret_level_names), std::vector<std::string>{"s1.rl2"});   // base 9 lies outside
	EXPECT_EQ(m.secret_level_table, std::vector<std::uint8_t>{1});
	EXPECT_EQ(m.last_secret_level, -1);
	EXPECT_STREQ(m.briefing_text_filename.data(), "brief.txb");
	EXPECT_STREQ(m.ending_text_filename.data(), "m.tex");   // the default: the mission's name
	EXPECT_FALSE(m.mounted_archive.empty());
	EXPECT_TRUE(zvc::PHYSFSX_exists("inhog.rl2"));
	mission_unload(*ActiveMission);
	EXPECT_FALSE(zvc::PHYSFSX_exists("inhog.rl2"));
	// Counts above 127 are ignored, and a mission without levels is refused.
	EXPECT_FALSE(load_addon("n", "name=N\nnum_levels=200\na.rl2\n"));
	// A refused load leaves no mission active, not a half-filled one.
	EXPECT_FALSE(ActiveMission);
}

TEST_F(missions, names_that_leave_the_mission_folder_are_refused)
{
	// Tries each kind of name in turn: briefing, level with a slash, level with a backslash,
	// secret level and table file. The last key is the second game's, so the first program gets a
	// mission without levels in its place.
	for (const char *text : {"name=A\nbriefing=../secret\nnum_levels=1\na.rl2\n", "name=A\nnum_levels=1\nsub/a.rl2\n",
		     "name=A\nnum_levels=1\n..\\a.rl2\n", "name=A\nnum_levels=1\na.rl2\nnum_secrets=1\n../s.rl2,1\n",
		     ZV_GAME == 1 ? "name=A\nnum_levels=0\n" : "name=A\nham=../x.ham\nnum_levels=1\na.rl2\n"}) {
		EXPECT_FALSE(load_addon("bad", text)) << text;
		EXPECT_FALSE(ActiveMission) << text;
	}
}

#if ZV_GAME >= 2
TEST_F(missions, name_keys_set_the_kind_and_the_table_file_is_checked)
{
	struct row
	{
		const char *text;
		bool loads;
		std::uint8_t kind;
		const char *ham;
		const char *log;
	};
	// The name key alone sets the kind: name gives 3, xname 2, zname 1 and !name 0. With !name
	// only !ham counts and a plain ham line is ignored. An unknown key starting with "!" refuses
	// the mission, while a table file name that is too short or too long is merely logged and
	// dropped.
	const row rows[] = {
		{"name=A\nnum_levels=1\na.rl2\n", true, 3, "", "Mission k has no HAM."},
		{"xname=A\nnum_levels=1\na.rl2\nham=robots.ham\n", true, 2, "robots.ham", nullptr},
		{"zname=A\nnum_levels=1\na.rl2\n", true, 1, "", nullptr},
		{"!name=A\nnum_levels=1\na.rl2\n!ham=extra.ham\n", true, 0, "extra.ham", nullptr},
		{"!name=A\nnum_levels=1\na.rl2\nham=extra.ham\n", true, 0, "", nullptr},
		{"!name=A\nnum_levels=1\na.rl2\n!future=1\n", false, 0, "",
			"Mission k uses unsupported critical directive \"!future\"."},
		{"name=A\nnum_levels=1\na.rl2\nham=a.h\n", true, 3, "", "Mission k has short HAM \"a.h\"."},
		{"name=A\nnum_levels=1\na.rl2\nham=muchtoolong.ham\n", true, 3, "",
			"Mission k has excessive HAM \"muchtoolong.ham\"."},
	};
	for (const row &r : rows) {
		SCOPED_TRACE(r.text);
		zvc::console_init();
		ASSERT_EQ(load_addon("k", r.text), r.loads);
		// A null log means that the row makes no claim about the console, not that nothing was
		// logged.
		if (r.log) {
			EXPECT_TRUE(logged(r.log));
		}
		// After a refusal there is no ActiveMission to look into.
		if (!r.loads)
			continue;
		EXPECT_EQ(ActiveMission->kind, r.kind);
		EXPECT_STREQ(ActiveMission->alternate_ham_file.data(), r.ham);
	}
}

TEST_F(missions, a_first_game_mission_on_the_second_program)
{
	zvc::console_init();
	ASSERT_TRUE(load_addon("old", "name=Old\nnum_levels=1\nold.rzl\n"));   // a ".mn2" read, kind from its key
	EXPECT_EQ(ActiveMission->kind, MISSION_KIND_SECOND_GAME);
	put("missions/first.msn", "name=First\nnum_levels=1\nf.rzl\n");
	mission_list_entry e;
	e.path = "missions/first";
	// Here the kind only selects the .msn file; the kind of the loaded record is set by the key
	// inside it.
	e.kind = MISSION_KIND_FIRST_GAME;
	ASSERT_TRUE(mission_load(e));
	// The fixture has no zorvane.hog. That costs a warning only, and the load still succeeds.
	EXPECT_TRUE(logged("zorvane.hog not available, this mission may be missing some files required for briefings and exit sequence"));
	EXPECT_EQ(ActiveMission->kind, MISSION_KIND_SECOND_GAME);   // "name" gives kind 3
	EXPECT_EQ(names(ActiveMission->level_names), std::vector<std::string>{"f.rzl"});
}
#endif

#if ZV_GAME >= 2
TEST_F(missions, the_extra_table_file_by_kind)
{
	// Appended to the end of the search path, so files of the temporary directory are found first.
	ASSERT_TRUE(PHYSFS_mount(zvtest::sample_dir().c_str(), nullptr, 1));   // the game's own table file
	ASSERT_EQ(read_hamfile(), 1);
	const unsigned robots = N_robot_types;
	zvtools::extra_robots_file x;
	// The two table files differ in length, 2 robots against 3, so that the robot count tells
	// which one was read.
	x.robots.resize(2);
	zvtools::hog_writer mission_hog, extra_hog;
	ASSERT_TRUE(mission_hog.add("z.ham", zvtools::extra_robots_build(x)));
	x.robots.resize(3);
	ASSERT_TRUE(extra_hog.add("extra.ham", zvtools::extra_robots_build(x)));
	fs::create_directories(dir.file("missions"));
	ASSERT_TRUE(zvtools::write_file(dir.file("missions/z.hog"), mission_hog.build()));
	// Lies beside the missions folder under the stem of the table file, extra, not under that of
	// the mission that asks for it.
	ASSERT_TRUE(zvtools::write_file(dir.file("extra.hog"), extra_hog.build()));
	// "zname": the mission's own "%s.ham", signed.
	ASSERT_TRUE(load_addon("z", "zname=Z\nnum_levels=1\nz.rl2\n"));
	mission_load_table_file();
	const unsigned with_two = N_robot_types;   // extra robots go after the game's full set
	// Not an equality: the sample's own table may hold fewer robots than the full set after which
	// the extra ones are placed.
	EXPECT_GE(with_two, robots + 2);
	// "!name": the named file from its archive, mounted for the read only; the game's table comes first.
	ASSERT_TRUE(load_addon("c", "!name=C\nnum_levels=1\nc.rl2\n!ham=extra.ham\n"));
	mission_load_table_file();
	// One more than with two, because the game's table is read again before the 3 extra robots are
	// added. Adding them to the tables as they stood would give with_two + 3.
	EXPECT_EQ(N_robot_types, with_two + 1);
	EXPECT_FALSE(zvc::PHYSFSX_exists("extra.ham"));
	// "name": nothing more.
	ASSERT_TRUE(load_addon("n", "name=N\nnum_levels=1\nn.rl2\n"));
	mission_load_table_file();
	EXPECT_EQ(N_robot_types, with_two + 1);
	// The tables are global, so the extra robots would otherwise still be there for later tests.
	bm_reset_tables();
}
#endif

// A global, because the continuation is a plain function without captures. Each test clears it
// before choosing.
bool Continued = false;
bool continuation()
{
	Continued = true;
	return true;
}

TEST_F(missions, choosing_with_one_mission_and_loading_by_name)
{
	if constexpr (ZV_GAME == 1)
		sized("zorvane.hog", 6856183);
	put(ZV_GAME == 1 ? "level01.rzl" : "built.rl2", "");
	Continued = false;
	// With a single mission there is nothing to ask: it is loaded at once and the continuation is
	// called, with no list box and no screen.
	ASSERT_TRUE(mission_choose(false, "Choose", continuation));
	EXPECT_TRUE(Continued);
	ASSERT_TRUE(ActiveMission);
	EXPECT_EQ(ActiveMission->path, ZV_GAME == 1 ? "zorvane" : "zq2");
	// With two the list box opens (its choice is tested with a screen in the main-menu tests).
	put(std::string("missions/other") + (ZV_GAME == 1 ? ".msn" : ".mn2"), "name=Other\nnum_levels=1\no.rl2\n");
	// By file name, ignoring case.
	ASSERT_TRUE(mission_load_named("OTHER"));
	// The path keeps the spelling of the file on disk, not that of the name asked for.
	EXPECT_EQ(ActiveMission->path, "missions/other");
	EXPECT_FALSE(mission_load_named("nowhere"));
}

// The build's sample data: the second program's list holds the sample mission alone, and the first
// program's built-in mission is the sample archive's one level.
TEST(sample_missions, load_from_the_sample_data)
{
	// There is no fixture here, so the test starts the file layer itself and has to close it at
	// the end.
	ASSERT_TRUE(PHYSFS_init(nullptr));
	const std::string dir = zvtest::game_sample_dir();
	ASSERT_TRUE(PHYSFS_mount(dir.c_str(), nullptr, 1));
	// The folder lets the archive be found as a file; mounting the archive as well is what makes
	// the levels inside it visible.
	ASSERT_TRUE(PHYSFS_mount((dir + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog")).c_str(), nullptr, 1));
	Continued = false;
	ASSERT_TRUE(mission_choose(false, "Choose", continuation));
	EXPECT_TRUE(Continued);
	const std::vector<std::string> levels = ZV_GAME == 1 ? std::vector<std::string>{"level01.rzl"}
	                                                     : std::vector<std::string>{"level01.rl2", "level02.rl2", "level03.rl2"};
	EXPECT_EQ(names(ActiveMission->level_names), levels);
	EXPECT_EQ(mission_list_build(true).size(), 1u);
	// Unloading may still have to take an archive off the search path, so it comes before the file
	// layer is closed.
	mission_unload(*ActiveMission);
	ActiveMission.reset();
	zvc::PHYSFSX_deinit();
}

}

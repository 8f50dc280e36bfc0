// The file layer over a temporary directory that is both the write directory and on the search path.
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "similar/arch/sdl/physfsrwops.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/hog_writer.h"
#include "tools/lib/zip_writer.h"

#include <SDL_rwops.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace zvc;

namespace {

class file_layer : public zvtest::physfs_dir
{
protected:
	void put(const std::string &name, const std::string &text)
	{
		const auto p = std::filesystem::path(dir.path()) / name;
		std::filesystem::create_directories(p.parent_path());
		ASSERT_TRUE(zvtools::write_file(p.string(), zvtools::bytes(text.begin(), text.end())));
	}
	static std::string read_all(const char *name)
	{
		physfsx_file f = PHYSFSX_open_read(name);
		if (!f)
			return "<none>";
		std::string s(static_cast<std::size_t>(PHYSFSX_file_length(f.get())), '\0');
		EXPECT_EQ(PHYSFSX_read_bytes(f.get(), s.data(), s.size()), static_cast<std::int64_t>(s.size()));
		return s;
	}
};

void errors_to_stderr()
{
	error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
}

std::int32_t read_header(PHYSFS_File *f)
{
	errors_to_stderr();
	return PHYSFSX_read_s32(f);
}

TEST_F(file_layer, mixed_case_names_resolve_in_directories_and_hog_archives)
{
	put("Missions/Level01.RZL", "dir");
	zvtools::hog_writer hog;
	ASSERT_TRUE(hog.add("Robot.Pig", std::string("hog")));
	ASSERT_TRUE(hog.write(dir.file("Main.HOG")));
	ASSERT_TRUE(PHYSFS_mount(dir.file("Main.HOG").c_str(), nullptr, 1));

	EXPECT_EQ(read_all("missions/level01.rzl"), "dir");
	EXPECT_EQ(read_all("MISSIONS/LEVEL01.rzl"), "dir");
	EXPECT_EQ(read_all("robot.pig"), "hog");
	EXPECT_EQ(read_all("\x01ROBOT.PIG"), "hog");   // a leading byte 1 is skipped
	EXPECT_TRUE(PHYSFSX_exists("ROBOT.pig"));
	EXPECT_EQ(PHYSFSX_file_length("robot.PIG"), 3);
	EXPECT_EQ(PHYSFSX_file_length("nothing.pig"), -1);

	char path[] = "missions/LEVEL01.rzl";
	EXPECT_EQ(casepath_fix(path), 0);
	EXPECT_STREQ(path, "Missions/Level01.RZL");
	char missing_file[] = "missions/level02.rzl";
	EXPECT_EQ(casepath_fix(missing_file), -2);
	char missing_dir[] = "nowhere/level01.rzl";
	EXPECT_EQ(casepath_fix(missing_dir), -1);
	EXPECT_EQ(read_all(std::string(300, 'a').c_str()), "<none>");   // too long for a name buffer
}

// A HOG laid out byte by byte: "DHF", then per member a 13-byte name and a 32-bit length, then its data.
std::string hog_bytes(std::initializer_list<std::tuple<const char *, std::uint32_t, std::string>> members)
{
	std::string out = "DHF";
	for (const auto &[name, length, data] : members) {
		char field[13] = {};
		std::strncpy(field, name, 12);
		out.append(field, 13);
		for (int k = 0; k < 4; ++k)
			out.push_back(char(length >> 8 * k));
		out += data;
	}
	return out;
}

// The directory of a HOG is checked before PhysFS sees it: a member outside the file (a length near
// 4 GB wraps PhysFS's walk onto the same entry for ever) refuses the archive on every way in.
TEST_F(file_layer, hog_directories_are_checked_before_mounting)
{
	const struct {
		const char *what;
		std::string bytes;
		bool mounts;
	} cases[] = {
		{"two members", hog_bytes({{"a.txt", 2, "ab"}, {"b.txt", 0, ""}}), true},
		{"only the signature", "DHF", true},
		{"not a HOG", "PK\x05\x06", true},
		{"length wrapping 32 bits", hog_bytes({{"loop.txt", 0xFFFFFFEFu, ""}}), false},
		{"length one past the end", hog_bytes({{"a.txt", 3, "ab"}}), false},
		{"second member past the end", hog_bytes({{"a.txt", 1, "a"}, {"b.txt", 0x7FFFFFF0u, "b"}}), false},
		{"header cut short", hog_bytes({{"a.txt", 1, "a"}}) + std::string("b.txt\0\0", 7), false},
	};
	ASSERT_EQ(hog_bytes({{"loop.txt", 0xFFFFFFEFu, ""}}).size(), 20u);
	int n = 0;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		const std::string name = "case" + std::to_string(n++) + ".hog";
		put(name, c.bytes);
		EXPECT_EQ(PHYSFSX_check_hog_directory(dir.file(name).c_str()), c.mounts);
		const int mounted = PHYSFSX_mount(dir.file(name).c_str(), nullptr, 1);
		if (c.bytes.compare(0, 3, "DHF") == 0)
			EXPECT_EQ(mounted != 0, c.mounts);
		else
			EXPECT_EQ(mounted, 0);   // no archive type takes it, but it was not refused by the check
		if (mounted)
			PHYSFSX_unmount(dir.file(name).c_str());
		// The start-up mount of the main archive goes the same way.
		EXPECT_EQ(PHYSFSX_add_relative_to_search_path(name.c_str(), 0) != 0, c.mounts && mounted);
		PHYSFSX_remove_relative_from_search_path(name.c_str());
	}
	EXPECT_TRUE(PHYSFSX_check_hog_directory(dir.path().c_str()));   // a directory is PhysFS's business
	// A HOG of 4 GB or more (a sparse file here) is beyond PhysFS's 32-bit walk.
	put("huge.hog", "DHF");
	std::error_code ec;
	std::filesystem::resize_file(dir.file("huge.hog"), 0x100000000ull + 17, ec);
	if (!ec) {
		EXPECT_FALSE(PHYSFSX_check_hog_directory(dir.file("huge.hog").c_str()));
	}
	std::filesystem::remove(dir.file("huge.hog"), ec);
	put("loop.zva", hog_bytes({{"loop.txt", 0xFFFFFFEFu, ""}}));
	PHYSFSX_add_archive_content();
	EXPECT_FALSE(PHYSFSX_exists("loop.txt"));
	PHYSFSX_remove_archive_content();
}

// The read buffer never trusts a length: a member that claims 2 GB of a 2-byte archive (PhysFS accepts
// it when mounted directly) opens with a bounded buffer and reads short.
TEST_F(file_layer, read_buffer_is_bounded_and_a_member_past_the_end_reads_short)
{
	put("long.hog", hog_bytes({{"long.bin", 0x7FFFFFF0u, "ab"}}));
	ASSERT_TRUE(PHYSFS_mount(dir.file("long.hog").c_str(), nullptr, 1));
	physfsx_file f = PHYSFSX_open_read("long.bin");
	ASSERT_TRUE(f);
	EXPECT_EQ(PHYSFSX_file_length(f.get()), 0x7FFFFFF0);
	char buffer[16];
	EXPECT_LT(PHYSFSX_read_bytes(f.get(), buffer, sizeof buffer), 3);
	EXPECT_THROW(PHYSFSX_read_exact(f.get(), buffer, sizeof buffer), PHYSFSX_short_read);
}

TEST_F(file_layer, fgets_splits_lines_at_every_terminator)
{
	put("lines.txt", "one\r\ntwo\rthree\n\nfour\r\n" "abcdefgh\n" "abcdefghijkl\r\n" "end");
	physfsx_file f = PHYSFSX_open_read("lines.txt");
	ASSERT_TRUE(f);
	std::array<char, 9> line;   // 8 characters per piece
	std::vector<std::string> got;
	while (char *end = PHYSFSX_fgets(line, f.get())) {
		EXPECT_EQ(*end, '\0');
		got.emplace_back(line.data(), end);
	}
	// A line longer than the buffer comes in pieces; one that fills the buffer exactly is a full piece
	// and its terminator is read as an empty line after it.
	const std::vector<std::string> want{"one", "two", "three", "", "four", "abcdefgh", "", "abcdefgh", "ijkl", "end"};
	EXPECT_EQ(got, want);
	EXPECT_THROW(PHYSFSX_fgets_at_offset(line, 9, f.get()), std::invalid_argument);
}

TEST_F(file_layer, typed_readers_are_little_endian_and_a_short_one_is_fatal_naming_the_caller)
{
	put("n.bin", std::string("\x01\x02\x03\x04\xff\xfe\x05", 7));
	physfsx_file f = PHYSFSX_open_read("n.bin");
	ASSERT_TRUE(f);
	EXPECT_EQ(PHYSFSX_read_u32(f.get()), 0x04030201u);
	EXPECT_EQ(PHYSFSX_read_s16(f.get()), -257);
	EXPECT_EQ(PHYSFSX_read_u8(f.get()), 5);
	EXPECT_DEATH(read_header(f.get()), "physfsx_test\\.cpp:[0-9]+: .*read_header.*: error: reading at 7");
}

TEST_F(file_layer, short_record_transfers_throw)
{
	put("short.bin", std::string(10, 'x'));
	physfsx_file f = PHYSFSX_open_read("short.bin");
	ASSERT_TRUE(f);
	EXPECT_THROW(PHYSFSX_read_record<MATCEN_INFO_16_BYTES>(f.get()), PHYSFSX_short_read);
	const std::array<std::uint8_t, WALL_9_BYTES> wall{};
	EXPECT_THROW(PHYSFSX_write_record(f.get(), wall), PHYSFSX_short_write);   // opened for reading

	physfsx_file w = PHYSFSX_open_write("rec.bin");
	ASSERT_TRUE(w);
	PHYSFSX_write_record(w.get(), std::array<std::uint8_t, 4>{1, 2, 3, 4});
	ASSERT_TRUE(PHYSFSX_close(w));
	EXPECT_EQ(read_all("rec.bin"), std::string("\x01\x02\x03\x04"));
}

TEST_F(file_layer, add_on_archives_are_mounted_by_content_and_removed_again)
{
	zvtools::zip_writer root, demo;
	ASSERT_TRUE(root.add("Extra/Bonus.txt", std::string("bonus")));
	ASSERT_TRUE(demo.add("run.dem", std::string("demo")));
	ASSERT_TRUE(root.write(dir.file("bonus.zva")));
	std::filesystem::create_directories(dir.file("demos"));
	ASSERT_TRUE(demo.write(dir.file("demos/old.ZVA")));
	put("demos/plain.txt", "plain");

	PHYSFSX_add_archive_content();
	EXPECT_EQ(read_all("extra/bonus.txt"), "bonus");
	EXPECT_EQ(read_all("demos/run.dem"), "demo");
	EXPECT_EQ(read_all("demos/plain.txt"), "plain");
	PHYSFSX_remove_archive_content();
	EXPECT_FALSE(PHYSFSX_exists("extra/bonus.txt"));
	EXPECT_FALSE(PHYSFSX_exists("demos/run.dem"));
}

TEST_F(file_layer, rename_replaces_inside_the_write_directory_only)
{
	put("a.cfg", "new");
	put("b.cfg", "old");
	EXPECT_TRUE(PHYSFSX_rename("a.cfg", "b.cfg"));
	EXPECT_EQ(read_all("b.cfg"), "new");
	EXPECT_FALSE(PHYSFSX_exists("a.cfg"));
	EXPECT_FALSE(PHYSFSX_rename("b.cfg", "../escaped.cfg"));
	EXPECT_FALSE(PHYSFSX_rename("/etc/passwd", "b.cfg"));
}

TEST_F(file_layer, find_files_filters_by_extension_without_case)
{
	put("m/One.MSN", "");
	put("m/two.mn2", "");
	put("m/three.txt", "");
	put("m/noext", "");
	static constexpr file_extension_t exts[] = {{"msn"}, {"MN2"}};
	const physfsx_list list = PHYSFSX_find_files("m", exts);
	ASSERT_TRUE(list);
	std::vector<std::string> names;
	for (char **i = list.get(); *i; ++i)
		names.emplace_back(*i);
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{"One.MSN", "two.mn2"}));
	const physfsx_list real = PHYSFSX_find_files_in_real_dir("m", "/nowhere", exts);
	ASSERT_TRUE(real);
	EXPECT_EQ(real[0], nullptr);
}

TEST_F(file_layer, sdl_stream_reads_and_seeks_through_the_search_path)
{
	put("Movies/Intro.MVE", "0123456789");
	zv2::physfs_rwops rw = zv2::physfs_rwops_open_read("movies/intro.mve");
	ASSERT_TRUE(rw);
	char buf[4] = {};
	EXPECT_EQ(SDL_RWread(rw.get(), buf, 3, 1), 1);
	EXPECT_EQ(std::string(buf, 3), "012");
	EXPECT_EQ(SDL_RWseek(rw.get(), -2, SEEK_END), 8);
	EXPECT_EQ(SDL_RWread(rw.get(), buf, 3, 1), 0);   // only 2 bytes left: no whole object
	EXPECT_EQ(SDL_RWread(rw.get(), buf, 1, 4), 2);
	EXPECT_EQ(SDL_RWwrite(rw.get(), buf, 1, 1), -1);
	EXPECT_FALSE(zv2::physfs_rwops_open_read("missing.mve"));
}

}

namespace {

TEST(file_layer_start, init_reads_the_options_and_appends_the_hog_directory)
{
	zvtest::temp_dir hogdir;
	ASSERT_TRUE(zvtools::write_file(hogdir.file("Shared.HOG"), zvtools::bytes{'h'}));
	std::string prog = "zv2-tessary", opt = "-hogdir", arg = hogdir.path();
	char *argv[] = {prog.data(), opt.data(), arg.data(), nullptr};
	EXPECT_EQ(PHYSFSX_init(3, argv, args_game::second), 1);
	EXPECT_EQ(Game_args.sys_hog_dir, hogdir.path());
	EXPECT_TRUE(PHYSFSX_exists("shared.hog"));
	EXPECT_NE(PHYSFSX_get_write_dir(), nullptr);
	EXPECT_EQ(PHYSFSX_check_archive_types(args_game::second), 1);
	PHYSFSX_deinit();
}

}

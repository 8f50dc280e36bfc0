/*
 * Checks that the mine loader reads a level section from wherever the file stands and how it
 * behaves when the data runs out. The fixture writes small files into its directory and opens them
 * through PhysFS, and the loader fills global tables that the tests then inspect.
 */
#include "similar/main/gamemine.h"

#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "similar/main/bm.h"
#include "similar/main/segment.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace ZV_NS {
namespace {

class MineFile : public zvtest::physfs_dir
{
protected:
	void SetUp() override
	{
		physfs_dir::SetUp();
		// The mine tables and NumTextures are globals, so they are set up before each test and
		// cleared afterwards to keep one test's level out of the next.
		mine_tables_reset();
		NumTextures = 100;
	}
	void TearDown() override
	{
		physfs_dir::TearDown();
		mine_tables_reset();
		NumTextures = 0;
	}
	// A level file: a header of 7 bytes, the mine section, then 4 bytes of what follows it.
	void write_level(const std::string &name, const zvtools::bytes &section)
	{
		zvtools::bytes b{1, 2, 3, 4, 5, 6, 7};
		b.insert(b.end(), section.begin(), section.end());
		b.insert(b.end(), {'G', 'A', 'M', 'E'});
		ASSERT_TRUE(zvtools::write_file(dir.file(name), b));
	}
};

TEST_F(MineFile, ReadsTheSectionAtTheFilePositionAndLeavesTheFileAfterIt)
{
	const zvtools::mine_builder m = zvtools::mine_corridor(3, zvc::i2f(20));
	for (const bool compiled : {true, false})
	{
		const std::string name = compiled ? "level01.rl2" : "level01.sdl";
		const auto section = m.build(compiled, 8);
		write_level(name, section);
		auto fp = zvc::PHYSFSX_open_read(name.c_str());
		ASSERT_TRUE(fp);
		ASSERT_TRUE(zvc::PHYSFSX_seek(fp.get(), 7));
		EXPECT_EQ(load_mine_data_compiled(fp.get(), name.c_str(), 8), 0);
		EXPECT_EQ(Mine_compiled_form, compiled);
		// Stopping at 7 plus the section size leaves the four GAME bytes unread for whatever loads
		// next.
		EXPECT_EQ(zvc::PHYSFSX_tell(fp.get()), static_cast<std::int64_t>(7 + section.size()));
		EXPECT_EQ(Segments.count, 3u);
		EXPECT_EQ(Segments[1].children[4], 2);
	}
}

TEST_F(MineFile, ShortReadsEndTheProgramOrThrow)
{
	const auto section = zvtools::mine_corridor(2, zvc::i2f(20)).build(true, 8);
	ASSERT_TRUE(zvtools::write_file(dir.file("short.rl2"), zvtools::bytes(section.begin(), section.begin() + 160)));   // inside the first vertex numbers
	// The statement runs in a child process, and its callback sends the error text to stderr,
	// where the pattern is matched. The cut at 160 bytes is the offset the message must name.
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			auto fp = zvc::PHYSFSX_open_read("short.rl2");
			load_mine_data_compiled(fp.get(), "short.rl2", 8);
		},
		"gamemine.*read_verts: error: reading at 160");

	// One byte too few must throw here instead of ending the program.
	ASSERT_TRUE(zvtools::write_file(dir.file("wall.bin"), zvtools::bytes(WALL_BYTES - 1, 0)));
	auto fp = zvc::PHYSFSX_open_read("wall.bin");
	ASSERT_TRUE(fp);
	wall w{};
	EXPECT_THROW(wall_record_read(fp.get(), w), zvc::PHYSFSX_short_read);
}

}
}

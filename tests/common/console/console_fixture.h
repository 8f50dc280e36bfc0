// A console over a fresh write directory: PhysFS writes and reads the test's own folder, so
// "gamelog.txt" and script files live there. Lines printed after mark() are read back in order.
#pragma once

#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/main/cvar.h"
#include "common/misc/args.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zvtest {

class console_fixture : public ::testing::Test
{
protected:
	static constexpr const char *MARK = "<mark>";
	temp_dir dir;

	void SetUp() override
	{
		zvc::Game_args = {};
		ASSERT_NE(PHYSFS_init(nullptr), 0);
		ASSERT_NE(PHYSFS_setWriteDir(dir.path().c_str()), 0);
		ASSERT_NE(PHYSFS_mount(dir.path().c_str(), nullptr, 1), 0);
		console_start();
	}
	void TearDown() override
	{
		zvc::console_close();
		zvc::cmd_free_all();
		zvc::cvar_free_all();
		PHYSFS_deinit();
	}
	void console_start()
	{
		zvc::cmd_free_all();
		zvc::cvar_free_all();
		zvc::console_init();
	}
	void mark() { zvc::console_add_line(zvc::CON_NORMAL, MARK, std::strlen(MARK)); }
	// The scroll-back lines after the newest mark, oldest first.
	std::vector<std::string> since_mark() const
	{
		std::vector<std::string> lines;
		for (std::size_t i = zvc::CON_SCROLLBACK_LINES; i-- > 0;)
		{
			const char *const line = zvc::console_scrollback(i).line;
			if (!std::strcmp(line, MARK))
				break;
			lines.insert(lines.begin(), line);
		}
		return lines;
	}
	std::string read_native(const std::string &name) const
	{
		std::ifstream in(dir.file(name), std::ios::binary);
		std::ostringstream s;
		s << in.rdbuf();
		return s.str();
	}
	void write_native(const std::string &name, const std::string &text) const
	{
		std::ofstream(dir.file(name), std::ios::binary) << text;
	}
	std::string log_text() const
	{
		zvc::console_flush_log();
		return read_native("gamelog.txt");
	}
};

}

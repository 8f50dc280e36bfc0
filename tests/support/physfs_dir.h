// A test fixture of the file layer over a fresh temporary directory: PhysFS is started with the
// directory as both the write directory and the only place on the search path, and shut down after
// each test.
#pragma once

#include "common/misc/physfsx.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

namespace zvtest {

class physfs_dir : public ::testing::Test
{
protected:
	temp_dir dir;
	void SetUp() override
	{
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_setWriteDir(dir.path().c_str()));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	}
	void TearDown() override { zvc::PHYSFSX_deinit(); }
};

}

// A HOG archive written by the tools library mounts through PhysFS and gives its members back.
#include "tools/lib/hog_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <string>
#include <strings.h>

namespace {

// This PhysFS matches archive names exactly; the engine's file layer finds the stored case.
// Here the member is looked up in the archive's listing by a name compared without case.
std::string read_member(const char *wanted)
{
	std::string name;
	char **list = PHYSFS_enumerateFiles("");
	for (char **i = list; i && *i; ++i)
		if (strcasecmp(*i, wanted) == 0)
			name = *i;
	PHYSFS_freeList(list);
	if (name.empty())
		return "<missing>";
	PHYSFS_File *f = PHYSFS_openRead(name.c_str());
	if (!f)
		return "<missing>";
	std::string out(static_cast<size_t>(PHYSFS_fileLength(f)), '\0');
	const auto got = PHYSFS_readBytes(f, out.data(), out.size());
	PHYSFS_close(f);
	return got == static_cast<PHYSFS_sint64>(out.size()) ? out : "<short>";
}

TEST(HogWriter, ArchiveMountsAndMembersReadBackByNameWithoutCase)
{
	zvtest::temp_dir tmp;
	zvtools::hog_writer hog;
	ASSERT_TRUE(hog.add("Briefing.TXB", std::string("hello, pilot")));
	ASSERT_TRUE(hog.add("empty.dat", zvtools::bytes{}));
	ASSERT_TRUE(hog.add("twelve__.abc", std::string(70000, 'x')));
	ASSERT_FALSE(hog.add("thirteen_.abc", std::string("too long")));
	const std::string path = tmp.file("sample.hog");
	ASSERT_TRUE(hog.write(path));

	const auto image = hog.build();
	ASSERT_EQ(image.size(), 3u + 3 * 17u + 12 + 0 + 70000);
	EXPECT_EQ(std::string(image.begin(), image.begin() + 3), "DHF");

	ASSERT_NE(PHYSFS_init(nullptr), 0);
	ASSERT_NE(PHYSFS_mount(path.c_str(), nullptr, 1), 0) << PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
	// The archive's names are matched without case.
	EXPECT_EQ(read_member("briefing.txb"), "hello, pilot");
	EXPECT_EQ(read_member("BRIEFING.TXB"), "hello, pilot");
	EXPECT_EQ(read_member("EMPTY.DAT"), "");
	EXPECT_EQ(read_member("twelve__.abc"), std::string(70000, 'x'));
	EXPECT_EQ(read_member("thirteen_.abc"), "<missing>");
	PHYSFS_deinit();
}

}

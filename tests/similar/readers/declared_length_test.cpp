// Whole-file readers size nothing from a member's declared length: an archive member that claims
// 2 GB and holds a few bytes is refused with each reader's own answer, and no reader asks for more
// memory than arrived (the tests' sanitizer refuses any allocation of a quarter gigabyte).
#include "common/misc/error.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/2d/iff.h"
#include "similar/2d/pcx.h"
#include "similar/main/polyobj.h"
#include "tests/support/physfs_dir.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <string>

using namespace ZV_NS;

namespace {

constexpr std::uint32_t CLAIMED = 0x7FFFFFF0;

class declared_length : public zvtest::physfs_dir
{
protected:
	// Mounts, as PhysFS alone would, an archive whose one member claims CLAIMED bytes and holds data.
	void mount_liar(const std::string &member, const std::string &data)
	{
		std::string hog = "DHF";
		char name[13] = {};
		member.copy(name, 12);
		hog.append(name, 13);
		for (int k = 0; k < 4; ++k)
			hog.push_back(char(CLAIMED >> 8 * k));
		hog += data;
		const std::string path = dir.file(member + ".hog");
		std::FILE *f = std::fopen(path.c_str(), "wb");
		ASSERT_TRUE(f);
		std::fwrite(hog.data(), 1, hog.size(), f);
		std::fclose(f);
		ASSERT_TRUE(PHYSFS_mount(path.c_str(), nullptr, 1));
	}
};

TEST_F(declared_length, the_rest_of_a_file_is_what_arrives)
{
	mount_liar("liar.bin", "abc");
	zvc::physfsx_file f = zvc::PHYSFSX_open_read("liar.bin");
	ASSERT_TRUE(f);
	EXPECT_EQ(zvc::PHYSFSX_file_length(f.get()), CLAIMED);
	std::vector<std::uint8_t> bytes;
	EXPECT_TRUE(zvc::file_read_rest(f.get(), bytes));
	EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
	EXPECT_LE(bytes.capacity(), zvc::FILE_READ_CHUNK_BYTES);
}

TEST_F(declared_length, readers_of_pictures_fonts_and_models_refuse_the_member)
{
	mount_liar("liar.pcx", std::string("\x0a\x05\x01\x08", 4));
	mount_liar("liar.bbm", "FORM");
	mount_liar("liar.fnt", "PSFN");
	mount_liar("liar.qof", "PSPO");
	zvc::gr_bitmap bm{};
	zvc::gr_palette pal{};
	EXPECT_NE(pcx_load_file("liar.pcx", bm, pal), PCX_ERROR_NONE);
	EXPECT_NE(iff_load_picture("liar.bbm", bm, &pal), IFF_NO_ERROR);
	EXPECT_FALSE(grs_font_read("liar.fnt"));
	EXPECT_DEATH(
		{
			zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
			polygon_model pm;
			read_model_file(pm, "liar.qof", nullptr);
		},
		"Can't open file <liar.qof>");
}

}

// make-sample-data DIR: writes the whole sample data set into DIR.
#include "tools/sample_data/sample_data.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zvsample {

// Builds the data set in two stages. main creates the target folders, then lets the sample_
// functions write loose files or add members to the two in-memory archives, and last writes those
// archives and the first game's pig. The put_ methods funnel into the bytes form of put_file,
// which ends the program with status 1 when a write fails, so main needs no checks of its own. A
// name must be relative, as an absolute path would replace dir.
void sample_set::put_file(const std::string &name, const zvtools::bytes &data) const
{
	const auto path = std::filesystem::path(dir) / name;
	// A name may carry a folder, as "zv1/zorvane.hog" does, so its parent must exist before the
	// write.
	std::filesystem::create_directories(path.parent_path());
	if (!zvtools::write_file(path.string(), data)) {
		std::fprintf(stderr, "make-sample-data: cannot write %s\n", path.c_str());
		std::exit(1);
	}
}

void sample_set::put_file(const std::string &name, const std::string &text) const
{
	put_file(name, zvtools::bytes(text.begin(), text.end()));
}

std::string sample_set::first_game_dir() const
{
	return (std::filesystem::path(dir) / FIRST_GAME_SUBDIR).string();
}

void sample_set::put_first_game_file(const std::string &name, const zvtools::bytes &data) const
{
	put_file((std::filesystem::path(FIRST_GAME_SUBDIR) / name).string(), data);
}

void sample_set::put_first_game_file(const std::string &name, const std::string &text) const
{
	put_first_game_file(name, zvtools::bytes(text.begin(), text.end()));
}

}

int main(int argc, char *argv[])
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: make-sample-data DIR\n");
		return 2;
	}
	zvsample::sample_set set;
	set.dir = argv[1];
	std::filesystem::create_directories(set.dir);
	std::filesystem::create_directories(set.first_game_dir());
	// A first-game archive left beside the second game's files by an older maker would join the second
	// program's mission list.
	std::filesystem::remove(std::filesystem::path(set.dir) / "zorvane.hog");
	// Removing a file that does not exist is no error, so a new folder passes.
	std::filesystem::remove(std::filesystem::path(set.dir) / "zorvane.pig");
	zvsample::sample_config(set);
	zvsample::sample_palettes(set);
	zvsample::sample_fonts(set);
	zvsample::sample_text(set);
	zvsample::sample_bitmaps(set);
	zvsample::sample_sounds(set);
	zvsample::sample_gamedata(set);
	zvsample::sample_models(set);
	zvsample::sample_levels(set);
	zvsample::sample_exit_data(set);
	zvsample::sample_songs(set);
	zvsample::sample_briefings(set);
	// The archives are built only here, since members added after build() would not be in the
	// file.
	set.put_file("zorvane2.hog", set.hog2.build());
	set.put_first_game_file("zorvane.hog", set.hog1.build());
	set.put_first_game_file("zorvane.pig", zvsample::sample_first_game_pig());
	return 0;
}

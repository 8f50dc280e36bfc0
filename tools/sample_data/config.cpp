#include "tools/sample_data/sample_data.h"

namespace zvsample {

// The option files: plain text, read as a list of command-line options before the command line.
// They hold only comments, so the programs start with their defaults.
void sample_config(sample_set &set)
{
	static const char comment[] =
		"; Options read before the command line, separated by blanks; ';' starts a comment.\n"
		"; Example: -window -maxfps 60\n";
	set.put_first_game_file("zv1.ini", std::string("; zv1-tessary\n") + comment);
	set.put_file("zv2.ini", std::string("; zv2-tessary\n") + comment);
}

}

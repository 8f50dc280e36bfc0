// The text table of the sample set: the second game's "zorvane.tex" (649 entries) in its main archive,
// the first game's own (its first 621 entries) in the first game's.
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/text_table.h"
#include "tools/lib/text_writer.h"

#include <string>
#include <vector>

namespace zvsample {

namespace {

std::vector<std::string> text_entries(std::size_t count)
{
	return std::vector<std::string>(TEXT_TABLE.begin(), TEXT_TABLE.begin() + count);
}

}

void sample_text(sample_set &set)
{
	set.hog2.add("zorvane.tex", zvtools::text_file(text_entries(TEXT_ENTRIES_SECOND_GAME)));
	set.hog1.add("zorvane.tex", zvtools::text_file(text_entries(TEXT_ENTRIES_FIRST_GAME)));
}

}

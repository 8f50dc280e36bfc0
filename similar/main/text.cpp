#include "similar/main/text.h"

namespace ZV_NS {

std::array<const char *, N_TEXT_STRINGS> Text_string = [] {
	std::array<const char *, N_TEXT_STRINGS> t;
	t.fill("");
	return t;
}();

void load_text()
{
	// TODO(unbuilt): reads "zorvane.tex" (or the "-text" file, else the scrambled "zorvane.txb") into the table, resolving escapes
}

}

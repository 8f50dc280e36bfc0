#include "tools/lib/text_writer.h"

#include "common/misc/txb.h"

namespace zvtools {

std::string text_escape(const std::string &text)
{
	std::string out;
	out.reserve(text.size());
	for (const char c : text) {
		switch (c) {
		case '\n':
			out += "\\n";
			break;
		case '\t':
			out += "\\t";
			break;
		case '\\':
			out += "\\\\";
			break;
		default:
			out += c;
		}
	}
	return out;
}

bytes text_file_from_lines(const std::vector<std::string> &lines, bool scrambled)
{
	std::string all;
	for (const std::string &line : lines) {
		all += line;
		all += '\n';
	}
	if (scrambled)
		zvc::txb_scramble_bytes(all.data(), all.size());
	return bytes(all.begin(), all.end());
}

bytes text_file(const std::vector<std::string> &texts, bool scrambled)
{
	std::vector<std::string> lines;
	lines.reserve(texts.size());
	for (const std::string &t : texts)
		lines.push_back(text_escape(t));
	return text_file_from_lines(lines, scrambled);
}

}

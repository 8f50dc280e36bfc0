/*
 * Decodes two trigger record layouts, each into a local trigger that is copied to the caller's
 * only after the whole record was read. The older layout holds a finished flag word, while the
 * newer one has its type and flag bytes translated into one. Values that are not kept are still
 * read, to move the reader on to the next field.
 */
#include "first_game/main/oldrecords.h"

#include "common/misc/error.h"

#include <array>
#include <stdexcept>

namespace zv1 {

std::uint16_t v26_trigger_flags(std::uint8_t type, std::uint8_t flags)
{
	std::uint16_t word;
	switch (type)
	{
	case 0: word = TRIGGER_CONTROL_DOORS; break;
	case 2: word = TRIGGER_MATCEN; break;
	case 3: word = TRIGGER_EXIT; break;
	case 4: word = TRIGGER_SECRET_EXIT; break;
	case 5: word = TRIGGER_ILLUSION_OFF; break;
	case 6: word = TRIGGER_ILLUSION_ON; break;
	default:
		zvc::warning_printf("unsupported trigger type %d", type);
		throw std::runtime_error("unsupported trigger type");
	}
	if (flags & 2)
		word |= TRIGGER_ONE_SHOT;
	return word;
}

namespace {

std::int8_t link_count(std::int16_t stored)
{
	// Saturates instead of truncating: a stored 300 becomes 127, where a plain cast would give 44.
	return static_cast<std::int8_t>(stored > 127 ? 127 : stored < -128 ? -128 : stored);
}

void read_links(zvc::byte_reader &r, trigger &t)
{
	for (auto &s : t.seg)
		s = r.s16();
	for (auto &s : t.side)
		s = r.s16();
}

}

bool v25_trigger_read(zvc::byte_reader &r, trigger &t)
{
	trigger n{};
	r.u8();
	n.flags = r.u16();
	n.value = r.s32();
	r.s32();
	r.u8();
	n.num_links = link_count(r.s16());
	read_links(r, n);
	if (r.short_read())
		return false;
	t = n;
	return true;
}

bool v26_trigger_read(zvc::byte_reader &r, trigger &t)
{
	trigger n{};
	const std::uint8_t type = r.u8();
	const std::uint8_t flags = r.u8();
	n.num_links = link_count(r.s16());
	n.value = r.s32();
	r.s32();
	read_links(r, n);
	// Checked before the type is translated, so a truncated record returns false rather than
	// throwing over a bad type.
	if (r.short_read())
		return false;
	n.flags = v26_trigger_flags(type, flags);
	t = n;
	return true;
}

}

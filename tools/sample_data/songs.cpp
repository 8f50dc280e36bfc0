// The sample songs in the second game's archive: procedural HMP songs, several channels each; the title
// song loops between its loop markers.
#include "tools/sample_data/sample_data.h"

#include "tools/lib/midi_writer.h"

namespace zvsample {

void sample_songs(sample_set &set)
{
	struct song { const char *name; unsigned bars; bool loop; };
	static const song songs[] = {
		{"zorvane.hmp", 8, true}, {"briefing.hmp", 4, false}, {"endlevel.hmp", 2, false},
		{"endgame.hmp", 4, false}, {"credits.hmp", 6, false}, {"game01.hmp", 8, false}, {"game02.hmp", 8, false},
	};
	unsigned seed = 1;
	for (const song &s : songs)
		set.hog2.add(s.name, zvtools::hmp_file(zvtools::SAMPLE_SONG_TICKS_PER_SECOND,
			zvtools::sample_song_tracks(seed++, s.bars, s.loop)));
}

}

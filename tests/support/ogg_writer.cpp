// The Ogg tone: Vorbis-encoded in blocks of 1024 frames and packed into Ogg pages.
#include "tests/support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zvtest {

// Encodes a sine tone straight into the file: samples enter the Vorbis analysis state, come out as
// blocks, then packets, which the Ogg stream gathers into pages for put_page to write. The three
// header packets must go in before any audio. A short write only clears ok, so the encoder is
// still run to its end and cleared before the failure is returned.
bool write_ogg_tone(const std::string &path, double seconds, double hz)
{
	constexpr long RATE = 44100;
	constexpr int BLOCK = 1024;
	std::FILE *const f = std::fopen(path.c_str(), "wb");
	if (!f)
		return false;
	bool ok = true;
	const auto put_page = [&](const ogg_page &page) {
		ok &= std::fwrite(page.header, 1, std::size_t(page.header_len), f) == std::size_t(page.header_len);
		ok &= std::fwrite(page.body, 1, std::size_t(page.body_len), f) == std::size_t(page.body_len);
	};
	vorbis_info info;
	vorbis_info_init(&info);
	if (vorbis_encode_init_vbr(&info, 2, RATE, 0.1f) != 0) {
		vorbis_info_clear(&info);
		std::fclose(f);
		return false;
	}
	vorbis_comment comment;
	vorbis_comment_init(&comment);
	vorbis_dsp_state dsp;
	vorbis_analysis_init(&dsp, &info);
	vorbis_block block;
	vorbis_block_init(&dsp, &block);
	ogg_stream_state stream;
	ogg_stream_init(&stream, 1);
	ogg_packet header, header_comment, header_code;
	vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
	ogg_stream_packetin(&stream, &header);
	ogg_stream_packetin(&stream, &header_comment);
	ogg_stream_packetin(&stream, &header_code);
	ogg_page page;
	// Flushing forces the headers out at once, so the first audio packet starts on a fresh page,
	// as Vorbis in Ogg requires.
	while (ogg_stream_flush(&stream, &page))
		put_page(page);
	const long frames = long(seconds * RATE);
	long done = 0;
	bool end = false;
	while (!end) {
		// The last block may be short: 0.5 s is 22050 frames, so 21 blocks of 1024 and one of 546.
		const long count = frames - done < BLOCK ? frames - done : BLOCK;
		if (count > 0) {
			float **const buffer = vorbis_analysis_buffer(&dsp, BLOCK);
			for (long i = 0; i < count; ++i) {
				const float v = float(0.3 * std::sin(2 * M_PI * hz * double(done + i) / RATE));
				buffer[0][i] = buffer[1][i] = v;
			}
			vorbis_analysis_wrote(&dsp, int(count));
			done += count;
		} else
			vorbis_analysis_wrote(&dsp, 0);   // the end of the stream
		while (vorbis_analysis_blockout(&dsp, &block) == 1) {
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
				ogg_stream_packetin(&stream, &packet);
				while (ogg_stream_pageout(&stream, &page)) {
					put_page(page);
					if (ogg_page_eos(&page))
						end = true;
				}
			}
		}
		// The pass without samples is the last, even if no end-of-stream page came out; this keeps
		// the loop finite.
		if (count <= 0 && !end) {
			while (ogg_stream_flush(&stream, &page))
				put_page(page);
			end = true;
		}
	}
	ogg_stream_clear(&stream);
	vorbis_block_clear(&block);
	vorbis_dsp_clear(&dsp);
	vorbis_comment_clear(&comment);
	vorbis_info_clear(&info);
	// fclose stands first so that the file is closed even when a write failed.
	return std::fclose(f) == 0 && ok;
}

}

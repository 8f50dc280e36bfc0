/*
 * Moves the installation's settings between Game_config and a text file of key=value lines, with
 * one set of key names serving both directions. Reading fills the record with defaults first and
 * then overlays each line whose key is known and whose value is accepted, so a damaged line costs
 * only its own setting. Volumes and resolution get their last checks after the loop. Writing
 * builds a temporary file and renames it into place once everything has succeeded. Two settings
 * live partly elsewhere: gamma is exchanged with the palette, the last pilot with the local
 * player.
 */
#include "similar/main/config.h"

#include "similar/2d/palette.h"
#include "similar/main/player.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ZV_NS {

// All zero until config_set_defaults runs, so the volumes are 0 here, not 8.
game_config Game_config;

namespace {

constexpr const char *GAME_CONFIG_TEMP_FILE = "zorvane.cfg.new";

// Keys in the order in which they are written.
constexpr const char *DigiVolumeStr = "DigiVolume";
constexpr const char *MusicVolumeStr = "MusicVolume";
constexpr const char *ReverseStereoStr = "ReverseStereo";
constexpr const char *OrigTrackOrderStr = "OrigTrackOrder";
constexpr const char *MusicTypeStr = "MusicType";
constexpr const char *CMLevelMusicPlayOrderStr = "CMLevelMusicPlayOrder";
constexpr const char *CMLevelMusicTrackStr[2] = {"CMLevelMusicTrack0", "CMLevelMusicTrack1"};
constexpr const char *CMLevelMusicPathStr = "CMLevelMusicPath";
constexpr const char *CMMiscMusicStr[CM_MISC_MUSIC_COUNT] = {"CMMiscMusic0", "CMMiscMusic1", "CMMiscMusic2",
	"CMMiscMusic3", "CMMiscMusic4"};
constexpr const char *GammaLevelStr = "GammaLevel";
constexpr const char *LastPlayerStr = "LastPlayer";
constexpr const char *LastMissionStr = "LastMission";
constexpr const char *ResolutionXStr = "ResolutionX";
constexpr const char *ResolutionYStr = "ResolutionY";
constexpr const char *AspectXStr = "AspectX";
constexpr const char *AspectYStr = "AspectY";
constexpr const char *WindowModeStr = "WindowMode";
constexpr const char *TexFiltStr = "TexFilt";
constexpr const char *TexAnisotropyStr = "TexAnisotropy";
constexpr const char *MovieTexFiltStr = "MovieTexFilt";
constexpr const char *MovieSubtitlesStr = "MovieSubtitles";
constexpr const char *VSyncStr = "VSync";
constexpr const char *MultisampleStr = "Multisample";
constexpr const char *FPSIndicatorStr = "FPSIndicator";
constexpr const char *GrabInputStr = "GrabInput";

// With this false, the writer leaves out both movie keys and the reader ignores them, so their
// fields keep the defaults.
constexpr bool has_movie_keys = ZV_GAME != 1;

// Base-10 numbers with nothing left over; false leaves the caller's value as it was.
bool parse_unsigned(const char *text, unsigned long &out)
{
	char *end;
	// strtoul sets errno on overflow but doesn't clear it on success, so an old ERANGE would make
	// a good number look bad.
	errno = 0;
	const unsigned long v = std::strtoul(text, &end, 10);
	// Rejects text with no digits, such as an empty value, and trailing characters, as in "8x". A
	// minus sign gets through: "-1" wraps to ULONG_MAX, which the callers' upper limits turn away.
	if (end == text || *end || errno == ERANGE)
		return false;
	out = v;
	return true;
}

bool parse_signed(const char *text, int &out)
{
	char *end;
	errno = 0;
	const long v = std::strtol(text, &end, 10);
	// A long can be wider than an int, so the int range is tested separately from ERANGE.
	if (end == text || *end || errno == ERANGE || v < INT_MIN || v > INT_MAX)
		return false;
	out = static_cast<int>(v);
	return true;
}

void parse_volume(std::uint8_t &field, const char *text)
{
	unsigned long v;
	// The limit here is only what the byte can hold: "200" is stored and cut to 8 at the end of
	// read_game_config, while "300" leaves the field alone.
	if (parse_unsigned(text, v) && v < 256)
		field = static_cast<std::uint8_t>(v);
}

// A text field takes the value only when it fits with its terminator.
template <std::size_t N>
void parse_text(std::array<char, N> &field, const char *text)
{
	const std::size_t n = std::strlen(text);
	// A text that is too long is dropped whole, not shortened: LastMission has 26 bytes, so 25
	// characters fit and 26 leave the old value.
	if (n >= N)
		return;
	std::memcpy(field.data(), text, n + 1);
}

int clamp_gamma(int g)
{
	return g < 0 ? 0 : g > CONFIG_MAX_GAMMA ? CONFIG_MAX_GAMMA : g;
}

// One line formatted into the line buffer and written; false when the write failed.
bool config_printf(PHYSFS_File *file, const char *format, ...) __attribute__((format(printf, 2, 3)));
bool config_printf(PHYSFS_File *file, const char *format, ...)
{
	char line[CONFIG_LINE_SIZE];
	va_list ap;
	va_start(ap, format);
	const int n = std::vsnprintf(line, sizeof(line), format, ap);
	va_end(ap);
	if (n < 0)
		return false;
	return zvc::PHYSFSX_puts(file, line);
}

bool write_all(PHYSFS_File *f)
{
	auto &c = Game_config;
	// The palette holds the gamma in use, so the record is brought up to date before saving;
	// writing the file therefore changes Game_config.
	c.GammaLevel = gr_palette_get_gamma();
	bool ok = true;
	// &= doesn't short-circuit, so later lines are still attempted after a failure, and one
	// failure is enough to make the result false.
	ok &= config_printf(f, "%s=%d\n", DigiVolumeStr, c.DigiVolume);
	ok &= config_printf(f, "%s=%d\n", MusicVolumeStr, c.MusicVolume);
	ok &= config_printf(f, "%s=%d\n", ReverseStereoStr, c.ReverseStereo);
	ok &= config_printf(f, "%s=%d\n", OrigTrackOrderStr, c.OrigTrackOrder);
	ok &= config_printf(f, "%s=%d\n", MusicTypeStr, c.MusicType);
	ok &= config_printf(f, "%s=%d\n", CMLevelMusicPlayOrderStr, c.CMLevelMusicPlayOrder);
	for (unsigned i = 0; i < 2; ++i)
		ok &= config_printf(f, "%s=%d\n", CMLevelMusicTrackStr[i], c.CMLevelMusicTrack[i]);
	ok &= config_printf(f, "%s=%s\n", CMLevelMusicPathStr, c.CMLevelMusicPath.data());
	for (unsigned i = 0; i < CM_MISC_MUSIC_COUNT; ++i)
		ok &= config_printf(f, "%s=%s\n", CMMiscMusicStr[i], c.CMMiscMusic[i].data());
	ok &= config_printf(f, "%s=%d\n", GammaLevelStr, gr_palette_get_gamma());
	// The precision stops the output after CALLSIGN_LEN characters, even if no zero has been met
	// by then.
	ok &= config_printf(f, "%s=%.*s\n", LastPlayerStr, static_cast<int>(CALLSIGN_LEN), get_local_player().callsign.data());
	ok &= config_printf(f, "%s=%s\n", LastMissionStr, c.LastMission.data());
	ok &= config_printf(f, "%s=%i\n", ResolutionXStr, c.GameResolution.width);
	ok &= config_printf(f, "%s=%i\n", ResolutionYStr, c.GameResolution.height);
	ok &= config_printf(f, "%s=%i\n", AspectXStr, c.AspectX);
	ok &= config_printf(f, "%s=%i\n", AspectYStr, c.AspectY);
	ok &= config_printf(f, "%s=%i\n", WindowModeStr, c.WindowMode);
	ok &= config_printf(f, "%s=%i\n", TexFiltStr, c.TexFilt);
	ok &= config_printf(f, "%s=%i\n", TexAnisotropyStr, c.TexAnisotropy);
	if constexpr (has_movie_keys) {
		ok &= config_printf(f, "%s=%i\n", MovieTexFiltStr, c.MovieTexFilt);
		ok &= config_printf(f, "%s=%i\n", MovieSubtitlesStr, c.MovieSubtitles);
	}
	ok &= config_printf(f, "%s=%i\n", VSyncStr, c.VSync);
	ok &= config_printf(f, "%s=%i\n", MultisampleStr, c.Multisample);
	ok &= config_printf(f, "%s=%i\n", FPSIndicatorStr, c.FPSIndicator);
	ok &= config_printf(f, "%s=%i\n", GrabInputStr, c.GrabInput);
	return ok;
}

}

void config_parse_bool(bool &field, const char *text)
{
	unsigned long v;
	if (parse_unsigned(text, v) && v <= 1)
		field = v != 0;
}

void config_set_defaults()
{
	auto &c = Game_config;
	// Clears every field, so those not set below start as 0, false or empty text.
	c = {};
	// The callsign is reset with the record, so a caller loses the current pilot name unless the
	// file supplies it again.
	get_local_player().callsign = {};
	c.DigiVolume = CONFIG_MAX_VOLUME;
	c.MusicVolume = CONFIG_MAX_VOLUME;
	c.MusicType = 1;
	c.CMLevelMusicTrack = {-1, -1};
	c.GameResolution = {640, 480};
	c.AspectX = 3;
	c.AspectY = 4;
	c.GrabInput = true;
}

int read_game_config()
{
	// Done before the open, so the early return still leaves a complete record.
	config_set_defaults();
	auto &c = Game_config;
	const zvc::physfsx_file f = zvc::PHYSFSX_open_read(GAME_CONFIG_FILE);
	if (!f)
		return 1;
	const std::int64_t length = zvc::PHYSFSX_file_length(f.get());
	// As large as the whole file plus a terminator, so even a file that is one long line fits. A
	// negative length counts as 0.
	std::vector<char> line(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
	// Held back until both are known: if either key is absent or unreadable, its -1 fails the
	// final test and the mode stays as it was.
	int resolution_x = -1, resolution_y = -1;
	while (zvc::PHYSFSX_fgets(line.data(), line.size(), f.get())) {
		// Splits at the first '=', so a path may contain further ones. Lines with no '=' or an
		// empty key are skipped.
		char *eq = std::strchr(line.data(), '=');
		if (!eq || eq == line.data())
			continue;
		*eq = 0;
		const char *key = line.data();
		const char *value = eq + 1;
		// Keys must match exactly, including case. When a key is repeated, the last accepted value
		// wins.
		auto is = [key](const char *name) { return !std::strcmp(key, name); };
		if (is(DigiVolumeStr)) parse_volume(c.DigiVolume, value);
		else if (is(MusicVolumeStr)) parse_volume(c.MusicVolume, value);
		else if (is(ReverseStereoStr)) config_parse_bool(c.ReverseStereo, value);
		else if (is(OrigTrackOrderStr)) config_parse_bool(c.OrigTrackOrder, value);
		else if (is(MusicTypeStr)) parse_signed(value, c.MusicType);
		else if (is(CMLevelMusicPlayOrderStr)) parse_signed(value, c.CMLevelMusicPlayOrder);
		else if (is(CMLevelMusicTrackStr[0])) parse_signed(value, c.CMLevelMusicTrack[0]);
		else if (is(CMLevelMusicTrackStr[1])) parse_signed(value, c.CMLevelMusicTrack[1]);
		else if (is(CMLevelMusicPathStr)) parse_text(c.CMLevelMusicPath, value);
		else if (is(GammaLevelStr)) {
			// The gamma is set even from a rejected value (it keeps the level held before);
			// a level outside 0..16 is clamped.
			int g = c.GammaLevel;
			parse_signed(value, g);
			// For example, 20 becomes 16 and -3 becomes 0.
			c.GammaLevel = clamp_gamma(g);
			gr_palette_set_gamma(c.GammaLevel);
		}
		else if (is(LastPlayerStr)) {
			auto &callsign = get_local_player().callsign;
			// Cleared first so that a shorter name leaves no tail of an earlier one. Unlike
			// parse_text, a name that is too long is cut at CALLSIGN_LEN. The unsigned char cast
			// matters because tolower is undefined for negative char values.
			callsign = {};
			for (std::size_t i = 0; i < CALLSIGN_LEN && value[i]; ++i)
				callsign[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(value[i])));
		}
		else if (is(LastMissionStr)) parse_text(c.LastMission, value);
		else if (is(ResolutionXStr)) parse_signed(value, resolution_x);
		else if (is(ResolutionYStr)) parse_signed(value, resolution_y);
		else if (is(AspectXStr)) parse_signed(value, c.AspectX);
		else if (is(AspectYStr)) parse_signed(value, c.AspectY);
		else if (is(WindowModeStr)) config_parse_bool(c.WindowMode, value);
		else if (is(TexFiltStr)) parse_signed(value, c.TexFilt);
		else if (is(TexAnisotropyStr)) config_parse_bool(c.TexAnisotropy, value);
		else if (has_movie_keys && is(MovieTexFiltStr)) parse_signed(value, c.MovieTexFilt);
		else if (has_movie_keys && is(MovieSubtitlesStr)) config_parse_bool(c.MovieSubtitles, value);
		else if (is(VSyncStr)) config_parse_bool(c.VSync, value);
		else if (is(MultisampleStr)) config_parse_bool(c.Multisample, value);
		else if (is(FPSIndicatorStr)) config_parse_bool(c.FPSIndicator, value);
		else if (is(GrabInputStr)) config_parse_bool(c.GrabInput, value);
		else
			for (unsigned i = 0; i < CM_MISC_MUSIC_COUNT; ++i)
				if (is(CMMiscMusicStr[i])) {
					// A key that matches none of these names either is ignored, and it disappears
					// at the next write, which puts out only the known keys.
					parse_text(c.CMMiscMusic[i], value);
					break;
				}
	}
	// parse_volume lets 9..255 through; they are cut to the maximum here.
	if (c.DigiVolume > CONFIG_MAX_VOLUME)
		c.DigiVolume = CONFIG_MAX_VOLUME;
	if (c.MusicVolume > CONFIG_MAX_VOLUME)
		c.MusicVolume = CONFIG_MAX_VOLUME;
	// A resolution below 320x200, or one that doesn't fit the 16-bit screen mode, leaves the mode.
	if (resolution_x >= 320 && resolution_y >= 200 && resolution_x <= UINT16_MAX && resolution_y <= UINT16_MAX)
		c.GameResolution = {static_cast<std::uint16_t>(resolution_x), static_cast<std::uint16_t>(resolution_y)};
	// Rejected lines don't count as failure; 0 means only that the file was opened.
	return 0;
}

int write_game_config()
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_write(GAME_CONFIG_TEMP_FILE);
	if (!f)
		return 1;
	bool ok = write_all(f.get());
	// The close comes first in the expression so that it runs even after a failed write, and its
	// own failure counts too. It must also precede the rename.
	ok = zvc::PHYSFSX_close(f) && ok;
	// The rename is tried only when all went well, so a failed write leaves the old file
	// untouched.
	if (!ok || !zvc::PHYSFSX_rename(GAME_CONFIG_TEMP_FILE, GAME_CONFIG_FILE)) {
		// Removes the partial or unrenamed temporary file.
		zvc::PHYSFSX_delete(GAME_CONFIG_TEMP_FILE);
		return 1;
	}
	return 0;
}

}

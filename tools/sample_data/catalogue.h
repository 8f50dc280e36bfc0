// The numbered contents of the sample bitmap archive "groupa.pig" and the sample sound files
// "zorvane2.s11" / "zorvane2.s22". The table file, the models and the levels refer to bitmaps and sounds by
// these numbers, so the lists are the single source of the order: append, never reorder.
//
// Bitmaps: the archive's header i (0-based) fills bitmap slot i + 1; slot 0 is the placeholder "bogus".
// A name "base#n" is frame n of the animation "base" (stored as the header name "base" with frame n).
// Sounds: the sound file's header i fills sound slot i.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace zvsample::catalogue {

struct bitmap_entry {
	std::string_view name;  // table name, "base#n" for animation frames
	unsigned short width, height;
};

inline constexpr bitmap_entry bitmaps[] = {
	// 64 x 64 wall textures
	{"metl01", 64, 64},   // grey panel with seams
	{"metl02", 64, 64},   // riveted steel plate
	{"metl03", 64, 64},   // blue-grey panel
	{"metl04", 64, 64},   // rusted plate
	{"metl05", 64, 64},   // hazard-striped panel
	{"rock01", 64, 64},   // brown rock
	{"rock02", 64, 64},   // grey rock
	{"rock03", 64, 64},   // red rock
	{"floor01", 64, 64},  // diamond floor plate
	{"ceil01", 64, 64},   // ceiling tiles
	{"tech01", 64, 64},   // pipes
	{"tech02", 64, 64},   // circuit and vent panel
	{"light01", 64, 64},  // white lamp panel
	{"light02", 64, 64},  // yellow light strip
	{"light03", 64, 64},  // blue light
	{"grate01", 64, 64},  // square grid, holes transparent (255): an overlay texture
	{"grate02", 64, 64},  // vertical bars, gaps transparent (255): an overlay texture
	{"ffield#0", 64, 64}, // force field, 4 frames
	{"ffield#1", 64, 64},
	{"ffield#2", 64, 64},
	{"ffield#3", 64, 64},
	{"lava#0", 64, 64},   // lava, 4 frames
	{"lava#1", 64, 64},
	{"lava#2", 64, 64},
	{"lava#3", 64, 64},
	{"water#0", 64, 64},  // water, 4 frames
	{"water#1", 64, 64},
	{"water#2", 64, 64},
	{"water#3", 64, 64},
	{"door01#0", 64, 64}, // door opening, 5 frames (0 closed, 4 open: fully transparent gap)
	{"door01#1", 64, 64},
	{"door01#2", 64, 64},
	{"door01#3", 64, 64},
	{"door01#4", 64, 64},
	{"door02#0", 64, 64}, // blue-key door, 5 frames
	{"door02#1", 64, 64},
	{"door02#2", 64, 64},
	{"door02#3", 64, 64},
	{"door02#4", 64, 64},
	{"monitr#0", 64, 64}, // monitor, 4 frames of its screen
	{"monitr#1", 64, 64},
	{"monitr#2", 64, 64},
	{"monitr#3", 64, 64},
	{"monitx", 64, 64},   // destroyed monitor
	// 64 x 64 model skins
	{"rbtsk1", 64, 64},   // robot hull, dark red
	{"rbtsk2", 64, 64},   // robot hull, olive
	{"rbtsk3", 64, 64},   // robot hull, violet
	{"rbteye", 64, 64},   // robot eye
	{"shipsk", 64, 64},   // player ship hull
	{"reactsk", 64, 64},  // reactor shell
	// powerup sprites, 4 frames each
	{"pwren#0", 32, 32}, {"pwren#1", 32, 32}, {"pwren#2", 32, 32}, {"pwren#3", 32, 32},     // energy
	{"pwrsh#0", 32, 32}, {"pwrsh#1", 32, 32}, {"pwrsh#2", 32, 32}, {"pwrsh#3", 32, 32},     // shield
	{"keyb#0", 32, 32}, {"keyb#1", 32, 32}, {"keyb#2", 32, 32}, {"keyb#3", 32, 32},         // blue key
	{"keyr#0", 32, 32}, {"keyr#1", 32, 32}, {"keyr#2", 32, 32}, {"keyr#3", 32, 32},         // red key
	{"keyg#0", 32, 32}, {"keyg#1", 32, 32}, {"keyg#2", 32, 32}, {"keyg#3", 32, 32},         // gold key
	{"pwrlas#0", 32, 32}, {"pwrlas#1", 32, 32}, {"pwrlas#2", 32, 32}, {"pwrlas#3", 32, 32}, // laser
	{"pwrcon#0", 32, 32}, {"pwrcon#1", 32, 32}, {"pwrcon#2", 32, 32}, {"pwrcon#3", 32, 32}, // concussion missile
	{"pwrhom#0", 32, 32}, {"pwrhom#1", 32, 32}, {"pwrhom#2", 32, 32}, {"pwrhom#3", 32, 32}, // homing missile
	{"pwrvam#0", 32, 32}, {"pwrvam#1", 32, 32}, {"pwrvam#2", 32, 32}, {"pwrvam#3", 32, 32}, // vulcan ammo
	{"pwrvul#0", 32, 32}, {"pwrvul#1", 32, 32}, {"pwrvul#2", 32, 32}, {"pwrvul#3", 32, 32}, // vulcan cannon
	{"hostag#0", 32, 32}, {"hostag#1", 32, 32}, {"hostag#2", 32, 32}, {"hostag#3", 32, 32}, // hostage
	// explosions and weapon sprites
	{"expsm#0", 32, 32}, {"expsm#1", 32, 32}, {"expsm#2", 32, 32},  // small explosion, 6 frames
	{"expsm#3", 32, 32}, {"expsm#4", 32, 32}, {"expsm#5", 32, 32},
	{"explg#0", 64, 64}, {"explg#1", 64, 64}, {"explg#2", 64, 64}, {"explg#3", 64, 64}, // large, 8 frames
	{"explg#4", 64, 64}, {"explg#5", 64, 64}, {"explg#6", 64, 64}, {"explg#7", 64, 64},
	{"spark#0", 16, 16}, {"spark#1", 16, 16}, {"spark#2", 16, 16}, {"spark#3", 16, 16}, // weapon hit, 4 frames
	{"lasblt", 16, 16},   // laser bolt
	{"rbtblt", 16, 16},   // robot plasma blob
	{"flare", 16, 16},    // flare
	{"static#0", 64, 48}, {"static#1", 64, 48}, {"static#2", 64, 48}, {"static#3", 64, 48}, // weapon-box static
	// weapon pictures for the weapon boxes, low and high resolution
	{"wlaser", 40, 24}, {"wsuper", 40, 24}, {"wvulc", 40, 24}, {"wconc", 40, 24}, {"whome", 40, 24}, {"wflare", 40, 24},
	{"wlaserh", 80, 48}, {"wsuperh", 80, 48}, {"wvulch", 80, 48}, {"wconch", 80, 48}, {"whomeh", 80, 48}, {"wflareh", 80, 48},
	// low-resolution gauges (see gauges[] for their gauge numbers)
	{"gshld#0", 36, 32}, {"gshld#1", 36, 32}, {"gshld#2", 36, 32}, {"gshld#3", 36, 32}, {"gshld#4", 36, 32},
	{"gshld#5", 36, 32}, {"gshld#6", 36, 32}, {"gshld#7", 36, 32}, {"gshld#8", 36, 32}, {"gshld#9", 36, 32},
	{"ginvl#0", 36, 32}, {"ginvl#1", 36, 32}, {"ginvl#2", 36, 32}, {"ginvl#3", 36, 32}, {"ginvl#4", 36, 32},
	{"ginvl#5", 36, 32}, {"ginvl#6", 36, 32}, {"ginvl#7", 36, 32}, {"ginvl#8", 36, 32}, {"ginvl#9", 36, 32},
	{"gaftbr", 12, 32}, {"genrl", 64, 8}, {"genrr", 64, 8}, {"gnumbk", 16, 16},
	{"gkeyb", 10, 8}, {"gkeyy", 10, 8}, {"gkeyr", 10, 8}, {"gkbo", 10, 8}, {"gkyo", 10, 8}, {"gkro", 10, 8},
	{"gsbenr", 8, 29}, {"glives", 8, 8},
	{"gship#0", 16, 16}, {"gship#1", 16, 16}, {"gship#2", 16, 16}, {"gship#3", 16, 16},
	{"gship#4", 16, 16}, {"gship#5", 16, 16}, {"gship#6", 16, 16}, {"gship#7", 16, 16},
	{"gret#0", 16, 16}, {"gret#1", 16, 16},
	{"gpri#0", 4, 4}, {"gpri#1", 4, 4}, {"gpri#2", 4, 4},
	{"gsec#0", 4, 4}, {"gsec#1", 4, 4}, {"gsec#2", 4, 4}, {"gsec#3", 4, 4}, {"gsec#4", 4, 4},
	{"ghomon", 12, 10}, {"ghomof", 12, 10}, {"gsbaft", 8, 13},
	// high-resolution gauges
	{"gshldh#0", 72, 64}, {"gshldh#1", 72, 64}, {"gshldh#2", 72, 64}, {"gshldh#3", 72, 64}, {"gshldh#4", 72, 64},
	{"gshldh#5", 72, 64}, {"gshldh#6", 72, 64}, {"gshldh#7", 72, 64}, {"gshldh#8", 72, 64}, {"gshldh#9", 72, 64},
	{"ginvlh#0", 72, 64}, {"ginvlh#1", 72, 64}, {"ginvlh#2", 72, 64}, {"ginvlh#3", 72, 64}, {"ginvlh#4", 72, 64},
	{"ginvlh#5", 72, 64}, {"ginvlh#6", 72, 64}, {"ginvlh#7", 72, 64}, {"ginvlh#8", 72, 64}, {"ginvlh#9", 72, 64},
	{"gaftbrh", 24, 65}, {"genrlh", 126, 21}, {"genrrh", 126, 21}, {"gnumbkh", 32, 32},
	{"gkeybh", 20, 16}, {"gkeyyh", 20, 16}, {"gkeyrh", 20, 16}, {"gkboh", 20, 16}, {"gkyoh", 20, 16}, {"gkroh", 20, 16},
	{"gsbenrh", 16, 60}, {"gliveh", 16, 16},
	{"gshiph#0", 32, 32}, {"gshiph#1", 32, 32}, {"gshiph#2", 32, 32}, {"gshiph#3", 32, 32},
	{"gshiph#4", 32, 32}, {"gshiph#5", 32, 32}, {"gshiph#6", 32, 32}, {"gshiph#7", 32, 32},
	{"greth#0", 32, 32}, {"greth#1", 32, 32},
	{"gprih#0", 8, 8}, {"gprih#1", 8, 8}, {"gprih#2", 8, 8},
	{"gsech#0", 8, 8}, {"gsech#1", 8, 8}, {"gsech#2", 8, 8}, {"gsech#3", 8, 8}, {"gsech#4", 8, 8},
	{"ghomonh", 24, 20}, {"ghomofh", 24, 20}, {"gsbafth", 16, 29},
	// the briefings' animation ("$N brfani"), 15 frames
	{"brfani#0", 64, 64}, {"brfani#1", 64, 64}, {"brfani#2", 64, 64}, {"brfani#3", 64, 64}, {"brfani#4", 64, 64},
	{"brfani#5", 64, 64}, {"brfani#6", 64, 64}, {"brfani#7", 64, 64}, {"brfani#8", 64, 64}, {"brfani#9", 64, 64},
	{"brfani#10", 64, 64}, {"brfani#11", 64, 64}, {"brfani#12", 64, 64}, {"brfani#13", 64, 64}, {"brfani#14", 64, 64},
	// cockpit pictures (run-length encoded in the archive): full cockpit, rear view, status bar; low then high
	{"cockpit", 320, 200}, {"rearview", 320, 200}, {"statbar", 320, 56},
	{"cockpith", 640, 480}, {"rearvieh", 640, 480}, {"statbarh", 640, 134},
};

inline constexpr std::size_t bitmap_count = std::size(bitmaps);

// The bitmap slot of a table name; an unknown name does not compile where a constant is required.
consteval unsigned bitmap_slot(std::string_view name)
{
	for (std::size_t i = 0; i < bitmap_count; ++i)
		if (bitmaps[i].name == name)
			return unsigned(i + 1);
	throw "unknown sample bitmap";
}

// The table file's texture list: texture number i is bitmap_slot(textures[i]). Animated textures and doors name
// their frame 0 (their clips list the other frames).
inline constexpr std::string_view textures[] = {
	"metl01", "metl02", "metl03", "metl04", "metl05", "rock01", "rock02", "rock03", "floor01", "ceil01",
	"tech01", "tech02", "light01", "light02", "light03", "grate01", "grate02", "ffield#0", "lava#0", "water#0",
	"door01#0", "door02#0", "monitr#0", "monitx",
};
inline constexpr std::size_t texture_count = std::size(textures);

consteval unsigned texture_number(std::string_view name)
{
	for (std::size_t i = 0; i < texture_count; ++i)
		if (textures[i] == name)
			return unsigned(i);
	throw "unknown sample texture";
}

// Gauge bitmaps by gauge number (low resolution, then the high-resolution twin). An empty name is a gauge the
// set does not draw: it gets slot 0, the placeholder.
inline constexpr std::string_view gauges[] = {
	"gshld#0", "gshld#1", "gshld#2", "gshld#3", "gshld#4", "gshld#5", "gshld#6", "gshld#7", "gshld#8", "gshld#9", // 0-9
	"ginvl#0", "ginvl#1", "ginvl#2", "ginvl#3", "ginvl#4", "ginvl#5", "ginvl#6", "ginvl#7", "ginvl#8", "ginvl#9", // 10-19
	"gaftbr", "genrl", "genrr", "gnumbk",                                                                         // 20-23
	"gkeyb", "gkeyy", "gkeyr", "gkbo", "gkyo", "gkro",                                                           // 24-29 cockpit keys
	"gkeyb", "gkeyy", "gkeyr", "gkbo", "gkyo", "gkro",                                                           // 30-35 status-bar keys
	"gsbenr", "glives",                                                                                          // 36-37
	"gship#0", "gship#1", "gship#2", "gship#3", "gship#4", "gship#5", "gship#6", "gship#7",                      // 38-45
	"gret#0", "gret#1",                                                                                          // 46-47
	"gpri#0", "gpri#1", "gpri#2", "gsec#0", "gsec#1", "gsec#2", "gsec#3", "gsec#4",                              // 48-55
	"ghomon", "ghomof",                                                                                          // 56-57
	"", "", "", "", "", "", "", "", "", "", "", "", "",                                                          // 58-70
	"gsbaft",                                                                                                    // 71
};
inline constexpr std::string_view gauges_hires[] = {
	"gshldh#0", "gshldh#1", "gshldh#2", "gshldh#3", "gshldh#4", "gshldh#5", "gshldh#6", "gshldh#7", "gshldh#8", "gshldh#9",
	"ginvlh#0", "ginvlh#1", "ginvlh#2", "ginvlh#3", "ginvlh#4", "ginvlh#5", "ginvlh#6", "ginvlh#7", "ginvlh#8", "ginvlh#9",
	"gaftbrh", "genrlh", "genrrh", "gnumbkh",
	"gkeybh", "gkeyyh", "gkeyrh", "gkboh", "gkyoh", "gkroh",
	"gkeybh", "gkeyyh", "gkeyrh", "gkboh", "gkyoh", "gkroh",
	"gsbenrh", "gliveh",
	"gshiph#0", "gshiph#1", "gshiph#2", "gshiph#3", "gshiph#4", "gshiph#5", "gshiph#6", "gshiph#7",
	"greth#0", "greth#1",
	"gprih#0", "gprih#1", "gprih#2", "gsech#0", "gsech#1", "gsech#2", "gsech#3", "gsech#4",
	"ghomonh", "ghomofh",
	"", "", "", "", "", "", "", "", "", "", "", "", "",
	"gsbafth",
};
static_assert(std::size(gauges) == 72 && std::size(gauges_hires) == 72);

consteval unsigned gauge_slot(std::size_t gauge, bool hires = false)
{
	const std::string_view name = hires ? gauges_hires[gauge] : gauges[gauge];
	return name.empty() ? 0 : bitmap_slot(name);
}

// The table file's cockpit list: one picture per cockpit mode, low resolution then high resolution.
inline constexpr std::string_view cockpits[] = {"cockpit", "rearview", "statbar", "cockpith", "rearvieh", "statbarh"};

// Sound file contents, in slot order. Samples are 8-bit unsigned; the ".s22" holds the same sounds at 22050 Hz.
inline constexpr std::string_view sounds[] = {
	"laser",    // 0 player laser fire
	"lasrhit",  // 1 laser bolt hits a wall
	"vulcan",   // 2 vulcan cannon fire
	"missile",  // 3 missile launch
	"explsm",   // 4 small explosion
	"expllg",   // 5 large explosion
	"robexp",   // 6 robot explodes
	"robfire",  // 7 robot fires
	"dooropen", // 8 door opens
	"doorcls",  // 9 door closes
	"ffield",   // 10 force field hum
	"pickup",   // 11 energy picked up
	"shield",   // 12 shield picked up
	"keypick",  // 13 key picked up
	"weapon",   // 14 weapon or ammunition picked up
	"hostage",  // 15 hostage rescued
	"siren",    // 16 reactor siren (countdown running)
	"reactexp", // 17 reactor destroyed
	"plyhit",   // 18 player ship hit
	"shldwarn", // 19 shields low warning
	"homing",   // 20 homing missile lock warning
	"refuel",   // 21 energy centre refuelling
	"wallhit",  // 22 ship bumps a wall
	"flare",    // 23 flare fired
	"select",   // 24 weapon or menu selection
	"xlife",    // 25 extra life
	"lavahiss", // 26 lava or water contact
	"monitor",  // 27 monitor smashed
	"countdn",  // 28 countdown beep
	"bosssee",  // 29 the boss sees the player (looping while it hunts)
	"bossroll", // 30 a dying boss or robot spins
	"gatein",   // 31 a robot gated in, the boss teleports
};
inline constexpr std::size_t sound_count = std::size(sounds);

consteval unsigned sound_slot(std::string_view name)
{
	for (std::size_t i = 0; i < sound_count; ++i)
		if (sounds[i] == name)
			return unsigned(i);
	throw "unknown sample sound";
}

}

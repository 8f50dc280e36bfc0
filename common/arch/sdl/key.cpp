/*
 * Turns SDL keyboard events into window events, and keeps a table of held keys and a short buffer
 * of typed characters. key_handle looks the SDL symbol up in Key_map, marks the key in
 * keyd_pressed, may append a character to Typed, then sends an event whose key code carries
 * modifiers worked out from that same table. Key_map also serves the name lookup. key_init
 * switches on SDL's character translation, on which the typed buffer depends.
 */
#include "common/arch/sdl/key.h"

#include <SDL/SDL.h>

#include <cstring>

namespace zvc {

// Indexed by bare key code, without modifier bits. The highest code in Key_map is 0xdd, so a code
// from the map stays inside the 256 entries.
std::array<std::uint8_t, KEY_COUNT> keyd_pressed{};

namespace {

// Both lookups scan the map from the front and take the first match. Two SDL symbols may share a
// code, as SDLK_LMETA and SDLK_LSUPER do, and then key_name answers with the earlier entry's name.
struct key_map_entry {
	int sdl;
	int code;
	const char *name;
};

// Every key the system knows: its SDL symbol, its key code and the name the binding screens show.
constexpr key_map_entry Key_map[] = {
	{SDLK_ESCAPE, KEY_ESC, "ESC"}, {SDLK_1, KEY_1, "1"}, {SDLK_2, KEY_2, "2"}, {SDLK_3, KEY_3, "3"},
	{SDLK_4, KEY_4, "4"}, {SDLK_5, KEY_5, "5"}, {SDLK_6, KEY_6, "6"}, {SDLK_7, KEY_7, "7"},
	{SDLK_8, KEY_8, "8"}, {SDLK_9, KEY_9, "9"}, {SDLK_0, KEY_0, "0"}, {SDLK_MINUS, KEY_MINUS, "-"},
	{SDLK_EQUALS, KEY_EQUAL, "="}, {SDLK_BACKSPACE, KEY_BACKSP, "BSPC"}, {SDLK_TAB, KEY_TAB, "TAB"},
	{SDLK_q, KEY_Q, "Q"}, {SDLK_w, KEY_W, "W"}, {SDLK_e, KEY_E, "E"}, {SDLK_r, KEY_R, "R"},
	{SDLK_t, KEY_T, "T"}, {SDLK_y, KEY_Y, "Y"}, {SDLK_u, KEY_U, "U"}, {SDLK_i, KEY_I, "I"},
	{SDLK_o, KEY_O, "O"}, {SDLK_p, KEY_P, "P"}, {SDLK_LEFTBRACKET, KEY_LBRACKET, "["},
	{SDLK_RIGHTBRACKET, KEY_RBRACKET, "]"}, {SDLK_RETURN, KEY_ENTER, "ENTER"},
	{SDLK_LCTRL, KEY_LCTRL, "LCTRL"}, {SDLK_a, KEY_A, "A"}, {SDLK_s, KEY_S, "S"}, {SDLK_d, KEY_D, "D"},
	{SDLK_f, KEY_F, "F"}, {SDLK_g, KEY_G, "G"}, {SDLK_h, KEY_H, "H"}, {SDLK_j, KEY_J, "J"},
	{SDLK_k, KEY_K, "K"}, {SDLK_l, KEY_L, "L"}, {SDLK_SEMICOLON, KEY_SEMICOL, ";"},
	{SDLK_QUOTE, KEY_RAPOSTRO, "'"}, {SDLK_BACKQUOTE, KEY_LAPOSTRO, "`"},
	{SDLK_LSHIFT, KEY_LSHIFT, "LSHIFT"}, {SDLK_BACKSLASH, KEY_SLASH, "\\"}, {SDLK_z, KEY_Z, "Z"},
	{SDLK_x, KEY_X, "X"}, {SDLK_c, KEY_C, "C"}, {SDLK_v, KEY_V, "V"}, {SDLK_b, KEY_B, "B"},
	{SDLK_n, KEY_N, "N"}, {SDLK_m, KEY_M, "M"}, {SDLK_COMMA, KEY_COMMA, ","},
	{SDLK_PERIOD, KEY_PERIOD, "."}, {SDLK_SLASH, KEY_DIVIDE, "/"}, {SDLK_RSHIFT, KEY_RSHIFT, "RSHIFT"},
	{SDLK_KP_MULTIPLY, KEY_PADMULTIPLY, "PAD*"}, {SDLK_LALT, KEY_LALT, "LALT"},
	{SDLK_SPACE, KEY_SPACEBAR, "SPC"}, {SDLK_CAPSLOCK, KEY_CAPSLOCK, "CAPSLK"}, {SDLK_F1, KEY_F1, "F1"},
	{SDLK_F2, KEY_F2, "F2"}, {SDLK_F3, KEY_F3, "F3"}, {SDLK_F4, KEY_F4, "F4"}, {SDLK_F5, KEY_F5, "F5"},
	{SDLK_F6, KEY_F6, "F6"}, {SDLK_F7, KEY_F7, "F7"}, {SDLK_F8, KEY_F8, "F8"}, {SDLK_F9, KEY_F9, "F9"},
	{SDLK_F10, KEY_F10, "F10"}, {SDLK_NUMLOCK, KEY_NUMLOCK, "NUMLK"},
	{SDLK_SCROLLOCK, KEY_SCROLLOCK, "SCRLK"}, {SDLK_KP7, KEY_PAD7, "PAD7"}, {SDLK_KP8, KEY_PAD8, "PAD8"},
	{SDLK_KP9, KEY_PAD9, "PAD9"}, {SDLK_KP_MINUS, KEY_PADMINUS, "PAD-"}, {SDLK_KP4, KEY_PAD4, "PAD4"},
	{SDLK_KP5, KEY_PAD5, "PAD5"}, {SDLK_KP6, KEY_PAD6, "PAD6"}, {SDLK_KP_PLUS, KEY_PADPLUS, "PAD+"},
	{SDLK_KP1, KEY_PAD1, "PAD1"}, {SDLK_KP2, KEY_PAD2, "PAD2"}, {SDLK_KP3, KEY_PAD3, "PAD3"},
	{SDLK_KP0, KEY_PAD0, "PAD0"}, {SDLK_KP_PERIOD, KEY_PADPERIOD, "PAD."}, {SDLK_F11, KEY_F11, "F11"},
	{SDLK_F12, KEY_F12, "F12"}, {SDLK_KP_ENTER, KEY_PADENTER, "PADENTER"},
	{SDLK_RCTRL, KEY_RCTRL, "RCTRL"}, {SDLK_KP_DIVIDE, KEY_PADDIVIDE, "PAD/"},
	{SDLK_PRINT, KEY_PRINT_SCREEN, "PRSCR"}, {SDLK_RALT, KEY_RALT, "RALT"},
	{SDLK_PAUSE, KEY_PAUSE, "PAUSE"}, {SDLK_HOME, KEY_HOME, "HOME"}, {SDLK_UP, KEY_UP, "UP"},
	{SDLK_PAGEUP, KEY_PAGEUP, "PGUP"}, {SDLK_LEFT, KEY_LEFT, "LEFT"}, {SDLK_RIGHT, KEY_RIGHT, "RIGHT"},
	{SDLK_END, KEY_END, "END"}, {SDLK_DOWN, KEY_DOWN, "DOWN"}, {SDLK_PAGEDOWN, KEY_PAGEDOWN, "PGDN"},
	{SDLK_INSERT, KEY_INSERT, "INS"}, {SDLK_DELETE, KEY_DELETE, "DEL"}, {SDLK_LMETA, KEY_LMETA, "LMETA"},
	{SDLK_LSUPER, KEY_LMETA, "LMETA"}, {SDLK_RMETA, KEY_RMETA, "RMETA"},
	{SDLK_RSUPER, KEY_RMETA, "RMETA"}, {SDLK_MENU, KEY_MENU, "MENU"},
};

// Holds no terminating zero; only the first Typed_count characters are valid, oldest first.
char Typed[KEY_TYPED_BUFFER_SIZE];
unsigned Typed_count = 0;

// Accepts the printable ranges of ASCII and Latin-1. Control characters (0 to 31 and 127 to 159)
// and anything from 256 up are refused, so a stored character fits in one byte.
constexpr bool printable(unsigned c)
{
	return (c >= 32 && c < 127) || (c >= 160 && c < 256);
}

}

void key_init()
{
	// SDL 1.2 leaves character translation off by default; without this call key events would
	// carry no character and Typed would stay empty.
	SDL_EnableUNICODE(1);
	key_enable_repeat();
	key_flush();
}

void key_flush()
{
	keyd_pressed.fill(0);
	key_clear_typed_chars();
}

void key_enable_repeat()
{
	// With repeat on, SDL sends further press events for a held key, and key_handle passes each on
	// as another EVENT_KEY_COMMAND.
	SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
}

void key_disable_repeat()
{
	// A delay of 0 is SDL's way of turning repeat off.
	SDL_EnableKeyRepeat(0, 0);
}

std::int32_t key_modifier_bits()
{
	std::int32_t bits = 0;
	if (keyd_pressed[KEY_LSHIFT] || keyd_pressed[KEY_RSHIFT])
		bits |= KEY_SHIFTED;
	if (keyd_pressed[KEY_LALT] || keyd_pressed[KEY_RALT])
		bits |= KEY_ALTED;
	if (keyd_pressed[KEY_LCTRL] || keyd_pressed[KEY_RCTRL])
		bits |= KEY_CTRLED;
	if (keyd_pressed[KEY_LMETA] || keyd_pressed[KEY_RMETA])
		bits |= KEY_METAED;
	return bits;
}

std::string_view key_typed_chars()
{
	// The view points into Typed itself, so it must be used before the buffer is cleared, shifted
	// or refilled.
	return {Typed, Typed_count};
}

void key_clear_typed_chars()
{
	Typed_count = 0;
}

unsigned char key_next_typed_char()
{
	if (!Typed_count)
		return 255;
	const unsigned char c = static_cast<unsigned char>(Typed[0]);
	// The count drops before the move, so with 3 characters held, 2 bytes slide down to the front.
	// The ranges overlap, which memmove allows and memcpy does not.
	std::memmove(Typed, Typed + 1, --Typed_count);
	return c;
}

const char *key_name(int keycode)
{
	const int raw = keycode & 0xff;
	for (const auto &k : Key_map)
		if (k.code == raw)
			return k.name;
	return "";
}

int key_code_from_sdl(int sdl_keysym)
{
	// No entry uses code 0 (the lowest is KEY_ESC, 1), which leaves 0 free to mean no match.
	for (const auto &k : Key_map)
		if (k.sdl == sdl_keysym)
			return k.code;
	return 0;
}

window_event_result key_handle(int sdl_keysym, bool down, unsigned unicode)
{
	const int code = key_code_from_sdl(sdl_keysym);
	if (!code)
		return window_event_result::ignored;
	// The table must change before key_modifier_bits reads it. Pressing left shift therefore sends
	// 0x2a with KEY_SHIFTED set, and releasing it sends plain 0x2a if right shift is up.
	keyd_pressed[code] = down;
	// The character is stored before the event goes out, so a handler can already read it. When 16
	// are waiting, a further one is dropped but its key event is still sent.
	if (down && printable(unicode) && Typed_count < KEY_TYPED_BUFFER_SIZE)
		Typed[Typed_count++] = char(unicode);
	window_event event(down ? EVENT_KEY_COMMAND : EVENT_KEY_RELEASE);
	event.keycode = code | key_modifier_bits();
	return event_send(event);
}

}

// The keyboard: SDL key symbols become the system's scan-code style key codes (0..255), with the
// held modifiers above them (window.h: KEY_SHIFTED, KEY_ALTED, KEY_CTRLED, KEY_METAED). Owns the
// pressed-key table, key repeat, the 16-character buffer of typed characters (emptied by the event loop
// before the first key event of each pass) and the key names that the binding screens show.
#pragma once

#include "common/main/window.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zvc {

// Key codes.
constexpr int KEY_ESC = 0x01, KEY_1 = 0x02, KEY_2 = 0x03, KEY_3 = 0x04, KEY_4 = 0x05, KEY_5 = 0x06,
	KEY_6 = 0x07, KEY_7 = 0x08, KEY_8 = 0x09, KEY_9 = 0x0a, KEY_0 = 0x0b, KEY_MINUS = 0x0c,
	KEY_EQUAL = 0x0d, KEY_BACKSP = 0x0e, KEY_TAB = 0x0f, KEY_Q = 0x10, KEY_W = 0x11, KEY_E = 0x12,
	KEY_R = 0x13, KEY_T = 0x14, KEY_Y = 0x15, KEY_U = 0x16, KEY_I = 0x17, KEY_O = 0x18, KEY_P = 0x19,
	KEY_LBRACKET = 0x1a, KEY_RBRACKET = 0x1b, KEY_ENTER = 0x1c, KEY_LCTRL = 0x1d, KEY_A = 0x1e,
	KEY_S = 0x1f, KEY_D = 0x20, KEY_F = 0x21, KEY_G = 0x22, KEY_H = 0x23, KEY_J = 0x24, KEY_K = 0x25,
	KEY_L = 0x26, KEY_SEMICOL = 0x27, KEY_RAPOSTRO = 0x28, KEY_LAPOSTRO = 0x29, KEY_LSHIFT = 0x2a,
	KEY_SLASH = 0x2b, KEY_Z = 0x2c, KEY_X = 0x2d, KEY_C = 0x2e, KEY_V = 0x2f, KEY_B = 0x30, KEY_N = 0x31,
	KEY_M = 0x32, KEY_COMMA = 0x33, KEY_PERIOD = 0x34, KEY_DIVIDE = 0x35, KEY_RSHIFT = 0x36,
	KEY_PADMULTIPLY = 0x37, KEY_LALT = 0x38, KEY_SPACEBAR = 0x39, KEY_CAPSLOCK = 0x3a, KEY_F1 = 0x3b,
	KEY_F2 = 0x3c, KEY_F3 = 0x3d, KEY_F4 = 0x3e, KEY_F5 = 0x3f, KEY_F6 = 0x40, KEY_F7 = 0x41,
	KEY_F8 = 0x42, KEY_F9 = 0x43, KEY_F10 = 0x44, KEY_NUMLOCK = 0x45, KEY_SCROLLOCK = 0x46,
	KEY_PAD7 = 0x47, KEY_PAD8 = 0x48, KEY_PAD9 = 0x49, KEY_PADMINUS = 0x4a, KEY_PAD4 = 0x4b,
	KEY_PAD5 = 0x4c, KEY_PAD6 = 0x4d, KEY_PADPLUS = 0x4e, KEY_PAD1 = 0x4f, KEY_PAD2 = 0x50,
	KEY_PAD3 = 0x51, KEY_PAD0 = 0x52, KEY_PADPERIOD = 0x53, KEY_F11 = 0x57, KEY_F12 = 0x58,
	KEY_PADENTER = 0x9c, KEY_RCTRL = 0x9d, KEY_PADDIVIDE = 0xb5, KEY_PRINT_SCREEN = 0xb7,
	KEY_RALT = 0xb8, KEY_PAUSE = 0xc5, KEY_HOME = 0xc7, KEY_UP = 0xc8, KEY_PAGEUP = 0xc9,
	KEY_LEFT = 0xcb, KEY_RIGHT = 0xcd, KEY_END = 0xcf, KEY_DOWN = 0xd0, KEY_PAGEDOWN = 0xd1,
	KEY_INSERT = 0xd2, KEY_DELETE = 0xd3, KEY_LMETA = 0xdb, KEY_RMETA = 0xdc, KEY_MENU = 0xdd;

constexpr unsigned KEY_COUNT = 256;
constexpr unsigned KEY_TYPED_BUFFER_SIZE = 16;      // typed characters kept per pass

// 1 while the key is held.
extern std::array<std::uint8_t, KEY_COUNT> keyd_pressed;

void key_init();
// Releases every key (sending nothing), empties the typed buffer.
void key_flush();
void key_enable_repeat();
void key_disable_repeat();
// The modifier bits (already shifted by 8) of the keys held now.
std::int32_t key_modifier_bits();

// The characters typed since the event loop last emptied the buffer (at most 16), and the emptying.
std::string_view key_typed_chars();
void key_clear_typed_chars();
// Takes the oldest character out of the typed buffer; 255 when the buffer is empty.
unsigned char key_next_typed_char();

// The name of a key code (modifier bits ignored) for the binding screens; "" for a code with no key.
const char *key_name(int keycode);

// The key code of an SDL key symbol (given as its number), 0 when the symbol has none.
int key_code_from_sdl(int sdl_keysym);
// Handles one SDL key event: updates the key table and the typed buffer and sends EVENT_KEY_COMMAND
// or EVENT_KEY_RELEASE. unicode is SDL's translated character (0 for none).
window_event_result key_handle(int sdl_keysym, bool down, unsigned unicode);

}

// Keyboard, mouse and joystick payloads through the event loop, the clock and the frame limiter.
#include "common/arch/sdl/event.h"
#include "common/arch/sdl/joy.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/raster/gr.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvc;

namespace {

std::vector<window_event> Seen;     // input events the front window got
std::string Typed_during_key;       // the typed buffer as the last key handler saw it

window_event_result recorder(window *, const window_event &e, void *)
{
	// Relies on the input event types lying together in the enumeration; a new one outside these
	// two ends would not be recorded.
	if (e.type >= EVENT_JOYSTICK_BUTTON_DOWN && e.type <= EVENT_KEY_RELEASE) {
		Seen.push_back(e);
		// Copied while the handler runs, because the next pass empties the buffer before a test
		// could look at it.
		if (e.type == EVENT_KEY_COMMAND)
			Typed_during_key = std::string(key_typed_chars());
	}
	return window_event_result::handled;
}

// The fake time, shared by both callbacks below and also set directly by tests.
std::uint32_t Fake_ms = 0;
unsigned Delays = 0, Ticks_read = 0, Network_rounds = 0;
int Ms_per_read = 0;     // how far the fake counter moves on each reading

// Moves the counter before returning it, so a loop that only polls still sees time pass. With
// Ms_per_read at 0 the time stands still between delays.
std::uint32_t fake_ticks()
{
	++Ticks_read;
	Fake_ms += Ms_per_read;
	return Fake_ms;
}

// Returns at once but counts the wait as elapsed, so tests of long frames take no real time.
void fake_delay(std::uint32_t ms)
{
	++Delays;
	Fake_ms += ms;
}

void push(const SDL_Event &ev)
{
	// SDL_PushEvent takes a pointer to a non-const event, hence the copy. A failed ASSERT leaves
	// only this helper; the calling test runs on and is marked as failed.
	SDL_Event copy = ev;
	ASSERT_EQ(SDL_PushEvent(&copy), 0);
}

// A unicode of 0 stands for a key that types nothing. The modifier field stays 0, so a held
// modifier has to be pushed as a key press of its own.
void push_key(SDLKey sym, bool down, Uint16 unicode = 0)
{
	SDL_Event ev{};
	ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	ev.key.keysym.sym = sym;
	ev.key.keysym.unicode = unicode;
	push(ev);
}

void push_button(Uint8 button, bool down)
{
	SDL_Event ev{};
	ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	ev.button.button = button;
	push(ev);
}

// Gives each test a front window that records input, a fake clock and an empty queue. TearDown
// closes the window before the canvas, a member, is destroyed.
class Input : public ::testing::Test {
protected:
	gr_canvas_ptr screen = gr_canvas_create(64, 32);
	window *front = nullptr;

	// SDL runs once for the whole suite, so its queue is shared between tests.
	static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0); }
	static void TearDownTestSuite() { SDL_Quit(); }

	void SetUp() override
	{
		Seen.clear();
		Fake_ms = 0;
		Delays = Ticks_read = Network_rounds = 0;
		Ms_per_read = 0;
		timer_reset();
		timer_set_tick_source(fake_ticks, fake_delay);
		timer_set_frame_limiter_hooks(nullptr, nullptr);
		key_flush();
		mouse_init();
		Game_args = {};
		// Throws away events left over from SDL's start or an earlier test, which would otherwise
		// be counted in this one.
		SDL_Event ev;
		while (SDL_PollEvent(&ev))
			;
		front = new callback_window(*screen, 0, 0, 64, 32, recorder, nullptr);
		window_send_creation_events(front);
	}
	void TearDown() override
	{
		window_close(front);
		joy_close();
		timer_set_tick_source(nullptr, nullptr);
	}
	// Runs passes until SDL's queue is empty.
	void drain()
	{
		for (int i = 0; i < 8; ++i)
			event_process();
	}
};

TEST_F(Input, KeyCodesCarryTheHeldModifiersAboveTheKeyNumber)
{
	struct row {
		SDLKey modifier;     // held first (SDLK_UNKNOWN: none)
		SDLKey key;
		std::int32_t code;
	};
	// The low byte is the key number and the bits above it are modifiers: 257 = 0x100 + 0x01 for
	// shift, 540 = 0x200 + 0x1c and 668 = 0x200 + 0x9c for either alt key.
	const row rows[] = {
		{SDLK_UNKNOWN, SDLK_a, 0x1e},
		{SDLK_LSHIFT, SDLK_ESCAPE, 257},
		{SDLK_LALT, SDLK_RETURN, 540},
		{SDLK_RALT, SDLK_KP_ENTER, 668},
		{SDLK_UNKNOWN, SDLK_PRINT, 183},
		{SDLK_RCTRL, SDLK_F1, 0x400 | 0x3b},
		{SDLK_LMETA, SDLK_UP, 0x1000 | 0xc8},
	};
	for (const auto &r : rows) {
		Seen.clear();
		key_flush();
		if (r.modifier != SDLK_UNKNOWN)
			push_key(r.modifier, true);
		// The modifier is let go last, so the release of the key must carry it as well as the
		// press.
		push_key(r.key, true);
		push_key(r.key, false);
		if (r.modifier != SDLK_UNKNOWN)
			push_key(r.modifier, false);
		drain();
		std::vector<window_event> keys;
		// Held modifiers send key events too; matching the low byte leaves just the press and
		// release of the key under test.
		for (const auto &e : Seen)
			if (event_key_get_raw_code(e) == (r.code & 0xff))
				keys.push_back(e);
		ASSERT_EQ(keys.size(), 2u) << r.code;
		EXPECT_EQ(keys[0].type, EVENT_KEY_COMMAND);
		EXPECT_EQ(event_key_get_code(keys[0]), r.code);
		EXPECT_EQ(keys[1].type, EVENT_KEY_RELEASE);
		EXPECT_EQ(event_key_get_code(keys[1]), r.code);
	}
	// The name comes from the key number alone, and a key without a number gives code 0.
	EXPECT_STREQ(key_name(KEY_ESC | KEY_SHIFTED), "ESC");
	EXPECT_EQ(key_code_from_sdl(SDLK_WORLD_5), 0);
}

TEST_F(Input, TypedCharactersFillSixteenPlacesAndEmptyAtTheNextPass)
{
	// Twenty presses in one pass, four more than fit: a to p are kept and the last four are
	// dropped.
	for (int i = 0; i < 20; ++i)
		push_key(SDLK_a, true, Uint16('a' + i % 26));
	event_process();
	EXPECT_EQ(Typed_during_key, "abcdefghijklmnop");
	push_key(SDLK_x, true, 'x');
	event_process();
	EXPECT_EQ(Typed_during_key, "x");
	// An arrow key types nothing, so its handler sees the buffer as the new pass left it, without
	// the x.
	push_key(SDLK_LEFT, true, 0);
	event_process();
	EXPECT_EQ(Typed_during_key, "");
}

TEST_F(Input, TheNextTypedCharacterIsTheOldestAndLeavesTheBuffer)
{
	key_clear_typed_chars();
	// 255 means that nothing is waiting.
	EXPECT_EQ(key_next_typed_char(), 255);
	// The keys are handed over directly, without an event pass, since a pass would empty the
	// buffer between the steps.
	key_handle(SDLK_a, true, 'a');
	key_handle(SDLK_b, true, 'b');
	key_handle(SDLK_c, true, 0xe9);
	EXPECT_EQ(key_next_typed_char(), 'a');
	key_handle(SDLK_d, true, 'd');
	// The literal is in two parts because the d would otherwise be read as another hex digit of
	// the escape.
	EXPECT_EQ(key_typed_chars(), "b\xe9" "d");
	EXPECT_EQ(key_next_typed_char(), 'b');
	// Characters above 127 must come back as positive numbers, not sign-extended.
	EXPECT_EQ(key_next_typed_char(), 0xe9);
	EXPECT_EQ(key_next_typed_char(), 'd');
	EXPECT_EQ(key_next_typed_char(), 255);
}

TEST_F(Input, MouseButtonsWheelMotionAndDoubleClicks)
{
	push_button(SDL_BUTTON_LEFT, true);
	push_button(SDL_BUTTON_LEFT, false);
	push_button(SDL_BUTTON_RIGHT, true);
	push_button(SDL_BUTTON_WHEELUP, true);
	push_button(SDL_BUTTON_WHEELDOWN, true);
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.x = 10;
	motion.motion.y = 20;
	motion.motion.xrel = -3;
	motion.motion.yrel = 4;
	push(motion);
	drain();
	// Each wheel press gives two events, a button press and a move with dz of plus or minus 100.
	// With three button events and one motion that makes 3 + 2 * 2 + 1 = 8.
	ASSERT_EQ(Seen.size(), 8u);
	EXPECT_EQ(Seen[0].type, EVENT_MOUSE_BUTTON_DOWN);
	EXPECT_EQ(event_mouse_get_button(Seen[0]), MBTN_LEFT);
	EXPECT_EQ(Seen[1].type, EVENT_MOUSE_BUTTON_UP);
	EXPECT_EQ(event_mouse_get_button(Seen[2]), MBTN_RIGHT);
	EXPECT_EQ(event_mouse_get_button(Seen[3]), MBTN_Z_UP);
	EXPECT_EQ(Seen[4].type, EVENT_MOUSE_MOVED);
	EXPECT_EQ(Seen[4].dz, 100);
	EXPECT_EQ(event_mouse_get_button(Seen[5]), MBTN_Z_DOWN);
	EXPECT_EQ(Seen[6].dz, -100);
	EXPECT_EQ(Seen[7].type, EVENT_MOUSE_MOVED);
	EXPECT_EQ(Seen[7].dx, -3);
	EXPECT_EQ(Seen[7].dy, 4);
	EXPECT_EQ(Seen[7].dz, 0);
	int x, y, z;
	mouse_get_position(&x, &y, &z);
	EXPECT_EQ(x, 10);
	EXPECT_EQ(y, 20);
	EXPECT_EQ(z, 0);

	// Two presses 150 ms apart are a double click; 250 ms apart are not; a third quick press starts over.
	auto double_clicks = [] {
		return std::count_if(Seen.begin(), Seen.end(), [](const window_event &e) { return e.type == EVENT_MOUSE_DOUBLE_CLICKED; });
	};
	Seen.clear();
	// A long gap, so that this press can't pair up with an earlier one.
	Fake_ms += 1000;
	push_button(SDL_BUTTON_MIDDLE, true);
	drain();
	Fake_ms += 150;
	push_button(SDL_BUTTON_MIDDLE, true);
	drain();
	EXPECT_EQ(double_clicks(), 1);
	// This press is only 150 ms after the last, but that one already completed a double click, so
	// the count stays at 1.
	Fake_ms += 150;
	push_button(SDL_BUTTON_MIDDLE, true);
	drain();
	EXPECT_EQ(double_clicks(), 1);
	Fake_ms += 250;
	push_button(SDL_BUTTON_MIDDLE, true);
	drain();
	EXPECT_EQ(double_clicks(), 1);
	ASSERT_FALSE(Seen.empty());
	EXPECT_EQ(event_mouse_get_button(Seen.back()), MBTN_MIDDLE);
}

TEST_F(Input, GameInputHidesTheCursorAndLeavingItShowsItUnlessSwitchedOff)
{
	for (bool no_cursor : {false, true}) {
		Game_args.ctl_no_cursor = no_cursor;
		event_begin_game_input();
		EXPECT_FALSE(mouse_cursor_autoshow());
		// Asks SDL itself, so the test sees the real cursor state and not just the mouse code's
		// own flag.
		EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
		event_end_game_input();
		EXPECT_EQ(mouse_cursor_autoshow(), !no_cursor);
	}
	// The second round leaves the flag off, and it outlives the test.
	mouse_set_cursor_autoshow(true);
}

TEST_F(Input, MouseAndJoystickEventsAreDroppedWhenSwitchedOff)
{
	// With two buttons on the stick, button 1 is valid, so only the switch can be the reason it is
	// dropped.
	ASSERT_EQ(joy_register_stick(2, 2, 0), 0);
	Game_args.ctl_no_mouse = true;
	Game_args.ctl_no_joystick = true;
	push_button(SDL_BUTTON_LEFT, true);
	SDL_Event ev{};
	ev.type = SDL_JOYBUTTONDOWN;
	ev.jbutton.button = 1;
	push(ev);
	drain();
	EXPECT_TRUE(Seen.empty());
}

TEST_F(Input, JoystickAxesButtonsAndHatsAreNumberedAcrossSticks)
{
	// The arguments are axes, buttons and hats. A hat counts as four buttons, so the total is 4 +
	// 4 + 2 = 10, and the second stick's axes start at 3.
	ASSERT_EQ(joy_register_stick(3, 4, 1), 0);
	ASSERT_EQ(joy_register_stick(2, 2, 0), 1);
	EXPECT_EQ(joy_num_axes(), 5);
	EXPECT_EQ(joy_num_buttons(), 10);

	SDL_Event ev{};
	ev.type = SDL_JOYAXISMOTION;
	ev.jaxis.which = 0;
	ev.jaxis.axis = 1;
	ev.jaxis.value = -32768;
	push(ev);
	ev.jaxis.which = 1;
	ev.jaxis.axis = 0;
	ev.jaxis.value = 32767;
	push(ev);
	ev.jaxis.value = 511;
	push(ev);
	ev.jaxis.which = 5;     // no such stick
	push(ev);
	ev.jaxis.which = 0;
	ev.jaxis.axis = 3;      // no such axis
	push(ev);
	drain();
	// Five motions went in; the unknown stick and the unknown axis are dropped without an event.
	ASSERT_EQ(Seen.size(), 3u);
	EXPECT_EQ(Seen[0].type, EVENT_JOYSTICK_MOVED);
	EXPECT_EQ(event_joystick_get_axis(Seen[0]).axis, 1);
	// The 16-bit position is divided by 256: -32768 gives -128, 32767 gives 127 and 511 gives 1.
	EXPECT_EQ(event_joystick_get_axis(Seen[0]).value, -128);
	EXPECT_EQ(event_joystick_get_axis(Seen[1]).axis, 3);
	EXPECT_EQ(event_joystick_get_axis(Seen[1]).value, 127);
	EXPECT_EQ(event_joystick_get_axis(Seen[2]).value, 1);
	EXPECT_EQ(joy_axis_value(3), 1);

	Seen.clear();
	SDL_Event b{};
	b.type = SDL_JOYBUTTONDOWN;
	b.jbutton.which = 1;
	b.jbutton.button = 1;
	push(b);
	b.jbutton.button = 7;   // beyond the stick's buttons
	push(b);
	SDL_Event h{};
	h.type = SDL_JOYHATMOTION;
	h.jhat.which = 0;
	h.jhat.hat = 0;
	h.jhat.value = SDL_HAT_UP;
	push(h);
	h.jhat.value = SDL_HAT_RIGHT;
	push(h);
	drain();
	// The out-of-range button gives nothing. Turning the hat from up to right gives two events,
	// the release of up before the press of right, so the total is 1 + 1 + 2.
	ASSERT_EQ(Seen.size(), 4u);
	EXPECT_EQ(Seen[0].type, EVENT_JOYSTICK_BUTTON_DOWN);
	EXPECT_EQ(event_joystick_get_button(Seen[0]), 9);   // stick 1's buttons follow stick 0's 4 + 4 hat
	EXPECT_EQ(Seen[1].type, EVENT_JOYSTICK_BUTTON_DOWN);
	EXPECT_EQ(event_joystick_get_button(Seen[1]), 4);   // hat up
	EXPECT_EQ(Seen[2].type, EVENT_JOYSTICK_BUTTON_UP);
	EXPECT_EQ(event_joystick_get_button(Seen[2]), 4);
	EXPECT_EQ(Seen[3].type, EVENT_JOYSTICK_BUTTON_DOWN);
	EXPECT_EQ(event_joystick_get_button(Seen[3]), 5);   // hat right
	// Names count sticks, hats, buttons and axes from 1, while the codes count from 0.
	EXPECT_EQ(joy_button_name(5), "J1 H1 right");
	EXPECT_EQ(joy_button_name(9), "J2 B2");
	EXPECT_EQ(joy_axis_name(3), "J2 A1");
}

TEST(Clock, StartsAtZeroAndNeverRunsBackwards)
{
	timer_reset();
	timer_set_tick_source(fake_ticks, fake_delay);
	Ms_per_read = 0;
	// The first update takes whatever the counter shows as its zero point, so 5000 reads as time
	// 0.
	Fake_ms = 5000;
	EXPECT_EQ(timer_update(), 0);
	// Time is in seconds with 16 fractional bits: 1000 ms are 65536 and the 500 ms further down
	// are 32768.
	Fake_ms = 6000;
	EXPECT_EQ(timer_update(), 65536);
	// A counter that jumps back adds nothing; the clock holds its value and takes 100 as its new
	// base.
	Fake_ms = 100;   // the counter was reset
	EXPECT_EQ(timer_update(), 65536);
	EXPECT_EQ(timer_query(), 65536);
	Fake_ms = 600;   // counts on from the new reading
	EXPECT_EQ(timer_update(), 65536 + 32768);
	timer_set_tick_source(nullptr, nullptr);
}

TEST(FrameLimiter, WaitsTheFrameWithSleepsOrSpinsFiveMillisecondsWithVSync)
{
	struct row {
		bool vsync;
		std::uint32_t frame_ms;
		std::uint32_t expected_wait;
	};
	// The frame length is waited out in full without VSync, even at 200 ms; with VSync a 20 ms
	// frame waits just 5.
	for (const row r : {row{false, 20, 20}, row{true, 20, 5}, row{false, 200, 200}}) {
		timer_reset();
		timer_set_tick_source(fake_ticks, fake_delay);
		// Static, so that the hook can read it without a capture; it is set afresh for each row.
		static bool vsync;
		vsync = r.vsync;
		timer_set_frame_limiter_hooks([] { return vsync; }, [] { ++Network_rounds; });
		Ms_per_read = r.vsync ? 1 : 0;     // with VSync the loop spins: only the counter moves it on
		Fake_ms = 1000;
		timer_limit_frame(r.frame_ms);      // the first call waits from time 0
		const std::uint32_t start = Fake_ms;
		// Only the second call is measured, because the first one sets the moment that the next
		// frame is counted from.
		Delays = Network_rounds = 0;
		timer_limit_frame(r.frame_ms);
		const std::uint32_t waited = Fake_ms - start;
		EXPECT_GE(waited, r.expected_wait) << r.vsync;
		// Two milliseconds of slack, since with VSync each reading of the counter moves it on by
		// one.
		EXPECT_LE(waited, r.expected_wait + 2) << r.vsync;
		if (r.vsync)
			EXPECT_EQ(Delays, 0u);
		else
			EXPECT_GE(Delays, r.expected_wait - 1);
		// The network hook has to run during the wait, at least once for each sleep or nearly once
		// per millisecond spun.
		EXPECT_GE(Network_rounds, r.vsync ? r.expected_wait - 1 : Delays);
	}
	timer_set_frame_limiter_hooks(nullptr, nullptr);
	timer_set_tick_source(nullptr, nullptr);
}

TEST(FrameLimiter, ACounterThatWentBackwardsDoesNotHoldTheFrame)
{
	timer_reset();
	timer_set_tick_source(fake_ticks, fake_delay);
	timer_set_frame_limiter_hooks(nullptr, nullptr);
	Ms_per_read = 0;
	Fake_ms = 100000;
	timer_limit_frame(20);
	Fake_ms = 50;    // the counter was reset far below the last return
	const std::uint32_t start = Fake_ms;
	timer_limit_frame(20);
	// Waiting for the counter to climb back to its old value would take almost 100000 ms; at most
	// one 20 ms frame and the slack are allowed.
	EXPECT_LE(Fake_ms - start, 22u);
	timer_set_tick_source(nullptr, nullptr);
}

}

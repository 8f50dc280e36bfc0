// The window stack and one pass of the event loop, driven by SDL events pushed into SDL's queue.
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/raster/gr.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zvc;

namespace {

std::vector<std::string> Log;     // "name:event" in the order the handlers saw them
// Counted by the flip callback of SetUp; a pass that ends without drawing leaves it at 0.
int Flips = 0;
std::vector<event_type> Standard_seen;

const char *short_name(event_type t)
{
	switch (t) {
	case EVENT_IDLE: return "idle";
	case EVENT_QUIT: return "quit";
	case EVENT_KEY_COMMAND: return "key";
	case EVENT_KEY_RELEASE: return "keyup";
	case EVENT_WINDOW_CREATED: return "created";
	case EVENT_WINDOW_ACTIVATED: return "activated";
	case EVENT_WINDOW_DEACTIVATED: return "deactivated";
	case EVENT_WINDOW_DRAW: return "draw";
	case EVENT_WINDOW_CLOSE: return "close";
	default: return "other";
	}
}

// A window that logs every event and answers through a replaceable rule (default: ignore).
struct test_window : window {
	std::string name;
	std::function<window_event_result(test_window &, const window_event &)> rule;
	test_window(gr_canvas &parent, std::string n) : window(parent, 0, 0, 32, 16), name(std::move(n)) {}
	window_event_result event_handler(const window_event &e) override
	{
		// Logged before the rule runs, so events that the rule itself causes come later in Log.
		Log.push_back(name + ":" + short_name(e.type));
		return rule ? rule(*this, e) : window_event_result::ignored;
	}
};

window_event_result record_standard(const window_event &e)
{
	Standard_seen.push_back(e.type);
	return window_event_result::ignored;
}

// A void function, because ASSERT_EQ returns from the function it stands in; a failed push
// therefore ends only this helper, not the calling test.
void push_key(SDLKey sym, bool down = true)
{
	SDL_Event ev{};
	ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	ev.key.keysym.sym = sym;
	ASSERT_EQ(SDL_PushEvent(&ev), 0);
}

class WindowStack : public ::testing::Test {
protected:
	gr_canvas_ptr screen = gr_canvas_create(64, 32);
	// Each open takes the next slot and opened never goes down, so a test can open at most eight
	// windows. The modal test uses all of them: four rows of two.
	bool exists[8] = {};
	int opened = 0;

	static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0); }
	static void TearDownTestSuite() { SDL_Quit(); }

	void SetUp() override
	{
		Log.clear();
		Standard_seen.clear();
		Flips = 0;
		event_set_standard_handler(record_standard);
		event_set_flip([] { ++Flips; });
		// The clock stands at 0 and the second function returns at once, so a pass does not depend
		// on real time.
		timer_set_tick_source([]() -> std::uint32_t { return 0; }, [](std::uint32_t) {});
		SDL_Event ev;
		// SDL's queue outlives a test, so events left by an earlier one or by opening the video
		// system are thrown away.
		while (SDL_PollEvent(&ev))
			;
	}
	void TearDown() override
	{
		unhide_windows();
		while (window *w = window_get_first()) {
			// The rule goes first: it could refuse the close, and its captures by reference point
			// at locals of a test body that has already returned.
			if (auto *t = dynamic_cast<test_window *>(w))
				t->rule = nullptr;
			// A refused close would hand back the same oldest window again and the loop would not
			// end.
			if (!window_close(w))
				break;
		}
		timer_set_tick_source(nullptr, nullptr);
	}
	test_window *open(const std::string &name, bool modal = true)
	{
		auto *w = new test_window(*screen, name);
		// The creation events come last, since they put the window in front and run handlers,
		// which then find it fully set up.
		w->set_modal(modal);
		w->set_exists_flag(&exists[opened++]);
		exists[opened - 1] = true;
		window_send_creation_events(w);
		return w;
	}
};

TEST_F(WindowStack, CreationDeactivatesTheOldFrontAndActivatesTheNewOne)
{
	test_window *a = open("a");
	test_window *b = open("b");
	// The old front window is deactivated before the new one hears of its creation; a alone has
	// nothing to deactivate.
	EXPECT_EQ((std::vector<std::string>{"a:created", "a:activated", "a:deactivated", "b:created", "b:activated"}), Log);
	EXPECT_EQ(window_get_front(), b);
	EXPECT_EQ(window_get_first(), a);
	EXPECT_EQ(b->older(), a);
	EXPECT_EQ(a->newer(), b);

	Log.clear();
	// Brings a to the front, which makes b the oldest window.
	window_select(a);
	EXPECT_EQ((std::vector<std::string>{"b:deactivated", "a:activated"}), Log);
	EXPECT_EQ(window_get_front(), a);
	EXPECT_EQ(window_get_first(), b);
}

TEST_F(WindowStack, ConstructionSetsTheOlderAndOldestWindowsBeforeTheCreationEvents)
{
	// On an empty stack a new window is the oldest at once, though not yet in front.
	auto *a = new test_window(*screen, "a");
	EXPECT_EQ(window_get_first(), a);
	EXPECT_EQ(window_get_front(), nullptr);
	EXPECT_EQ(a->older(), nullptr);
	window_send_creation_events(a);
	EXPECT_EQ(window_get_front(), a);

	// Over a front window: that one is its older window; the oldest stays.
	auto *b = new test_window(*screen, "b");
	EXPECT_EQ(b->older(), a);
	EXPECT_EQ(window_get_first(), a);
	EXPECT_EQ(window_get_front(), a);
	// The two entries are a's own created and activated; constructing b added none.
	EXPECT_TRUE(Log.size() == 2) << "nothing is sent before the creation events";
	window_send_creation_events(b);
	EXPECT_EQ(window_get_front(), b);
	EXPECT_EQ(a->newer(), b);
	EXPECT_TRUE(window_close(b));
	EXPECT_TRUE(window_close(a));

	// A window destroyed before its creation events leaves nothing behind; one linked while another
	// waits for its creation events becomes the oldest.
	delete new test_window(*screen, "gone");
	EXPECT_EQ(window_get_first(), nullptr);
	auto *waiting = new test_window(*screen, "waiting");
	test_window *c = open("c");
	// waiting was constructed first, but c received its creation events first, so c is the oldest.
	// Construction alone does not fix a window's place.
	EXPECT_EQ(window_get_first(), c);
	window_send_creation_events(waiting);
	EXPECT_EQ(window_get_first(), c);
	EXPECT_EQ(c->newer(), waiting);
	EXPECT_EQ(window_get_front(), waiting);
}

TEST_F(WindowStack, ModalFrontStopsInputAndUnhandledInputReachesTheStandardHandler)
{
	struct row {
		bool modal;
		window_event_result front_answer;
		bool back_sees_it;
		bool standard_sees_it;
	};
	const row rows[] = {
		{true, window_event_result::ignored, false, true},
		{true, window_event_result::handled, false, false},
		{false, window_event_result::ignored, true, true},
		{false, window_event_result::handled, false, false},
	};
	for (const auto &r : rows) {
		test_window *back = open("back");
		test_window *front = open("front", r.modal);
		front->rule = [&](test_window &, const window_event &e) {
			return e.type == EVENT_KEY_COMMAND ? r.front_answer : window_event_result::ignored;
		};
		Log.clear();
		Standard_seen.clear();
		window_event key(EVENT_KEY_COMMAND);
		key.keycode = KEY_A;
		// The key starts at the front window. An ignored key goes on to the window behind only
		// past a non-modal front, while the standard handler gets it in both cases; a handled key
		// stops at once.
		event_send(key);
		const bool back_saw = std::find(Log.begin(), Log.end(), "back:key") != Log.end();
		EXPECT_EQ(back_saw, r.back_sees_it) << "modal " << r.modal;
		EXPECT_EQ(!Standard_seen.empty(), r.standard_sees_it) << "modal " << r.modal;
		front->rule = nullptr;
		ASSERT_EQ(window_close(front), 1);
		ASSERT_EQ(window_close(back), 1);
	}
}

TEST_F(WindowStack, RefusedCloseKeepsTheWindowAndAcceptedCloseActivatesTheNextOne)
{
	test_window *a = open("a");
	test_window *b = open("b");
	b->rule = [](test_window &, const window_event &e) {
		return e.type == EVENT_WINDOW_CLOSE ? window_event_result::handled : window_event_result::ignored;
	};
	Log.clear();
	EXPECT_EQ(window_close(b), 0);
	// Deactivation comes before the question. The refusal leaves b in front, so it is activated
	// again to undo it.
	EXPECT_EQ((std::vector<std::string>{"b:deactivated", "b:close", "b:activated"}), Log);
	EXPECT_TRUE(exists[1]);

	b->rule = nullptr;
	Log.clear();
	EXPECT_EQ(window_close(b), 1);
	EXPECT_FALSE(exists[1]);
	EXPECT_EQ((std::vector<std::string>{"b:deactivated", "b:close", "a:activated"}), Log);
	EXPECT_EQ(window_get_front(), a);
}

TEST_F(WindowStack, HandlerThatClosesItsOwnWindowKeepsItUntilItReturns)
{
	test_window *a = open("a");
	test_window *b = open("b");
	bool still_usable = false;
	bool in_key = false;
	b->rule = [&](test_window &self, const window_event &e) {
		// Answers close only once the key handler has begun, so a deactivation before that would
		// leave b open.
		if (e.type == EVENT_WINDOW_DEACTIVATED && in_key)
			return window_event_result::close;
		if (e.type != EVENT_KEY_COMMAND)
			return window_event_result::ignored;
		// What a warning box does from inside a handler: deactivate the front window, which asks to close.
		in_key = true;
		window_send_event(&self, window_event(EVENT_WINDOW_DEACTIVATED));
		// Off the stack already, but alive until this handler returns.
		still_usable = window_get_front() == a && self.name == "b";
		return window_event_result::handled;
	};
	window_event key(EVENT_KEY_COMMAND);
	// The handler answered handled, but the result is deleted, which tells the sender that the
	// window is gone.
	EXPECT_EQ(event_send(key), window_event_result::deleted);
	EXPECT_TRUE(still_usable);
	EXPECT_FALSE(exists[1]);
	EXPECT_EQ(window_get_front(), a);
}

TEST_F(WindowStack, DrawPassGoesOldestToNewestAndSurvivesCloses)
{
	test_window *a = open("a");
	test_window *b = open("b");
	test_window *c = open("c");
	test_window *d = open("d");
	window_set_visible(b, false);
	// c closes itself while drawing; d must still draw, once; a then closes d from its draw once more.
	c->rule = [](test_window &, const window_event &e) {
		return e.type == EVENT_WINDOW_DRAW ? window_event_result::close : window_event_result::ignored;
	};
	Log.clear();
	event_process();
	std::vector<std::string> draws;
	for (const auto &l : Log)
		if (l.ends_with(":draw"))
			draws.push_back(l);
	// b is hidden and gets no draw. c goes away in the middle of the pass and d is still reached,
	// once.
	EXPECT_EQ((std::vector<std::string>{"a:draw", "c:draw", "d:draw"}), draws);
	EXPECT_FALSE(exists[2]);
	EXPECT_EQ(Flips, 1);

	// Answers handled to every event, which would refuse a close as well; TearDown clears the rule
	// before it closes a. d goes while the pass is still at a, so a draw for d must not follow.
	a->rule = [&](test_window &, const window_event &e) {
		if (e.type == EVENT_WINDOW_DRAW)
			window_close(d);
		return window_event_result::handled;
	};
	Log.clear();
	event_process();
	draws.clear();
	for (const auto &l : Log)
		if (l.ends_with(":draw"))
			draws.push_back(l);
	EXPECT_EQ((std::vector<std::string>{"a:draw"}), draws);
	EXPECT_FALSE(exists[3]);
}

TEST_F(WindowStack, OpeningAWindowWhilePollingEndsThePassWithoutDrawing)
{
	test_window *a = open("a");
	test_window *opened_by_key = nullptr;
	a->rule = [&](test_window &, const window_event &e) {
		// Only the first key opens a window; without the test on opened_by_key a later key would
		// open another.
		if (e.type == EVENT_KEY_COMMAND && !opened_by_key)
			opened_by_key = open("n");
		return window_event_result::handled;
	};
	push_key(SDLK_a);
	push_key(SDLK_b);
	Log.clear();
	event_process();
	EXPECT_EQ(Flips, 0);
	// The pass stops after the first key because the window stack changed, so the second key is
	// not sent to a.
	EXPECT_EQ(std::count(Log.begin(), Log.end(), "a:key"), 1);
	EXPECT_EQ(std::count(Log.begin(), Log.end(), "a:draw"), 0);
	// The second key stayed queued and goes to the new front window in the next pass.
	Log.clear();
	event_process();
	EXPECT_EQ(std::count(Log.begin(), Log.end(), "n:key"), 1);
	EXPECT_EQ(Flips, 1);
}

TEST_F(WindowStack, OnePassWithoutHandledInputSendsExactlyOneIdle)
{
	test_window *a = open("a");
	Log.clear();
	event_process();
	EXPECT_EQ(std::count(Log.begin(), Log.end(), "a:idle"), 1);
	// Unhandled input still counts as no input; handled input sends no idle.
	push_key(SDLK_a);
	Log.clear();
	event_process();
	// An ignored key is not enough to hold the idle event back; the handled one below is.
	EXPECT_EQ(std::count(Log.begin(), Log.end(), "a:idle"), 1);
	a->rule = [](test_window &, const window_event &e) {
		return e.type == EVENT_KEY_COMMAND ? window_event_result::handled : window_event_result::ignored;
	};
	push_key(SDLK_a);
	Log.clear();
	event_process();
	EXPECT_EQ(std::count(Log.begin(), Log.end(), "a:idle"), 0);
}

TEST_F(WindowStack, HiddenWindowsGetNoEventsAndComeBack)
{
	test_window *a = open("a");
	test_window *b = open("b");
	// Returns 1 if it hid something and 0 if there was nothing left to hide.
	EXPECT_EQ(hide_all_windows(), 1);
	EXPECT_EQ(window_get_front(), nullptr);
	EXPECT_EQ(hide_all_windows(), 0) << "already hidden";
	Log.clear();
	event_process();
	for (const auto &l : Log)
		EXPECT_FALSE(l.ends_with(":draw")) << l;
	unhide_windows();
	EXPECT_EQ(window_get_front(), b);
	EXPECT_TRUE(a->is_visible());
	// A window closed while hidden is forgotten, so showing the others again is safe.
	hide_all_windows();
	ASSERT_EQ(window_close(a), 1);
	unhide_windows();
	EXPECT_EQ(window_get_front(), b);
}

}

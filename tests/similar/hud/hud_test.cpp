// HUD messages: duplicates and their re-timing, the timers, the full list, long texts, the filters, the
// aging, the long-message flag and the drawing of the list and of the death message.
#include "similar/main/hud.h"

#include "common/main/console.h"
#include "similar/2d/palette.h"
#include "similar/main/gamefont.h"
#include "similar/main/playsave.h"
#include "similar/main/text.h"
#include "tests/similar/game/game_fixture.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>
#include <string>
#include <vector>

namespace game_test {
namespace {

// The message list, the player settings and the game mode are globals. Resetting them before and
// after each test keeps one test's messages and timers out of the next.
class HudList : public ::testing::Test
{
protected:
	void SetUp() override { reset(); }
	void TearDown() override { reset(); }
	static void reset()
	{
		hud_clear_messages();
		PlayerCfg.noredundancy = PlayerCfg.multimessages = PlayerCfg.respawnkey = 0;
		game_mode_flags = 0;
		frame_delta = 0;
	}
	// ASSERT_EQ only leaves this helper when it fails, and it needs a function returning void. A
	// text equal to the newest one would be refused as a duplicate, so the lists passed in must
	// avoid that.
	static void add_all(const std::vector<std::string> &texts)
	{
		for (const std::string &t : texts)
			ASSERT_EQ(hud_add_message(HM_DEFAULT, t.c_str()), 1) << t;
	}
	// Timers come oldest first, in the order of the list, so the last value belongs to the newest
	// message.
	static std::vector<fixed32> timers()
	{
		std::vector<fixed32> t;
		for (unsigned i = 0; i < hud_message_count; ++i)
			t.push_back(hud_messages[i].timer);
		return t;
	}
	static std::string text(unsigned i) { return hud_messages[i].text.data(); }
};

constexpr fixed32 S = F1_0;

TEST_F(HudList, FirstThreeGetThreeSecondsAndAFourthRetimesThemTwoFourSix)
{
	add_all({"one", "two", "three"});
	EXPECT_EQ(timers(), (std::vector<fixed32>{3 * S, 3 * S, 3 * S}));
	add_all({"four"});
	// The fourth message gets 10 s itself and sets the three before it to 2, 4 and 6 s, so that
	// they leave one after another instead of together.
	EXPECT_EQ(timers(), (std::vector<fixed32>{2 * S, 4 * S, 6 * S, 10 * S}));
	add_all({"five"});
	// The same steps move along by one message: "two" drops from 4 to 2 s, "three" from 6 to 4 and
	// "four" from 10 to 6, while "one" stays at 2.
	EXPECT_EQ(timers(), (std::vector<fixed32>{2 * S, 2 * S, 4 * S, 6 * S, 10 * S}));
}

TEST_F(HudList, DuplicatesAddNothingAndRetimeTheNewestFour)
{
	// A refused duplicate returns 0, and if it matched one of the newest four, those get 2, 4, 6
	// and 8 s by position; the newest has 8 here, not the 10 a fresh message would get. A match
	// further back is refused too but leaves the timers as they were. In the last case t and T
	// match, but bytes 0xc9 and 0xe9 do not, so the text is added.
	struct
	{
		const char *name;
		std::vector<std::string> listed;
		int class_mask;
		const char *added;
		int result;
		std::vector<fixed32> after;
	} const cases[] = {
		{"the newest in another letter case", {"Proximity bombs"}, HM_DEFAULT, "pROXIMITY BOMBS", 0, {2 * S}},
		{"only the newest is compared without class 8", {"a", "b", "c"}, HM_DEFAULT, "B", 1, {2 * S, 4 * S, 6 * S, 10 * S}},
		{"class 8 finds an older one among the newest four", {"a", "b", "c", "d"}, HM_MAYDUPL, "b", 0,
			{2 * S, 4 * S, 6 * S, 8 * S}},
		{"class 8 finds one before the newest four", {"a", "b", "c", "d", "e", "f"}, HM_MAYDUPL, "A", 0,
			{2 * S, 2 * S, 2 * S, 4 * S, 6 * S, 10 * S}},
		{"two of three re-timed", {"a", "b"}, HM_MAYDUPL, "a", 0, {2 * S, 4 * S}},
		{"letters beyond ASCII are compared as they are", {"\xc9t\xe9"}, HM_DEFAULT, "\xe9T\xc9", 1, {3 * S, 3 * S}},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// SetUp runs once for the whole test, not for each case, so the list must be emptied here.
		reset();
		add_all(c.listed);
		EXPECT_EQ(hud_add_message(c.class_mask, c.added), c.result);
		EXPECT_EQ(timers(), c.after);
	}
}

TEST_F(HudList, TheTwentyFirstMessagePushesTheOldestOut)
{
	for (int i = 0; i < 21; ++i)
		ASSERT_EQ(hud_message_printf(HM_DEFAULT, "message %d", i), 1);
	EXPECT_EQ(hud_message_count, HUD_MAX_MESSAGES);
	// "message 0" is gone and the others have moved down one place, so index 0 is still the
	// oldest.
	EXPECT_EQ(text(0), "message 1");
	EXPECT_EQ(text(19), "message 20");
	EXPECT_EQ(hud_messages[19].timer, 10 * S);
}

TEST_F(HudList, OverlongTextsAreListedEmptyAndFormattedOnesCutAt149)
{
	// 150 characters are the longest text kept whole. One more and hud_add_message still adds an
	// entry and returns 1, but with an empty text. The formatted call cuts its output to 149
	// first, so the 200 characters never reach that rule.
	const std::string s150(150, 'x'), s151(151, 'y'), s200(200, 'z');
	EXPECT_EQ(hud_add_message(HM_DEFAULT, s150.c_str()), 1);
	EXPECT_EQ(text(0), s150);
	EXPECT_EQ(hud_add_message(HM_DEFAULT, s151.c_str()), 1);
	EXPECT_EQ(text(1), "");
	EXPECT_EQ(hud_message_printf(HM_DEFAULT, "%s", s200.c_str()), 1);
	EXPECT_EQ(text(2), std::string(149, 'z'));
	// The field is zero-filled behind a short text that replaces a long one.
	for (int i = 0; i < 20; ++i)
		hud_message_printf(HM_DEFAULT, "%d", i);
	// The 20 numbers have pushed out all three long texts. The check runs from the terminator to
	// HUD_MESSAGE_LENGTH inclusive, so leftovers of an earlier text anywhere in the field would
	// show.
	for (unsigned i = 0; i < hud_message_count; ++i)
		for (std::size_t k = std::strlen(hud_messages[i].text.data()); k <= HUD_MESSAGE_LENGTH; ++k)
			ASSERT_EQ(hud_messages[i].text[k], 0) << i << " " << k;
}

TEST_F(HudList, FiltersDropRedundantAndUnimportantMessages)
{
	// noredundancy drops only HM_REDUNDANT messages. multimessages drops ordinary ones, but only
	// in a network game, and HM_MULTI passes even there.
	struct
	{
		const char *name;
		int noredundancy, multimessages;
		unsigned mode;
		int class_mask;
		int result;
	} const cases[] = {
		{"redundant, filter off", 0, 0, 0, HM_REDUNDANT, 1},
		{"redundant, filter on", 1, 0, 0, HM_REDUNDANT, 0},
		{"plain under noredundancy", 1, 0, 0, HM_DEFAULT, 1},
		{"multimessages in a network game drops a pickup message", 0, 1, GM_NETWORK, HM_DEFAULT, 0},
		{"multimessages in a network game keeps an important one", 0, 1, GM_NETWORK, HM_MULTI, 1},
		{"multimessages alone keeps it in a single-player game", 0, 1, 0, HM_DEFAULT, 1},
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		reset();
		PlayerCfg.noredundancy = c.noredundancy;
		PlayerCfg.multimessages = c.multimessages;
		game_mode_flags = c.mode;
		EXPECT_EQ(hud_message_printf(c.class_mask, "%s", "Vulcan ammo!"), c.result);
		// This text differs from the one before, so the duplicate rule cannot be what refuses it.
		// Both calls must filter alike, which is why the count is 2 or 0.
		EXPECT_EQ(hud_message_text(c.class_mask, "Laser cannon!"), c.result);
		EXPECT_EQ(hud_message_count, unsigned(c.result) * 2);
		// hud_add_message itself does not filter.
		EXPECT_EQ(hud_add_message(c.class_mask, "Shield boosted"), 1);
	}
}

TEST_F(HudList, AddedMessagesAreCopiedToTheConsoleLog)
{
	ASSERT_EQ(hud_message_printf(HM_DEFAULT, "Energy boosted to %d", 42), 1);
	// The newest console line has the highest index.
	const zvc::console_line &last = zvc::console_scrollback(zvc::CON_SCROLLBACK_LINES - 1);
	EXPECT_EQ(std::string(last.line), "Energy boosted to 42");
	EXPECT_EQ(last.priority, zvc::CON_HUD);
	// A duplicate is not copied again.
	EXPECT_EQ(hud_message_printf(HM_DEFAULT, "Energy boosted to %d", 42), 0);
	// Had the duplicate been copied as well, the first copy would now stand one line further up,
	// at this index.
	EXPECT_NE(std::string(zvc::console_scrollback(zvc::CON_SCROLLBACK_LINES - 2).line), "Energy boosted to 42");
}

TEST_F(HudList, DrawingAgesAndRemovesMessagesWhoseTimeIsUp)
{
	add_all({"one", "two", "three", "four"});   // 2, 4, 6 and 10 s
	zvc::gr_canvas_ptr canvas = zvc::gr_canvas_create(320, 200);
	// "one" has exactly 2 s left, and a message needs more than the frame time to stay. The others
	// lose 2 s each: 4, 6 and 10 become 2, 4 and 8.
	frame_delta = 2 * S;
	hud_draw_messages(*canvas);   // "one" had not more than the frame time
	ASSERT_EQ(hud_message_count, 3u);
	EXPECT_EQ(text(0), "two");
	EXPECT_EQ(timers(), (std::vector<fixed32>{2 * S, 4 * S, 8 * S}));
	// One long frame can remove several messages: 2 and 4 s are both used up, and 8 s leaves 3.
	frame_delta = 5 * S;
	hud_draw_messages(*canvas);
	ASSERT_EQ(hud_message_count, 1u);
	EXPECT_EQ(text(0), "four");
	EXPECT_EQ(hud_messages[0].timer, 3 * S);
	hud_clear_messages();
	EXPECT_EQ(hud_message_count, 0u);
	// Clearing also resets the colour to -1; drawing sets it to an actual palette entry.
	EXPECT_EQ(hud_message_colour, -1);
}

// Drawing with the sample data's fonts on a headless screen.
class HudDraw : public HudList
{
protected:
	// The screen, palette and fonts are loaded once for all the drawing tests. The closest-colour
	// cache is reset after the palette is set, as matches found under another palette would be
	// wrong here.
	static void SetUpTestSuite()
	{
		screen_ = new headless_screen(640, 480);
		const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1)) << archive;
		gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
		zvc::gr_closest_colour_cache_reset();
		load_text();
		gamefont_load_all();
	}
	static void TearDownTestSuite()
	{
		// Torn down in reverse order: the fonts go while the screen still exists.
		gamefont_unload_all();
		delete screen_;
		screen_ = nullptr;
	}
	void SetUp() override
	{
		// This override hides the base version, so the list's reset has to be called by hand. The
		// font check then stops a test early if the loading for the suite failed.
		HudList::SetUp();
		ASSERT_NE(game_fonts[GFONT_SMALL], nullptr);
		canvas_ = zvc::gr_canvas_create(640, 480);
		zvc::gr_clear_canvas(*canvas_, 0);
	}
	// The rows holding any pixel other than colour 0.
	std::vector<int> inked_rows() const
	{
		// Rows are found from top to bottom and listed once each, so the last entry is the lowest
		// row with anything drawn.
		std::vector<int> rows;
		for (int y = 0; y < 480; ++y)
			for (int x = 0; x < 640; ++x)
				if (canvas_->bitmap.pixels[y * canvas_->bitmap.row_size + x])
				{
					rows.push_back(y);
					break;
				}
		return rows;
	}
	static inline headless_screen *screen_ = nullptr;
	zvc::gr_canvas_ptr canvas_;
};

TEST_F(HudDraw, TheNewestFourAreDrawnAndALongOldestOneSetsTheFlag)
{
	add_all({std::string(39, 'W'), "two", "three", "four"});
	// The smallest frame time, so that drawing several times in this test lets no message run out.
	frame_delta = 1;
	hud_draw_messages(*canvas_);
	EXPECT_EQ(hud_long_message_shown, 1);
	const std::vector<int> rows = inked_rows();
	ASSERT_FALSE(rows.empty());
	// A generous limit of two font heights for each of four lines; it only shows that drawing
	// stays near the top.
	EXPECT_LT(rows.back(), 4 * (game_fonts[GFONT_SMALL]->height * 2));
	EXPECT_EQ(hud_message_colour, zvc::gr_find_closest_colour(0, 56, 0));
	// A fifth pushes the long one out of the four shown.
	add_all({"five"});
	// The list still holds five messages, but the flag looks only at those drawn, which now begin
	// with "two".
	hud_draw_messages(*canvas_);
	EXPECT_EQ(hud_long_message_shown, 0);
	add_all({std::string(38, 'W')});
	hud_draw_messages(*canvas_);
	EXPECT_EQ(hud_long_message_shown, 0);
}

TEST_F(HudDraw, DeadMessageDrawsTheBoxAndTheKeyLineAtTheBottom)
{
	for (int respawnkey : {0, 1})
	{
		SCOPED_TRACE(respawnkey);
		PlayerCfg.respawnkey = respawnkey;
		// A background of 200 instead of 0 makes darkened pixels count as drawn too, even where
		// they turn to colour 0.
		zvc::gr_clear_canvas(*canvas_, 200);
		hud_draw_player_dead_message(*canvas_);
		// The box darkens the middle; the key line sits one line step above the bottom.
		const int line = game_fonts[GFONT_SMALL]->height;
		bool bottom_drawn = false;
		// The break leaves only the inner loop, so the outer condition tests the flag as well.
		for (int y = 480 - 2 * line; y < 480 && !bottom_drawn; ++y)
			for (int x = 0; x < 640; ++x)
				if (canvas_->bitmap.pixels[y * 640 + x] != 200)
				{
					bottom_drawn = true;
					break;
				}
		EXPECT_TRUE(bottom_drawn);
		// A point 100 pixels left of the centre must be changed by the box, while the one near the
		// top left corner must keep the background.
		EXPECT_NE(canvas_->bitmap.pixels[240 * 640 + 320 - 100], 200);
		EXPECT_EQ(canvas_->bitmap.pixels[10 * 640 + 10], 200);
	}
	// The pictures are written after the loop, so they show the last pass, with respawnkey at 1.
	// The digit of ZV_GAME in the name keeps the two games' files apart.
	const std::string base = zvtest::picture_dir() + "/hud_dead_message_zv" + char('0' + ZV_GAME);
	EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", 640, 480, canvas_->bitmap.pixels, 640, zvc::gr_game_palette));
	EXPECT_TRUE(zvtest::write_png(base + ".png", 640, 480, canvas_->bitmap.pixels, 640,
		zvc::gr_palette_bytes(zvc::gr_game_palette)));
}

}
}

// Menus: the main menu and the modal message box on the window stack.
#pragma once

namespace ZV_NS {

// Creates the main-menu window on the window stack, so that window_get_front returns it.
void main_menu_open();
// Runs a modal box with the body text and count buttons; returns the index of the button chosen
// (0 the first). title may be null.
int menu_message_box(const char *title, const char *const *buttons, int count, const char *text);
// Frees the background pictures the menus keep loaded (after a palette change they hold old colours).
void menu_release_backgrounds();

}

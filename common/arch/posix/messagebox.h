// Message boxes. This platform has no native box: a box prints its title and text to standard error
// and to the console, and answers with its first button. Owns no state.
#pragma once

namespace zvc {

// Shows a box with the buttons' labels (count of them, at least one) and returns the index of the
// button chosen: always 0, the first.
int msgbox_show(const char *title, const char *text, const char *const *buttons, int count);

// The hooks start-up installs (error_set_warning_callback / error_set_error_callback): the front
// visible window is deactivated, the box "Attention!" (warning) or "Sorry, a critical error has
// occurred." (error) is shown with the text, and the window is activated again.
void msgbox_warning(const char *text);
void msgbox_error(const char *text);

}

// Fonts: the font files, the grs_font record and the table of open colour fonts.
#pragma once

namespace ZV_NS {

// Reads every open colour font again so that its glyphs match the current game palette.
void gr_fonts_reload_colour();

}

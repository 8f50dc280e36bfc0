#include "similar/2d/font.h"

namespace ZV_NS {

void gr_fonts_reload_colour()
{
	// TODO(unbuilt): reads every open colour font again and moves the glyphs remapped to the new palette into its record
}

}

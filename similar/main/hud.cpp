#include "similar/main/hud.h"

namespace ZV_NS {

int hud_message_printf(int class_mask, const char *format, ...)
{
	(void)class_mask, (void)format; return 0; // TODO(unbuilt): filters, formats into 150 bytes, adds the message and copies it to the console
}

}

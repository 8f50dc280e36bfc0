// Bitmap and sound archives: the bitmap archive in use and its index.
#pragma once

namespace ZV_NS {

// Opens a bitmap archive (".pig") and reads its bitmap index.
void piggy_init_pigfile(const char *filename);

}

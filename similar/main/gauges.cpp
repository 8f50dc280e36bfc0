#include "similar/main/gauges.h"

namespace ZV_NS {

int Gauges_cached_colour = -1;

}

// The public header on its own, in the C++ mode this file is compiled in: it
// must compile without a warning, its layout checks included.
#include <dlt645/dlt645.h>

int dlt645_header_check();

int dlt645_header_check() { return static_cast<int>(sizeof(PROTOCOL_PARAM)); }

/* The public header on its own, in the language mode this file is compiled
 * in: it must compile without a warning, its layout checks included. */
#include <dlt645/dlt645.h>

int dlt645_header_check(void);

int dlt645_header_check(void) { return (int)sizeof(PROTOCOL_PARAM); }

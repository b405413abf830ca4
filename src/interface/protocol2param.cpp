// The reply entry.
#include "meter_protocol.h"

extern "C" int DLT645_CALL Protocol2Param(PROTOCOL_PARAM *record) {
    if (record == nullptr) return 0;
    return 0;
}

// The protocol handling of one meter: what it does with a request that reaches
// it, and the reply it would send. Internal to the meter library; the bus
// decides which meters a frame reaches and whether their replies go out.
#ifndef DLT645_METER_RESPOND_H
#define DLT645_METER_RESPOND_H

#include <dlt645/meter.h>

#include <cstdint>
#include <string>

namespace dlt645::meter {

struct Response {
    bool known = true;       // a function the meter knows
    bool reply = false;      // it sends a reply
    uint8_t control = 0;     // the reply's control byte
    Bytes data;              // the reply's data, before +0x33
    uint8_t error = 0;       // the error byte of an abnormal reply
    int32_t new_rate = 0;    // the rate to switch to after the reply
    std::string view;        // the meter's view, when asked for
};

// A request of `function` with its data (0x33 removed) for one meter;
// `broadcast` when it came to 999999999999.
Response Respond(Meter &meter, uint8_t function, const Bytes &data, bool broadcast, bool describe);

}  // namespace dlt645::meter

#endif  // DLT645_METER_RESPOND_H

// The line of `dlt645 simulate`, whatever carries it: the bus of meters, the
// faults, the latency, the trace on standard error and the capture file. A
// transport hands it the bytes it receives and sends back what it is given,
// piece by piece at the times given.
#ifndef DLT645_TOOLS_SIMULATE_STATION_H
#define DLT645_TOOLS_SIMULATE_STATION_H

#include <dlt645/meter.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "simulate_faults.h"

namespace dlt645::tool {

using meter::Bytes;

struct Piece {
    int delay_ms = 0;  // after the bytes came in
    Bytes bytes;
};

// What goes back on a link: the echo, or one reply in its pieces.
struct Outgoing {
    std::vector<Piece> pieces;
    std::string trace;        // the TX line's note, logged with the first piece
    bool reply = false;       // a reply (not the echo)
    std::string silence;      // no pieces: why a frame got no reply
    int32_t new_rate = 0;     // the rate to switch to after the last piece
};

struct StationCounts {
    uint64_t dropped = 0, corrupted = 0, delayed = 0;
};

class Station {
public:
    Station(meter::Bus bus, Faults faults, int latency_ms, bool trace, std::FILE *capture,
            uint64_t seed);

    // Bytes received on a link read by `reader`: what to send back, in order.
    void Receive(meter::FrameReader &reader, const uint8_t *data, size_t size,
                 meter::SteadyTime now, std::vector<Outgoing> &out);
    // Bytes written on a link; `note` non-empty for the first piece of a reply.
    void Sent(const Bytes &bytes, const std::string &note, bool first);

    // Readers of the open links, for the summary; a link leaves its counts.
    void Open(const meter::FrameReader *reader);
    void Close(const meter::FrameReader *reader);

    // requests, replies, silent, errors by kind, bad frames by kind, faults.
    std::string Summary() const;
    const meter::Bus &bus() const { return bus_; }
    bool trace() const { return trace_; }

private:
    void Trace(const char *direction, const Bytes &bytes, size_t masked_from, size_t masked_to,
               const std::string &note);

    meter::Bus bus_;
    Faults faults_;
    int latency_ms_;
    bool trace_;
    std::FILE *capture_;
    std::mt19937_64 random_;
    StationCounts counts_;
    meter::ReaderCounts closed_;
    std::set<const meter::FrameReader *> open_;
};

// "[HOST:]PORT": the host (default 127.0.0.1) and the port.
bool SplitHostPort(const std::string &text, std::string &host, uint16_t &port);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_SIMULATE_STATION_H

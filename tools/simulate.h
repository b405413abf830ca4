// `dlt645 simulate`: meters of the meter library on a line, over TCP, a
// pseudo-terminal, a serial port or standard input and output.
#ifndef DLT645_TOOLS_SIMULATE_H
#define DLT645_TOOLS_SIMULATE_H

#include <cstdint>
#include <string>

namespace dlt645::tool {

struct SimulateOptions {
    std::string tcp;       // [HOST:]PORT
    bool pty = false;
    std::string serial;    // DEVICE
    int32_t baud = 2400;
    std::string parity = "even";
    bool stdio = false;
    std::string profile;   // FILE
    std::string save;      // FILE
    int latency_ms = 5;
    int gap_ms = 500;      // inter-byte gap that ends a partial frame
    bool trace = false;
    std::string capture;   // FILE
    std::string drop, corrupt, delay, split;
    bool echo = false;
    int preamble = 0;
    std::string seed;      // empty: a random seed
};

int RunSimulate(const SimulateOptions &options);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_SIMULATE_H

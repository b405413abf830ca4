// The faults a simulated line can inject into replies, each choosing the
// replies it acts on: P (a probability, reproducible with the seed), first:N
// (the first N replies) or every:K (every K-th reply).
#ifndef DLT645_TOOLS_SIMULATE_FAULTS_H
#define DLT645_TOOLS_SIMULATE_FAULTS_H

#include <cstdint>
#include <random>
#include <string>

namespace dlt645::tool {

class Selector {
public:
    // "" selects nothing; returns "" or the reason the text is refused.
    std::string Parse(const std::string &text);
    bool active() const { return kind_ != Kind::kNone; }
    // Counts one more reply and says whether this one is chosen.
    bool Pick(std::mt19937_64 &random);

private:
    enum class Kind : uint8_t { kNone, kAll, kProbability, kFirst, kEvery };
    Kind kind_ = Kind::kNone;
    double probability_ = 0.0;
    uint64_t count_ = 0;
    uint64_t seen_ = 0;
};

struct Faults {
    Selector drop, corrupt, delay;
    int delay_ms = 0;
    bool echo = false;
    int preamble = 0;
    int split = 0;  // bytes per piece, 0: whole
    int split_gap_ms = 5;
};

// "MS" or "MS:SELECTOR" of --delay; "N" or "N:GAP_MS" of --split.
std::string ParseDelay(const std::string &text, Faults &faults);
std::string ParseSplit(const std::string &text, Faults &faults);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_SIMULATE_FAULTS_H

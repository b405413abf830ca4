// Fault selectors and the --delay and --split forms.
#include "simulate_faults.h"

#include <cstdlib>

namespace dlt645::tool {
namespace {

// Accepts digits alone, where strtoull would also take blanks and a sign. At most nine digits
// means the value cannot overflow and fits an int. On refusal out is left as it was.
bool Count(const std::string &text, uint64_t &out) {
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

// The kind is set only once a form has been accepted. first:0 is valid and picks nothing, while
// every:0 is refused because Pick divides by the count.
std::string Selector::Parse(const std::string &text) {
    if (text.empty()) return "";
    const std::string reason = "'" + text + "': not P (0 to 1), first:N or every:K";
    if (text.rfind("first:", 0) == 0) {
        if (!Count(text.substr(6), count_)) return reason;
        kind_ = Kind::kFirst;
        return "";
    }
    if (text.rfind("every:", 0) == 0) {
        if (!Count(text.substr(6), count_) || count_ == 0) return reason;
        kind_ = Kind::kEvery;
        return "";
    }
    char *end = nullptr;
    const double p = std::strtod(text.c_str(), &end);
    // Written as a negated range so that nan, which strtod accepts, is refused as well.
    if (end == text.c_str() || *end != '\0' || !(p >= 0.0 && p <= 1.0)) return reason;
    probability_ = p;
    kind_ = p >= 1.0 ? Kind::kAll : Kind::kProbability;
    return "";
}

// first:2 picks replies 1 and 2, every:3 picks 3, 6 and 9. Only the probability form draws from
// the generator.
bool Selector::Pick(std::mt19937_64 &random) {
    ++seen_;
    switch (kind_) {
        case Kind::kNone: return false;
        case Kind::kAll: return true;
        case Kind::kProbability: return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability_;
        case Kind::kFirst: return seen_ <= count_;
        case Kind::kEvery: return seen_ % count_ == 0;
    }
    return false;
}

// Splits at the first colon, so 200:every:3 gives 200 ms and the selector every:3. A plain 200
// gets the selector 1, which delays every reply.
std::string ParseDelay(const std::string &text, Faults &faults) {
    if (text.empty()) return "";
    const size_t colon = text.find(':');
    uint64_t ms = 0;
    if (!Count(text.substr(0, colon), ms) || ms > 600000) {
        return "--delay '" + text + "': not MS[:SELECTOR] with MS up to 600000";
    }
    faults.delay_ms = static_cast<int>(ms);
    const std::string selector = colon == std::string::npos ? "1" : text.substr(colon + 1);
    const std::string why = faults.delay.Parse(selector);
    return why.empty() ? "" : "--delay " + why;
}

std::string ParseSplit(const std::string &text, Faults &faults) {
    if (text.empty()) return "";
    const size_t colon = text.find(':');
    uint64_t n = 0;
    uint64_t gap = 5;
    if (!Count(text.substr(0, colon), n) || n == 0 || n > 300 ||
        (colon != std::string::npos && (!Count(text.substr(colon + 1), gap) || gap > 60000))) {
        return "--split '" + text + "': not N[:GAP_MS] with N 1 to 300";
    }
    faults.split = static_cast<int>(n);
    faults.split_gap_ms = static_cast<int>(gap);
    return "";
}

}  // namespace dlt645::tool

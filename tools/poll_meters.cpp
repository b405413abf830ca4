// The meters of a poll: each endpoint checked by the link's own parser and
// named by its canonical text, so that "tcp://127.0.0.1:4001" written twice
// is one line; each address checked as --addr is and written with all twelve
// digits, as the reply carries it.
#include "poll_meters.h"

#include "shortcut_values.h"

namespace dlt645::tool {
namespace {

// Sorts meters into lines, one for each distinct endpoint text. The file parser and the word
// parser only cut their input into an endpoint and an address; both hand the pair to AddMeter,
// which checks it and alone changes the vector. A refusal travels back up as text, each caller
// putting its own context in front, and meters added before it stay in the vector.
constexpr size_t kAddressDigits = 12;

// The CR counts as a blank because AddMetersText splits at LF only, so a CRLF file leaves one at
// the end of each line.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string AddMeter(std::string_view endpoint_text, std::string_view address,
                     std::vector<PolledLine> *lines) {
    link::Endpoint endpoint;
    std::string reason = link::ParseEndpoint(endpoint_text, endpoint);
    if (!reason.empty()) {
        return "'" + std::string(endpoint_text) + "': " + reason;
    }
    reason = CheckAddress(address);
    if (!reason.empty()) {
        return "'" + std::string(address) + "': " + reason;
    }
    // The subtraction is unsigned, so it relies on CheckAddress having refused anything over
    // twelve characters. "1234" gets eight zeros in front: 000000001234.
    std::string digits(kAddressDigits - address.size(), '0');
    for (const char c : address) {
        digits += static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    const std::string text = link::EndpointText(endpoint);
    // Compares canonical texts, not the words as typed. An address given twice is kept twice and
    // so polled twice a round.
    for (PolledLine &line : *lines) {
        if (line.text == text) {
            line.addresses.push_back(digits);
            return {};
        }
    }
    lines->push_back(PolledLine{endpoint, text, {digits}});
    return {};
}

std::string AddMeterWord(std::string_view word, std::vector<PolledLine> *lines) {
    // The last comma splits, so an endpoint text may itself hold commas.
    const size_t comma = word.rfind(',');
    if (comma == std::string_view::npos) {
        return "'" + std::string(word) + "': not ENDPOINT,ADDRESS";
    }
    return AddMeter(Trimmed(word.substr(0, comma)), Trimmed(word.substr(comma + 1)), lines);
}

std::string AddMetersText(std::string_view text, const std::string &name,
                          std::vector<PolledLine> *lines) {
    long number = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in a refusal matches
        // the file.
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const size_t blank = line.find_first_of(" \t");
        std::string reason;
        if (blank == std::string_view::npos) {
            reason = "not ENDPOINT ADDRESS";
        } else {
            const std::string_view address = Trimmed(line.substr(blank));
            reason = address.find_first_of(" \t") != std::string_view::npos
                         ? "more than ENDPOINT ADDRESS"
                         : AddMeter(line.substr(0, blank), address, lines);
        }
        if (!reason.empty()) {
            return name + ":" + std::to_string(number) + ": " + reason;
        }
    }
    return {};
}

}  // namespace dlt645::tool

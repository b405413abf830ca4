// Endpoint texts: "serial:DEVICE[?baud=RATE&parity=P]" and "tcp://HOST:PORT".
// A serial line runs 8 data bits and 1 stop bit; only the rate and the parity
// are chosen, 2400 bit/s even parity unless the text says otherwise.
#include <dlt645/link.h>

#include <cstdlib>

namespace dlt645::link {
namespace {

constexpr std::string_view kSerialPrefix = "serial:";
constexpr std::string_view kTcpPrefix = "tcp://";

constexpr uint32_t kLinkBauds[] = {300, 600, 1200, 2400, 4800, 9600};

struct ParityRow {
    Parity parity;
    const char *name;
};
// ParityName and ParseParity both search this table, so one row serves both directions and the two
// cannot disagree on a name.
constexpr ParityRow kParityRows[] = {
    {Parity::kNone, "none"},
    {Parity::kOdd,  "odd" },
    {Parity::kEven, "even"},
};

// Reads an unsigned decimal number of digits only: a sign, a space or an empty text fails. `out`
// is written only on success.
bool ParseNumber(std::string_view text, uint32_t limit, uint32_t &out) {
    // Nine digits give at most 999999999, which fits in 32 bits, so the loop below cannot wrap
    // before the limit is tested.
    if (text.empty() || text.size() > 9) return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > limit) return false;
    out = value;
    return true;
}

// Applies the KEY=VALUE pairs left to right, so of two baud options the last one wins. Empty
// options leave the defaults, as does the text after "?" in "serial:/dev/ttyUSB0?".
std::string ParseSerialOptions(std::string_view options, Endpoint &endpoint) {
    while (!options.empty()) {
        const size_t amp = options.find('&');
        const std::string_view pair = options.substr(0, amp);
        // The npos case needs its own branch: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would never end.
        options = amp == std::string_view::npos ? std::string_view() : options.substr(amp + 1);
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            return "'" + std::string(pair) + "' is not KEY=VALUE (baud=RATE or parity=none|odd|even)";
        }
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value = pair.substr(eq + 1);
        if (key == "baud") {
            uint32_t baud = 0;
            // The limit here is only a loose bound; IsLinkBaud makes the real choice, so 1000
            // parses as a number but is still refused.
            if (!ParseNumber(value, 1000000, baud) || !IsLinkBaud(baud)) {
                return "baud must be 300, 600, 1200, 2400, 4800 or 9600";
            }
            endpoint.baud = baud;
        } else if (key == "parity") {
            if (!ParseParity(value, endpoint.parity)) return "parity must be none, odd or even";
        } else {
            return "unknown serial option '" + std::string(key) + "' (baud or parity)";
        }
    }
    return "";
}

}  // namespace

const char *ParityName(Parity parity) noexcept {
    for (const ParityRow &row : kParityRows) {
        if (row.parity == parity) return row.name;
    }
    // Reached only for a value outside the table; the fallback is the default parity of Endpoint.
    return "even";
}

bool ParseParity(std::string_view text, Parity &out) noexcept {
    for (const ParityRow &row : kParityRows) {
        if (text == row.name) {
            out = row.parity;
            return true;
        }
    }
    return false;
}

bool IsLinkBaud(uint32_t baud) noexcept {
    for (const uint32_t b : kLinkBauds) {
        if (b == baud) return true;
    }
    return false;
}

std::string ParseEndpoint(std::string_view text, Endpoint &out) {
    // The result is built in a local and moved to `out` at the end, so a refused text leaves the
    // caller's endpoint as it was.
    Endpoint endpoint;
    if (text.substr(0, kSerialPrefix.size()) == kSerialPrefix) {
        std::string_view rest = text.substr(kSerialPrefix.size());
        const size_t query = rest.find('?');
        endpoint.kind = Endpoint::Kind::kSerial;
        // Without a "?" `query` is npos and substr takes the whole rest as the device.
        endpoint.device = std::string(rest.substr(0, query));
        if (endpoint.device.empty()) return "serial: needs a device, as in serial:/dev/ttyUSB0";
        if (query != std::string_view::npos) {
            const std::string reason = ParseSerialOptions(rest.substr(query + 1), endpoint);
            if (!reason.empty()) return reason;
        }
    } else if (text.substr(0, kTcpPrefix.size()) == kTcpPrefix) {
        const std::string_view rest = text.substr(kTcpPrefix.size());
        // The last colon splits host from port, because an IPv6 host has colons of its own:
        // "[::1]:8001" gives "[::1]" and "8001".
        const size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos || colon == 0) {
            return "tcp:// needs HOST:PORT, as in tcp://127.0.0.1:8001";
        }
        std::string_view host = rest.substr(0, colon);
        // [::1]:8001: an IPv6 address in brackets.
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
            host = host.substr(1, host.size() - 2);
        }
        uint32_t port = 0;
        // The host is tested again because "[]:8001" becomes empty once its brackets are gone.
        if (host.empty() || !ParseNumber(rest.substr(colon + 1), 65535, port) || port == 0) {
            return "tcp:// needs HOST:PORT with a port of 1 to 65535";
        }
        endpoint.kind = Endpoint::Kind::kTcp;
        endpoint.host = std::string(host);
        endpoint.port = static_cast<uint16_t>(port);
    } else {
        return "an endpoint is serial:DEVICE[?baud=RATE&parity=P] or tcp://HOST:PORT";
    }
    out = std::move(endpoint);
    return "";
}

// Writes rate and parity even when they are the defaults: "serial:/dev/ttyUSB0" comes back as
// "serial:/dev/ttyUSB0?baud=2400&parity=even".
std::string EndpointText(const Endpoint &endpoint) {
    if (endpoint.kind == Endpoint::Kind::kSerial) {
        return "serial:" + endpoint.device + "?baud=" + std::to_string(endpoint.baud) +
               "&parity=" + ParityName(endpoint.parity);
    }
    // ParseEndpoint stores an IPv6 host without brackets; a colon in the host tells that they must
    // be put back.
    const bool bracket = endpoint.host.find(':') != std::string::npos;
    return "tcp://" + (bracket ? "[" + endpoint.host + "]" : endpoint.host) + ":" +
           std::to_string(endpoint.port);
}

}  // namespace dlt645::link

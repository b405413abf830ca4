// Endpoint texts: what each form gives, the canonical text it prints back,
// and the reasons a text is refused.
#include <dlt645/link.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using dlt645::link::Endpoint;
using dlt645::link::Parity;

// Checks ParseEndpoint and EndpointText against two tables. Each accepted row runs as its own
// test, which parses the text, compares the fields of its kind, prints it and parses the printed
// form again. The refused rows share one test, which compares the reason and looks for a change in
// the output object.
struct EndpointCase {
    const char *name;
    const char *text;
    Endpoint::Kind kind;
    // Compared with device in a serial row and with host in a TCP row.
    const char *device_or_host;
    // Rate and parity are compared in serial rows only, and port in TCP rows only; the other
    // kind's values here are not checked.
    uint32_t baud;
    Parity parity;
    uint16_t port;
    const char *canonical;
};

// The canonical text spells out defaults and puts baud before parity: COM3 with
// parity=none&baud=9600 comes back as baud=9600&parity=none. An IPv6 host is held without its
// brackets, [::1] as ::1, and printed with them.
const EndpointCase kEndpoints[] = {
    {"SerialDefaults", "serial:/dev/ttyUSB0", Endpoint::Kind::kSerial, "/dev/ttyUSB0", 2400,
     Parity::kEven, 0, "serial:/dev/ttyUSB0?baud=2400&parity=even"},
    {"SerialRate", "serial:/dev/ttyS1?baud=1200", Endpoint::Kind::kSerial, "/dev/ttyS1", 1200,
     Parity::kEven, 0, "serial:/dev/ttyS1?baud=1200&parity=even"},
    {"SerialBoth", "serial:COM3?parity=none&baud=9600", Endpoint::Kind::kSerial, "COM3", 9600,
     Parity::kNone, 0, "serial:COM3?baud=9600&parity=none"},
    {"SerialOdd", "serial:/dev/pts/4?parity=odd&baud=300", Endpoint::Kind::kSerial, "/dev/pts/4", 300,
     Parity::kOdd, 0, "serial:/dev/pts/4?baud=300&parity=odd"},
    {"Tcp", "tcp://127.0.0.1:8001", Endpoint::Kind::kTcp, "127.0.0.1", 2400, Parity::kEven, 8001,
     "tcp://127.0.0.1:8001"},
    {"TcpName", "tcp://gateway.local:4001", Endpoint::Kind::kTcp, "gateway.local", 2400,
     Parity::kEven, 4001, "tcp://gateway.local:4001"},
    {"TcpIpv6", "tcp://[::1]:65535", Endpoint::Kind::kTcp, "::1", 2400, Parity::kEven, 65535,
     "tcp://[::1]:65535"},
};

class EndpointText : public testing::TestWithParam<EndpointCase> {};

TEST_P(EndpointText, ParsesAndPrintsBack) {
    const EndpointCase &c = GetParam();
    Endpoint endpoint;
    // An empty result means success; the assert stops here otherwise, as the fields would then say
    // nothing.
    ASSERT_EQ(dlt645::link::ParseEndpoint(c.text, endpoint), "");
    EXPECT_EQ(endpoint.kind, c.kind);
    if (c.kind == Endpoint::Kind::kSerial) {
        EXPECT_EQ(endpoint.device, c.device_or_host);
        EXPECT_EQ(endpoint.baud, c.baud);
        EXPECT_EQ(endpoint.parity, c.parity);
    } else {
        EXPECT_EQ(endpoint.host, c.device_or_host);
        EXPECT_EQ(endpoint.port, c.port);
    }
    // The function needs its full qualification, since the plain name is the fixture class here.
    EXPECT_EQ(dlt645::link::EndpointText(endpoint), c.canonical);
    // A fresh object makes sure that nothing from the first parse carries over; the canonical text
    // must reproduce itself.
    Endpoint again;
    ASSERT_EQ(dlt645::link::ParseEndpoint(c.canonical, again), "");
    EXPECT_EQ(dlt645::link::EndpointText(again), c.canonical);
}

// GoogleTest accepts only unique names of letters, digits and underscores, so the name column must
// keep to that.
std::string EndpointName(const testing::TestParamInfo<EndpointCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Forms, EndpointText, testing::ValuesIn(kEndpoints), EndpointName);

struct RefusedCase {
    const char *text;
    const char *reason;
};

// Reasons are compared in full, so a reworded message must change here too. Ports 0 and 65536 lie
// just outside the range, whose upper end 65535 is accepted in the table above; 80a shows that
// digits followed by a letter are refused.
const RefusedCase kRefused[] = {
    {"", "an endpoint is serial:DEVICE[?baud=RATE&parity=P] or tcp://HOST:PORT"},
    {"/dev/ttyUSB0", "an endpoint is serial:DEVICE[?baud=RATE&parity=P] or tcp://HOST:PORT"},
    {"serial:", "serial: needs a device, as in serial:/dev/ttyUSB0"},
    {"serial:/dev/x?baud=2401", "baud must be 300, 600, 1200, 2400, 4800 or 9600"},
    {"serial:/dev/x?baud=19200", "baud must be 300, 600, 1200, 2400, 4800 or 9600"},
    {"serial:/dev/x?baud=", "baud must be 300, 600, 1200, 2400, 4800 or 9600"},
    {"serial:/dev/x?parity=mark", "parity must be none, odd or even"},
    {"serial:/dev/x?stop=2", "unknown serial option 'stop' (baud or parity)"},
    {"serial:/dev/x?baud", "'baud' is not KEY=VALUE (baud=RATE or parity=none|odd|even)"},
    {"tcp://127.0.0.1", "tcp:// needs HOST:PORT, as in tcp://127.0.0.1:8001"},
    {"tcp://:8001", "tcp:// needs HOST:PORT, as in tcp://127.0.0.1:8001"},
    {"tcp://host:0", "tcp:// needs HOST:PORT with a port of 1 to 65535"},
    {"tcp://host:65536", "tcp:// needs HOST:PORT with a port of 1 to 65535"},
    {"tcp://host:80a", "tcp:// needs HOST:PORT with a port of 1 to 65535"},
};

TEST(EndpointText, RefusesWithAReason) {
    for (const RefusedCase &c : kRefused) {
        // Names the row in a failure message, as the loop goes on after a failed EXPECT.
        SCOPED_TRACE(c.text);
        Endpoint endpoint;
        // A marker no row contains: if it survives, the refused parse did not write the device.
        // The other fields are not checked.
        endpoint.device = "untouched";
        EXPECT_EQ(dlt645::link::ParseEndpoint(c.text, endpoint), c.reason);
        EXPECT_EQ(endpoint.device, "untouched");
    }
}

}  // namespace

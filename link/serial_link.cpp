// A serial line: an RS-485 adapter, an infrared probe or a pseudo-terminal,
// opened as a serial port with the meter's settings: the rate, 8 data bits,
// even, odd or no parity, 1 stop bit, no flow control. Asio's serial_port
// applies them (termios on POSIX, the DCB on Windows).
#include "transports.h"

#include "stream_link.h"

namespace dlt645::link {
namespace {

asio::serial_port_base::parity::type ParityOption(Parity parity) {
    switch (parity) {
    case Parity::kNone: return asio::serial_port_base::parity::none;
    case Parity::kOdd: return asio::serial_port_base::parity::odd;
    case Parity::kEven: break;
    }
    return asio::serial_port_base::parity::even;
}

class SerialLink final : public StreamLink<asio::serial_port> {
public:
    explicit SerialLink(const Endpoint &endpoint) : StreamLink(endpoint) {}

    std::string OpenPort() {
        asio::error_code ec;
        stream().open(endpoint_.device, ec);
        if (ec) return "cannot open " + endpoint_.device + ": " + ec.message();
        using Base = asio::serial_port_base;
        stream().set_option(Base::character_size(8), ec);
        if (!ec) stream().set_option(Base::parity(ParityOption(endpoint_.parity)), ec);
        if (!ec) stream().set_option(Base::stop_bits(Base::stop_bits::one), ec);
        if (!ec) stream().set_option(Base::flow_control(Base::flow_control::none), ec);
        if (ec) return "cannot set the line of " + endpoint_.device + ": " + ec.message();
        return SetBaud(endpoint_.baud);
    }

    std::string SetBaud(uint32_t baud) override {
        if (!IsLinkBaud(baud)) return std::to_string(baud) + " bit/s is not a rate of the link";
        asio::error_code ec;
        stream().set_option(asio::serial_port_base::baud_rate(baud), ec);
        if (ec) return "cannot set " + std::to_string(baud) + " bit/s on " + endpoint_.device + ": " + ec.message();
        endpoint_.baud = baud;
        return "";
    }
};

}  // namespace

std::unique_ptr<Link> OpenSerial(const Endpoint &endpoint, std::string *error) {
    auto link = std::make_unique<SerialLink>(endpoint);
    const std::string reason = link->OpenPort();
    if (!reason.empty()) {
        *error = reason;
        return nullptr;
    }
    return link;
}

}  // namespace dlt645::link

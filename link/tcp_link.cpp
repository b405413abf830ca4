// A TCP connection to a serial server in transparent mode: the bytes of the
// line, nothing added. The rate of the line behind the server is set on the
// server, so a rate change leaves the connection as it is.
#include "stream_link.h"
#include "transports.h"

namespace dlt645::link {
namespace {

// A host that takes no connection (a lost gateway) is given up after this.
constexpr std::chrono::seconds kConnectTimeout{5};

class TcpLink final : public StreamLink<asio::ip::tcp::socket> {
public:
    explicit TcpLink(const Endpoint &endpoint) : StreamLink(endpoint) {}

    std::string Connect() {
        asio::error_code ec;
        asio::ip::tcp::resolver resolver(io());
        const auto found = resolver.resolve(endpoint_.host, std::to_string(endpoint_.port), ec);
        if (ec) return "cannot find " + endpoint_.host + ": " + ec.message();
        bool done = false;
        asio::async_connect(stream(), found,
                            [&](const asio::error_code &error, const asio::ip::tcp::endpoint &) {
                                done = true;
                                ec = error;
                            });
        io().restart();
        io().run_for(kConnectTimeout);
        if (!done) {
            asio::error_code ignored;
            stream().close(ignored);
            io().restart();
            io().run();
            return "cannot connect: no answer within " + std::to_string(kConnectTimeout.count()) + " s";
        }
        if (ec) return "cannot connect: " + ec.message();
        stream().set_option(asio::ip::tcp::no_delay(true), ec);
        return "";
    }

    std::string SetBaud(uint32_t) override { return ""; }
};

}  // namespace

std::unique_ptr<Link> OpenTcp(const Endpoint &endpoint, std::string *error) {
    auto link = std::make_unique<TcpLink>(endpoint);
    const std::string reason = link->Connect();
    if (!reason.empty()) {
        *error = reason;
        return nullptr;
    }
    return link;
}

}  // namespace dlt645::link

// One exchange over an Asio byte stream, a serial port or a TCP socket: the
// request written whole, the bytes read as they come and fed with their
// times to the reply waiter, tries as the request's control code allows.
// Internal to the link.
#ifndef DLT645_LINK_STREAM_LINK_H
#define DLT645_LINK_STREAM_LINK_H

#include <dlt645/link.h>

#include <asio.hpp>

#include <array>
#include <string>

namespace dlt645::link {

// The text of the address A5..A0 of a request, as a person writes it.
std::string RequestAddressText(const uint8_t *request, size_t size);
// The closing sentence of an exchange that got no usable reply: what the
// last try met (no reply, cut short, a wrong sum), and for kStateUnknown why
// the meter's state is not known.
std::string FailureMessage(Outcome outcome, Outcome failure, const std::string &address, int tries,
                           const Timing &timing);

template <typename Stream>
class StreamLink : public Link {
public:
    explicit StreamLink(Endpoint endpoint) : Link(std::move(endpoint)), stream_(io_) {}

    Result Exchange(const uint8_t *request, size_t size, const Timing &given,
                    const Trace &trace) override {
        Result result;
        const Timing timing = ResolveTiming(endpoint_, given, size);
        const Retry retry = RetryOf(request, size);
        const int allowed = retry == Retry::kResend ? 1 + (timing.retries > 0 ? timing.retries : 0) : 1;
        ReplyWaiter waiter(request, size, timing.response, timing.byte);
        if (trace) waiter.set_on_frame([&trace](const uint8_t *f, size_t n) { trace(false, f, n); });
        std::string error;
        // Bytes left on the line from an earlier exchange answer nothing here.
        if (!Drain(&error)) return LinkError(result, error);
        ReplyWaiter::State state = ReplyWaiter::State::kNoReply;
        for (int attempt = 1; attempt <= allowed; ++attempt) {
            result.tries = attempt;
            if (!Write(request, size, &error)) return LinkError(result, error);
            if (trace) trace(true, request, size);
            if (retry == Retry::kNoWait) {
                result.outcome = Outcome::kSent;
                return result;
            }
            waiter.Start(std::chrono::steady_clock::now());
            state = Wait(waiter, &error);
            if (!error.empty()) return LinkError(result, error);
            if (state == ReplyWaiter::State::kReply) {
                result.outcome = Outcome::kReply;
                result.reply = waiter.reply();
                return result;
            }
        }
        Outcome failure = Outcome::kNoReply;
        if (state == ReplyWaiter::State::kCutShort) failure = Outcome::kCutShort;
        if (state == ReplyWaiter::State::kBadChecksum) failure = Outcome::kBadChecksum;
        result.outcome = retry == Retry::kNever ? Outcome::kStateUnknown : failure;
        result.message = FailureMessage(result.outcome, failure, RequestAddressText(request, size),
                                        result.tries, timing);
        return result;
    }

protected:
    asio::io_context &io() { return io_; }
    Stream &stream() { return stream_; }

private:
    Result &LinkError(Result &result, const std::string &error) {
        result.outcome = Outcome::kLinkError;
        result.message = EndpointText(endpoint_) + ": " + error;
        return result;
    }

    bool Write(const uint8_t *data, size_t size, std::string *error) {
        asio::error_code ec;
        asio::write(stream_, asio::buffer(data, size), ec);
        if (ec) *error = "cannot send: " + ec.message();
        return !ec;
    }

    // One read that ends with bytes, an error or at `until`; n = 0 at `until`.
    bool ReadUntil(SteadyTime until, size_t *n, std::string *error) {
        bool done = false;
        asio::error_code read_error;
        *n = 0;
        io_.restart();
        stream_.async_read_some(asio::buffer(buffer_),
                                [&](const asio::error_code &ec, size_t got) {
                                    done = true;
                                    read_error = ec;
                                    *n = got;
                                });
        if (until > std::chrono::steady_clock::now()) {
            io_.run_until(until);
        } else {
            io_.poll();
        }
        if (!done) {
            asio::error_code ignored;
            stream_.cancel(ignored);
            io_.restart();
            io_.run();
        }
        if (read_error && read_error != asio::error::operation_aborted && *n == 0) {
            *error = read_error == asio::error::eof ? std::string("the connection was closed")
                                                    : "cannot receive: " + read_error.message();
            return false;
        }
        return true;
    }

    bool Drain(std::string *error) {
        // Bounded: a line that never stops talking is not drained for ever.
        for (int i = 0; i < 64; ++i) {
            size_t n = 0;
            if (!ReadUntil(SteadyTime{}, &n, error)) return false;
            if (n == 0) return true;
        }
        return true;
    }

    ReplyWaiter::State Wait(ReplyWaiter &waiter, std::string *error) {
        for (;;) {
            const ReplyWaiter::State state = waiter.Check(std::chrono::steady_clock::now());
            if (state != ReplyWaiter::State::kWaiting) return state;
            size_t n = 0;
            // Check ends the try only strictly after the deadline.
            const SteadyTime until = waiter.deadline() + std::chrono::milliseconds(1);
            if (!ReadUntil(until, &n, error)) return ReplyWaiter::State::kNoReply;
            if (n != 0) waiter.Feed(buffer_.data(), n, std::chrono::steady_clock::now());
        }
    }

    asio::io_context io_;
    Stream stream_;
    std::array<uint8_t, 512> buffer_{};
};

}  // namespace dlt645::link

#endif  // DLT645_LINK_STREAM_LINK_H

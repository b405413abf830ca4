// The live link of DL/T 645-1997: one request frame out on a serial line or a
// TCP connection to a serial server, one reply frame back. The reply is read
// through the meter side's stream frame reader; echoes of the request, frames
// that are not replies and replies of other meters are passed over. The
// codec builds the request (Param2Protocol) and reads the reply
// (Protocol2Param); the link only carries bytes and times them.
//
// Two timeouts, as a master on a meter line knows them: the response timeout
// (request sent -> first byte of the answer) and the byte timeout (the gap
// between two bytes of one reply). A retry resends the very same frame, and
// only for the commands a second copy cannot harm.
//
// C++17. A Link is used by one thread at a time; different Links may be used
// from different threads at once.
#ifndef DLT645_LINK_H
#define DLT645_LINK_H

#include <dlt645/meter.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dlt645::link {

// --- Endpoints ------------------------------------------------------------------

enum class Parity : uint8_t { kNone, kOdd, kEven };

struct Endpoint {
    enum class Kind : uint8_t { kSerial, kTcp };
    Kind kind = Kind::kTcp;
    std::string device;             // serial
    uint32_t baud = 2400;           // serial, 300..9600
    Parity parity = Parity::kEven;  // serial
    std::string host;               // tcp
    uint16_t port = 0;              // tcp
};

constexpr uint32_t kMinBaud = 300;
constexpr uint32_t kMaxBaud = 9600;

// "serial:DEVICE[?baud=2400&parity=even]" or "tcp://HOST:PORT".
// Returns "" or the reason the text is refused.
std::string ParseEndpoint(std::string_view text, Endpoint &out);
std::string EndpointText(const Endpoint &endpoint);  // the canonical text
// "none", "odd", "even"; ParseParity returns false for any other text.
const char *ParityName(Parity parity) noexcept;
bool ParseParity(std::string_view text, Parity &out) noexcept;
// A rate the serial link takes: 300, 600, 1200, 2400, 4800 or 9600 bit/s.
bool IsLinkBaud(uint32_t baud) noexcept;

// --- Timing and the retry rule ----------------------------------------------------

struct Timing {
    std::chrono::milliseconds response{0};  // 0: the endpoint's default
    std::chrono::milliseconds byte{0};      // 0: the endpoint's default
    int retries = 2;
};

// Over TCP the line's rate behind the serial server is unknown: fixed defaults.
constexpr std::chrono::milliseconds kTcpResponseTimeout{2000};
constexpr std::chrono::milliseconds kTcpByteTimeout{100};
// On a serial line: the meter's own time to answer, plus the time the request
// takes on the wire (11 bits a byte with parity, 10 without) ...
constexpr std::chrono::milliseconds kSerialResponseBase{1000};
// ... and a gap between bytes of at least this, or ten byte times at low rates.
constexpr std::chrono::milliseconds kSerialByteTimeoutFloor{50};

// The timing with every 0 replaced by the endpoint's default for a request of
// `request_size` bytes; retries kept as given.
Timing ResolveTiming(const Endpoint &endpoint, const Timing &timing, size_t request_size);

// What a request's control code allows after a lost reply.
enum class Retry : uint8_t {
    kResend,  // reads, writes of data, clear demand: a second copy does no harm
    kNever,   // rate change, password change, write address: the meter may have acted
    kNoWait,  // broadcast time or any broadcast to 999999999999: no meter answers
};
// The rule of a request frame (FE bytes first allowed); kResend for bytes
// that are no frame.
Retry RetryOf(const uint8_t *request, size_t size) noexcept;

// --- Outcomes -----------------------------------------------------------------

enum class Outcome : uint8_t {
    kReply,         // a reply frame that answers the request (may still be a meter's error reply)
    kSent,          // broadcast time: sent once, no reply awaited
    kNoReply,       // nothing within the response timeout, after every try
    kCutShort,      // a reply began and stopped
    kBadChecksum,   // a reply whose sum is wrong, after every try
    kLinkError,     // the port cannot be opened, the connection is refused or lost
    kStateUnknown,  // a command that is never resent lost its reply
};
// "reply", "sent", "no-reply", "cut-short", "bad-checksum", "link-error", "state-unknown"
const char *OutcomeName(Outcome outcome) noexcept;

struct Result {
    Outcome outcome = Outcome::kNoReply;
    std::vector<uint8_t> reply;  // kReply: the whole frame from the first 0x68
    int tries = 0;
    std::string message;         // "" for kReply/kSent, else one sentence for a person
};

// --- Waiting for the reply (no transport) ----------------------------------------

using SteadyTime = std::chrono::steady_clock::time_point;

// The reply waiting of one exchange, fed with the bytes received and the
// times they came; it opens nothing and reads no clock, so a table of byte
// streams or a fuzzer drives it as the link does. One waiter serves every
// try of an exchange: a late reply to an earlier try, which is the same
// reply, is taken during a later one.
//
// A whole frame answers the request when its direction bit is set, its
// function (D4..D0) is the request's, it comes from the request's address
// and, for a normal reply to a read, it carries the request's DI0 DI1 (so a
// late reply to an earlier read of another item is not taken); an AA byte in the request's address matches any byte, and any
// address answers a write address (the reply comes from the new address).
// Every other frame, the request's echo among them, is passed over.
//
// A try ends at the first answering frame, or when nothing has come by the
// response deadline (sent + response, or the last byte + byte timeout when
// later), or when a damaged or partial frame is followed by a gap longer
// than the byte timeout; on a line that never falls silent, at the latest
// response + 267 (the longest frame) byte timeouts after the request.
class ReplyWaiter {
public:
    enum class State : uint8_t { kWaiting, kReply, kNoReply, kCutShort, kBadChecksum };

    ReplyWaiter(const uint8_t *request, size_t size, std::chrono::milliseconds response,
                std::chrono::milliseconds byte);

    // A try: the request went out at `sent`. Bytes held from an earlier try
    // stay; its outcome goes.
    void Start(SteadyTime sent) noexcept;
    // Takes bytes received at `now`; returns how many it took (all of them,
    // unless a reply is complete: the bytes after it are left).
    size_t Feed(const uint8_t *data, size_t size, SteadyTime now);
    // Ends the try when its deadline has passed at `now`.
    State Check(SteadyTime now) noexcept;
    State state() const noexcept { return state_; }
    // When Check must next be called, while waiting.
    SteadyTime deadline() const noexcept;
    // kReply: the answering frame, 68 to 16.
    const std::vector<uint8_t> &reply() const noexcept { return reply_; }
    // Frames passed over so far: echoes, requests, other meters' replies.
    uint64_t skipped() const noexcept { return skipped_; }
    // Called with every whole frame received, the answer and those passed over.
    void set_on_frame(std::function<void(const uint8_t *frame, size_t size)> on_frame) {
        on_frame_ = std::move(on_frame);
    }

private:
    bool Answers(const uint8_t *frame, size_t size) const noexcept;
    void Take(const uint8_t *frame, size_t size);

    meter::FrameReader reader_;
    std::vector<uint8_t> request_;  // from the first 0x68
    std::chrono::milliseconds response_, byte_;
    SteadyTime sent_{};
    SteadyTime last_{};
    bool any_byte_ = false;       // a byte came during this try
    uint64_t checksum_seen_ = 0;  // reader counts at the try's start
    uint64_t end_byte_seen_ = 0;
    uint64_t cut_seen_ = 0;
    State failed_ = State::kWaiting;  // the last damaged frame of this try
    State state_ = State::kWaiting;
    std::vector<uint8_t> reply_;
    uint64_t skipped_ = 0;
    std::function<void(const uint8_t *frame, size_t size)> on_frame_;
};

// --- The link ---------------------------------------------------------------------

// Every frame sent (sent = true, FE bytes in front included) and every whole
// frame received, the answer and those passed over (sent = false); bytes
// that make no frame with a right sum are not shown.
using Trace = std::function<void(bool sent, const uint8_t *frame, size_t size)>;

class Link {
public:
    // Opens the port or connects; nullptr and *error set on failure.
    static std::unique_ptr<Link> Open(const Endpoint &endpoint, std::string *error);
    virtual ~Link();
    // One request as Param2Protocol built it, with retries as the request's
    // control code allows, and the reply that answers it.
    virtual Result Exchange(const uint8_t *request, size_t size, const Timing &timing,
                            const Trace &trace = {}) = 0;
    // After a rate change the meter speaks the new rate: a serial link
    // follows (the parity stays); over TCP the serial server's rate is set
    // on the server, and this does nothing. Returns "" or the reason.
    virtual std::string SetBaud(uint32_t baud) = 0;
    const Endpoint &endpoint() const noexcept { return endpoint_; }

protected:
    explicit Link(Endpoint endpoint) : endpoint_(std::move(endpoint)) {}
    Endpoint endpoint_;
};

}  // namespace dlt645::link

#endif  // DLT645_LINK_H

// The meter side of DL/T 645-1997: a byte-stream frame reader, meters with a
// data store of their items, and a bus of meters that answers request frames
// as meters on one line do. It knows no transport: the `dlt645 simulate`
// command puts it behind TCP, a pseudo-terminal or a serial port.
//
// Every multi-byte item goes on the wire lowest byte first; the bytes held
// here are the values before +0x33. The items' widths, layouts and initial
// values are the identifier catalogue's (dlt645/catalog.h).
//
// C++17.
#ifndef DLT645_METER_H
#define DLT645_METER_H

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dlt645::meter {

using Bytes = std::vector<uint8_t>;
using SteadyTime = std::chrono::steady_clock::time_point;

// --- The stream frame reader --------------------------------------------------

struct ReaderCounts {
    uint64_t frames = 0;          // whole frames handed out
    uint64_t noise = 0;           // bytes before a 0x68 other than FE
    uint64_t second_start = 0;    // no 0x68 seven bytes after the first
    uint64_t checksum = 0;        // the sum from the first 0x68 differs
    uint64_t end_byte = 0;        // no 0x16 after the sum
    uint64_t cut_short = 0;       // a partial frame dropped after the inter-byte gap
};

// Takes bytes in any split and hands out whole frames: 68 A0..A5 68 C L
// DATA CS 16, L + 12 bytes. It skips FE and any other byte before a 0x68,
// requires the second 0x68, waits for the L + 12 bytes that L announces,
// checks the sum and the end byte 0x16 (which Protocol2Param does not test);
// on a failed check it scans again from the byte after that 0x68. A partial
// frame whose bytes stop for longer than the gap is dropped. It never reads
// past the bytes it is given and holds at most one frame's bytes.
class FrameReader {
public:
    static constexpr size_t kMaxFrame = 12 + 255;

    explicit FrameReader(std::chrono::milliseconds gap = std::chrono::milliseconds(500)) noexcept
        : gap_(gap) {}

    // Takes bytes received at `now` until a whole frame is ready or the bytes
    // run out; returns how many it took. While a frame is ready it takes none.
    size_t Feed(const uint8_t *data, size_t size, SteadyTime now) noexcept;
    bool has_frame() const noexcept { return frame_size_ != 0; }
    // The ready frame, valid until Release().
    const uint8_t *frame() const noexcept { return buffer_.data(); }
    size_t frame_size() const noexcept { return frame_size_; }
    // Lets the ready frame go; bytes after it are scanned at once, so that
    // another frame may then be ready.
    void Release() noexcept;
    // Drops a partial frame whose last byte came longer than the gap before now.
    void Expire(SteadyTime now) noexcept;
    // Drops a partial frame now (the end of a burst).
    void DropPartial() noexcept;
    bool has_partial() const noexcept { return size_ != 0 && frame_size_ == 0; }
    // The bytes held, from a 0x68: the ready frame and what follows it, or a
    // frame not yet whole. They are always the last held_size() bytes taken,
    // so a reader of a file knows where each frame starts. Valid until the
    // next call.
    const uint8_t *held() const noexcept { return buffer_.data(); }
    size_t held_size() const noexcept { return size_; }

    // Every whole frame of the bytes, in order.
    template <typename OnFrame>
    void FeedAll(const uint8_t *data, size_t size, SteadyTime now, OnFrame &&on_frame) {
        size_t used = 0;
        do {
            used += Feed(data + used, size - used, now);
            while (has_frame()) {
                on_frame(frame(), frame_size());
                Release();
            }
        } while (used < size);
    }

    void set_gap(std::chrono::milliseconds gap) noexcept { gap_ = gap; }
    const ReaderCounts &counts() const noexcept { return counts_; }

private:
    void Resolve() noexcept;
    void Drop(size_t count) noexcept;
    void GiveUp() noexcept;  // a failed check: the 0x68 at the front goes

    std::array<uint8_t, kMaxFrame> buffer_{};
    size_t size_ = 0;        // bytes held, from a 0x68
    size_t frame_size_ = 0;  // L + 12 when buffer_ starts with a whole frame
    bool rescanned_ = false;  // the bytes held are what a failed frame left
    SteadyTime last_{};
    std::chrono::milliseconds gap_;
    ReaderCounts counts_;
};

// --- Dates, times and the meter clock ---------------------------------------

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
bool IsValid(const DateTime &t) noexcept;
int DaysInMonth(int year, int month) noexcept;
int WeekDay(const DateTime &t) noexcept;  // 0 Sunday .. 6 Saturday
// Seconds since 1970-01-01 00:00:00 of the civil calendar (no time zone).
int64_t ToSeconds(const DateTime &t) noexcept;
DateTime FromSeconds(int64_t seconds) noexcept;
// "2026-12-25T10:00:00"
std::string DateTimeText(const DateTime &t);
bool ParseDateTimeText(std::string_view text, DateTime &out) noexcept;

// A meter's clock: frozen at a time, or the host's local time plus an offset.
class MeterClock {
public:
    static MeterClock Frozen(const DateTime &at) noexcept;
    // Runs from `at` on (the offset to the host's clock taken now).
    static MeterClock RunningFrom(const DateTime &at) noexcept;
    static MeterClock Host() noexcept;  // running, no offset

    DateTime Now() const noexcept;
    int64_t NowSeconds() const noexcept;
    // Sets the time; a running clock goes on running from it.
    void Set(const DateTime &t) noexcept;
    bool running() const noexcept { return running_; }

private:
    bool running_ = true;
    int64_t seconds_ = 0;  // frozen: the time; running: the offset to the host clock
};

// --- Addresses, passwords, item values ------------------------------------------

// A0..A5 as on the wire: "000000000001" is 01 00 00 00 00 00.
using Address = std::array<uint8_t, 6>;
// 12 hexadecimal digits, most significant first.
bool ParseAddress(std::string_view text, Address &out) noexcept;
std::string AddressText(const Address &address);
// Whether a request's address reaches a meter: every byte equal, an AA byte
// on either side matching any byte.
bool AddressMatches(const Address &request, const Address &meter) noexcept;
constexpr Address kBroadcastAddress = {0x99, 0x99, 0x99, 0x99, 0x99, 0x99};

// PA P0 P1 P2 as on the wire. Its text is eight hexadecimal digits in the
// codec's order, the password then the level: "12345602" is 02 56 34 12.
using Password = std::array<uint8_t, 4>;
bool ParsePassword(std::string_view text, Password &out) noexcept;
std::string PasswordText(const Password &password);

// An item's value from the text a person writes, in the layout of the
// identifier's catalogue row. Returns "" or the reason it is refused.
std::string ParseValue(uint16_t id, std::string_view text, Bytes &out);
// The text of an item's bytes; "" when the bytes are not in its layout (a
// profile then holds them as hexadecimal bytes).
std::string FormatValue(uint16_t id, const Bytes &bytes);
// Whether bytes written to an item are in its layout: decimal digits where it
// holds decimal digits, dates and times that exist, a rate the codes know.
// Returns "" or the reason.
std::string CheckValue(uint16_t id, const Bytes &bytes);
// The width of an item in the catalogue, 0 when it has none.
size_t WidthOf(uint16_t id) noexcept;

// --- The meter -----------------------------------------------------------------

// One meter: its address, password, rates and clock, and a data store of item
// values kept apart from the protocol handling. An item the store does not
// hold reads as the catalogue's initial value, unless `defaults` is off.
class Meter {
public:
    // The meter of no profile: address 000000000001, password 00000000, the
    // six rates 300 to 9600 at 2400 bit/s, the host's clock, every item's
    // initial value.
    Meter();

    Address address{};
    Password password{};
    std::vector<int32_t> rates;  // supported, bit/s
    int32_t rate = 2400;
    MeterClock clock = MeterClock::Host();
    double load_kw = 0.0;  // a constant load: 9010 and 9011 advance with the clock
    bool defaults = true;

    // An item's bytes: the meter's state for C010, C011, C212 and C222, the
    // store, or the initial value. False when the meter has no such item.
    bool Read(uint16_t id, Bytes &out) const;
    // A read request: an item, or for xxxF without an item of its own the
    // items xxx0 to xxxE the meter has, in order. False when it has none.
    bool ReadRequest(uint16_t id, Bytes &out) const;
    bool Has(uint16_t id) const;
    // Stores bytes for an item, or sets the state it reads from; no checks.
    void Store(uint16_t id, const Bytes &bytes);
    // The text form, through ParseValue; returns "" or the reason.
    std::string Set(uint16_t id, std::string_view text);
    // A block's member items the meter has, in identifier order.
    std::vector<uint16_t> Members(uint16_t block) const;
    // Sets the clock; energy counted from the constant load starts again from it.
    void SetClock(const DateTime &t);
    // Demand and demand-time items become zero.
    void ClearDemand();
    // Adds the constant load's energy since the last call (meter clock).
    void Advance();

    const std::map<uint16_t, Bytes> &stored() const noexcept { return store_; }
    uint64_t extension15 = 0, extension16 = 0;  // 0x15 and 0x16 taken

private:
    std::map<uint16_t, Bytes> store_;
    int64_t energy_since_ = 0;       // meter clock seconds of the last Advance
    bool energy_started_ = false;
    double energy_remainder_ = 0.0;  // kWh below 0.01 not yet counted
};

// --- The bus ---------------------------------------------------------------------

// What became of one frame.
enum class Outcome : uint8_t {
    kReply,          // a reply with data or a confirmation
    kErrorReply,     // an abnormal reply: control | 0xC0, L = 1, the error byte
    kNoReply,        // taken without a reply: broadcast time, a broadcast write address
    kNotAddressed,   // no meter of the bus has the address
    kCollision,      // several meters took it; their replies would collide
    kNotARequest,    // the control byte has D7, D6 or D5 set: a reply or a follow-up
    kUnknownCommand, // a function the meters do not know, or a broadcast of one
    kBadFrame,       // not a well-formed frame (the bus is given frames directly)
};
const char *OutcomeName(Outcome outcome) noexcept;

// The error bytes of the DL/T 645-1997 error information word.
constexpr uint8_t kErrorIllegalData = 0x01;
constexpr uint8_t kErrorIdentifier = 0x02;
constexpr uint8_t kErrorPassword = 0x04;

struct Exchange {
    Outcome outcome = Outcome::kBadFrame;
    Bytes reply;              // the reply frame, 68 to 16, when there is one
    uint8_t error = 0;        // the error byte of an error reply
    int meter = -1;           // the answering meter
    int32_t new_rate = 0;     // a rate change to make after the reply, bit/s
    std::string view;         // the meter's view, when asked for
};

struct BusCounts {
    uint64_t requests = 0, replies = 0, silent = 0;
    uint64_t illegal_data = 0, identifier = 0, password = 0;  // error replies by byte
};

// Meters on one line. Each frame goes to every meter whose address matches;
// 999999999999 reaches all for broadcast time and write address.
class Bus {
public:
    Bus() = default;
    explicit Bus(std::vector<Meter> meters) : meters_(std::move(meters)) {}

    size_t size() const noexcept { return meters_.size(); }
    Meter &meter(size_t i) noexcept {
        index_built_ = false;  // the caller may change the address
        return meters_[i];
    }
    const Meter &meter(size_t i) const noexcept { return meters_[i]; }
    void Add(Meter meter);

    // One frame from the line (L + 12 bytes); `describe` fills Exchange::view.
    Exchange Handle(const uint8_t *frame, size_t size, bool describe = false);
    const BusCounts &counts() const noexcept { return counts_; }

private:
    void BuildIndex();
    void Matching(const Address &address, std::vector<size_t> &out);

    std::vector<Meter> meters_;
    // Meters by address, for addresses without AA bytes; the others are scanned.
    std::map<Address, std::vector<size_t>> index_;
    std::vector<size_t> wildcard_;
    bool index_built_ = false;
    BusCounts counts_;
    std::vector<size_t> matched_;
};

// The reply frame of a meter: 68 A0..A5 68 C L DATA+0x33 CS 16.
Bytes ReplyFrame(const Address &address, uint8_t control, const Bytes &data);

// --- Profiles (JSON) ---------------------------------------------------------------

// Reads a profile; on any fault nothing is kept and the reason, with the key
// where it lies ("meters[0].items.9010: ..."), is returned.
std::string LoadProfile(std::string_view json, std::vector<Meter> &out);
// The state of the meters as a profile: what a later LoadProfile gives back.
std::string SaveProfile(const std::vector<Meter> &meters);

}  // namespace dlt645::meter

#endif  // DLT645_METER_H

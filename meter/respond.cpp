// What a meter does with each request, by function, and its reply: 0x81 and
// 0x89 with DI0 DI1 and the data, 0x84, 0x8A, 0x90, 0x95, 0x96 without data,
// 0x8C with the rate byte (0xFF when it refuses), 0x8F with the new password,
// none for broadcast time. An abnormal reply has the control byte with 0x40
// and one error byte; a write is checked for its identifier (0x02), then the
// password (0x04), then the data (0x01).
#include <dlt645/catalog.h>

#include <cstdio>
#include <iterator>

#include "frame.h"
#include "interface/request_rows.h"
#include "meter/respond.h"
#include "meter_protocol.h"
#include "rate_codes.h"

namespace dlt645::meter {
namespace {

constexpr size_t kPasswordBytes = 4;
constexpr size_t kMaxReplyBytes = 255;  // L is one byte

std::string IdText(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id);
    return text;
}

// The low byte comes first on the wire: 10 90 is the item 9010. The caller makes sure that two
// bytes are there.
uint16_t IdOf(const Bytes &data) noexcept {
    return JoinIdentifier(data[1], data[0]);
}

// The error byte goes out as the data and is also kept in r.error for the caller. A refused read
// of function 0x01 has the control byte 0x80 + 0x40 + 0x01 = 0xC1.
Response Error(uint8_t function, uint8_t error, std::string view) {
    Response r;
    r.reply = true;
    r.control = static_cast<uint8_t>(kDirectionBit | kAbnormalBit | function);
    r.data = {error};
    r.error = error;
    r.view = std::move(view);
    return r;
}

Response Confirm(uint8_t function, Bytes data, std::string view) {
    Response r;
    r.reply = true;
    r.control = static_cast<uint8_t>(kDirectionBit | function);
    r.data = std::move(data);
    r.view = std::move(view);
    return r;
}

// first is where the password starts: 2 in a write, after DI0 DI1, and 0 in the other requests.
// Data too short to hold it counts as a wrong password, so nothing past the end is read.
bool PasswordMatches(const Meter &meter, const Bytes &data, size_t first) noexcept {
    if (data.size() < first + kPasswordBytes) return false;
    for (size_t i = 0; i < kPasswordBytes; ++i) {
        if (data[first + i] != meter.password[i]) return false;
    }
    return true;
}

// Whether the request side writes `id` with a value: the identifier as the
// host gives it (class C), or one the request entry sends as it (F634 as B634).
bool Writable(uint16_t id) noexcept {
    const auto writes = [](uint16_t request) {
        const catalog::Row *row = catalog::Find(request);
        return row != nullptr && row->write != catalog::WriteForm::kNone;
    };
    const WriteSent sent = MapWriteId(id);
    // The first way: the identifier goes out unchanged as a data write and the catalogue gives it
    // a write form.
    if (sent.control == kWriteData && sent.sent == id && writes(id)) return true;
    for (const WriteRow &row : kWrites) {
        // The second way: another identifier is sent as this one. The catalogue is asked about the
        // host's identifier, row.id, so B634 is writable because F634 is.
        if (row.control == kWriteData && row.sent == id && row.id != id && writes(row.id)) return true;
    }
    return false;
}

// Only for the view. Bytes that the layouts cannot show are written in hexadecimal.
std::string ValueText(uint16_t id, const Bytes &bytes) {
    const std::string text = FormatValue(id, bytes);
    if (!text.empty()) return text;
    std::string hex;
    for (const uint8_t b : bytes) {
        if (!hex.empty()) hex += ' ';
        hex += HexDigit(static_cast<uint8_t>(b >> 4));
        hex += HexDigit(b);
    }
    return "bytes " + hex;
}

Response Read(Meter &meter, uint8_t function, const Bytes &data, bool describe) {
    // Has to precede IdOf, which reads two bytes without looking at the size.
    if (data.size() != 2) {
        return Error(function, kErrorIllegalData, describe ? "a read without DI0 DI1" : "");
    }
    const uint16_t id = IdOf(data);
    Bytes value;
    if (!meter.ReadRequest(id, value)) {
        return Error(function, kErrorIdentifier, describe ? "no item " + IdText(id) : "");
    }
    // The identifier takes two of the 255 bytes, so a value of 253 still fits and one of 254 is
    // refused.
    if (value.size() + 2 > kMaxReplyBytes) {
        // A block of raw items longer than a frame holds.
        return Error(function, kErrorIllegalData,
                     describe ? IdText(id) + ": more than a reply holds" : "");
    }
    std::string view;
    if (describe) {
        view = "read " + IdText(id) + ": ";
        // ReadRequest succeeded, so an identifier that Has does not know must be a block, and the
        // view gives the number of its items.
        view += meter.Has(id) ? ValueText(id, value)
                              : std::to_string(meter.Members(id).size()) + " items";
    }
    // The identifier is sent back in the order it came, low byte first.
    Bytes reply = {data[0], data[1]};
    reply.insert(reply.end(), value.begin(), value.end());
    return Confirm(function, std::move(reply), std::move(view));
}

// The parts of a block write: the block's writable items in order, as long as
// bytes remain, and the last item alone after a shorter run (C41F ends with
// C41E). False when the bytes end inside an item.
bool SplitBlock(const std::vector<uint16_t> &members, const Bytes &payload,
                std::vector<std::pair<uint16_t, Bytes>> &parts) {
    size_t at = 0;
    for (size_t k = 0; k < members.size() && at < payload.size(); ++k) {
        size_t width = WidthOf(members[k]);
        if (width == 0) return false;
        // With widths 3, 3, 3, 2 and 8 bytes, two items take 6 bytes; the 2 left are too few for
        // the third but fit the last, which gets them. With 7 bytes the 1 left fits neither, and
        // the split fails.
        if (payload.size() - at < width) {
            const uint16_t last = members.back();
            if (k + 1 == members.size() || payload.size() - at != WidthOf(last)) return false;
            parts.emplace_back(last, Bytes(payload.begin() + static_cast<ptrdiff_t>(at), payload.end()));
            return true;
        }
        parts.emplace_back(members[k], Bytes(payload.begin() + static_cast<ptrdiff_t>(at),
                                             payload.begin() + static_cast<ptrdiff_t>(at + width)));
        at += width;
    }
    // Bytes left over after the last item fail, and so does an empty payload, which gives no
    // parts.
    return at == payload.size() && !parts.empty();
}

// Gathers what is to be written as parts, checks them, and stores them last, so a refused write
// changes no item.
Response Write(Meter &meter, const Bytes &data, bool describe) {
    if (data.size() <= 2) {
        // The identifier alone: the codec writes no value with it.
        return Error(kWriteData, kErrorIdentifier,
                     describe ? "a write without password or data" : "");
    }
    const uint16_t id = IdOf(data);
    std::vector<uint16_t> members;
    // An identifier with a width of its own is written whole, even if it ends in F. Otherwise it
    // is tried as a block of its writable members.
    const bool item = meter.Has(id) && WidthOf(id) != 0;
    if (!item) {
        for (const uint16_t member : meter.Members(id)) {
            if (Writable(member)) members.push_back(member);
        }
    }
    // A block needs both: its own identifier must be writable, and the meter must have at least
    // one writable item in it.
    if (!Writable(id) || (!item && members.empty())) {
        return Error(kWriteData, kErrorIdentifier,
                     describe ? "no writable item " + IdText(id) : "");
    }
    if (!PasswordMatches(meter, data, 2)) {
        return Error(kWriteData, kErrorPassword, describe ? "wrong password" : "");
    }
    // The offset is 2 identifier bytes plus 4 password bytes. Data of 3 to 5 bytes has already
    // failed the password check, so the range is valid here.
    const Bytes payload(data.begin() + 6, data.end());
    std::vector<std::pair<uint16_t, Bytes>> parts;
    if (item) {
        parts.emplace_back(id, payload);
    } else if (!SplitBlock(members, payload, parts)) {
        return Error(kWriteData, kErrorIllegalData,
                     describe ? std::to_string(payload.size()) + " bytes for the items of " +
                                    IdText(id)
                              : "");
    }
    // Runs over all the parts before the first Store, so a bad value in the third item does not
    // leave the first two written.
    for (const auto &[member, bytes] : parts) {
        const std::string why = CheckValue(member, bytes);
        if (!why.empty()) {
            return Error(kWriteData, kErrorIllegalData,
                         describe ? IdText(member) + ": " + why : "");
        }
    }
    std::string view;
    for (const auto &[member, bytes] : parts) {
        meter.Store(member, bytes);
        if (describe) {
            view += (view.empty() ? "write " : ", ") + IdText(member) + " " + ValueText(member, bytes);
        }
    }
    return Confirm(kWriteData, {}, std::move(view));
}

// No path here fills in a reply; the view is the only sign of whether the time was taken.
Response BroadcastTime(Meter &meter, const Bytes &data, bool describe) {
    Response r;
    // ss mm hh DD MM YY
    if (data.size() == 6) {
        const Bytes time(data.begin(), data.begin() + 3);
        // The date item needs a week day in front to have its four bytes; Store does not use it,
        // so zero will do.
        const Bytes date = {0, data[3], data[4], data[5]};  // WW DD MM YY, any week day
        // Both halves are checked before either is stored, so a bad date does not leave a new time
        // behind.
        if (CheckValue(0xC011, time).empty() && CheckValue(0xC010, date).empty()) {
            meter.Store(0xC010, date);
            meter.Store(0xC011, time);
            if (describe) r.view = "clock set to " + DateTimeText(meter.clock.Now());
            return r;
        }
    }
    if (describe) r.view = "broadcast time without a date and time, not taken";
    return r;
}

Response WriteAddress(Meter &meter, const Bytes &data, bool broadcast, bool describe) {
    if (data.size() != kAddressBytes) {
        // A refusal is silent when the request was broadcast. A valid address is confirmed in both
        // cases.
        if (broadcast) return Response{};
        return Error(kWriteAddress, kErrorIllegalData, describe ? "no address" : "");
    }
    Address address;
    for (size_t i = 0; i < kAddressBytes; ++i) address[i] = data[i];
    if (address == kBroadcastAddress) {
        if (broadcast) return Response{};
        return Error(kWriteAddress, kErrorIllegalData, describe ? "the broadcast address" : "");
    }
    meter.address = address;
    return Confirm(kWriteAddress, {}, describe ? "address now " + AddressText(address) : "");
}

Response ChangeRate(Meter &meter, const Bytes &data, bool describe) {
    // Zero stands for no known code, which is why the test below asks for rate != 0 as well as a
    // match.
    int32_t rate = 0;
    if (data.size() == 1) {
        for (const RateCode &code : kRateCodes) {
            if (code.code == data[0]) rate = code.bits_per_second;
        }
    }
    bool supported = false;
    for (const int32_t r : meter.rates) supported = supported || (rate != 0 && r == rate);
    if (!supported) {
        // A refusal is a normal reply with a special rate byte, not an abnormal one with an error
        // byte.
        return Confirm(kChangeRate, {kRateRefusedByte},
                       describe ? "rate refused: " + (rate == 0 ? std::string("no rate code")
                                                                : std::to_string(rate) + " not supported")
                                : "");
    }
    Response r = Confirm(kChangeRate, {data[0]},
                         describe ? "rate " + std::to_string(rate) + " after the reply" : "");
    // Tells the caller which rate to go over to. meter.rate changes at once, so a later read of
    // C222 gives the new code.
    r.new_rate = rate;
    meter.rate = rate;
    return r;
}

// Bytes 0 to 3 are the old password and 4 to 7 the new one, each with its level byte. The old one
// must match before anything changes.
Response ChangePassword(Meter &meter, const Bytes &data, bool describe) {
    if (data.size() != 2 * kPasswordBytes) {
        return Error(kChangePassword, kErrorIllegalData, describe ? "not eight bytes" : "");
    }
    if (!PasswordMatches(meter, data, 0)) {
        return Error(kChangePassword, kErrorPassword, describe ? "wrong old password" : "");
    }
    for (size_t i = 0; i < kPasswordBytes; ++i) meter.password[i] = data[kPasswordBytes + i];
    return Confirm(kChangePassword, Bytes(data.begin() + kPasswordBytes, data.end()),
                   describe ? "password now " + PasswordText(meter.password) : "");
}

// Shared by the three commands that carry nothing but the password. The two counters go up only
// for commands whose password matched.
Response PasswordOnly(Meter &meter, uint8_t function, const Bytes &data, bool describe) {
    if (!PasswordMatches(meter, data, 0)) {
        return Error(function, kErrorPassword, describe ? "wrong password" : "");
    }
    std::string view;
    if (function == kClearDemand) {
        meter.ClearDemand();
        view = "maximum demand cleared";
    } else if (function == kExtension15) {
        ++meter.extension15;
        view = "command 15 taken";
    } else {
        ++meter.extension16;
        view = "command 16 taken";
    }
    return Confirm(function, {}, describe ? view : "");
}

}  // namespace

Response Respond(Meter &meter, uint8_t function, const Bytes &data, bool broadcast, bool describe) {
    // Comes before the request so that a read sees the energy up to now. A write that sets the
    // clock also needs it first, since SetClock drops the time not yet counted.
    meter.Advance();
    switch (function) {
        case kReadData:
        case kReadExtension:
            // The function is passed on so that the reply carries the code of the request: 0x81
            // for one read and 0x89 for the other.
            return Read(meter, function, data, describe);
        case kWriteData:
            return Write(meter, data, describe);
        case kBroadcastTime:
            return BroadcastTime(meter, data, describe);
        case kWriteAddress:
            return WriteAddress(meter, data, broadcast, describe);
        case kChangeRate:
            return ChangeRate(meter, data, describe);
        case kChangePassword:
            return ChangePassword(meter, data, describe);
        case kClearDemand:
        case kExtension15:
        case kExtension16:
            return PasswordOnly(meter, function, data, describe);
        // An unknown function is flagged with known = false and left to the caller; no error reply
        // is built here.
        default: {
            Response r;
            r.known = false;
            return r;
        }
    }
}

}  // namespace dlt645::meter

// The request checks: what Param2Protocol may write, by outcome, and the frame
// it built read back by the protocol's own rules: FE FE FE FE, 68, the address
// lowest pair first (99 for the broadcasts), 68, the control code, L, DI0 DI1
// plus 0x33 where the data carry an identifier, the sum from the first 68 to
// the last data byte, 16.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frames/fields.h"
#include "frames/frame.h"
#include "frames/regions.h"
#include "invariants.h"

namespace dlt645fuzz {
namespace {

// The largest request: L = 243 data bytes, so 243 + 12 = 255 frame bytes
// (the closing step counts in 8 bits) and the four FE in front.
constexpr int32_t kLargestRequest = 255 + 4;
constexpr char kDefaultAddress[] = "AAAAAAAAAAAA";  // 12 digits and the NUL

// The identifier a host names: 0xFE00 means the one in nAltDataId.
uint16_t NamedId(uint16_t data_id, int32_t alt_id) {
    return data_id == 0xFE00 ? static_cast<uint16_t>(static_cast<uint32_t>(alt_id) & 0xFFFF)
                             : data_id;
}

// Write-family identifiers with a control code of their own; every other write
// is control code 4.
struct OwnCode {
    uint16_t id;
    uint8_t control;
};
constexpr OwnCode kOwnCodes[] = {
    {0xFC08, 0x08}, // broadcast time
    {0xFC0A, 0x0A}, // write meter address
    {0xFC0C, 0x0C}, // change communication rate
    {0xFC0F, 0x0F}, // change password
    {0xFC10, 0x10}, // clear maximum demand
    {0xFE15, 0x15}, // extension commands
    {0xFE16, 0x16},
};

uint8_t WriteControl(uint16_t id) {
    for (const OwnCode &row : kOwnCodes) {
        if (row.id == id) return row.control;
    }
    return 0x04;
}

// A write of control code 4 sends a class-C identifier, F634/F635 as B634/B635
// and FE00 as itself.
uint16_t WrittenId(uint16_t id) {
    if (id == 0xF634 || id == 0xF635) return static_cast<uint16_t>((id & 0x0FFF) | 0xB000);
    if (id == 0xFE00) return id;
    return static_cast<uint16_t>((id & 0x0FFF) | 0xC000);
}

bool IsReadAny(uint16_t id) { return id == 0x9000 || id == 0xA000 || id == 0xB000; }

std::string_view TextOf(const char *field, size_t size) {
    return std::string_view(field, strnlen(field, size));
}

bool IsHexText(std::string_view text) {
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

uint8_t DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return static_cast<uint8_t>(c - 'A' + 10);
}

uint16_t SentIdentifierFields(const PROTOCOL_PARAM &p) {
    const unsigned di1 = p.byDi1High | p.byDi1Mid | p.byDi1Low;
    const unsigned di0 = p.byDi0High | p.byDi0Low;
    return static_cast<uint16_t>(di1 << 8 | di0);
}

std::string Id(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id);
    return text;
}

void CheckAddress(const Snapshot &before, const PROTOCOL_PARAM &after, int result) {
    const size_t offset = offsetof(PROTOCOL_PARAM, cAddress);
    const std::string_view was =
        TextOf(reinterpret_cast<const char *>(before.At(offset)), sizeof after.cAddress);
    const bool fits = !was.empty() && was.size() <= 12;
    const auto read_flag = before.Get<uint8_t>(offsetof(PROTOCOL_PARAM, byReadFlag));
    const uint16_t named = NamedId(before.Get<uint16_t>(offsetof(PROTOCOL_PARAM, wDataId)),
                                   before.Get<int32_t>(offsetof(PROTOCOL_PARAM, nAltDataId)));
    const bool changed = std::memcmp(before.At(offset), after.cAddress, sizeof after.cAddress) != 0;
    const bool is_default =
        std::memcmp(after.cAddress, kDefaultAddress, sizeof kDefaultAddress) == 0;

    // Only the default address and its NUL may replace the host's text; the
    // canary holds the other 19 bytes.
    if (changed && !is_default) Fail("cAddress changed, but not to the default address");
    // The address read (FC0D) goes to the default address whatever the text.
    if (fits && !(read_flag != 0 && named == 0xFC0D) && changed) {
        Fail("cAddress of " + std::to_string(was.size()) + " characters replaced");
    }
    // Write meter address without a usable new address is refused first.
    if (read_flag == 0 && named == 0xFC0A && !fits) {
        if (result != 0 || after.nErrCode != dlt645test::kEntryRefused || changed) {
            Fail("write meter address without a usable address not refused by the entry");
        }
        return;
    }
    if (!fits && !is_default) Fail("cAddress unusable and no default address put in");
}

// The limits two block writes put on aDWord in place: element 2 at most 10,
// element 3 at most 14, compared as signed numbers.
std::vector<uint32_t> Limited(std::vector<uint32_t> dwords) {
    if (dwords.size() > 2 && static_cast<int32_t>(dwords[2]) > 10) dwords[2] = 10;
    if (dwords.size() > 3 && static_cast<int32_t>(dwords[3]) > 14) dwords[3] = 14;
    return dwords;
}

void CheckLists(const Snapshot &before, const PROTOCOL_PARAM &after) {
    if (!SameStrings(after, before.strings)) Fail("a request changed aString");
    const std::vector<uint32_t> dwords = dlt645test::DwordsOf(after);
    if (dwords == before.dwords) return;
    const uint16_t sent = SentIdentifierFields(after);
    const bool counts = after.byFunction == 0x04 && (sent == 0xC31F || sent == 0xCB1F);
    if (!counts || dwords != Limited(before.dwords)) {
        Fail("a request changed aDWord beyond the C31F/CB1F limits");
    }
}

void CheckValue(const Snapshot &before, const PROTOCOL_PARAM &after) {
    const auto was = before.Get<int32_t>(offsetof(PROTOCOL_PARAM, nValue));
    if (after.nValue == was) return;
    // C212 sends nValue's eight lowest digits, dividing it by 100 each time.
    const bool c212 = after.byFunction == 0x04 && SentIdentifierFields(after) == 0xC212;
    if (!c212 || after.nValue != was / 100000000) {
        Fail("a request changed nValue from " + std::to_string(was) + " to " +
             std::to_string(after.nValue));
    }
}

// FE FE FE FE 68 A0..A5 68 C L DATA CS 16, nFrameLen = L + 16.
void CheckRequestFrame(const Snapshot &before, const PROTOCOL_PARAM &p) {
    const uint8_t *f = p.cFrame;
    const int32_t len = p.nFrameLen;
    if (len < 16 || len > kLargestRequest) Fail("request of " + std::to_string(len) + " bytes");
    for (int i = 0; i < 4; ++i) {
        if (f[i] != 0xFE) Fail("wake-up byte " + std::to_string(i) + " is not FE");
    }
    const uint8_t *frame = f + 4;
    if (frame[0] != 0x68 || frame[7] != 0x68) Fail("start bytes are not 68 at positions 4 and 11");
    const int32_t data_len = frame[9];
    if (len != data_len + 16) {
        Fail("nFrameLen " + std::to_string(len) + " with L " + std::to_string(data_len));
    }
    // The sum runs from the first 68 to the last data byte.
    if (dlt645test::Checksum(frame, static_cast<size_t>(10 + data_len)) != frame[10 + data_len]) {
        Fail("request checksum wrong: " + Hex(f, static_cast<size_t>(len)));
    }
    if (frame[11 + data_len] != 0x16) Fail("request does not end in 16");

    const uint8_t control = frame[8];
    if ((control & 0xE0) != 0) Fail("request control byte with D7..D5 set");
    if (control != p.byFunction) Fail("byFunction is not the control code sent");
    if (p.byDirection != 0) Fail("byDirection of a request is not 0");

    // The address: 99 99 99 99 99 99 for the broadcasts, else cAddress with
    // "0" in front up to 12 digits, the last pair first.
    uint8_t address[6];
    if (control == 0x08 || control == 0x0A) {
        std::memset(address, 0x99, sizeof address);
    } else {
        const std::string_view text = TextOf(p.cAddress, sizeof p.cAddress);
        if (text.empty() || text.size() > 12 || !IsHexText(text)) {
            Fail("request built for the address text \"" + std::string(text) + "\"");
        }
        const std::string digits = std::string(12 - text.size(), '0') + std::string(text);
        for (size_t i = 0; i < 6; ++i) {
            const size_t pair = 2 * (5 - i);
            address[i] =
                static_cast<uint8_t>(DigitValue(digits[pair]) << 4 | DigitValue(digits[pair + 1]));
        }
    }
    if (std::memcmp(frame + 1, address, sizeof address) != 0) {
        Fail("request address " + Hex(frame + 1, 6) + " for cAddress \"" +
             std::string(TextOf(p.cAddress, sizeof p.cAddress)) + "\"");
    }

    // The identifier: the five DI fields, and the one the host named.
    const auto read_flag = before.Get<uint8_t>(offsetof(PROTOCOL_PARAM, byReadFlag));
    const uint16_t id = p.wDataId;
    uint8_t expected_control = 0;
    uint16_t expected_id = 0;
    if (read_flag != 0) {
        expected_id = id;
        if (IsReadAny(id)) {
            const auto value = before.Get<int32_t>(offsetof(PROTOCOL_PARAM, nValue));
            expected_id = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF);
            if ((expected_id >> 12) != (id >> 12)) Fail("read any of another class built");
        }
        expected_control = expected_id >= 0xE000 && expected_id <= 0xE2FF ? 0x09 : 0x01;
    } else {
        expected_control = WriteControl(id);
        expected_id = WrittenId(id);
    }
    if (control != expected_control) {
        Fail("control code " + std::to_string(control) + " for " + Id(id) +
             (read_flag != 0 ? " read" : " write"));
    }
    if (control == 0x01 || control == 0x04 || control == 0x09) {
        if (data_len < 2) Fail("request without its identifier");
        const uint16_t sent = static_cast<uint16_t>(dlt645test::Minus33(frame[11]) << 8 |
                                                    dlt645test::Minus33(frame[10]));
        if (sent != SentIdentifierFields(p)) {
            Fail("identifier sent " + Id(sent) + ", DI fields " + Id(SentIdentifierFields(p)));
        }
        if (sent != expected_id) Fail("identifier sent " + Id(sent) + " for " + Id(id));
    }
}

}  // namespace

void CheckRequest(const Snapshot &before, const PROTOCOL_PARAM &after, int result) {
    CheckResult(result);
    CheckReserved(after);
    CheckFrameLen(after);
    CheckElements(after);

    // What the entry may write: the identifier it resolves, the default
    // address, the direction, control code and DI fields, nFrameLen; nValue
    // (C212) and aDWord (C31F, CB1F) are checked by value. A built request
    // adds its frame; a refusal adds nErrCode and cMessage and leaves all of
    // cFrame.
    Regions allowed = {
        DLT645_TEST_REGION(wDataId),
        Region{offsetof(PROTOCOL_PARAM, cAddress), sizeof kDefaultAddress, "cAddress"},
        DLT645_TEST_REGION(byDirection),
        DLT645_TEST_REGION(byFunction),
        DLT645_TEST_REGION(nFrameLen),
        DLT645_TEST_REGION(byDi1High),
        DLT645_TEST_REGION(byDi1Mid),
        DLT645_TEST_REGION(byDi1Low),
        DLT645_TEST_REGION(byDi0High),
        DLT645_TEST_REGION(byDi0Low),
        DLT645_TEST_REGION(nValue),
    };
    if (result == 1 && after.nFrameLen >= 0 && after.nFrameLen <= 2048) {
        allowed.push_back(Region{offsetof(PROTOCOL_PARAM, cFrame),
                                 static_cast<size_t>(after.nFrameLen), "cFrame"});
    } else {
        allowed.push_back(DLT645_TEST_REGION(nErrCode));
        allowed.push_back(DLT645_TEST_REGION(cMessage));
    }
    CheckOnlyWritten(before, after, allowed, result == 1 ? "a built request" : "a refused request");
    CheckValue(before, after);
    CheckLists(before, after);
    CheckAddress(before, after, result);

    // The identifier the host named, or what the entry resolved it to.
    const auto was_id = before.Get<uint16_t>(offsetof(PROTOCOL_PARAM, wDataId));
    const uint16_t named =
        NamedId(was_id, before.Get<int32_t>(offsetof(PROTOCOL_PARAM, nAltDataId)));
    const bool address_read =
        before.Get<uint8_t>(offsetof(PROTOCOL_PARAM, byReadFlag)) != 0 && named == 0xFC0D;
    if (after.wDataId != was_id && after.wDataId != named &&
        !(address_read && after.wDataId == 0xC011)) {
        Fail("wDataId " + Id(was_id) + " became " + Id(after.wDataId));
    }

    if (result == 1) {
        CheckRequestFrame(before, after);
    } else {
        CheckWrittenText(before, after, offsetof(PROTOCOL_PARAM, cMessage), sizeof after.cMessage,
                         "cMessage");
        CheckRefusal(after);
        if (after.nFrameLen != 0) {
            Fail("refused request left nFrameLen " + std::to_string(after.nFrameLen));
        }
    }
}

}  // namespace dlt645fuzz

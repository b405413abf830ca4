// The reply checks. The outcome of Protocol2Param is worked out here from the
// received bytes as the host counted them: the first 68 inside the count, the
// frame 68 A0..A5 68 C L DATA CS 16 from it, L + 12 bytes; whether it is whole
// inside the count with both start bytes and its sum; and, from the control
// byte and L, which fields the call may write. The call is then held to it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frames/fields.h"
#include "frames/frame.h"
#include "frames/regions.h"
#include "invariants.h"

namespace dlt645fuzz {
namespace {

constexpr size_t kFrameSize = sizeof(PROTOCOL_PARAM::cFrame);
constexpr size_t kFrameAt = offsetof(PROTOCOL_PARAM, cFrame);
constexpr uint8_t kStart = 0x68;

// The longest text a decoder puts into aString: a block's digit and field
// texts are built in 1024 bytes.
constexpr size_t kLongestElement = 1024;

enum class Outcome {
    kUnidentified,  // no 68 inside the count, or fewer than 12 bytes from it
    kBadFrame,      // identified, but not whole, or a start byte or the sum wrong
    kRate,          // 8C: the rate confirmation
    kPassword,      // 8F: the password confirmation
    kNoData,        // L = 0: a write confirmation, or a refusal when abnormal
    kErrorReply,    // L = 1 and abnormal: the meter's error byte
    kDecoded,       // the result fields preset, then the decoders
};

const char *NameOf(Outcome o) {
    switch (o) {
        case Outcome::kUnidentified:
            return "an unidentified reply";
        case Outcome::kBadFrame:
            return "a reply refused by its frame checks";
        case Outcome::kRate:
            return "a rate confirmation";
        case Outcome::kPassword:
            return "a password confirmation";
        case Outcome::kNoData:
            return "a reply without data";
        case Outcome::kErrorReply:
            return "an error reply";
        case Outcome::kDecoded:
            return "a decoded reply";
    }
    return "a reply";
}

// The reply as the host gave it: the bytes before the call, as counted.
struct Reply {
    size_t count = 0;  // nFrameLen within 0..2048
    bool start_counted = false;
    size_t start = 0;            // the first 68 inside the count
    size_t present = 0;          // counted bytes from it
    const uint8_t *f = nullptr;  // the frame: the bytes from the start byte
    uint8_t control = 0;
    size_t whole = 0;  // L + 12
    bool well_formed = false;
    Outcome outcome = Outcome::kUnidentified;
};

Reply Model(const Snapshot &before) {
    Reply r;
    const auto host_count = before.Get<int32_t>(offsetof(PROTOCOL_PARAM, nFrameLen));
    r.count = host_count < 0                                 ? 0
              : static_cast<size_t>(host_count) > kFrameSize ? kFrameSize
                                                             : static_cast<size_t>(host_count);
    const uint8_t *frame = before.At(kFrameAt);
    const void *start = std::memchr(frame, kStart, r.count);
    if (start == nullptr) return r;
    r.start_counted = true;
    r.start = static_cast<size_t>(static_cast<const uint8_t *>(start) - frame);
    r.present = r.count - r.start;
    r.f = frame + r.start;
    if (r.present < 12) return r;

    r.control = r.f[8];
    const uint8_t length = r.f[9];
    r.whole = length + 12u;
    r.well_formed = r.whole <= r.present && r.f[7] == kStart &&
                    dlt645test::Checksum(r.f, r.whole - 2) == r.f[r.whole - 2];
    const bool abnormal = (r.control & 0x40) != 0;
    if (!r.well_formed) {
        r.outcome = Outcome::kBadFrame;
    } else if (r.control == 0x8C) {
        r.outcome = Outcome::kRate;
    } else if (r.control == 0x8F) {
        r.outcome = Outcome::kPassword;
    } else if (length == 0) {
        r.outcome = Outcome::kNoData;
    } else if (length == 1 && abnormal) {
        r.outcome = Outcome::kErrorReply;
    } else {
        r.outcome = Outcome::kDecoded;
    }
    return r;
}

std::string Id(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id);
    return text;
}

// wDataId of an identified reply: the three confirmations by their control
// byte, else DI1 DI0 from frame positions 11 and 10 (within the 12 counted
// bytes even when L is 0), class F read as class C.
uint16_t ReplyId(const Reply &r) {
    if (r.control == 0x8C) return 0xFC0C;
    if (r.control == 0x8D) return 0xFC0D;
    if (r.control == 0x8F) return 0xFC0F;
    uint16_t id =
        static_cast<uint16_t>(dlt645test::Minus33(r.f[11]) << 8 | dlt645test::Minus33(r.f[10]));
    if (id >= 0xF000) id = static_cast<uint16_t>((id & 0x0FFF) | 0xC000);
    return id;
}

Regions Allowed(const Reply &r, int result) {
    Regions allowed = {DLT645_TEST_REGION(nFrameLen), DLT645_TEST_REGION(cFrame)};
    if (result == 0) {
        allowed.push_back(DLT645_TEST_REGION(nErrCode));
        allowed.push_back(DLT645_TEST_REGION(cMessage));
    }
    if (r.outcome == Outcome::kUnidentified) return allowed;
    for (const Region &field : {DLT645_TEST_REGION(wDataId), DLT645_TEST_REGION(byReadFlag),
                                DLT645_TEST_REGION(byDirection), DLT645_TEST_REGION(byAbnormal),
                                DLT645_TEST_REGION(byFollowUp), DLT645_TEST_REGION(byFunction),
                                DLT645_TEST_REGION(aString), DLT645_TEST_REGION(aDWord)}) {
        allowed.push_back(field);
    }
    if (!r.well_formed) return allowed;
    allowed.push_back(DLT645_TEST_REGION(cAddress));
    switch (r.outcome) {
        // A confirmation writes only when it is accepted.
        case Outcome::kRate:
            if (result == 1) allowed.push_back(DLT645_TEST_REGION(nValue));
            break;
        case Outcome::kPassword:
            if (result == 1) allowed.push_back(DLT645_TEST_REGION(cPassword));
            break;
        case Outcome::kDecoded:
            // The presets and everything the decoders fill in.
            for (const Region &field :
                 {DLT645_TEST_REGION(nValue), DLT645_TEST_REGION(dValue), DLT645_TEST_REGION(nYear),
                  DLT645_TEST_REGION(nMonth), DLT645_TEST_REGION(nDay), DLT645_TEST_REGION(nHour),
                  DLT645_TEST_REGION(nMinute), DLT645_TEST_REGION(nSecond),
                  DLT645_TEST_REGION(nWeek), DLT645_TEST_REGION(nExtra),
                  DLT645_TEST_REGION(byDi1High), DLT645_TEST_REGION(byDi1Mid),
                  DLT645_TEST_REGION(byDi1Low), DLT645_TEST_REGION(byDi0High),
                  DLT645_TEST_REGION(byDi0Low), DLT645_TEST_REGION(cMessage)}) {
                allowed.push_back(field);
            }
            break;
        default:
            break;
    }
    return allowed;
}

// cFrame after the call: the counted bytes from the first 68 moved to
// position 0, every other byte as it was.
void CheckFrameBytes(const Snapshot &before, const PROTOCOL_PARAM &after, const Reply &r) {
    const uint8_t *was = before.At(kFrameAt);
    const size_t moved = r.start_counted ? r.present : 0;
    if (moved > 0 && std::memcmp(after.cFrame, was + r.start, moved) != 0) {
        Fail("cFrame does not hold the counted bytes from the first 68");
    }
    if (std::memcmp(after.cFrame + moved, was + moved, kFrameSize - moved) != 0) {
        Fail("cFrame changed after the " + std::to_string(moved) + " counted bytes of the frame");
    }
}

void CheckFrameLength(const Snapshot &before, const PROTOCOL_PARAM &after, const Reply &r) {
    if (r.start_counted) {
        // L + 12 for a frame whole inside the count, else what was counted.
        const size_t expected = r.present >= 12 && r.whole <= r.present ? r.whole : r.present;
        if (static_cast<size_t>(after.nFrameLen) != expected) {
            Fail("nFrameLen " + std::to_string(after.nFrameLen) + " for " +
                 std::to_string(r.present) + " counted bytes from the first 68");
        }
        return;
    }
    // No 68 inside the count: the entry looks for one in the whole of cFrame;
    // with one after the count it counts nothing, with none at all it takes
    // L + 12 from position 9.
    const uint8_t *was = before.At(kFrameAt);
    const bool none_at_all = std::memchr(was, kStart, kFrameSize) == nullptr;
    const int32_t expected = none_at_all ? was[9] + 12 : 0;
    if (after.nFrameLen != expected) {
        Fail("nFrameLen " + std::to_string(after.nFrameLen) + " for a reply without 68 counted");
    }
}

// The digits of frame bytes 6 down to 1, then 20 zero bytes.
void CheckAddress(const PROTOCOL_PARAM &after, const Reply &r) {
    char expected[sizeof after.cAddress] = {};
    for (size_t i = 0; i < 6; ++i) {
        std::snprintf(expected + 2 * i, 3, "%02X", r.f[6 - i]);
    }
    if (std::memcmp(after.cAddress, expected, sizeof expected) != 0) {
        Fail("cAddress \"" + dlt645test::FieldText(after.cAddress, sizeof after.cAddress) +
             "\" for address bytes " + Hex(r.f + 1, 6));
    }
}

// 8F with at least four data bytes: characters 1-8 of cPassword are those
// bytes less 0x33, the fourth first, high digit first, and a NUL follows.
void CheckPassword(const Snapshot &before, const PROTOCOL_PARAM &after, const Reply &r,
                   int result) {
    const size_t offset = offsetof(PROTOCOL_PARAM, cPassword);
    if (result == 0 || r.outcome != Outcome::kPassword) return;
    char expected[sizeof after.cPassword];
    std::memcpy(expected, before.At(offset), sizeof expected);
    for (size_t i = 0; i < 4; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", dlt645test::Minus33(r.f[13 - i]));
        std::memcpy(expected + 2 * i, pair, 2);
    }
    expected[8] = '\0';
    if (std::memcmp(after.cPassword, expected, sizeof expected) != 0) {
        Fail("cPassword \"" + dlt645test::FieldText(after.cPassword, sizeof after.cPassword) +
             "\" after the password confirmation " + Hex(r.f + 10, 4));
    }
}

// A text a decoder wrote: ASCII (digits, letters, signs, points, blanks, line
// feeds) and GBK pairs (first byte 81..FE, second 40..FE but 7F).
bool IsDecoderText(const char *text, size_t length) {
    const auto *b = reinterpret_cast<const uint8_t *>(text);
    for (size_t i = 0; i < length; ++i) {
        if (b[i] == '\n' || (b[i] >= 0x20 && b[i] < 0x7F)) continue;
        if (b[i] < 0x81 || b[i] == 0xFF || i + 1 == length) return false;
        const uint8_t trail = b[++i];
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

// Every element ends with its NUL: no longer than a decoder's longest text, no
// byte a decoder never writes, and not running into the next element.
void CheckTexts(const PROTOCOL_PARAM &p) {
    const auto count = static_cast<size_t>(p.aString.GetSize());
    struct Element {
        const char *text;
        size_t length;
    };
    std::vector<Element> elements(count);
    for (size_t i = 0; i < count; ++i) {
        const char *text = p.aString.pData[i];
        const size_t length = strnlen(text, kLongestElement + 1);
        if (length > kLongestElement) {
            Fail("aString element " + std::to_string(i) + " longer than " +
                 std::to_string(kLongestElement) + " bytes");
        }
        if (!IsDecoderText(text, length)) {
            Fail("aString element " + std::to_string(i) + " holds " +
                 Hex(reinterpret_cast<const uint8_t *>(text), length < 16 ? length : 16));
        }
        elements[i] = {text, length};
    }
    // In storage order, each text must end before the next one begins.
    std::sort(elements.begin(), elements.end(), [](const Element &x, const Element &y) {
        return std::less<const char *>()(x.text, y.text);
    });
    for (size_t i = 0; i + 1 < count; ++i) {
        const Element &e = elements[i];
        const Element &next = elements[i + 1];
        if (next.text != e.text && std::less<const char *>()(next.text, e.text + e.length)) {
            Fail("an aString element runs into the next: " +
                 Hex(reinterpret_cast<const uint8_t *>(e.text), e.length < 16 ? e.length : 16));
        }
    }
}

void CheckLists(const Snapshot &before, const PROTOCOL_PARAM &after, const Reply &r) {
    const bool kept = SameStrings(after, before.strings) && SameDwords(after, before.dwords);
    const bool empty = after.aString.GetSize() == 0 && after.aDWord.GetSize() == 0;
    switch (r.outcome) {
        case Outcome::kUnidentified:
            if (!kept) Fail("an unidentified reply changed the lists");
            return;
        case Outcome::kBadFrame:
            // The block decoder empties the lists before its frame checks.
            if (!kept && !empty) Fail("a refused frame left new list elements");
            return;
        case Outcome::kDecoded:
            CheckTexts(after);
            return;
        default:
            if (!empty) Fail(std::string(NameOf(r.outcome)) + " left list elements");
            return;
    }
}

}  // namespace

void CheckReply(const Snapshot &before, const PROTOCOL_PARAM &after, int result) {
    CheckResult(result);
    CheckReserved(after);
    CheckFrameLen(after);
    CheckElements(after);
    const Reply r = Model(before);

    if (result == 1 && !r.well_formed) {
        std::string why;
        if (!r.start_counted) {
            why = "no 68 among the " + std::to_string(r.count) + " bytes counted";
        } else if (r.present < 12) {
            why = std::to_string(r.present) + " bytes counted from the first 68";
        } else if (r.whole > r.present) {
            why = "L + 12 = " + std::to_string(r.whole) + " but " + std::to_string(r.present) +
                  " bytes counted from the first 68";
        } else if (r.f[7] != kStart) {
            why = "no second 68";
        } else {
            why = "the sum is wrong";
        }
        Fail("success on a reply that is no whole frame inside the count: " + why);
    }
    if (result == 1 && static_cast<size_t>(after.nFrameLen) != r.whole) {
        Fail("success with nFrameLen " + std::to_string(after.nFrameLen) +
             " for L + 12 = " + std::to_string(r.whole));
    }
    CheckFrameBytes(before, after, r);
    CheckFrameLength(before, after, r);
    CheckOnlyWritten(before, after, Allowed(r, result), NameOf(r.outcome));

    if (r.outcome != Outcome::kUnidentified) {
        if (after.wDataId != ReplyId(r)) {
            Fail("wDataId " + Id(after.wDataId) + " for the reply's " + Id(ReplyId(r)));
        }
        // The family of the next request: read after D1 or D0, write after D2.
        const auto was = before.Get<uint8_t>(offsetof(PROTOCOL_PARAM, byReadFlag));
        const uint8_t family = (r.control & 0x03) != 0 ? 1 : (r.control & 0x04) != 0 ? 0 : was;
        if (after.byReadFlag != family) Fail("byReadFlag " + std::to_string(after.byReadFlag));
        if (after.byDirection != (r.control & 0x80) || after.byAbnormal != (r.control & 0x40) ||
            after.byFollowUp != (r.control & 0x20) || after.byFunction != (r.control & 0x1F)) {
            Fail("control fields are not those of the control byte");
        }
    }
    if (r.well_formed) CheckAddress(after, r);
    CheckPassword(before, after, r, result);
    CheckLists(before, after, r);

    CheckWrittenText(before, after, offsetof(PROTOCOL_PARAM, cMessage), sizeof after.cMessage,
                     "cMessage");
    CheckWrittenText(before, after, offsetof(PROTOCOL_PARAM, cPassword), sizeof after.cPassword,
                     "cPassword");
    if (result == 0) {
        CheckRefusal(after);
        if (after.nErrCode != dlt645test::kCodecRefused) {
            Fail("a reply refused with nErrCode " + std::to_string(after.nErrCode));
        }
    }
}

void CheckSameOutcome(const Snapshot &before_a, const PROTOCOL_PARAM &a, int result_a,
                      const Snapshot &before_b, const PROTOCOL_PARAM &b, int result_b) {
    if (result_a != result_b) {
        Fail("the same counted reply decoded with results " + std::to_string(result_a) + " and " +
             std::to_string(result_b));
    }
    const Reply r = Model(before_a);
    // Without a 68 inside the count, the entry's search for one in the whole
    // of cFrame decides between two refusals: its text and nFrameLen may
    // differ.
    const bool searched_past_count = !r.start_counted;
    const auto *x = reinterpret_cast<const uint8_t *>(&a);
    const auto *y = reinterpret_cast<const uint8_t *>(&b);
    const size_t arrays_begin = offsetof(PROTOCOL_PARAM, aString);
    const size_t arrays_end = offsetof(PROTOCOL_PARAM, byDirection);
    const size_t message = offsetof(PROTOCOL_PARAM, cMessage);
    const size_t frame_len = offsetof(PROTOCOL_PARAM, nFrameLen);
    for (size_t i = 0; i < sizeof(PROTOCOL_PARAM); ++i) {
        // Runs of equal bytes are skipped a block at a time.
        if (i % 64 == 0 && i + 64 <= sizeof(PROTOCOL_PARAM) && std::memcmp(x + i, y + i, 64) == 0) {
            i += 63;
            continue;
        }
        if (i >= arrays_begin && i < arrays_end) continue;
        if (searched_past_count && ((i >= message && i < message + sizeof a.cMessage) ||
                                    (i >= frame_len && i < frame_len + sizeof a.nFrameLen))) {
            continue;
        }
        if (x[i] == y[i] || (x[i] == before_a.bytes[i] && y[i] == before_b.bytes[i])) continue;
        char what[160];
        std::snprintf(what, sizeof what,
                      "record byte %zu depends on what the call does not read: %02X (was %02X) "
                      "and %02X (was %02X)",
                      i, x[i], before_a.bytes[i], y[i], before_b.bytes[i]);
        Fail(what);
    }
    if (!SameStrings(a, b) &&
        !(SameStrings(a, before_a.strings) && SameStrings(b, before_b.strings))) {
        Fail("aString depends on what the call does not read");
    }
    if (!SameDwords(a, b) && !(SameDwords(a, before_a.dwords) && SameDwords(b, before_b.dwords))) {
        Fail("aDWord depends on what the call does not read");
    }
}

}  // namespace dlt645fuzz

// The record invariants both harnesses check after every call.
#include "invariants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frames/fields.h"
#include "frames/frame.h"
#include "frames/regions.h"

namespace dlt645fuzz {
namespace {

// The largest request: L = 243 data bytes, so 243 + 12 = 255 frame bytes
// (the closing step counts in 8 bits) and the four FE in front.
constexpr int32_t kLargestRequest = 255 + 4;

using dlt645test::kCodecRefused;
using dlt645test::kEntryRefused;

bool HasNul(const char *field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

std::vector<uint8_t> FieldBytes(const char *field, size_t size) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(field);
    return std::vector<uint8_t>(bytes, bytes + size);
}

bool Unchanged(const std::vector<uint8_t> &before, const char *field) {
    return std::memcmp(before.data(), field, before.size()) == 0;
}

void CheckResult(int result) {
    if (result != 0 && result != 1) Fail("result is neither 0 nor 1: " + std::to_string(result));
}

// The harnesses fill the reserved regions with FillReserved before the call.
void CheckReserved(const PROTOCOL_PARAM &p) {
    const std::string change = dlt645test::ReservedChange(p);
    if (!change.empty()) Fail(change);
}

void CheckFrameLen(const PROTOCOL_PARAM &p) {
    if (p.nFrameLen < 0 || p.nFrameLen > 2048) {
        Fail("nFrameLen outside 0..2048: " + std::to_string(p.nFrameLen));
    }
}

// A text the call changed must end inside its field.
void CheckWrittenText(const std::vector<uint8_t> &before, const char *field, const char *name) {
    if (!Unchanged(before, field) && !HasNul(field, before.size())) {
        Fail(std::string(name) + " written without a NUL inside its " +
             std::to_string(before.size()) + " bytes");
    }
}

void CheckRefusal(const PROTOCOL_PARAM &p) {
    if (p.nErrCode != kEntryRefused && p.nErrCode != kCodecRefused) {
        Fail("result 0 with nErrCode " + std::to_string(p.nErrCode));
    }
    if (!HasNul(p.cMessage, sizeof p.cMessage)) Fail("result 0 without a NUL in cMessage");
    if (p.cMessage[0] == '\0') Fail("result 0 with an empty cMessage");
}

void CheckElements(const PROTOCOL_PARAM &p) {
    const int32_t strings = p.aString.GetSize();
    const int32_t dwords = p.aDWord.GetSize();
    if (strings < 0 || strings > p.aString.nMaxSize || (strings > 0 && p.aString.pData == nullptr)) {
        Fail("aString size " + std::to_string(strings) + " of capacity " +
             std::to_string(p.aString.nMaxSize));
    }
    if (dwords < 0 || dwords > p.aDWord.nMaxSize || (dwords > 0 && p.aDWord.pData == nullptr)) {
        Fail("aDWord size " + std::to_string(dwords) + " of capacity " +
             std::to_string(p.aDWord.nMaxSize));
    }
    for (int32_t i = 0; i < strings; ++i) {
        const char *text = p.aString.GetAt(i);
        if (text == nullptr) Fail("aString element " + std::to_string(i) + " is null");
        // Reads up to the NUL; AddressSanitizer stops a text without one.
        (void)std::strlen(text);
    }
}

// FE FE FE FE 68 A0..A5 68 C L DATA CS 16, nFrameLen = L + 16.
void CheckRequestFrame(const PROTOCOL_PARAM &p) {
    const uint8_t *f = p.cFrame;
    const int32_t len = p.nFrameLen;
    if (len < 16 || len > kLargestRequest) {
        Fail("request of " + std::to_string(len) + " bytes");
    }
    for (int i = 0; i < 4; ++i) {
        if (f[i] != 0xFE) Fail("wake-up byte " + std::to_string(i) + " is not FE");
    }
    if (f[4] != 0x68 || f[11] != 0x68) Fail("start bytes are not 68 at positions 4 and 11");
    const int32_t data_len = f[13];
    if (len != data_len + 16) {
        Fail("nFrameLen " + std::to_string(len) + " with L " + std::to_string(data_len));
    }
    // The sum runs from the first 68 (position 4) to the last data byte.
    if (dlt645test::Checksum(f + 4, static_cast<size_t>(10 + data_len)) != f[14 + data_len]) {
        Fail("request checksum wrong");
    }
    if (f[15 + data_len] != 0x16) Fail("request does not end in 16");
}

}  // namespace

uint8_t Input::U8() { return pos_ < size_ ? data_[pos_++] : 0; }

uint16_t Input::U16BigEndian() {
    const unsigned high = U8();
    return static_cast<uint16_t>(high << 8 | U8());
}

uint32_t Input::U32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(U8()) << (8 * i);
    return value;
}

std::vector<uint8_t> Input::Bytes(size_t count) {
    const size_t take = count < size_ - pos_ ? count : size_ - pos_;
    std::vector<uint8_t> bytes(data_ + pos_, data_ + pos_ + take);
    pos_ += take;
    return bytes;
}

void Fail(const std::string &what) {
    std::fprintf(stderr, "dlt645 invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void RecordDeleter::operator()(PROTOCOL_PARAM *p) const {
    dlt645_record_clear(p);
    delete p;
}

RecordPtr NewRecord() { return RecordPtr(new PROTOCOL_PARAM()); }

Snapshot Take(const PROTOCOL_PARAM &p) {
    Snapshot s;
    s.address = FieldBytes(p.cAddress, sizeof p.cAddress);
    s.password = FieldBytes(p.cPassword, sizeof p.cPassword);
    s.message = FieldBytes(p.cMessage, sizeof p.cMessage);
    s.strings = dlt645test::StringsOf(p);
    s.dwords = dlt645test::DwordsOf(p);
    s.err_code = p.nErrCode;
    return s;
}

void CheckRequest(const Snapshot &before, const PROTOCOL_PARAM &after, int result) {
    CheckResult(result);
    CheckReserved(after);
    CheckFrameLen(after);
    CheckElements(after);

    // The request entry writes cAddress only to put the default address
    // "AAAAAAAAAAAA" and its NUL over the first 13 bytes; the rest stays.
    if (!Unchanged(before.address, after.cAddress)) {
        static const char kDefault[] = "AAAAAAAAAAAA";
        if (std::memcmp(after.cAddress, kDefault, sizeof kDefault) != 0) {
            Fail("cAddress changed, but not to the default address");
        }
        if (std::memcmp(before.address.data() + sizeof kDefault, after.cAddress + sizeof kDefault,
                        sizeof after.cAddress - sizeof kDefault) != 0) {
            Fail("cAddress changed after the default address's NUL");
        }
    }
    // A request reads the password and the block-write texts, never writes them.
    if (!Unchanged(before.password, after.cPassword)) Fail("a request changed cPassword");
    if (dlt645test::StringsOf(after) != before.strings) Fail("a request changed aString");
    // Two block writes may limit elements of aDWord in place; none appends.
    if (after.aDWord.GetSize() != static_cast<int32_t>(before.dwords.size())) {
        Fail("a request changed the size of aDWord");
    }

    if (result == 1) {
        if (!Unchanged(before.message, after.cMessage)) Fail("a built request changed cMessage");
        CheckRequestFrame(after);
    } else {
        CheckWrittenText(before.message, after.cMessage, "cMessage");
        CheckRefusal(after);
        if (after.nFrameLen != 0) {
            Fail("refused request left nFrameLen " + std::to_string(after.nFrameLen));
        }
    }
}

void CheckReply(const Snapshot &before, const PROTOCOL_PARAM &after, int result) {
    CheckResult(result);
    CheckReserved(after);
    CheckFrameLen(after);
    CheckElements(after);
    CheckWrittenText(before.address, after.cAddress, "cAddress");
    CheckWrittenText(before.message, after.cMessage, "cMessage");
    CheckWrittenText(before.password, after.cPassword, "cPassword");
    // Only a password-change confirmation (control byte 0x8F) writes cPassword.
    if (!Unchanged(before.password, after.cPassword) && after.cFrame[8] != 0x8F) {
        Fail("cPassword changed by a reply that is no password-change confirmation");
    }
    if (result == 0) CheckRefusal(after);
}

void CheckSameOutcome(const PROTOCOL_PARAM &a, int result_a, const PROTOCOL_PARAM &b,
                      int result_b) {
    if (result_a != result_b) Fail("the same reply decoded with two results");
    const auto *x = reinterpret_cast<const uint8_t *>(&a);
    const auto *y = reinterpret_cast<const uint8_t *>(&b);
    const size_t arrays_begin = offsetof(PROTOCOL_PARAM, aString);
    const size_t arrays_end = offsetof(PROTOCOL_PARAM, byDirection);
    for (size_t i = 0; i < sizeof(PROTOCOL_PARAM); ++i) {
        if (i == arrays_begin) i = arrays_end;
        if (x[i] != y[i]) {
            Fail("the same reply decoded differently at record byte " + std::to_string(i));
        }
    }
    if (a.aString.GetSize() != b.aString.GetSize() || a.aDWord.GetSize() != b.aDWord.GetSize()) {
        Fail("the same reply decoded into lists of different sizes");
    }
    for (int32_t i = 0; i < a.aString.GetSize(); ++i) {
        if (std::strcmp(a.aString.GetAt(i), b.aString.GetAt(i)) != 0) {
            Fail("the same reply decoded into different aString element " + std::to_string(i));
        }
    }
    for (int32_t i = 0; i < a.aDWord.GetSize(); ++i) {
        if (a.aDWord.GetAt(i) != b.aDWord.GetAt(i)) {
            Fail("the same reply decoded into different aDWord element " + std::to_string(i));
        }
    }
}

}  // namespace dlt645fuzz

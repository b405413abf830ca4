// The fuzz input reader, the record snapshot and the checks both harnesses
// share: result, reserved regions, counts, the canary over the record.
#include "invariants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frames/fields.h"
#include "frames/regions.h"

namespace dlt645fuzz {

// At the end pos_ stays where it is, so pos_ never passes size_ and Left() cannot wrap below zero.
uint8_t Input::U8() { return pos_ < size_ ? data_[pos_++] : 0; }

uint16_t Input::U16BigEndian() {
    // The high byte needs its own statement: the operands of | have no fixed order, so two U8()
    // calls in one expression could swap the bytes. Input 90 10 gives 0x9010.
    const unsigned high = U8();
    return static_cast<uint16_t>(high << 8 | U8());
}

uint32_t Input::U32() {
    uint32_t value = 0;
    // One read per pass keeps the byte order fixed, and the cast comes before the shift because a
    // byte promoted to int could overflow when shifted by 24. Input 01 02 00 00 gives 0x0201.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(U8()) << (8 * i);
    return value;
}

std::vector<uint8_t> Input::Bytes(size_t count) {
    // Compares with what is left instead of adding count to pos_, so a huge count cannot overflow.
    // With 10 bytes, pos_ 7 and count 6, take is 3.
    const size_t take = count < size_ - pos_ ? count : size_ - pos_;
    std::vector<uint8_t> bytes(data_ + pos_, data_ + pos_ + take);
    pos_ += take;
    return bytes;
}

void Fail(const std::string &what) {
    std::fprintf(stderr, "dlt645 invariant broken: %s\n", what.c_str());
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void RecordDeleter::operator()(PROTOCOL_PARAM *p) const {
    // Clearing needs the record still alive, so it comes before the delete.
    dlt645_record_clear(p);
    delete p;
}

RecordPtr NewRecord() { return RecordPtr(new PROTOCOL_PARAM()); }

Snapshot Take(const PROTOCOL_PARAM &p) {
    Snapshot s;
    const auto *bytes = reinterpret_cast<const uint8_t *>(&p);
    s.bytes.assign(bytes, bytes + sizeof p);
    // The raw bytes hold only the arrays' pointers, so an element changed in place would not show
    // there; the elements are copied as well.
    s.strings = dlt645test::StringsOf(p);
    s.dwords = dlt645test::DwordsOf(p);
    return s;
}

bool SameStrings(const PROTOCOL_PARAM &p, const std::vector<std::string> &strings) {
    // A negative size turns into a huge unsigned one and counts as different, so the loop below
    // never runs on it.
    if (static_cast<size_t>(p.aString.GetSize()) != strings.size()) return false;
    for (size_t i = 0; i < strings.size(); ++i) {
        const char *text = p.aString.GetAt(static_cast<int32_t>(i));
        // The null test must come first, as a std::string cannot be compared with a null pointer.
        if (text == nullptr || strings[i] != text) return false;
    }
    return true;
}

bool SameStrings(const PROTOCOL_PARAM &a, const PROTOCOL_PARAM &b) {
    const int32_t count = a.aString.GetSize();
    if (count != b.aString.GetSize()) return false;
    for (int32_t i = 0; i < count; ++i) {
        const char *x = a.aString.GetAt(i);
        const char *y = b.aString.GetAt(i);
        // A null element counts as a difference, even when both records have one at the same
        // index.
        if (x == nullptr || y == nullptr || std::strcmp(x, y) != 0) return false;
    }
    return true;
}

bool SameDwords(const PROTOCOL_PARAM &p, const std::vector<uint32_t> &dwords) {
    if (static_cast<size_t>(p.aDWord.GetSize()) != dwords.size()) return false;
    // Empty lists are settled before memcmp, which must not be given a null pointer even for zero
    // bytes.
    return dwords.empty() ||
           std::memcmp(p.aDWord.pData, dwords.data(), dwords.size() * sizeof dwords[0]) == 0;
}

bool SameDwords(const PROTOCOL_PARAM &a, const PROTOCOL_PARAM &b) {
    const int32_t count = a.aDWord.GetSize();
    if (count != b.aDWord.GetSize()) return false;
    return count == 0 || std::memcmp(a.aDWord.pData, b.aDWord.pData,
                                     static_cast<size_t>(count) * sizeof(uint32_t)) == 0;
}

bool HasNul(const char *field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

std::string Hex(const uint8_t *bytes, size_t size) {
    std::string text;
    // Room for a space, two digits and the NUL; the first byte goes without the space, so 68 01
    // gives "68 01".
    char pair[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += pair;
    }
    return text;
}

void CheckResult(int result) {
    if (result != 0 && result != 1) Fail("result is neither 0 nor 1: " + std::to_string(result));
}

void CheckReserved(const PROTOCOL_PARAM &p) {
    const std::string change = dlt645test::ReservedChange(p);
    if (!change.empty()) Fail(change);
}

void CheckFrameLen(const PROTOCOL_PARAM &p) {
    if (p.nFrameLen < 0 || p.nFrameLen > 2048) {
        Fail("nFrameLen outside 0..2048: " + std::to_string(p.nFrameLen));
    }
}

void CheckElements(const PROTOCOL_PARAM &p) {
    const int32_t strings = p.aString.GetSize();
    const int32_t dwords = p.aDWord.GetSize();
    // These size checks must precede the element loop, which relies on them; Fail does not return.
    // An empty array may have a null pData.
    if (strings < 0 || strings > p.aString.nMaxSize ||
        (strings > 0 && p.aString.pData == nullptr)) {
        Fail("aString size " + std::to_string(strings) + " of capacity " +
             std::to_string(p.aString.nMaxSize));
    }
    if (dwords < 0 || dwords > p.aDWord.nMaxSize || (dwords > 0 && p.aDWord.pData == nullptr)) {
        Fail("aDWord size " + std::to_string(dwords) + " of capacity " +
             std::to_string(p.aDWord.nMaxSize));
    }
    for (int32_t i = 0; i < strings; ++i) {
        if (p.aString.GetAt(i) == nullptr)
            Fail("aString element " + std::to_string(i) + " is null");
    }
}

void CheckOnlyWritten(const Snapshot &before, const PROTOCOL_PARAM &after, const Regions &allowed,
                      const char *outcome) {
    // One flag per record byte: overlapping regions merge, and a region reaching past the record
    // is cut at its end.
    bool may[sizeof(PROTOCOL_PARAM)] = {};
    for (const Region &r : allowed) {
        for (size_t i = r.offset; i < r.offset + r.size && i < sizeof may; ++i) may[i] = true;
    }
    const auto *now = reinterpret_cast<const uint8_t *>(&after);
    for (size_t i = 0; i < sizeof after; ++i) {
        // Runs of equal bytes are skipped a block at a time.
        if (i % 64 == 0 && i + 64 <= sizeof after && std::memcmp(now + i, before.At(i), 64) == 0) {
            i += 63;
            continue;
        }
        if (now[i] == before.bytes[i] || may[i]) continue;
        char what[160];
        std::snprintf(what, sizeof what, "%s changed record byte %zu (%02X to %02X)", outcome, i,
                      before.bytes[i], now[i]);
        Fail(what);
    }
}

void CheckWrittenText(const Snapshot &before, const PROTOCOL_PARAM &after, size_t offset,
                      size_t size, const char *name) {
    const char *field = reinterpret_cast<const char *>(&after) + offset;
    // A field left unchanged may lack a NUL, but one changed byte puts the whole field under the
    // rule.
    if (std::memcmp(before.At(offset), field, size) != 0 && !HasNul(field, size)) {
        Fail(std::string(name) + " written without a NUL inside its " + std::to_string(size) +
             " bytes");
    }
}

void CheckRefusal(const PROTOCOL_PARAM &p) {
    if (p.nErrCode != dlt645test::kEntryRefused && p.nErrCode != dlt645test::kCodecRefused) {
        Fail("result 0 with nErrCode " + std::to_string(p.nErrCode));
    }
    if (!HasNul(p.cMessage, sizeof p.cMessage)) Fail("result 0 without a NUL in cMessage");
    // A NUL at index 0 satisfies the check above, so emptiness is tested separately.
    if (p.cMessage[0] == '\0') Fail("result 0 with an empty cMessage");
}

}  // namespace dlt645fuzz

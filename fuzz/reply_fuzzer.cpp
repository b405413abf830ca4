// Reply harness: the fuzz input becomes the received bytes in cFrame, either
// as they are with any host count, or wrapped into a frame (68 A0..A5 68 C L
// DATA+0x33 CS 16, built by frames/frame.h) so that the decoders behind the
// frame checks see it. Each input runs
//   - on a record holding the earlier values of the reply tests, with the
//     reply invariants checked after the call;
//   - on a record that differs from it in every byte the call does not read
//     (cFrame after the count, every other field, the lists): both must end
//     alike;
//   - as a sequence on one record: a request, this reply, then a second reply
//     cut shorter, each checked and each compared with a fresh record, so that
//     the reuse of the lists' storage and the carried-over family flag are
//     fuzzed too.
//
// Input layout, read from the front (missing bytes read as zero):
//   mode u8: bit 0 clear = raw, set = wrapped; bit 1: the request of the
//     sequence is a read (else a write); bits 2-7: bytes cut from the data
//     (wrapped) or from the count (raw) for the second reply of the sequence
//   raw: fill u8 for the rest of cFrame; count mode u8 (0: the four count
//     bytes that follow, 1: the number of bytes given, 2: that number less
//     the low count byte, 3: 2048); count 4 bytes, lowest first; the bytes
//   wrapped: control selector u8 (below 0xF0 a known control byte, else the
//     next byte); identifier selector u8 (below 0xE0 a known identifier, 0xE0
//     to 0xEF none, else DI1 DI0 follow); wake-up count u8 (modulo 8); bytes
//     after the frame u8 (modulo 8) and their value u8; flags u8 (bit 0: the
//     host count covers the bytes after the frame; bit 1: the end byte is
//     that value instead of 16; bit 2: the sum one off; bit 3: the count stops
//     short of the frame's end by the number of bytes after it plus one, the
//     rest of the frame still in cFrame); six address bytes; the data as
//     values before +0x33, cut so that L stays within 255
#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frames/earlier.h"
#include "frames/frame.h"
#include "frames/regions.h"
#include "frames/request.h"
#include "invariants.h"

namespace {

using dlt645fuzz::Input;
using dlt645fuzz::RecordPtr;
using dlt645fuzz::Snapshot;

// Replies of a meter (bit 7 set) to every control code, abnormal (bit 6) and
// follow-up (bit 5) forms, the two confirmations read by their data, and a
// few that no meter sends.
constexpr uint8_t kControls[] = {
    0x81, 0x84, 0x89, 0x8A, 0x8C, 0x8D, 0x8F, 0x90, 0x95, 0x96, 0xC1, 0xC4, 0xC9, 0xCC,
    0xCF, 0xA1, 0xA4, 0xE1, 0x88, 0x01, 0x04, 0x41, 0x9F, 0xFF,
};
constexpr size_t kControlCount = sizeof kControls / sizeof kControls[0];

// Single items of every row kind, the item exceptions of block form, the
// blocks of the dispatch table, and identifiers no decoder knows.
constexpr uint16_t kReplyIds[] = {
    // single items
    0x9010, 0x9020, 0x9110, 0xA010, 0xA110, 0xB010, 0xB110, 0xB210, 0xB211, 0xB212, 0xB213,
    0xB214, 0xB215, 0xB310, 0xB320, 0xB330, 0xB340, 0xB350, 0xB360, 0xB370, 0xB380, 0xB390,
    0xB611, 0xB621, 0xB630, 0xB634, 0xB640, 0xB650, 0xB660, 0xB710, 0xB720, 0xB730, 0xB740,
    0xB750, 0xB760, 0xB770, 0xB780, 0xB7A0, 0xB7D0, 0xC010, 0xC011, 0xC018, 0xC020, 0xC021,
    0xC022, 0xC023, 0xC025, 0xC030, 0xC031, 0xC032, 0xC033, 0xC034, 0xC035, 0xC036, 0xC111,
    0xC113, 0xC115, 0xC117, 0xC118, 0xC119, 0xC11A, 0xC211, 0xC212, 0xC222, 0xC310, 0xC314,
    0xC321, 0xC32E, 0xC331, 0xC3A1, 0xC411, 0xC41E, 0xC510, 0xC511, 0xC610, 0xC623, 0xCA13,
    0xCA14, 0xCB10, 0xCB21, 0xCB31, 0xD000, 0xE012, 0xF634, 0xC7FF,
    // block form read by the item decoder
    0xB33F, 0xB34F, 0xB38F, 0xB74F, 0xB75F, 0xB76F, 0xB77F,
    // blocks
    0xC01F, 0xC03F, 0xC11F, 0xC21F, 0xC31F, 0xC32F, 0xC33F, 0xC34F, 0xC38F, 0xC3AF, 0xC41F,
    0xC51F, 0x901F, 0x921F, 0x941F, 0x961F, 0x981F, 0x9A1F, 0x040F, 0x041F, 0x045F, 0x902F,
    0x911F, 0x916F, 0x942F, 0x951F, 0x982F, 0x991F, 0x996F, 0xA01F, 0xA02F, 0xA11F, 0xA41F,
    0xA56F, 0xA82F, 0xA96F, 0xB01F, 0xB02F, 0xB11F, 0xB42F, 0xB56F, 0xB81F, 0xB96F, 0xB21F,
    0xB31F, 0xB32F, 0xB61F, 0xB62F, 0xB64F, 0xB63F, 0xB65F,
    // block form without a decoder
    0xC02F, 0xC3FF, 0x90F0, 0xF61F, 0xFFFF, 0x00F0,
};
constexpr size_t kReplyIdCount = sizeof kReplyIds / sizeof kReplyIds[0];

constexpr size_t kFrameSize = sizeof(PROTOCOL_PARAM::cFrame);

// A wrapped reply by its parts, so that the sequence can build a shorter one.
struct Parts {
    uint8_t control = 0;
    std::vector<uint8_t> address;
    std::vector<uint8_t> data;  // values before +0x33, DI0 DI1 first if any
    size_t wake_up = 0;
    size_t after = 0;
    uint8_t after_value = 0;
    uint8_t flags = 0;
};

struct Received {
    std::vector<uint8_t> bytes;  // from position 0 of cFrame
    uint8_t fill = 0;            // the rest of cFrame
    int32_t count = 0;           // nFrameLen as the host sets it
};

Received Raw(Input &in) {
    Received r;
    r.fill = in.U8();
    const uint8_t count_mode = in.U8();
    const int32_t count = in.I32();
    r.bytes = in.Bytes(kFrameSize);
    const auto given = static_cast<int32_t>(r.bytes.size());
    switch (count_mode % 4) {
    case 0: r.count = count; break;
    case 1: r.count = given; break;
    case 2: r.count = given - (count & 0xFF); break;
    default: r.count = static_cast<int32_t>(kFrameSize); break;
    }
    return r;
}

Parts ReadParts(Input &in) {
    Parts parts;
    const uint8_t control_selector = in.U8();
    parts.control =
        control_selector < 0xF0 ? kControls[control_selector % kControlCount] : in.U8();
    const uint8_t id_selector = in.U8();
    if (id_selector < 0xE0 || id_selector >= 0xF0) {
        const uint16_t id = id_selector < 0xE0 ? kReplyIds[id_selector % kReplyIdCount]
                                               : in.U16BigEndian();
        parts.data.push_back(static_cast<uint8_t>(id & 0xFF));  // DI0 first
        parts.data.push_back(static_cast<uint8_t>(id >> 8));
    }
    parts.wake_up = in.U8() % 8;
    parts.after = in.U8() % 8;
    parts.after_value = in.U8();
    parts.flags = in.U8();
    parts.address = in.Bytes(6);
    const std::vector<uint8_t> rest = in.Rest();
    for (size_t i = 0; i < rest.size() && parts.data.size() < 255; ++i) {
        parts.data.push_back(rest[i]);
    }
    return parts;
}

Received Wrapped(const Parts &parts) {
    // An address cut short by the input end is completed with zero bytes.
    std::vector<uint8_t> frame = dlt645test::Frame(parts.address, parts.control, parts.data);
    if ((parts.flags & 2) != 0) frame.back() = parts.after_value;
    uint8_t &sum = frame[frame.size() - 2];
    if ((parts.flags & 4) != 0) sum = static_cast<uint8_t>(sum + 1);

    Received r;
    r.fill = dlt645test::kGuardByte;
    r.bytes.assign(parts.wake_up, 0xFE);
    r.bytes.insert(r.bytes.end(), frame.begin(), frame.end());
    const size_t frame_end = r.bytes.size();
    r.bytes.insert(r.bytes.end(), parts.after, parts.after_value);
    size_t count = (parts.flags & 1) != 0 ? r.bytes.size() : frame_end;
    if ((parts.flags & 8) != 0) count = frame_end - (parts.after + 1);
    r.count = static_cast<int32_t>(count);
    return r;
}

// The second reply of the sequence: the data cut shorter by `cut` bytes, or
// the raw count lowered by as many.
Received Shorter(const Received &first, const Parts *parts, size_t cut) {
    if (parts == nullptr) {
        Received r = first;
        if (r.count >= INT32_MIN + 64) r.count -= static_cast<int32_t>(cut);
        return r;
    }
    Parts shorter = *parts;
    shorter.data.resize(cut < shorter.data.size() ? shorter.data.size() - cut : 0);
    return Wrapped(shorter);
}

// The received bytes as they lie in cFrame: the bytes, then the fill.
void PutReceived(PROTOCOL_PARAM &p, const Received &r) {
    std::memset(p.cFrame, r.fill, sizeof p.cFrame);
    dlt645test::LoadReply(p, r.bytes);
    p.nFrameLen = r.count;
}

// The bytes the host counted: positions 0 .. nFrameLen - 1, within cFrame.
size_t Counted(int32_t count) {
    return count < 0 ? 0 : static_cast<size_t>(count) > kFrameSize ? kFrameSize
                                                                   : static_cast<size_t>(count);
}

// What the record holds before the reply arrives: the earlier values of the
// reply tests (reserved regions filled, one element in each list), with
// cMessage as cAddress and cPassword already are, without a NUL: a text the
// call writes must bring its own.
RecordPtr Prepared(const Received &r) {
    RecordPtr record = dlt645fuzz::NewRecord();
    PROTOCOL_PARAM &p = *record;
    dlt645test::FillEarlier(p);
    std::memset(p.cMessage, 'm', sizeof p.cMessage);
    PutReceived(p, r);
    return record;
}

// The same counted bytes and count on a record that differs from Prepared in
// every other byte but the reserved regions and the padding.
RecordPtr Other(const PROTOCOL_PARAM &prepared) {
    RecordPtr record = dlt645fuzz::NewRecord();
    PROTOCOL_PARAM &p = *record;
    dlt645test::FillReserved(p);
    p.wDataId = 0xC3C3;
    std::memset(p.cAddress, '7', sizeof p.cAddress);
    std::memcpy(p.cPassword, "FFFFFFFFEEEEEEEE", sizeof p.cPassword);
    p.nErrCode = 0x7F7F7F7F;
    p.nValue = 0x6B6B6B6B;
    p.dValue = -1e300;
    int32_t *const dates[] = {&p.nYear,   &p.nMonth,  &p.nDay,  &p.nHour,
                              &p.nMinute, &p.nSecond, &p.nWeek, &p.nExtra};
    for (int i = 0; i < 8; ++i) *dates[i] = 0x0F0F0F0F + i;
    std::memset(p.cMessage, 'n', sizeof p.cMessage);
    p.byDirection = p.byAbnormal = p.byFollowUp = p.byFunction = 0x3C;
    p.byDi1High = p.byDi1Mid = p.byDi1Low = p.byDi0High = p.byDi0Low = 0x3C;
    p.byReadFlag = 0;
    p.nAltDataId = 0x01020304;
    for (const char *text : {"other one", "other two", "a longer text of the other record"}) {
        if (p.aString.Add(text) < 0) throw std::bad_alloc();
    }
    for (uint32_t value : {1u, 2u, 3u}) {
        if (p.aDWord.Add(value) < 0) throw std::bad_alloc();
    }
    const size_t counted = Counted(prepared.nFrameLen);
    std::memcpy(p.cFrame, prepared.cFrame, counted);
    for (size_t i = counted; i < kFrameSize; ++i) {
        p.cFrame[i] = static_cast<uint8_t>(~prepared.cFrame[i]);
    }
    p.nFrameLen = prepared.nFrameLen;
    return record;
}

// A decoding with the reply invariants checked; the snapshot before and the
// result are kept for the comparison.
struct Decoding {
    Snapshot before;
    int result = 0;
};

Decoding Decode(PROTOCOL_PARAM &p) {
    Decoding d;
    d.before = dlt645fuzz::Take(p);
    d.result = Protocol2Param(&p);
    dlt645fuzz::CheckReply(d.before, p, d.result);
    return d;
}

// The counted bytes of a record before its decoding copied in front of a
// record in use, as a host copies a reply over the request it sent.
void Receive(PROTOCOL_PARAM &p, const Snapshot &received) {
    const auto count = received.Get<int32_t>(offsetof(PROTOCOL_PARAM, nFrameLen));
    std::memcpy(p.cFrame, received.At(offsetof(PROTOCOL_PARAM, cFrame)), Counted(count));
    p.nFrameLen = count;
}

uint16_t IdOf(const Parts *parts) {
    if (parts == nullptr || parts->data.size() < 2) return 0x9010;
    return static_cast<uint16_t>(parts->data[1] << 8 | parts->data[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t mode = in.U8();
    Parts parts;
    const bool wrapped = (mode & 1) != 0;
    if (wrapped) parts = ReadParts(in);
    const Received received = wrapped ? Wrapped(parts) : Raw(in);
    const Parts *parts_of = wrapped ? &parts : nullptr;

    RecordPtr first = Prepared(received);
    RecordPtr other = Other(*first);
    const Decoding a = Decode(*first);
    const Decoding b = Decode(*other);
    dlt645fuzz::CheckSameOutcome(a.before, *first, a.result, b.before, *other, b.result);

    // The sequence on one record: request, this reply, a shorter reply.
    RecordPtr record = dlt645fuzz::NewRecord();
    PROTOCOL_PARAM &p = *record;
    const uint16_t id = IdOf(parts_of);
    const dlt645test::Request request =
        (mode & 2) != 0 ? dlt645test::Read(id) : dlt645test::Write(id).Value(1234);
    request.FillInto(p);
    const Snapshot before_request = dlt645fuzz::Take(p);
    const int built = Param2Protocol(&p);
    dlt645fuzz::CheckRequest(before_request, p, built);

    Receive(p, a.before);
    const Decoding s1 = Decode(p);
    dlt645fuzz::CheckSameOutcome(a.before, *first, a.result, s1.before, p, s1.result);

    RecordPtr shorter = Prepared(Shorter(received, parts_of, mode >> 2));
    const Decoding c = Decode(*shorter);
    Receive(p, c.before);
    const Decoding s2 = Decode(p);
    dlt645fuzz::CheckSameOutcome(c.before, *shorter, c.result, s2.before, p, s2.result);
    return 0;
}

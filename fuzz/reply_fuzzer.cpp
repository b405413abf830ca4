// Reply harness: the fuzz input becomes the received bytes in cFrame, either
// as they are with any host count, or wrapped into a well-formed frame
// (68 A0..A5 68 C L DATA+0x33 CS 16, built by frames/frame.h) so that the
// decoders behind the checksum test see it. Protocol2Param decodes the same bytes on two equal records;
// the invariants are checked on one, and the two outcomes must be equal.
//
// Input layout, read from the front (missing bytes read as zero):
//   mode u8: bit 0 clear = raw, set = wrapped
//   raw: fill u8 for the rest of cFrame; count mode u8 (0: the four count
//     bytes that follow, 1: the number of bytes given, 2: that number less
//     the low count byte, 3: 2048); count 4 bytes, lowest first; the bytes
//   wrapped: control selector u8 (below 0xF0 a known control byte, else the
//     next byte); identifier selector u8 (below 0xE0 a known identifier, 0xE0
//     to 0xEF none, else DI1 DI0 follow); wake-up count u8 (modulo 8); bytes
//     after the frame u8 (modulo 8) and their value u8; flags u8 (bit 0: the
//     host count covers the bytes after the frame, bit 1: the end byte is
//     that value instead of 16); six address bytes; the data as values before
//     +0x33, cut so that L stays within 255
#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frames/earlier.h"
#include "frames/frame.h"
#include "frames/regions.h"
#include "invariants.h"

namespace {

using dlt645fuzz::Input;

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

Received Wrapped(Input &in) {
    const uint8_t control_selector = in.U8();
    const uint8_t control =
        control_selector < 0xF0 ? kControls[control_selector % kControlCount] : in.U8();
    const uint8_t id_selector = in.U8();
    std::vector<uint8_t> data;  // values before +0x33
    if (id_selector < 0xE0 || id_selector >= 0xF0) {
        const uint16_t id = id_selector < 0xE0 ? kReplyIds[id_selector % kReplyIdCount]
                                               : in.U16BigEndian();
        data.push_back(static_cast<uint8_t>(id & 0xFF));  // DI0 first
        data.push_back(static_cast<uint8_t>(id >> 8));
    }
    const size_t wake_up = in.U8() % 8;
    const size_t after = in.U8() % 8;
    const uint8_t after_value = in.U8();
    const uint8_t flags = in.U8();
    const std::vector<uint8_t> address = in.Bytes(6);

    const std::vector<uint8_t> rest = in.Rest();
    for (size_t i = 0; i < rest.size() && data.size() < 255; ++i) data.push_back(rest[i]);

    // An address cut short by the input end is completed with zero bytes.
    std::vector<uint8_t> frame = dlt645test::Frame(address, control, data);
    if ((flags & 2) != 0) frame.back() = after_value;

    Received r;
    r.fill = dlt645test::kGuardByte;
    r.bytes.assign(wake_up, 0xFE);
    r.bytes.insert(r.bytes.end(), frame.begin(), frame.end());
    const size_t frame_end = r.bytes.size();
    r.bytes.insert(r.bytes.end(), after, after_value);
    r.count = static_cast<int32_t>((flags & 1) != 0 ? r.bytes.size() : frame_end);
    return r;
}

// What the record holds before the reply arrives: the earlier values of the
// reply tests (reserved regions filled, one element in each list), with
// cMessage as cAddress and cPassword already are, without a NUL: a text the
// call writes must bring its own.
dlt645fuzz::RecordPtr Prepared(const Received &r) {
    dlt645fuzz::RecordPtr record = dlt645fuzz::NewRecord();
    PROTOCOL_PARAM &p = *record;
    dlt645test::FillEarlier(p);
    std::memset(p.cMessage, 'm', sizeof p.cMessage);
    std::memset(p.cFrame, r.fill, sizeof p.cFrame);
    dlt645test::LoadReply(p, r.bytes);
    p.nFrameLen = r.count;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const Received received = (in.U8() & 1) != 0 ? Wrapped(in) : Raw(in);

    dlt645fuzz::RecordPtr first = Prepared(received);
    dlt645fuzz::RecordPtr second = Prepared(received);
    const dlt645fuzz::Snapshot before = dlt645fuzz::Take(*first);
    const int result = Protocol2Param(first.get());
    dlt645fuzz::CheckReply(before, *first, result);
    const int again = Protocol2Param(second.get());
    dlt645fuzz::CheckSameOutcome(*first, result, *second, again);
    return 0;
}

// Request harness: the fuzz input fills a record (identifier, family flag,
// nAltDataId, values of every width, texts with and without their NUL, both
// arrays) and Param2Protocol runs on it; the invariants are checked after.
//
// Input layout, read from the front (missing bytes read as zero):
//   id selector u8: below 0xF0 picks a known identifier, else DI1 DI0 follow
//   byReadFlag u8
//   nAltDataId mode u8 (0 the identifier, 1 four bytes follow, 2 the
//     identifier + 0x10000, 3 a known identifier by the next byte)
//   nValue 4 bytes, dValue 8 bytes (any bit pattern), lowest first
//   width mask u8: bit i set gives the date/time field i (nYear, nMonth,
//     nDay, nHour, nMinute, nSecond, nWeek) one signed byte, else 4 bytes
//   cAddress, cPassword, cMessage: length u8 (modulo field size + 1), fill u8
//     for the rest of the field (0 leaves a NUL after the text), the text
//   aString: count u8, each element a length u8 and its bytes
//   aDWord: count u8, width u8 (bit 0: one byte per element, else four), the
//     elements
//   nFrameLen and nErrCode before the call, 4 bytes each; fill u8 for cFrame
//     and the control and DI fields
#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frames/fields.h"
#include "frames/regions.h"
#include "invariants.h"

namespace {

using dlt645fuzz::Input;

// Identifiers with their own rule on the request road: the read-any and
// whole-block guards, the substitutions, every control code of the write
// table, a payload row of every class-C table, the block writes, and the
// refusals of the write payloads.
constexpr uint16_t kRequestIds[] = {
    0x9010, 0x9000, 0xA000, 0xB000, 0x901F, 0x911F, 0x921F, 0x941F, 0x961F, 0x981F, 0x9A1F,
    0xFE00, 0xFC0D, 0xE012, 0xE1FF, 0xE200, 0xF634, 0xF635, 0xB634, 0xB611, 0xFC08, 0xFC0A,
    0xFC0C, 0xFC0F, 0xFC10, 0xFE15, 0xFE16, 0xC010, 0xC011, 0xC012, 0xC01F, 0xC030, 0xC031,
    0xC032, 0xC033, 0xC034, 0xC035, 0xC03F, 0xC111, 0xC112, 0xC113, 0xC115, 0xC117, 0xC118,
    0xC119, 0xC11A, 0xC11B, 0xC11F, 0xC211, 0xC212, 0xC213, 0xC21F, 0xC310, 0xC314, 0xC315,
    0xC31F, 0xC320, 0xC321, 0xC32E, 0xC32F, 0xC330, 0xC331, 0xC33F, 0xC3A0, 0xC3AE, 0xC3AF,
    0xC3B0, 0xC400, 0xC41D, 0xC41E, 0xC41F, 0xC420, 0xC510, 0xC511, 0xC512, 0xC610, 0xC613,
    0xC620, 0xC633, 0xC61F, 0xC614, 0xC710, 0xCA13, 0xCB10, 0xCB1F, 0xCB20, 0xCB21, 0xCB2F,
    0xCB31, 0xCB3F, 0xCBAF, 0x0000, 0xFFFF, 0xC01E, 0xD010,
};
constexpr size_t kRequestIdCount = sizeof kRequestIds / sizeof kRequestIds[0];

void FillText(Input &in, char *field, size_t size) {
    const size_t length = in.U8() % (size + 1);
    const uint8_t fill = in.U8();
    std::memset(field, fill, size);
    const std::vector<uint8_t> text = in.Bytes(length);
    if (!text.empty()) std::memcpy(field, text.data(), text.size());
}

int32_t Field(Input &in, bool narrow) {
    return narrow ? static_cast<int8_t>(in.U8()) : in.I32();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    dlt645fuzz::RecordPtr record = dlt645fuzz::NewRecord();
    PROTOCOL_PARAM &p = *record;

    const uint8_t selector = in.U8();
    p.wDataId = selector < 0xF0 ? kRequestIds[selector % kRequestIdCount] : in.U16BigEndian();
    p.byReadFlag = in.U8();
    switch (in.U8() % 4) {
    case 0: p.nAltDataId = p.wDataId; break;
    case 1: p.nAltDataId = in.I32(); break;
    case 2: p.nAltDataId = p.wDataId + 0x10000; break;
    default: p.nAltDataId = kRequestIds[in.U8() % kRequestIdCount]; break;
    }
    p.nValue = in.I32();
    uint64_t real_bits = static_cast<uint64_t>(in.U32());
    real_bits |= static_cast<uint64_t>(in.U32()) << 32;
    std::memcpy(&p.dValue, &real_bits, sizeof p.dValue);

    const uint8_t narrow = in.U8();
    int32_t *const dates[] = {&p.nYear, &p.nMonth, &p.nDay, &p.nHour, &p.nMinute, &p.nSecond,
                              &p.nWeek};
    for (size_t i = 0; i < sizeof dates / sizeof dates[0]; ++i) {
        *dates[i] = Field(in, (narrow >> i & 1) != 0);
    }

    FillText(in, p.cAddress, sizeof p.cAddress);
    FillText(in, p.cPassword, sizeof p.cPassword);
    FillText(in, p.cMessage, sizeof p.cMessage);

    // Up to 255 elements: enough for a block write longer than a frame holds.
    const size_t strings = in.U8();
    for (size_t i = 0; i < strings; ++i) {
        std::vector<uint8_t> text = in.Bytes(in.U8());
        text.push_back(0);  // stored up to its first NUL
        if (p.aString.Add(reinterpret_cast<const char *>(text.data())) < 0) return 0;
    }
    const size_t dwords = in.U8();
    const bool narrow_dwords = (in.U8() & 1) != 0;
    for (size_t i = 0; i < dwords; ++i) {
        const uint32_t value = narrow_dwords ? in.U8() : in.U32();
        if (p.aDWord.Add(value) < 0) return 0;
    }

    p.nFrameLen = in.I32();
    p.nErrCode = in.I32();
    // So that a refusal shows.
    if (p.nErrCode == dlt645test::kEntryRefused || p.nErrCode == dlt645test::kCodecRefused) {
        p.nErrCode = 0;
    }
    const uint8_t fill = in.U8();
    std::memset(p.cFrame, fill, sizeof p.cFrame);
    p.byDirection = p.byAbnormal = p.byFollowUp = p.byFunction = fill;
    p.byDi1High = p.byDi1Mid = p.byDi1Low = p.byDi0High = p.byDi0Low = fill;
    p.nExtra = static_cast<int8_t>(fill);
    dlt645test::FillReserved(p);

    const dlt645fuzz::Snapshot before = dlt645fuzz::Take(p);
    const int result = Param2Protocol(&p);
    dlt645fuzz::CheckRequest(before, p, result);
    return 0;
}

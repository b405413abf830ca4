// The reply entry: finds the first 0x68, moves the frame to the start of
// cFrame, takes its length from L, identifies the reply, stores the control
// fields and the request family, and routes it to the item or block decoder.
// A reply that cannot be identified (no 0x68, or fewer than 12 bytes counted
// from it) leaves the identifier, the family and the control fields as the
// request left them, so that a retry sends the same request again. A plain
// reply (one short item, as hosts hand most replies over) is recognised
// before any of this and decoded on a shorter road to the same record.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "decode/decode.h"
#include "decode/front_part.h"
#include "decode/item_rows.h"
#include "compiler.h"
#include "frame.h"
#include "meter_protocol.h"

namespace dlt645 {
namespace {

// Replies identified by their control byte rather than by their data.
struct ControlIdRow {
    uint8_t control;
    uint16_t id;
};
constexpr ControlIdRow kControlIds[] = {
    {kRateConfirmation, 0xFC0C},
    {kReadAddressReply, 0xFC0D},
    {kPasswordConfirmation, 0xFC0F},
};

// The frame's count: L + 12 when the bytes from the start byte hold the whole
// frame, else the count that is there, so that the decoder refuses a reply
// cut short instead of reading stale bytes.
int32_t FrameCount(const PROTOCOL_PARAM &p, size_t available) noexcept {
    const size_t whole = available > kLengthPosition
                             ? p.cFrame[kLengthPosition] + kFrameOverhead
                             : kFrameBufferSize + 1;
    return static_cast<int32_t>(whole <= available ? whole : available);
}

// The host's count, held to 0 .. 2048.
size_t HostCount(const PROTOCOL_PARAM &p) noexcept {
    if (p.nFrameLen < 0) return 0;
    return p.nFrameLen > static_cast<int32_t>(kFrameBufferSize) ? kFrameBufferSize
                                                                 : static_cast<size_t>(p.nFrameLen);
}

// Align for a reply that does not start at cFrame[0] (wake-up bytes or noise
// in front): finds the first 0x68 and moves the frame to position 0.
DLT645_NOINLINE bool AlignFromStart(PROTOCOL_PARAM &p) noexcept {
    const size_t count = HostCount(p);
    const void *found = std::memchr(p.cFrame, kStartByte, kFrameBufferSize);
    if (found == nullptr) {
        // No start byte at all: the decoder refuses the frame's start byte.
        p.nFrameLen = static_cast<int32_t>(p.cFrame[kLengthPosition] + kFrameOverhead);
        return false;
    }
    const size_t start = static_cast<size_t>(static_cast<const uint8_t *>(found) - p.cFrame);
    if (start >= count) {
        p.nFrameLen = 0;  // the start byte lies beyond the count: a stale byte
        return false;
    }
    const size_t available = count - start;
    std::memmove(p.cFrame, p.cFrame + start, available);
    p.nFrameLen = FrameCount(p, available);
    return available >= kFrameOverhead;
}

// Moves the frame to position 0 and sets nFrameLen (FrameCount). Returns
// whether the reply can be identified: a start byte was found and at least
// the 12 bytes of a frame without data were counted from it. A host that
// strips the wake-up bytes leaves the start byte at cFrame[0].
bool Align(PROTOCOL_PARAM &p) noexcept {
    if (p.cFrame[0] != kStartByte) return AlignFromStart(p);
    const size_t available = HostCount(p);
    if (available == 0) {
        p.nFrameLen = 0;
        return false;
    }
    p.nFrameLen = FrameCount(p, available);
    return available >= kFrameOverhead;
}

// The three control bytes of kControlIds all read 1000 11xx.
constexpr bool MayCarryControlId(uint8_t control) noexcept { return (control & 0xFC) == 0x8C; }
static_assert(MayCarryControlId(kRateConfirmation) && MayCarryControlId(kReadAddressReply) &&
              MayCarryControlId(kPasswordConfirmation));

// The identifier a reply's data carry, DI1 DI0 with 0x33 removed; an Fxxx
// identifier reads as Cxxx.
uint16_t DataId(const PROTOCOL_PARAM &p) noexcept {
    const uint16_t id = JoinIdentifier(RemoveOffset(p.cFrame[kDi1Position]),
                                       RemoveOffset(p.cFrame[kDi0Position]));
    return id >= 0xF000 ? static_cast<uint16_t>((id & 0x0FFF) | 0xC000) : id;
}

// A control byte 1000 11xx: the identifier of its row, or the data's.
DLT645_NOINLINE uint16_t ControlReplyId(const PROTOCOL_PARAM &p, uint8_t control) noexcept {
    for (const ControlIdRow &row : kControlIds) {
        if (row.control == control) return row.id;
    }
    return DataId(p);
}

uint16_t ReplyId(const PROTOCOL_PARAM &p, uint8_t control) noexcept {
    return MayCarryControlId(control) ? ControlReplyId(p, control) : DataId(p);
}

// DI0 with a digit F: a block identifier, or one of the block-form items.
constexpr bool IsBlockForm(uint8_t di0) noexcept {
    return (di0 & 0x0F) == 0x0F || (di0 & 0xF0) == 0xF0;
}

bool IsBlockReply(const PROTOCOL_PARAM &p, uint8_t control) noexcept {
    if (MayCarryControlId(control) &&
        (control == kRateConfirmation || control == kPasswordConfirmation)) {
        return false;
    }
    if (!IsBlockForm(RemoveOffset(p.cFrame[kDi0Position]))) return false;
    // Some block-form identifiers are single items: their item rows say so.
    const ItemRow *row = FindItemRow(p.wDataId);
    return row == nullptr || row->block_form == BlockForm::kBlock;
}

// The identifier, the family of the next request and the control fields of
// a reply that can be identified.
DLT645_ALWAYS_INLINE void StoreReplyFields(PROTOCOL_PARAM &p, uint8_t control) noexcept {
    p.wDataId = ReplyId(p, control);
    // The family of the next request: read after a read-like reply (D1 or D0
    // set), write after a write reply (D2); otherwise unchanged.
    if ((control & 0x03) != 0) {
        p.byReadFlag = 1;
    } else if ((control & 0x04) != 0) {
        p.byReadFlag = 0;
    }
    StoreControlFields(p, control);
}

// The item data of a plain reply: 1 to 4 bytes after DI0 DI1, so that L is 3
// to 6 and the sum is of 13 to 16 bytes.
constexpr uint8_t kPlainLengthFirst = 3;
constexpr uint8_t kPlainLengthLast = 2 + kPlainItemBytes;
static_assert(kPlainLengthLast + kFrameOverhead - 2 <= 16, "the sum of two words");

// A reply as hosts hand most of them over: a frame at cFrame[0] counted
// exactly, both start bytes in place, with the data of one short item, from
// a control byte that is no confirmation and DI0 without a digit F. Such a
// reply needs no alignment and no long sum (of 13 to 16 bytes), and these
// tests pass before anything is written; every other reply takes the
// general road from the start.
bool IsPlainItemReply(const PROTOCOL_PARAM &p) noexcept {
    // The start byte first: a reply behind wake-up bytes leaves at once.
    if (p.cFrame[0] != kStartByte) return false;
    const uint8_t length = p.cFrame[kLengthPosition];
    return length >= kPlainLengthFirst && length <= kPlainLengthLast &&
           !MayCarryControlId(p.cFrame[kControlPosition]) &&
           !IsBlockForm(RemoveOffset(p.cFrame[kDi0Position])) &&
           FrameShapeProblem(p) == Text::kCount;
}

// Every other reply: aligned, identified and routed, then checked by the
// decoder it goes to.
DLT645_NOINLINE int DecodeReply(PROTOCOL_PARAM &p) noexcept {
    if (!Align(p)) {
        // Nothing that can be identified: the item decoder refuses it and
        // keeps the lists.
        return CMeterProtocol::DecodeItem(&p);
    }
    const uint8_t control = p.cFrame[kControlPosition];
    StoreReplyFields(p, control);
    return IsBlockReply(p, control) ? CMeterProtocol::DecodeBlock(&p)
                                    : CMeterProtocol::DecodeItem(&p);
}

}  // namespace

}  // namespace dlt645

extern "C" int DLT645_CALL Protocol2Param(PROTOCOL_PARAM *record) {
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;
    if (!dlt645::IsPlainItemReply(p)) return dlt645::DecodeReply(p);
    // The same fields in the same state as the general road leaves them: the
    // entry's fields, then the last frame check, then the item.
    dlt645::StoreReplyFields(p, p.cFrame[dlt645::kControlPosition]);
    if (!dlt645::SumHolds(p)) return dlt645::RefuseFrame(p, dlt645::Text::kBadChecksum);
    return dlt645::DecodePlainItem(p);
}

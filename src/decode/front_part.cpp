// The front part's refusals and its replies without item data: write
// confirmations, the meter's error replies and replies that end after DI0 DI1.
#include "decode/front_part.h"

#include "refusal.h"

namespace dlt645 {
namespace {

// The error byte of an error reply: the bits of the DL/T 645-1997 error
// information word; only a byte with exactly one of them has its own text.
struct ErrorRow {
    uint8_t value;
    Text text;
};
constexpr ErrorRow kErrors[] = {
    {0x01, Text::kErrorIllegalData},  {0x02, Text::kErrorDataId},
    {0x04, Text::kErrorPassword},     {0x10, Text::kErrorYearZones},
    {0x20, Text::kErrorDaySegments},  {0x40, Text::kErrorTariffs},
};

Text ErrorText(uint8_t value) noexcept {
    for (const ErrorRow &row : kErrors) {
        if (row.value == value) return row.text;
    }
    return Text::kErrorUnknown;
}

}  // namespace

int RefuseFrame(PROTOCOL_PARAM &p, Text text) noexcept {
    return WriteRefusal(p, kCodecRefused, Refusal(text));
}

int ReplyWithoutItemData(PROTOCOL_PARAM &p, uint8_t control) noexcept {
    const bool abnormal = SplitControl(control).abnormal != 0;
    const uint8_t length = p.cFrame[kLengthPosition];
    if (length == 0) {
        // A reply without data confirms a write; flagged abnormal it reports
        // a refusal without saying why.
        if (abnormal) return RefuseFrame(p, Text::kErrorUnknown);
        return 1;
    }
    if (length == 1 && abnormal) return RefuseFrame(p, ErrorText(DataByte(p, kDataPosition)));
    Preset(p);
    return RefuseFrame(p, Text::kNoItemData);
}

}  // namespace dlt645

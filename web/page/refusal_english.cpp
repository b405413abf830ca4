// One row per text of the codec's catalogue that Protocol2Param writes when
// it refuses a reply: the frame checks in their order, the confirmations, and
// the error byte of an error reply (one row per bit of the error information
// word, and the text for any other byte).
#include "refusal_english.h"

#include "texts.h"

namespace dlt645::web {
namespace {

struct EnglishRow {
    Text text;
    const char *english;
};

constexpr EnglishRow kRows[] = {
    {Text::kTooShort,            "too short: fewer bytes than the smallest frame"},
    {Text::kLengthMismatch,      "the byte count does not match the length byte L"},
    {Text::kBadStartByte,        "the frame does not begin with the start byte 68"},
    {Text::kBadSecondStartByte,  "the byte after the address is not the start byte 68"},
    {Text::kBadChecksum,         "the checksum is wrong"},
    {Text::kRateChangeDenied,    "the meter has denied the rate change"},
    {Text::kUnknownRate,         "unknown rate code"},
    {Text::kNoItemData,          "no data to decode after the identifier"},
    {Text::kErrorIllegalData,    "illegal data"},
    {Text::kErrorDataId,         "wrong data identifier"},
    {Text::kErrorPassword,       "wrong password"},
    {Text::kErrorYearZones,      "too many year time zones"},
    {Text::kErrorDaySegments,    "too many day time segments"},
    {Text::kErrorTariffs,        "too many tariffs"},
    {Text::kErrorUnknown,        "unknown error"},
};

}  // namespace

std::string_view RefusalInEnglish(std::string_view gbk) {
    for (const EnglishRow &row : kRows) {
        if (TextView(row.text) == gbk) {
            return row.english;
        }
    }
    return {};
}

}  // namespace dlt645::web

// The record's layout as this library was built with it: its size, then the
// offset of every field in record order, the reserved regions included. A
// host that lays the record out itself (a foreign-function interface, another
// language's struct) compares its own layout with this one before it passes
// a record to the entries.
#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

#define DLT645_OFFSET(member) static_cast<int32_t>(offsetof(PROTOCOL_PARAM, member))

// clang-format off
constexpr int32_t kLayout[] = {
    static_cast<int32_t>(sizeof(PROTOCOL_PARAM)),
    DLT645_OFFSET(wDataId),     DLT645_OFFSET(byReserved1), DLT645_OFFSET(cAddress),
    DLT645_OFFSET(byReserved2), DLT645_OFFSET(cPassword),   DLT645_OFFSET(nErrCode),
    DLT645_OFFSET(nValue),      DLT645_OFFSET(byReserved3), DLT645_OFFSET(dValue),
    DLT645_OFFSET(byReserved4), DLT645_OFFSET(aString),     DLT645_OFFSET(aDWord),
    DLT645_OFFSET(byDirection), DLT645_OFFSET(byAbnormal),  DLT645_OFFSET(byFollowUp),
    DLT645_OFFSET(byFunction),  DLT645_OFFSET(nFrameLen),   DLT645_OFFSET(byDi1High),
    DLT645_OFFSET(byDi1Mid),    DLT645_OFFSET(byDi1Low),    DLT645_OFFSET(byDi0High),
    DLT645_OFFSET(byDi0Low),    DLT645_OFFSET(cFrame),      DLT645_OFFSET(cMessage),
    DLT645_OFFSET(nYear),       DLT645_OFFSET(nMonth),      DLT645_OFFSET(nDay),
    DLT645_OFFSET(nHour),       DLT645_OFFSET(nMinute),     DLT645_OFFSET(nSecond),
    DLT645_OFFSET(nWeek),       DLT645_OFFSET(nExtra),      DLT645_OFFSET(byReserved5),
    DLT645_OFFSET(byReadFlag),  DLT645_OFFSET(nAltDataId),
};
// clang-format on

#undef DLT645_OFFSET

constexpr int32_t kKnown = static_cast<int32_t>(std::size(kLayout));

}  // namespace

extern "C" int32_t DLT645_CALL dlt645_record_layout(int32_t *offsets, int32_t count) {
    if (offsets != nullptr) {
        for (int32_t i = 0; i < count && i < kKnown; ++i) offsets[i] = kLayout[i];
    }
    return kKnown;
}

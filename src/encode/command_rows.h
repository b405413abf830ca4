// The control codes the request entry selects, each with its address field and
// the builder of its data field. Internal; the catalogue names every row.
#ifndef DLT645_ENCODE_COMMAND_ROWS_H
#define DLT645_ENCODE_COMMAND_ROWS_H

#include <cstdint>

#include "encode/encode.h"
#include "frame.h"

namespace dlt645 {

// The data field of the reads is DI0 DI1 alone: the frame builder writes
// their 14-byte frame in place and has no data field built for them.
enum class DataForm : uint8_t {
    kIdentifier,  // DI0 DI1 from the five DI fields
    kBuilt,       // built by the row's data_field
};

struct CommandRow {
    uint8_t control;
    bool broadcast;  // address field 99 99 99 99 99 99
    DataForm form;
    Status (*data_field)(PROTOCOL_PARAM &, DataField &) noexcept;  // kBuilt rows only
};

// clang-format off
inline constexpr CommandRow kCommandRows[] = {
    {kReadData,       false, DataForm::kIdentifier, nullptr},              // read data
    {kWriteData,      false, DataForm::kBuilt,      WriteField},           // write data
    {kBroadcastTime,  true,  DataForm::kBuilt,      BroadcastTimeField},   // broadcast time
    {kReadExtension,  false, DataForm::kIdentifier, nullptr},              // read data, classes 0xE0 to 0xE2
    {kWriteAddress,   true,  DataForm::kBuilt,      NewAddressField},      // write meter address
    {kChangeRate,     false, DataForm::kBuilt,      RateField},            // change communication rate
    {kChangePassword, false, DataForm::kBuilt,      PasswordChangeField},  // change password
    {kClearDemand,    false, DataForm::kBuilt,      PasswordOnlyField},    // clear maximum demand
    {kExtension15,    false, DataForm::kBuilt,      PasswordOnlyField},    // extension command
    {kExtension16,    false, DataForm::kBuilt,      PasswordOnlyField},    // extension command
};
// clang-format on

constexpr bool ReadsGoToOneMeter() {
    for (const CommandRow &row : kCommandRows) {
        if (row.form == DataForm::kIdentifier && row.broadcast) return false;
    }
    return true;
}
static_assert(ReadsGoToOneMeter(), "the identifier frame carries the meter's own address");

}  // namespace dlt645

#endif  // DLT645_ENCODE_COMMAND_ROWS_H

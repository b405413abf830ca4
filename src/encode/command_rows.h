// The control codes the request entry selects, each with its address field and
// the builder of its data field. Internal; the catalogue names every row.
#ifndef DLT645_ENCODE_COMMAND_ROWS_H
#define DLT645_ENCODE_COMMAND_ROWS_H

#include <cstdint>

#include "encode/encode.h"
#include "frame.h"

namespace dlt645 {

struct CommandRow {
    uint8_t control;
    bool broadcast;  // address field 99 99 99 99 99 99
    Status (*data_field)(PROTOCOL_PARAM &, DataField &) noexcept;
};

// clang-format off
inline constexpr CommandRow kCommandRows[] = {
    {kReadData,       false, IdentifierField},      // read data
    {kWriteData,      false, WriteField},           // write data
    {kBroadcastTime,  true,  BroadcastTimeField},   // broadcast time
    {kReadExtension,  false, IdentifierField},      // read data, classes 0xE0 to 0xE2
    {kWriteAddress,   true,  NewAddressField},      // write meter address
    {kChangeRate,     false, RateField},            // change communication rate
    {kChangePassword, false, PasswordChangeField},  // change password
    {kClearDemand,    false, PasswordOnlyField},    // clear maximum demand
    {kExtension15,    false, PasswordOnlyField},    // extension command
    {kExtension16,    false, PasswordOnlyField},    // extension command
};
// clang-format on

}  // namespace dlt645

#endif  // DLT645_ENCODE_COMMAND_ROWS_H

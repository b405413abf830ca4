// Where a frame carries password bytes, so that a trace can write them as
// "**" (which the batch input reads back as 00).
#ifndef DLT645_TOOLS_PASSWORD_MASK_H
#define DLT645_TOOLS_PASSWORD_MASK_H

#include <cstddef>
#include <cstdint>

namespace dlt645::tool {

// The positions [from, to) of the password bytes of a frame that starts at
// its first 0x68: after DI0 DI1 of a write, the old and new passwords of a
// change, the first four data bytes of the password-only commands, and the
// new password a meter confirms a change with. from = to = 0 when none.
void PasswordPositions(const uint8_t *frame, size_t size, size_t &from, size_t &to);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_PASSWORD_MASK_H

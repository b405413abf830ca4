// The password bytes of requests and of the confirmation of a password change.
#include "password_mask.h"

#include "frame.h"

namespace dlt645::tool {

void PasswordPositions(const uint8_t *frame, size_t size, size_t &from, size_t &to) {
    from = to = 0;
    if (size < kFrameOverhead) return;
    const uint8_t control = frame[kControlPosition];
    const uint8_t function = control & kFunctionMask;
    size_t first = 0;
    size_t count = 0;
    if ((control & kDirectionBit) != 0) {
        // 0x8F confirms a change with the new password; an error reply has none.
        if (function == kChangePassword && (control & kAbnormalBit) == 0) {
            first = kDataPosition;
            count = 4;
        }
    } else if (function == kWriteData) {
        first = kDataPosition + 2;
        count = 4;
    } else if (function == kChangePassword) {
        first = kDataPosition;
        count = 8;
    } else if (function == kClearDemand || function == kExtension15 || function == kExtension16) {
        first = kDataPosition;
        count = 4;
    }
    const size_t data_end = size - 2;
    if (count == 0 || first >= data_end) return;
    from = first;
    to = first + count < data_end ? first + count : data_end;
}

}  // namespace dlt645::tool

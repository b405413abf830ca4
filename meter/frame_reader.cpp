// The stream frame reader: bytes in any split, whole frames out. The bytes
// held always start at a 0x68 and are at most one frame long, so a frame is
// decided as soon as its last byte is in: the second 0x68 at position 7, L at
// position 9, the sum of the bytes from the first 0x68 at L + 10 and 0x16 at
// L + 11. A failed check gives up that 0x68 only, and the bytes after it are
// scanned again.
#include <dlt645/meter.h>

#include <cstring>

#include "frame.h"

namespace dlt645::meter {

void FrameReader::Drop(size_t count) noexcept {
    std::memmove(buffer_.data(), buffer_.data() + count, size_ - count);
    size_ -= count;
}

void FrameReader::GiveUp() noexcept {
    Drop(1);
    rescanned_ = true;
}

void FrameReader::Resolve() noexcept {
    while (size_ != 0 && frame_size_ == 0) {
        if (buffer_[0] != kStartByte) {
            size_t skip = 1;
            while (skip < size_ && buffer_[skip] != kStartByte) ++skip;
            for (size_t i = 0; i < skip; ++i) {
                if (buffer_[i] != kWakeUpByte) ++counts_.noise;
            }
            Drop(skip);
            continue;
        }
        if (size_ > kSecondStartPosition && buffer_[kSecondStartPosition] != kStartByte) {
            ++counts_.second_start;
            GiveUp();
            continue;
        }
        if (size_ <= kLengthPosition) return;
        const size_t whole = buffer_[kLengthPosition] + kFrameOverhead;
        if (size_ < whole) return;
        if (Checksum(buffer_.data(), whole - 2) != buffer_[whole - 2]) {
            ++counts_.checksum;
            GiveUp();
            continue;
        }
        if (buffer_[whole - 1] != kEndByte) {
            ++counts_.end_byte;
            GiveUp();
            continue;
        }
        frame_size_ = whole;
        ++counts_.frames;
    }
}

size_t FrameReader::Feed(const uint8_t *data, size_t size, SteadyTime now) noexcept {
    if (frame_size_ != 0) return 0;
    if (size == 0) return 0;
    Expire(now);
    size_t used = 0;
    while (used < size && frame_size_ == 0) {
        const uint8_t byte = data[used++];
        if (size_ == 0) {
            if (byte != kStartByte) {
                if (byte != kWakeUpByte) ++counts_.noise;
                continue;
            }
            rescanned_ = false;
        }
        // Without a ready frame fewer than L + 12 <= kMaxFrame bytes are held.
        buffer_[size_++] = byte;
        Resolve();
    }
    last_ = now;
    return used;
}

void FrameReader::Release() noexcept {
    if (frame_size_ == 0) return;
    const size_t whole = frame_size_;
    frame_size_ = 0;
    Drop(whole);
    rescanned_ = false;
    Resolve();
}

void FrameReader::Expire(SteadyTime now) noexcept {
    if (has_partial() && now - last_ > gap_) DropPartial();
}

// What is left of a frame that failed a check is noise, not a frame cut short.
void FrameReader::DropPartial() noexcept {
    if (!has_partial()) return;
    if (rescanned_) {
        counts_.noise += size_;
    } else {
        ++counts_.cut_short;
    }
    size_ = 0;
}

}  // namespace dlt645::meter

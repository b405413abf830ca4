// The reply waiting of one exchange, fed with bytes and their times. Whole
// frames come from the meter side's stream reader, which skips FE and noise
// and checks the second 0x68, L, the sum and 0x16; here a frame is taken as
// the answer or passed over (an echo of the request, another request, a reply
// to another function or from another meter), and the try is ended by the
// response deadline or, once a damaged or partial frame came, by the byte gap.
#include <dlt645/link.h>

#include <algorithm>
#include <cstring>

#include "frame.h"

namespace dlt645::link {
namespace {

// An AA byte of the request's address stands for any byte.
constexpr uint8_t kWildcardByte = 0xAA;

// The reader's counts tell a damaged frame (sum or end byte) and a frame cut
// short; the later of them in a try names its failure.
void NoteFailures(const meter::ReaderCounts &counts, uint64_t &checksum, uint64_t &end_byte,
                  uint64_t &cut, ReplyWaiter::State &failed) {
    if (counts.checksum != checksum || counts.end_byte != end_byte) {
        failed = ReplyWaiter::State::kBadChecksum;
        checksum = counts.checksum;
        end_byte = counts.end_byte;
    }
    if (counts.cut_short != cut) {
        failed = ReplyWaiter::State::kCutShort;
        cut = counts.cut_short;
    }
}

}  // namespace

ReplyWaiter::ReplyWaiter(const uint8_t *request, size_t size, std::chrono::milliseconds response,
                         std::chrono::milliseconds byte)
    : reader_(byte), response_(response), byte_(byte) {
    size_t start = 0;
    while (start < size && request[start] == kWakeUpByte) ++start;
    request_.assign(request + start, request + size);
}

void ReplyWaiter::Start(SteadyTime sent) noexcept {
    sent_ = sent;
    any_byte_ = false;
    const meter::ReaderCounts &counts = reader_.counts();
    checksum_seen_ = counts.checksum;
    end_byte_seen_ = counts.end_byte;
    cut_seen_ = counts.cut_short;
    failed_ = State::kWaiting;
    state_ = State::kWaiting;
}

bool ReplyWaiter::Answers(const uint8_t *frame, size_t size) const noexcept {
    if (size < kFrameOverhead || request_.size() <= kControlPosition) return false;
    const uint8_t control = frame[kControlPosition];
    if ((control & kDirectionBit) == 0) return false;  // a request, or the echo of ours
    const uint8_t function = request_[kControlPosition] & kFunctionMask;
    if ((control & kFunctionMask) != function) return false;
    // The reply to a write address comes from the new address.
    if (function == kWriteAddress) return true;
    meter::Address asked{}, from{};
    std::memcpy(asked.data(), request_.data() + 1, kAddressBytes);
    std::memcpy(from.data(), frame + 1, kAddressBytes);
    // An AA byte of the request's address matches any byte of the reply's;
    // otherwise the bytes are equal.
    for (size_t i = 0; i < kAddressBytes; ++i) {
        if (asked[i] != kWildcardByte && asked[i] != from[i]) return false;
    }
    // A read's normal reply starts its data with the identifier asked for.
    const bool read = function == kReadData;
    if (read && (control & kAbnormalBit) == 0 && request_.size() >= kDi1Position + 3) {
        if (frame[kLengthPosition] < 2 || frame[kDi0Position] != request_[kDi0Position] ||
            frame[kDi1Position] != request_[kDi1Position]) {
            return false;
        }
    }
    return true;
}

void ReplyWaiter::Take(const uint8_t *frame, size_t size) {
    if (on_frame_) on_frame_(frame, size);
    if (state_ == State::kWaiting && Answers(frame, size)) {
        reply_.assign(frame, frame + size);
        state_ = State::kReply;
        return;
    }
    ++skipped_;
}

size_t ReplyWaiter::Feed(const uint8_t *data, size_t size, SteadyTime now) {
    if (state_ != State::kWaiting || size == 0) return 0;
    size_t used = 0;
    while (used < size && state_ == State::kWaiting) {
        used += reader_.Feed(data + used, size - used, now);
        NoteFailures(reader_.counts(), checksum_seen_, end_byte_seen_, cut_seen_, failed_);
        while (reader_.has_frame()) {
            Take(reader_.frame(), reader_.frame_size());
            reader_.Release();
            NoteFailures(reader_.counts(), checksum_seen_, end_byte_seen_, cut_seen_, failed_);
            if (state_ != State::kWaiting) break;
        }
    }
    any_byte_ = true;
    last_ = now;
    return used;
}

SteadyTime ReplyWaiter::deadline() const noexcept {
    const SteadyTime response = sent_ + response_;
    if (!any_byte_) return response;
    const SteadyTime gap = last_ + byte_;
    // A line that never falls silent still ends the try: after the response
    // timeout and the time of a longest frame at the byte timeout a byte.
    const SteadyTime limit = response + byte_ * static_cast<int>(meter::FrameReader::kMaxFrame);
    // A frame under way, or one that failed, ends the try at the byte gap;
    // after noise, echoes and other meters' frames the meter may still answer.
    if (reader_.has_partial() || failed_ != State::kWaiting) return std::min(gap, limit);
    return std::min(std::max(response, gap), limit);
}

ReplyWaiter::State ReplyWaiter::Check(SteadyTime now) noexcept {
    if (state_ != State::kWaiting) return state_;
    // Strictly after the deadline, as the reader drops a partial frame only
    // after a gap longer than the byte timeout.
    if (now <= deadline()) return state_;
    reader_.DropPartial();
    NoteFailures(reader_.counts(), checksum_seen_, end_byte_seen_, cut_seen_, failed_);
    state_ = failed_ != State::kWaiting ? failed_ : State::kNoReply;
    return state_;
}

}  // namespace dlt645::link

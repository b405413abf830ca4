// The reply waiting of one exchange (stub: waits out every try).
#include <dlt645/link.h>

namespace dlt645::link {

ReplyWaiter::ReplyWaiter(const uint8_t *request, size_t size, std::chrono::milliseconds response,
                         std::chrono::milliseconds byte)
    : reader_(byte), request_(request, request + size), response_(response), byte_(byte) {}

void ReplyWaiter::Start(SteadyTime sent) noexcept {
    sent_ = sent;
    state_ = State::kWaiting;
}

size_t ReplyWaiter::Feed(const uint8_t *, size_t size, SteadyTime) { return size; }

ReplyWaiter::State ReplyWaiter::Check(SteadyTime now) noexcept {
    if (state_ == State::kWaiting && now >= deadline()) state_ = State::kNoReply;
    return state_;
}

SteadyTime ReplyWaiter::deadline() const noexcept { return sent_ + response_; }

}  // namespace dlt645::link

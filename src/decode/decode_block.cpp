// Data-block replies (DI0 with a digit F): the shared front part, then the
// block's decoder. A block without a decoder is accepted with empty lists.
#include "decode/decode.h"
#include "meter_protocol.h"

namespace dlt645 {

int CMeterProtocol::DecodeBlock(PROTOCOL_PARAM *record) noexcept {
    if (record == nullptr) return 0;
    const FrontPart front = RunFrontPart(*record, Decoder::kBlock);
    if (front.finished) return front.result;
    return 1;
}

}  // namespace dlt645

// Data-block replies (DI0 with a digit F): the shared front part, then the
// decoder of the block identifier carried in the reply frame. A block without
// a row is accepted with empty lists.
#include <iterator>

#include "decode/block_fields.h"
#include "decode/block_rows.h"
#include "decode/blocks.h"
#include "decode/decode.h"
#include "meter_protocol.h"

namespace dlt645 {

int CMeterProtocol::DecodeBlock(PROTOCOL_PARAM *record) noexcept {
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;
    const FrontPart front = RunFrontPart(p, Decoder::kBlock);
    if (front.finished) return front.result;

    // The reply's own identifier decides, whatever the request asked for.
    const BlockDecoder decoder =
        FindBlockRow(JoinIdentifier(DataByte(p, kDi1Position), DataByte(p, kDi0Position)));
    if (decoder == nullptr) return 1;

    BlockData data;
    data.n = static_cast<size_t>(p.cFrame[kLengthPosition]) - 2;
    for (size_t i = 0; i < data.n; ++i) data.bytes[i] = DataByte(p, kDataPosition + 2 + i);
    decoder(p, data);
    return 1;
}

}  // namespace dlt645

// Data-block replies (DI0 with a digit F): the shared front part, then the
// decoder of the block identifier carried in the reply frame. A block without
// a row is accepted with empty lists.
#include <iterator>

#include "decode/block_fields.h"
#include "decode/block_rows.h"
#include "decode/blocks.h"
#include "decode/decode.h"
#include "decode/front_part.h"
#include "meter_protocol.h"

namespace dlt645 {

int CMeterProtocol::DecodeBlock(PROTOCOL_PARAM *record) noexcept {
    if (record == nullptr) return 0;
    PROTOCOL_PARAM &p = *record;
    if (const int result = RunFrontPart(p, Decoder::kBlock); result != kDecodeData) return result;

    // The reply's own identifier decides, whatever the request asked for.
    const BlockDecoder decoder =
        FindBlockRow(JoinIdentifier(DataByte(p, kDi1Position), DataByte(p, kDi0Position)));
    if (decoder == nullptr) return 1;

    const BlockData data{p.cFrame + kDataPosition + 2,
                         static_cast<size_t>(p.cFrame[kLengthPosition]) - 2};
    decoder(p, data);
    return 1;
}

}  // namespace dlt645

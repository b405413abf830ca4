// Link harness: the reply waiting of one exchange, fed with any bytes at any
// times. The answer it takes must be a well-formed reply frame to the
// request: direction bit set, the request's function, from the request's
// address (an AA byte of the request matching any, any address for a write
// address), and for a normal reply to a read the request's DI0 DI1. The same
// bytes fed in pieces of one byte at the same times must give the same
// outcome and answer, a decided outcome never changes, and the deadline never
// lies beyond the bound of a try.
//
// Input layout, read from the front (missing bytes read as zero):
//   request u8 (an index of kRequests, modulo its size); response timeout
//   u8 (1 + value ms, times 4); byte timeout u8 (1 + value ms); then chunks
//   until the input ends: gap u8 (ms after the previous chunk, times 2),
//   length u8 (modulo 64), the bytes.
#include <dlt645/link.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame.h"
#include "invariants.h"

namespace {

using dlt645::link::ReplyWaiter;
using dlt645fuzz::Fail;
using dlt645fuzz::Input;
using State = ReplyWaiter::State;
using std::chrono::milliseconds;

// Requests as Param2Protocol builds them; the sums are the sums of the bytes
// from the first 0x68.
const std::vector<uint8_t> kRequests[] = {
    // read 9010 from 000000000001
    {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x01, 0x02, 0x43, 0xC3, 0xDA, 0x16},
    // read 9010 from AAAAAAAAAAAA
    {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x68, 0x01, 0x02, 0x43, 0xC3, 0xD5, 0x16},
    // write address 000000000009 to AAAAAAAAAAAA
    {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x68, 0x0A, 0x06, 0x3C, 0x33, 0x33, 0x33,
     0x33, 0x33, 0x17, 0x16},
    // rate change to 9600 at 000000000001
    {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x0C, 0x01, 0x73, 0x51, 0x16},
    // read 9010 from AAAAAAAA0002 (AA bytes at the high end only)
    {0x68, 0x02, 0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0x68, 0x01, 0x02, 0x43, 0xC3, 0x83, 0x16},
};
constexpr size_t kRequestCount = sizeof kRequests / sizeof kRequests[0];

struct Chunk {
    milliseconds at;
    std::vector<uint8_t> bytes;
};

struct Run {
    State state = State::kWaiting;
    std::vector<uint8_t> reply;
};

void CheckAnswer(const std::vector<uint8_t> &request, const std::vector<uint8_t> &f) {
    size_t start = 0;
    while (request[start] == dlt645::kWakeUpByte) ++start;
    const uint8_t *q = request.data() + start;
    const size_t n = f.size();
    if (n < 12 || f[0] != 0x68 || f[7] != 0x68 || f[9] + 12u != n || f[n - 1] != 0x16 ||
        dlt645::Checksum(f.data(), n - 2) != f[n - 2]) {
        Fail("the answer is not a well-formed frame");
    }
    if ((f[8] & 0x80) == 0 || (f[8] & 0x1F) != (q[8] & 0x1F)) Fail("the answer is no reply to the function");
    if ((q[8] & 0x1F) != 0x0A) {
        for (size_t i = 1; i <= 6; ++i) {
            if (q[i] != 0xAA && q[i] != f[i]) Fail("the answer comes from another address");
        }
    }
    if ((q[8] & 0x1F) == 0x01 && (f[8] & 0x40) == 0 && (f[9] < 2 || f[10] != q[10] || f[11] != q[11])) {
        Fail("the answer carries another identifier");
    }
}

Run Drive(const std::vector<uint8_t> &request, milliseconds response, milliseconds byte,
          const std::vector<Chunk> &chunks, bool bytewise) {
    ReplyWaiter waiter(request.data(), request.size(), response, byte);
    const dlt645::link::SteadyTime sent{};
    // The bound of a try: the response timeout and a longest frame at the
    // byte timeout a byte.
    const auto bound = sent + response + byte * static_cast<int>(dlt645::meter::FrameReader::kMaxFrame);
    waiter.Start(sent);
    Run run;
    for (const Chunk &chunk : chunks) {
        const auto now = sent + chunk.at;
        const State before = waiter.state();
        const State state = waiter.Check(now);
        if (before != State::kWaiting && state != before) Fail("a decided outcome changed");
        if (state != State::kWaiting) break;
        if (waiter.deadline() > bound) Fail("the deadline lies beyond the bound of a try");
        if (bytewise) {
            for (size_t i = 0; i < chunk.bytes.size() && waiter.state() == State::kWaiting; ++i) {
                if (waiter.Feed(&chunk.bytes[i], 1, now) != 1) Fail("a byte not taken while waiting");
            }
        } else {
            const size_t used = waiter.Feed(chunk.bytes.data(), chunk.bytes.size(), now);
            if (used > chunk.bytes.size()) Fail("took more bytes than given");
            if (used < chunk.bytes.size() && waiter.state() != State::kReply) {
                Fail("bytes left without an answer");
            }
        }
    }
    // Past every deadline the try is decided.
    const State last = waiter.Check(bound + milliseconds(1));
    if (last == State::kWaiting) Fail("still waiting past the bound of a try");
    run.state = last;
    if (last == State::kReply) {
        run.reply = waiter.reply();
        CheckAnswer(request, run.reply);
    }
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const std::vector<uint8_t> &request = kRequests[in.U8() % kRequestCount];
    const milliseconds response(4 * (1 + in.U8()));
    const milliseconds byte(1 + in.U8());
    std::vector<Chunk> chunks;
    milliseconds at{0};
    while (in.Left() != 0) {
        at += milliseconds(2 * in.U8());
        chunks.push_back(Chunk{at, in.Bytes(in.U8() % 64)});
    }
    const Run whole = Drive(request, response, byte, chunks, false);
    const Run pieces = Drive(request, response, byte, chunks, true);
    if (whole.state != pieces.state || whole.reply != pieces.reply) {
        Fail("the bytes in pieces give another outcome than whole");
    }
    return 0;
}

// Meter harness: the fuzz input becomes bytes on a line to a bus of three
// meters, through the stream frame reader. The bytes are taken as they are,
// or built into well-formed requests (68 A0..A5 68 C L DATA+0x33 CS 16) so
// that the meters behind the checksum see them. The reader must give the same
// frames for the bytes whole and in pieces, each frame well-formed; every
// reply must be a well-formed frame from the answering meter that
// Protocol2Param accepts or refuses with a meter's refusal text.
//
// Input layout, read from the front (missing bytes read as zero):
//   mode u8: bit 0 clear = raw, set = requests; piece size u8 (1 + value % 64)
//   raw: the bytes
//   requests, until the input ends: address selector u8 (0 meter 1, 1 meter 2,
//     2 AAAAAAAAAAAA, 3 the broadcast address, 4 AA-padded 0002, else six
//     bytes follow); control selector u8 (below 0xE0 a request function of
//     the table, else the next byte); the data length u8 (modulo 48); the
//     data as values before +0x33; FE bytes in front u8 (modulo 4)
#include <dlt645/dlt645.h>
#include <dlt645/meter.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frames/regions.h"
#include "invariants.h"
#include "frame.h"
#include "texts.h"

namespace {

using dlt645::meter::Bus;
using dlt645::meter::Bytes;
using dlt645fuzz::Fail;
using dlt645fuzz::Input;

constexpr uint8_t kFunctions[] = {0x01, 0x04, 0x08, 0x09, 0x0A, 0x0C, 0x0F, 0x10, 0x15, 0x16, 0x02, 0x81};

Bus MakeBus() {
    std::vector<dlt645::meter::Meter> meters(3);
    dlt645::meter::ParseAddress("000000000001", meters[0].address);
    dlt645::meter::ParseAddress("AAAAAAAA0002", meters[1].address);
    dlt645::meter::ParseAddress("000000000003", meters[2].address);
    meters[2].defaults = false;
    meters[2].rates = {1200, 2400};
    for (dlt645::meter::Meter &m : meters) {
        m.clock = dlt645::meter::MeterClock::Frozen(dlt645::meter::DateTime{2026, 12, 25, 10, 0, 0});
        m.load_kw = 2.0;
    }
    meters[0].Store(0xE012, {0x01, 0x02});
    return Bus(std::move(meters));
}

bool WellFormed(const uint8_t *f, size_t n) {
    return n >= 12 && f[0] == 0x68 && f[7] == 0x68 && f[9] + 12u == n && f[n - 1] == 0x16 &&
           dlt645::Checksum(f, n - 2) == f[n - 2];
}

Bytes Requests(Input &in) {
    Bytes stream;
    while (in.Left() > 0) {
        const uint8_t selector = in.U8();
        Bytes address;
        switch (selector) {
            case 0: address = {0x01, 0, 0, 0, 0, 0}; break;
            case 1: address = {0x02, 0, 0, 0, 0, 0}; break;
            case 2: address = Bytes(6, 0xAA); break;
            case 3: address = Bytes(6, 0x99); break;
            case 4: address = {0x02, 0x00, 0xAA, 0xAA, 0xAA, 0xAA}; break;
            default: address = in.Bytes(6); address.resize(6, 0); break;
        }
        const uint8_t control_selector = in.U8();
        const uint8_t control = control_selector < 0xE0
                                    ? kFunctions[control_selector % sizeof kFunctions]
                                    : in.U8();
        const size_t length = in.U8() % 48;
        Bytes data = in.Bytes(length);
        const size_t wake_up = in.U8() % 4;
        stream.insert(stream.end(), wake_up, 0xFE);
        Bytes frame = dlt645::meter::ReplyFrame({address[0], address[1], address[2], address[3],
                                                 address[4], address[5]},
                                                control, data);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

std::vector<Bytes> Frames(const Bytes &stream, size_t piece) {
    std::vector<Bytes> frames;
    dlt645::meter::FrameReader reader;
    const dlt645::meter::SteadyTime now{};
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t n = at + piece < stream.size() ? piece : stream.size() - at;
        reader.FeedAll(stream.data() + at, n, now, [&](const uint8_t *f, size_t size) {
            frames.emplace_back(f, f + size);
        });
    }
    return frames;
}

bool IsMeterRefusal(const char *message) {
    for (const dlt645::Text text : {dlt645::Text::kErrorIllegalData, dlt645::Text::kErrorDataId,
                                    dlt645::Text::kErrorPassword, dlt645::Text::kRateChangeDenied}) {
        if (std::strcmp(message, dlt645::TextBytes(text)) == 0) return true;
    }
    return false;
}

void CheckReply(const Bus &bus, const dlt645::meter::Exchange &e) {
    using dlt645::meter::Outcome;
    if (e.outcome == Outcome::kBadFrame) Fail("the reader gave the bus a bad frame");
    const bool replied = e.outcome == Outcome::kReply || e.outcome == Outcome::kErrorReply;
    if (replied != !e.reply.empty()) Fail("a reply without its outcome");
    if (!replied) return;
    const Bytes &r = e.reply;
    if (!WellFormed(r.data(), r.size())) Fail("a reply that is no well-formed frame");
    if (e.meter < 0 || static_cast<size_t>(e.meter) >= bus.size()) Fail("no answering meter");
    const dlt645::meter::Address &own = bus.meter(static_cast<size_t>(e.meter)).address;
    if (std::memcmp(r.data() + 1, own.data(), 6) != 0) Fail("a reply without the meter's address");
    if ((r[8] & 0x80) == 0) Fail("a reply without D7");
    if (e.outcome == Outcome::kErrorReply &&
        ((r[8] & 0x40) == 0 || r[9] != 1 || (e.error != 1 && e.error != 2 && e.error != 4))) {
        Fail("an error reply that is not C | 0x40, L 1, one error bit");
    }

    dlt645fuzz::RecordPtr p = dlt645fuzz::NewRecord();
    dlt645test::FillReserved(*p);
    std::memcpy(p->cFrame, r.data(), r.size());
    p->nFrameLen = static_cast<int32_t>(r.size());
    const dlt645fuzz::Snapshot before = dlt645fuzz::Take(*p);
    const int result = Protocol2Param(p.get());
    dlt645fuzz::CheckReply(before, *p, result);
    if (result == 0 && (p->nErrCode != -77 || !IsMeterRefusal(p->cMessage))) {
        Fail("Protocol2Param refused a meter's reply with no meter refusal: " + std::string(p->cMessage));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t mode = in.U8();
    const size_t piece = 1 + in.U8() % 64;
    const Bytes stream = (mode & 1) == 0 ? in.Rest() : Requests(in);

    const std::vector<Bytes> frames = Frames(stream, stream.empty() ? 1 : stream.size());
    if (Frames(stream, piece) != frames) Fail("the frames depend on how the bytes are split");
    if (frames.size() * 12 > stream.size()) Fail("more frames than the bytes hold");
    Bus bus = MakeBus();
    for (const Bytes &frame : frames) {
        if (!WellFormed(frame.data(), frame.size())) Fail("the reader gave out a bad frame");
        CheckReply(bus, bus.Handle(frame.data(), frame.size(), (mode & 2) != 0));
    }
    return 0;
}

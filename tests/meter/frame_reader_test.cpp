// The stream frame reader: whole frames out of bytes in any split, noise and
// FE skipped, every failed check giving up one 0x68 only, partial frames
// dropped after the inter-byte gap.
#include <gtest/gtest.h>

#include <dlt645/meter.h>

#include <chrono>
#include <string>
#include <vector>

#include "meter/meter_support.h"

namespace dlt645metertest {
namespace {

using dlt645::meter::FrameReader;
using namespace std::chrono_literals;

// The read of 9010 from 000000000001: 68, address 01 00 00 00 00 00, 68, C 01,
// L 02, DI0 10+33 = 43, DI1 90+33 = C3; sum 68+01+68+01+02+43+C3 = 2DA -> DA.
const char kRead9010[] = "68 01 00 00 00 00 00 68 01 02 43 C3 DA 16";
// The meter's reply, 1201.00: 81, L 06, data 00 01 12 00 + 33; sum 33D -> 3D.
const char kReply9010[] = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16";

const dlt645::meter::SteadyTime kStart{};

std::vector<std::string> FramesOf(FrameReader &reader, const Bytes &bytes,
                                  dlt645::meter::SteadyTime now = kStart) {
    std::vector<std::string> frames;
    reader.FeedAll(bytes.data(), bytes.size(), now,
                   [&](const uint8_t *frame, size_t size) { frames.push_back(Hex(Bytes(frame, frame + size))); });
    return frames;
}

std::vector<std::string> FramesOf(const std::string &hex) {
    FrameReader reader;
    return FramesOf(reader, FromHex(hex));
}

struct StreamCase {
    const char *name;
    std::string bytes;
    std::vector<std::string> frames;
};

TEST(FrameReader, TakesTheFramesOutOfAStream) {
    const std::string read(kRead9010);
    const std::string reply(kReply9010);
    const StreamCase cases[] = {
        {"one frame", read, {read}},
        {"wake-up bytes and noise in front", "FE FE FE FE 00 11 " + read, {read}},
        {"two frames back to back", read + " " + reply, {read, reply}},
        {"noise between frames", read + " 16 16 " + reply, {read, reply}},
        // The first 68 has 00 where its second 68 should be: given up, and
        // the scan goes on at the next byte, which starts a frame.
        {"a stray 68 in front", "68 " + read, {read}},
        // 3E is not the sum: the frame is given up and the scan finds nothing
        // else in it, then the next frame.
        {"bad checksum, then a frame",
         "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3E 16 " + read, {read}},
        {"no end byte, then a frame", "68 01 00 00 00 00 00 68 01 02 43 C3 DA 17 " + read, {read}},
        // L 03 puts the sum on C3's place: no frame; the frame whose first
        // 68 lies inside it is found again.
        {"L too small", "68 01 00 00 00 00 00 68 01 03 43 C3 DA 16 " + read, {read}},
        {"bad second start byte", "68 01 00 00 00 00 00 69 01 02 43 C3 DA 16 " + read, {read}},
        // A frame inside the data of a frame whose sum fails.
        {"a frame inside a broken one",
         "68 01 00 00 00 00 00 68 01 10 " + read + " 00 00 00 00", {read}},
    };
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramesOf(c.bytes), c.frames);
    }
}

// Every split of a stream of two frames gives the same two frames: the bytes
// in two pieces at every position, and one byte at a time.
TEST(FrameReader, AnySplitGivesTheSameFrames) {
    const Bytes stream = FromHex(std::string("FE FE ") + kRead9010 + " 00 " + kReply9010);
    const std::vector<std::string> want = {kRead9010, kReply9010};
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameReader reader;
        std::vector<std::string> frames = FramesOf(reader, Bytes(stream.begin(), stream.begin() + cut));
        for (const std::string &f : FramesOf(reader, Bytes(stream.begin() + cut, stream.end()))) {
            frames.push_back(f);
        }
        EXPECT_EQ(frames, want) << "cut at " << cut;
    }
    FrameReader reader;
    std::vector<std::string> frames;
    for (const uint8_t byte : stream) {
        for (const std::string &f : FramesOf(reader, Bytes{byte})) frames.push_back(f);
    }
    EXPECT_EQ(frames, want);
}

// Feed stops at the frame's last byte and takes nothing while the frame waits.
TEST(FrameReader, FeedStopsAtTheEndOfAFrame) {
    const Bytes stream = FromHex(std::string(kRead9010) + " " + kReply9010);
    FrameReader reader;
    EXPECT_EQ(reader.Feed(stream.data(), stream.size(), kStart), 14u);
    ASSERT_TRUE(reader.has_frame());
    EXPECT_EQ(reader.Feed(stream.data() + 14, stream.size() - 14, kStart), 0u);
    EXPECT_EQ(Hex(Bytes(reader.frame(), reader.frame() + reader.frame_size())), kRead9010);
    reader.Release();
    EXPECT_FALSE(reader.has_frame());
    EXPECT_EQ(reader.Feed(stream.data() + 14, stream.size() - 14, kStart), 18u);
    EXPECT_TRUE(reader.has_frame());
}

// A frame cut short is dropped when its bytes stop for longer than the gap;
// within the gap its bytes and the next are one stream.
TEST(FrameReader, PartialFrameDroppedAfterTheGap) {
    const Bytes cut = FromHex("68 01 00 00 00 00 00 68 01 02 43");
    const Bytes whole = FromHex(kRead9010);
    {
        FrameReader reader(100ms);
        EXPECT_TRUE(FramesOf(reader, cut, kStart).empty());
        EXPECT_TRUE(reader.has_partial());
        EXPECT_EQ(FramesOf(reader, whole, kStart + 101ms), std::vector<std::string>{kRead9010});
        EXPECT_EQ(reader.counts().cut_short, 1u);
    }
    {
        // Within the gap: 68 01 .. 43 68 01 00 ..., the sum fails at the
        // place L 02 gives it, and the scan finds the whole frame behind.
        FrameReader reader(100ms);
        EXPECT_TRUE(FramesOf(reader, cut, kStart).empty());
        EXPECT_EQ(FramesOf(reader, whole, kStart + 100ms), std::vector<std::string>{kRead9010});
        EXPECT_EQ(reader.counts().cut_short, 0u);
        EXPECT_EQ(reader.counts().checksum, 1u);
    }
    {
        FrameReader reader(100ms);
        FramesOf(reader, cut, kStart);
        reader.Expire(kStart + 50ms);
        EXPECT_TRUE(reader.has_partial());
        reader.Expire(kStart + 150ms);
        EXPECT_FALSE(reader.has_partial());
    }
}

// The counts of what was given up, by kind. Eight zeros after each broken
// frame make the 68 at its position 7 fail at once as a start of its own.
TEST(FrameReader, CountsByKind) {
    FrameReader reader;
    const std::string zeros = " 00 00 00 00 00 00 00 00 ";
    const std::string stream = std::string("FE 00 11 ") +
                               "68 01 00 00 00 00 00 68 01 02 43 C3 DB 16" + zeros +  // checksum
                               "68 01 00 00 00 00 00 68 01 02 43 C3 DA 17" + zeros +  // end byte
                               kRead9010;
    EXPECT_EQ(FramesOf(reader, FromHex(stream)), std::vector<std::string>{kRead9010});
    const dlt645::meter::ReaderCounts &c = reader.counts();
    EXPECT_EQ(c.frames, 1u);
    EXPECT_EQ(c.checksum, 1u);
    EXPECT_EQ(c.end_byte, 1u);
    EXPECT_EQ(c.second_start, 2u);
    EXPECT_EQ(c.cut_short, 0u);
}

}  // namespace
}  // namespace dlt645metertest

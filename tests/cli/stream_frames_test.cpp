// The frames of a raw stream as `dlt645 decode --stream` finds them: a table
// of byte streams (FE, noise, a 0x68 in the noise, a wrong sum, frames cut
// short at the end, what a failed frame leaves, a whole frame behind a false
// start) and the frames, places and lengths each yields, fed whole and byte by
// byte.
#include "stream_input.h"

#include "hex_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// Frames worked by hand; the sum runs from the first 0x68 to the last data byte.
// A read of 9010 from meter 000000000001, 14 bytes:
//   68+01+68+01+02+43+C3 = 1DA, sum DA.
const std::string kRead9010 = "68 01 00 00 00 00 00 68 01 02 43 C3 DA 16 ";
// Its reply, 18 bytes, 1201.00 kWh (00 01 12 00 +33 = 33 34 45 33):
//   68+01+68+81+06+43+C3+33+34+45+33 = 33D, sum 3D.
const std::string kReply9010 = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16 ";
// The same reply with the sum one off.
const std::string kWrongSum = "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3E 16 ";
// A write confirmation (84, L 0) with the sum one off: 68+01+68+84+00 = 155,
// so 55 is right and 56 wrong. After its first 0x68 goes, the 0x68 at
// position 7 starts five bytes that make no frame.
const std::string kWrongConfirmation = "68 01 00 00 00 00 00 68 84 00 56 16 ";

struct Found {
    size_t offset;
    size_t size;
    bool whole;
    size_t announced;

    bool operator==(const Found &other) const {
        return offset == other.offset && size == other.size && whole == other.whole &&
               announced == other.announced;
    }
};

std::ostream &operator<<(std::ostream &out, const Found &found) {
    return out << "{" << found.offset << ", " << found.size << (found.whole ? ", whole" : ", cut")
               << ", " << found.announced << "}";
}

struct StreamCase {
    const char *name;
    std::string stream;
    std::vector<Found> frames;
};

const StreamCase kStreams[] = {
    {"BackToBack", kRead9010 + kReply9010, {{0, 14, true, 0}, {14, 18, true, 0}}},
    // 4 bytes in front; FE between; 33 after: 4 + 14 + 1 = 19.
    {"WakeUpAndNoise", "FE FE 00 11 " + kRead9010 + "FE " + kReply9010 + "33",
     {{4, 14, true, 0}, {19, 18, true, 0}}},
    // 68 22 68 01 00 00 00 00: no 0x68 seven bytes on, so the first goes.
    {"StartByteInNoise", "68 22 " + kReply9010, {{2, 18, true, 0}}},
    {"WrongSumSkipped", kWrongSum + kReply9010, {{18, 18, true, 0}}},
    // 12 bytes of the reply: L (06) is in, so its length 6 + 12 = 18 is known.
    {"CutAfterItsLength", kReply9010 + "68 01 00 00 00 00 00 68 81 06 43 C3",
     {{0, 18, true, 0}, {18, 12, false, 18}}},
    {"CutBeforeItsLength", kReply9010 + "FE FE 68 01 00 00 00",
     {{0, 18, true, 0}, {20, 5, false, 0}}},
    {"OnlyAStartByte", "00 68", {{1, 1, false, 0}}},
    {"RestOfAFailedFrameIsNoise", kReply9010 + kWrongConfirmation, {{0, 18, true, 0}}},
    // A false start, 68 AA..AA 68 81 FF, announces 255 + 12 bytes and holds
    // the reply behind it when the input ends; scanned again from its second
    // byte, the reply at 10 is whole.
    {"WholeFrameBehindAFalseStart", "68 AA AA AA AA AA AA 68 81 FF " + kReply9010,
     {{10, 18, true, 0}}},
    {"NothingButNoise", "FE FE 00 01 02 16", {}},
    {"Empty", "", {}},
};

std::vector<uint8_t> Bytes(const std::string &hex) {
    std::vector<uint8_t> bytes;
    if (!hex.empty()) {
        EXPECT_EQ(AppendHexBytes(hex, &bytes), "") << hex;
    }
    return bytes;
}

// The frames of the stream, fed in pieces of `piece` bytes (0: all at once);
// every frame's bytes checked against the stream at its place.
std::vector<Found> Scan(const std::vector<uint8_t> &stream, size_t piece) {
    std::vector<Found> found;
    long expected_number = 0;
    StreamScanner scanner([&](const StreamFrame &frame) {
        EXPECT_EQ(frame.number, ++expected_number);
        EXPECT_LE(frame.offset + frame.size, stream.size());
        if (frame.offset + frame.size <= stream.size()) {
            EXPECT_EQ(std::vector<uint8_t>(frame.bytes, frame.bytes + frame.size),
                      std::vector<uint8_t>(stream.begin() + static_cast<long>(frame.offset),
                                           stream.begin() +
                                               static_cast<long>(frame.offset + frame.size)));
        }
        found.push_back({frame.offset, frame.size, frame.whole, frame.announced});
        return frame.whole;
    });
    const size_t step = piece == 0 ? stream.size() : piece;
    for (size_t at = 0; at < stream.size(); at += step) {
        scanner.Feed(stream.data() + at, std::min(step, stream.size() - at));
    }
    scanner.Finish();
    bool cut = false;
    for (const Found &frame : found) {
        cut = cut || !frame.whole;
    }
    EXPECT_EQ(scanner.failed(), cut);
    return found;
}

TEST(StreamFrames, EveryFrameInItsPlace) {
    for (const StreamCase &c : kStreams) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> stream = Bytes(c.stream);
        EXPECT_EQ(Scan(stream, 0), c.frames);
        EXPECT_EQ(Scan(stream, 1), c.frames);
        EXPECT_EQ(Scan(stream, 7), c.frames);
    }
}

}  // namespace
}  // namespace dlt645::tool

// The batch path of `dlt645 decode` against references written here from the
// rules of its output, over many random frames (every identifier class of the
// catalogue, random data with letters and 0xBB, requests, refusals): the JSON
// object as nlohmann-json writes ReplyJson, the text form from the field
// table's load functions, a reply record used for frame after frame as a
// fresh one; and its pieces: GBK to UTF-8 as the platform (iconv, or code
// page 936 on Windows) converts a whole text in one run,
// reals as printf's "%.6f", reply bytes read from their text.
#include "gbk.h"
#include "gbk_run.h"
#include "hex_bytes.h"
#include "record_fields.h"
#include "record_json.h"
#include "record_printer.h"
#include "reply.h"
#include "text_buffer.h"
#include "value_parsing.h"

#include <dlt645/catalog.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frames/frame.h"

namespace dlt645::tool {
namespace {

// Frames of every kind a capture holds.
class Frames {
public:
    // Both ends of each catalogue row go into ids_, so the ends of a range are drawn as often as
    // each other. The seed is fixed by each test, which makes the frame behind a failing index
    // come up again on the next run.
    explicit Frames(uint32_t seed) : rng_(seed) {
        for (const catalog::Row &row : catalog::Rows()) {
            ids_.push_back(row.first);
            ids_.push_back(row.last);
        }
    }

    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

    // Three draws in seven give two decimal digits, the usual content. The other cases give 0xBB,
    // any byte, a byte from A0 to AF, or a decimal high digit with a letter below it: a 4 and a 2
    // drawn in case 3 make 0x4C.
    uint8_t DataByte() {
        switch (Below(7)) {
            case 0:
                return 0xBB;
            case 1:
                return static_cast<uint8_t>(Below(256));
            case 2:
                return static_cast<uint8_t>(0xA0 | Below(16));
            case 3:
                return static_cast<uint8_t>(Below(10) << 4 | (10 + Below(6)));
            default:
                return static_cast<uint8_t>(Below(10) << 4 | Below(10));
        }
    }

    // Builds a well-formed frame first and then damages some of them. The draws are independent,
    // so one frame can carry several kinds of damage at once.
    std::vector<uint8_t> Next() {
        // 0x81 fills four of the sixteen places, so it is drawn about a quarter of the time.
        // Below(16) further down indexes this table, so its bound has to follow the number of
        // entries.
        static constexpr uint8_t kControls[] = {0x81, 0x81, 0x81, 0x81, 0xC1, 0xA1, 0x8C, 0x8F,
                                                0x84, 0x82, 0x88, 0x8D, 0x01, 0x04, 0xC4, 0x91};
        const uint16_t id = Below(10) == 0 ? static_cast<uint16_t>(Below(65536))
                                           : ids_[Below(static_cast<uint32_t>(ids_.size()))];
        // n counts the identifier bytes too and stays under 200, so the data length fits in the
        // frame's one length byte.
        const size_t n = Below(6) == 0 ? Below(200) : Below(24);
        std::vector<uint8_t> data;
        // The identifier goes in low byte first: 0x9010 becomes 10 90. With n at 0 or 1 these two
        // bytes still stand, since the loop below only adds. One frame in twelve starts without
        // them, and its data is random from the first byte or empty.
        if (Below(12) != 0) data = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
        while (data.size() < n) data.push_back(DataByte());
        std::vector<uint8_t> address(6);
        for (uint8_t &byte : address) byte = static_cast<uint8_t>(Below(256));
        std::vector<uint8_t> frame = dlt645test::Frame(
            address, Below(20) == 0 ? static_cast<uint8_t>(Below(256)) : kControls[Below(16)],
            data);
        // The sum is the last byte but one only while nothing follows the end byte, so this comes
        // before the steps that append or cut. Flipping one bit makes the sum differ from the
        // right one every time.
        if (Below(25) == 0) frame[frame.size() - 2] ^= 1;                       // a wrong sum
        if (Below(6) == 0) frame.insert(frame.begin(), Below(5), 0xFE);         // wake-up bytes
        if (Below(10) == 0) frame.push_back(static_cast<uint8_t>(Below(256)));  // a byte after it
        // Cutting comes last and can fall anywhere, wake-up bytes included. The new size runs from
        // 0 to the full size, so an empty frame and an uncut one both occur.
        if (Below(15) == 0) frame.resize(Below(static_cast<uint32_t>(frame.size()) + 1));
        return frame;
    }

private:
    std::mt19937 rng_;
    std::vector<uint16_t> ids_;
};

// GBK to UTF-8 as the tool always converted: the platform's conversion over
// the whole text, a replacement and on from the next byte where it stops.
std::string WholeTextUtf8(std::string_view gbk) {
    // ConvertRun moves the view past what it has converted, so after a stop the first byte left is
    // the one it could not take. "a\xFF-" gives "a", then U+FFFD for FF, then a second run gives
    // "-".
    std::string utf8;
    while (!gbk.empty()) {
        if (ConvertRun(RunDirection::kGbkToUtf8, &gbk, &utf8)) break;
        utf8 += "\xEF\xBF\xBD";
        gbk.remove_prefix(1);
    }
    return utf8;
}

// "%.6f", then zeros dropped from the right while more than two decimals remain.
std::string PrintfReal(double value) {
    // The longest finite double has 309 digits before the point; with a sign, the point, six
    // decimals and the ending NUL that is 318 characters, so nothing is cut.
    char text[512];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string shown = text;
    // point + 3 is the length with two decimals: "2.500000" has its point at 1 and stops at four
    // characters, "2.50", while "123456.785000" stops earlier at the 5.
    const size_t point = shown.find('.');
    if (point != std::string::npos) {
        while (shown.size() > point + 3 && shown.back() == '0') shown.pop_back();
    }
    return shown;
}

// A line break inside a value becomes a backslash and an n, so each value keeps to its own line.
// The search runs on the UTF-8 text, where the byte 0A cannot be part of a longer character.
std::string ShownText(std::string_view gbk) {
    std::string shown;
    for (const char c : WholeTextUtf8(gbk)) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// The text form from the field rows: each field that differs from a zeroed
// record as its row reads it back, then the lists.
std::string TextForm(const PROTOCOL_PARAM &p) {
    // A continue inside the switch goes on to the next field row, so a skipped field leaves no
    // line at all. Rows without a load function have nothing to read back and are passed over
    // first.
    std::string text;
    for (const FieldRow &row : RecordFields()) {
        if (row.load == nullptr) continue;
        const FieldValue value = row.load(p);
        std::string shown;
        switch (row.kind) {
            case FieldKind::kInteger:
                if (value.integer == 0) continue;
                // The identifier is the one integer shown in hexadecimal, padded to four digits:
                // 0x40F reads 0x040F.
                if (std::string(row.name) == "wDataId") {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(value.integer));
                    shown = hex;
                } else {
                    shown = std::to_string(value.integer);
                }
                break;
            case FieldKind::kReal:
                // Negative zero equals 0.0 and is skipped as well; a NaN equals nothing and is
                // shown.
                if (value.real == 0.0) continue;
                shown = PrintfReal(value.real);
                break;
            case FieldKind::kText:
                // The whole field counts here, not just the text before its first NUL. A field
                // that starts with NUL but has other bytes behind it still gets a line, with an
                // empty value.
                if (value.text.find_first_not_of('\0') == std::string_view::npos) continue;
                shown = ShownText(value.text.substr(0, value.text.find('\0')));
                break;
            default:
                continue;
        }
        text += std::string(row.name) + ": " + shown + "\n";
    }
    // The lists follow all the fields, one line an element with its index; an empty list adds
    // nothing.
    for (int32_t i = 0; i < p.aString.GetSize(); ++i) {
        text += "aString[" + std::to_string(i) + "]: " + ShownText(p.aString.GetAt(i)) + "\n";
    }
    for (int32_t i = 0; i < p.aDWord.GetSize(); ++i) {
        text += "aDWord[" + std::to_string(i) + "]: " + std::to_string(p.aDWord.GetAt(i)) + "\n";
    }
    return text;
}

// Three forms of the same reply are compared: with a line number, without one, and with the frame
// number and offset of a stream. Decoding results are not checked, so refused and damaged frames
// are compared too.
TEST(BulkOutput, JsonIsWhatNlohmannWritesOfReplyJson) {
    Frames frames(11);
    for (int i = 0; i < 4000; ++i) {
        const std::vector<uint8_t> bytes = frames.Next();
        auto reply = std::make_unique<DecodedReply>();
        DecodeFrame(bytes, reply.get());
        const long line = i + 1;
        nlohmann::ordered_json object;
        object["line"] = line;
        // An ordered_json keeps keys in the order they were added, so "line" has to be set before
        // the reply's own keys are merged in. The comparison is of text, where a different order
        // would fail.
        object.update(ReplyJson(*reply));
        TextBuffer out;
        AppendReplyJson(*reply, &line, out);
        ASSERT_EQ(out.str(), JsonLine(object)) << i;
        // The Append functions add to the buffer, so it is emptied before each new form.
        out.clear();
        AppendReplyJson(*reply, nullptr, out);
        ASSERT_EQ(out.str(), JsonLine(ReplyJson(*reply))) << i;
        // Offsets run from 0 to 147963, so numbers of one to six digits are written.
        const size_t offset = static_cast<size_t>(i) * 37;
        nlohmann::ordered_json placed;
        placed["frame"] = line;
        placed["offset"] = offset;
        placed.update(ReplyJson(*reply));
        out.clear();
        AppendStreamReplyJson(*reply, line, offset, out);
        ASSERT_EQ(out.str(), JsonLine(placed)) << i;
    }
}

TEST(BulkOutput, ErrorsAreWhatNlohmannWrites) {
    // The first reason needs no escaping. The second mixes a three-byte character with quotes, a
    // backslash, a tab and the control byte 01. The third holds a character cut short and the byte
    // FF, neither of them valid UTF-8.
    for (const std::string &reason : {std::string("odd number of hexadecimal digits"),
                                      std::string("'\xE7\x94\xB5' is not \"a\" \\ digit\t\x01"),
                                      std::string("cut \xE7\x94 short \xFF")}) {
        nlohmann::ordered_json object;
        object["line"] = 7L;
        object["error"] = reason;
        TextBuffer out;
        AppendLineError(7, reason, out);
        EXPECT_EQ(out.str(), JsonLine(object));
        nlohmann::ordered_json placed;
        placed["frame"] = 7L;
        placed["offset"] = size_t{4096};
        placed["error"] = reason;
        placed["bytes"] = "68 01 00";
        out.clear();
        AppendStreamError(7, 4096, reason, "68 01 00", out);
        EXPECT_EQ(out.str(), JsonLine(placed));
    }
}

TEST(BulkOutput, TextFormIsTheFieldRowsRule) {
    Frames frames(12);
    for (int i = 0; i < 4000; ++i) {
        auto reply = std::make_unique<DecodedReply>();
        DecodeFrame(frames.Next(), reply.get());
        ASSERT_EQ(FormatRecord(reply->record), TextForm(reply->record)) << i;
    }
}

// The reused reply is never cleared here, so anything DecodeFrame leaves from an earlier frame,
// such as a list or a longer text, shows up as a difference from the fresh one.
TEST(BulkOutput, AReusedReplyDecodesAsAFreshOne) {
    Frames frames(13);
    auto reused = std::make_unique<DecodedReply>();
    for (int i = 0; i < 4000; ++i) {
        const std::vector<uint8_t> bytes = frames.Next();
        auto fresh = std::make_unique<DecodedReply>();
        DecodeFrame(bytes, fresh.get());
        DecodeFrame(bytes, reused.get());
        ASSERT_EQ(reused->result, fresh->result) << i;
        ASSERT_EQ(reused->kind, fresh->kind) << i;
        ASSERT_EQ(Summary(*reused), Summary(*fresh)) << i;
        ASSERT_EQ(FormatRecord(reused->record), FormatRecord(fresh->record)) << i;
        // Compares the full array rather than its text, so bytes of a longer earlier frame left
        // behind the current one are found even after a NUL.
        ASSERT_EQ(
            std::memcmp(reused->record.cFrame, fresh->record.cFrame, sizeof fresh->record.cFrame),
            0)
            << i;
        ASSERT_EQ(reused->record.nAltDataId, fresh->record.nAltDataId) << i;
    }
}

TEST(BulkOutput, GbkIsIconvsWholeTextConversion) {
    std::mt19937 rng(14);
    const auto below = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    // Two-byte characters, among them one whose second byte is 5C, the ASCII backslash, which must
    // not be taken for a character of its own.
    const std::string kCharacters[] = {"\xB5\xE7", "\xB1\xED", "\xA3\xAC", "\x81\x40",
                                       "\xFE\x4F", "\xA1\xA4", "\xB5\x5C", "\xD6\xD0"};
    std::vector<std::string> seen;
    for (int i = 0; i < 20000; ++i) {
        std::string gbk;
        if (!seen.empty() && below(4) == 0) {
            gbk = seen[below(static_cast<uint32_t>(seen.size()))];  // a text again: the kept one
        } else {
            const size_t n = below(5) == 0 ? below(120) : below(30);
            // A step can add two bytes, so a text may end one byte past n. Single bytes can be
            // NUL, and a lead byte may pair with whatever the next step adds.
            while (gbk.size() < n) {
                switch (below(5)) {
                    case 0:
                        gbk += static_cast<char>(below(128));
                        break;
                    case 1:
                        gbk += static_cast<char>(0x80 + below(128));
                        break;
                    case 2:
                        // The lead byte runs from 81 to FE and the second is any byte, so pairs
                        // GBK does not have are included.
                        gbk += static_cast<char>(0x81 + below(126)),
                            gbk += static_cast<char>(below(256));
                        break;
                    default:
                        gbk += kCharacters[below(8)];
                        break;
                }
            }
            seen.push_back(gbk);
        }
        ASSERT_EQ(GbkToUtf8(gbk), WholeTextUtf8(gbk)) << Printable(gbk);
    }
}

TEST(BulkOutput, RealsAsPrintfWritesThem) {
    std::mt19937_64 rng(15);
    // Edge values: both zeros, numbers on each side of half the sixth decimal, a subnormal, very
    // large numbers, infinities and NaNs of both signs, and an integer too large for a double to
    // hold exactly.
    std::vector<double> values = {0.0,      -0.0,       1.0,          -1.0,  0.5,
                                  1e-7,     5e-7,       4.9999995e-7, 1e300, -1e300,
                                  1e22,     123456.785, 0.0000005,    2.5,   1e-320,
                                  HUGE_VAL, -HUGE_VAL,  NAN,          -NAN,  9007199254740993.0};
    // Each round adds three values: a random bit pattern, which may be a NaN or an infinity; an
    // amount from 0 to 999999.99; and one from -100 to 99.9999. The last is cast to a signed type
    // before the subtraction, which would wrap in an unsigned one.
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = rng();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 100000000)) * 0.01);
        values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000) *
                         0.0001);
    }
    for (const double value : values) {
        // Infinities and NaNs as glibc's printf spells them; the C run time of
        // Windows spells them its own way.
        const std::string expected =
            std::isfinite(value) ? PrintfReal(value)
            : std::isnan(value)  ? (std::signbit(value) ? "-nan" : "nan")
                                 : (value < 0 ? "-inf" : "inf");
        ASSERT_EQ(FormatReal(value), expected) << value;
    }
}

// Reply bytes from their text: two digits a byte, separators anywhere, 0x in
// front of a byte; refused text appends nothing.
std::string ReadBytes(std::string_view text, std::vector<uint8_t> *bytes) {
    // Bytes collect here and reach the caller only at the end, so a refusal halfway leaves the
    // caller's bytes as they were.
    std::vector<uint8_t> read;
    // The first digit of a byte waits in high, and -1 means none is waiting. Separators do not
    // touch it, so "F E" reads as FE.
    int high = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == ',' || c == '-') continue;
        // The prefix counts only where a byte would begin. In "60x8" the 0 completes 60, so the x
        // is met as a digit and refused.
        if (high < 0 && c == '0' && i + 1 < text.size() &&
            (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            ++i;
            continue;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0) return "refused";
        if (high < 0) {
            high = digit;
        } else {
            read.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // A digit still waiting means an odd count. A text of separators or a bare 0x has read nothing
    // and is refused too.
    if (high >= 0 || read.empty()) return "refused";
    bytes->insert(bytes->end(), read.begin(), read.end());
    return {};
}

TEST(BulkOutput, ReplyBytesAsTheCharacterRuleReadsThem) {
    std::mt19937 rng(16);
    const std::string kAlphabet = "0123456789ABCDEFabcdef  ,-\txX0G\r";
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const size_t n = rng() % 40;
        // Even rounds stay close to valid text, so most are accepted; odd rounds draw from the
        // alphabet at random and mainly reach refusals. A length of 0 gives the empty text in
        // both.
        if (i % 2 == 0) {  // the usual form, a character changed now and then
            for (size_t b = 0; b < n; ++b) {
                text += "0123456789ABCDEF"[rng() % 16];
                text += "0123456789ABCDEF"[rng() % 16];
                if (b + 1 < n) text += ' ';
            }
            if (!text.empty() && rng() % 3 == 0)
                text[rng() % text.size()] = kAlphabet[rng() % kAlphabet.size()];
        } else {
            for (size_t c = 0; c < n; ++c) text += kAlphabet[rng() % kAlphabet.size()];
        }
        // The byte 55 stands for earlier content: it has to stay in front of accepted bytes and be
        // all that remains after a refusal.
        std::vector<uint8_t> got = {0x55};
        std::vector<uint8_t> expected = {0x55};
        const std::string reason = AppendHexBytes(text, &got);
        const std::string rule = ReadBytes(text, &expected);
        // Only acceptance or refusal is compared, as ReadBytes has a single reason for every
        // refusal.
        ASSERT_EQ(reason.empty(), rule.empty()) << text;
        ASSERT_EQ(got, expected) << text;
    }
}

}  // namespace
}  // namespace dlt645::tool

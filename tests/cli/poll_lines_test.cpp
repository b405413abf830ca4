// The parts of `dlt645 poll` that need no line: CSV fields quoted as RFC 4180
// says, the CSV line of a reply and of a failed exchange, and the meters file
// (endpoints named canonically, addresses with all twelve digits, comments,
// and the line number of the first line refused).
#include "poll_meters.h"
#include "poll_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// Runs the text handling of polling on fixed input, so no port or socket is opened. A frame read
// by DecodeFrame is attached to a PolledExchange, from which PollCsvLine builds the row and
// CountOf picks the tally. The meters tests let AddMetersText and AddMeterWord fill one vector of
// PolledLine, and both give an empty string on success.
struct FieldCase {
    const char *text;
    const char *written;
};

// A comma, a quote, LF or a lone CR puts the field in quotes, and an inner quote is doubled, so
// the row with two inner quotes grows by four characters. Semicolons and Chinese text stay bare.
const FieldCase kFields[] = {
    {"", ""},
    {"1201.00", "1201.00"},
    {"forward active energy, total", "\"forward active energy, total\""},
    {"a \"quoted\" word", "\"a \"\"quoted\"\" word\""},
    {"two\nlines", "\"two\nlines\""},
    {"cr\r", "\"cr\r\""},
    {"12;34;56", "12;34;56"},
    {"数据标识符错！？！？", "数据标识符错！？！？"},
};

TEST(PollCsv, FieldsQuotedAsRfc4180Says) {
    for (const FieldCase &c : kFields) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvField(c.text), c.written);
    }
}

TEST(PollCsv, ReplyLineAndFailedLine) {
    // 9010 from 000000000001: data 00 01 12 00 + 33, the sum from the first 68.
    const std::vector<uint8_t> frame = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81,
                                        0x06, 0x43, 0xC3, 0x33, 0x34, 0x45, 0x33, 0x3D, 0x16};
    auto reply = std::make_unique<DecodedReply>();
    DecodeFrame(frame, reply.get());
    PolledExchange exchange;
    exchange.time = "2026-12-25T10:00:00.125+08:00";
    exchange.endpoint = "tcp://127.0.0.1:8899";
    exchange.address = "000000000001";
    exchange.id = 0x9010;
    exchange.result.outcome = link::Outcome::kReply;
    exchange.result.reply = frame;
    // The exchange only borrows this pointer, so reply has to outlive it and its copies.
    exchange.reply = reply.get();
    // Nine columns: the last holds the message and is empty here, which leaves the comma before
    // the newline.
    EXPECT_EQ(PollCsvLine(exchange),
              "2026-12-25T10:00:00.125+08:00,tcp://127.0.0.1:8899,000000000001,9010,"
              "\"forward active energy, total\",1201.00,kWh,accepted,\n");
    EXPECT_EQ(CountOf(exchange), PollCount::kAccepted);

    PolledExchange silent = exchange;
    // The copy still carries the reply bytes and the decoded pointer, so both are cleared; the
    // item name in its row then has to come from the id.
    silent.result = link::Result{};
    silent.result.outcome = link::Outcome::kNoReply;
    silent.result.message = "no reply from 000000000001 after 3 tries";
    silent.reply = nullptr;
    EXPECT_EQ(PollCsvLine(silent),
              "2026-12-25T10:00:00.125+08:00,tcp://127.0.0.1:8899,000000000001,9010,"
              "\"forward active energy, total\",,,no-reply,no reply from 000000000001 after 3 tries\n");
    EXPECT_EQ(CountOf(silent), PollCount::kNoReply);
}

TEST(PollMeters, FileLinesGroupedByEndpoint) {
    const std::string text =
        "# endpoint address\n"
        "tcp://127.0.0.1:4001 1\n"
        "\n"
        "  serial:/dev/ttyUSB0\t00000000ab12   # the second line\r\n"
        "tcp://127.0.0.1:4001   000000000002\n";
    std::vector<PolledLine> lines;
    ASSERT_EQ(AddMetersText(text, "meters.txt", &lines), "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "tcp://127.0.0.1:4001");
    // The third entry joins the first although a serial line stands between them, and "1" is
    // padded to twelve digits.
    EXPECT_EQ(lines[0].addresses, (std::vector<std::string>{"000000000001", "000000000002"}));
    // An endpoint given without settings is stored with its defaults written out.
    EXPECT_EQ(lines[1].text, "serial:/dev/ttyUSB0?baud=2400&parity=even");
    EXPECT_EQ(lines[1].addresses, (std::vector<std::string>{"00000000AB12"}));
    ASSERT_EQ(AddMeterWord("tcp://127.0.0.1:4001,3", &lines), "");
    EXPECT_EQ(lines[0].addresses.back(), "000000000003");
}

struct RefusedCase {
    const char *text;
    const char *starts;  // the start of the reason
};

const RefusedCase kRefused[] = {
    {"tcp://127.0.0.1:4001\n", "m.txt:1: not ENDPOINT ADDRESS"},
    {"# one\ntcp://127.0.0.1:4001 1 2\n", "m.txt:2: more than ENDPOINT ADDRESS"},
    {"\n\nudp://127.0.0.1:4001 1\n", "m.txt:3: 'udp://127.0.0.1:4001': "},
    {"tcp://127.0.0.1:4001 1234567890123\n", "m.txt:1: '1234567890123': "},
    {"tcp://127.0.0.1:4001 12G4\n", "m.txt:1: '12G4': "},
};

TEST(PollMeters, FirstRefusedLineNamed) {
    for (const RefusedCase &c : kRefused) {
        SCOPED_TRACE(c.text);
        std::vector<PolledLine> lines;
        const std::string reason = AddMetersText(c.text, "m.txt", &lines);
        // substr cuts to what is there, so an empty reason fails the comparison instead of
        // throwing.
        EXPECT_EQ(reason.substr(0, std::string(c.starts).size()), c.starts) << reason;
    }
}

}  // namespace
}  // namespace dlt645::tool

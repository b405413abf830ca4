// Many threads, each with its own records, build and decode a mixed set of
// requests and replies at once; every result must equal the one computed on a
// single thread first. Built with ThreadSanitizer by the test command, it
// shows that the entries share no mutable state.
#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Everything a call leaves in a record: the bytes of every field but the two
// arrays (whose pointers differ from record to record), then their contents.
struct Outcome {
    int result = 0;
    std::vector<uint8_t> fields;
    std::vector<std::string> strings;
    std::vector<uint32_t> dwords;

    bool operator==(const Outcome &other) const {
        return result == other.result && fields == other.fields && strings == other.strings &&
               dwords == other.dwords;
    }
};

Outcome Capture(int result, const PROTOCOL_PARAM &p) {
    Outcome out;
    out.result = result;
    const auto *bytes = reinterpret_cast<const uint8_t *>(&p);
    const size_t arrays_begin = offsetof(PROTOCOL_PARAM, aString);
    const size_t arrays_end = offsetof(PROTOCOL_PARAM, byDirection);
    out.fields.assign(bytes, bytes + arrays_begin);
    out.fields.insert(out.fields.end(), bytes + arrays_end, bytes + sizeof p);
    for (int32_t i = 0; i < p.aString.GetSize(); ++i) {
        out.strings.emplace_back(p.aString.GetAt(i));
    }
    for (int32_t i = 0; i < p.aDWord.GetSize(); ++i) {
        out.dwords.push_back(p.aDWord.GetAt(i));
    }
    return out;
}

// A reply frame: 68, address 01 00 00 00 00 00, 68, control, L, the data
// bytes plus 0x33, the sum of everything from the first 68, 16.
std::vector<uint8_t> Reply(uint8_t control, const std::vector<uint8_t> &data) {
    std::vector<uint8_t> frame = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, control,
                                  static_cast<uint8_t>(data.size())};
    for (const uint8_t byte : data) {
        frame.push_back(static_cast<uint8_t>(byte + 0x33));
    }
    uint8_t sum = 0;
    for (const uint8_t byte : frame) {
        sum = static_cast<uint8_t>(sum + byte);
    }
    frame.push_back(sum);
    frame.push_back(0x16);
    return frame;
}

using Fill = std::function<void(PROTOCOL_PARAM &)>;

struct Case {
    const char *name;
    bool request;  // Param2Protocol when true, Protocol2Param otherwise
    Fill fill;
};

Fill ReplyOf(std::vector<uint8_t> frame) {
    return [frame](PROTOCOL_PARAM &p) {
        std::memcpy(p.cFrame, frame.data(), frame.size());
        p.nFrameLen = static_cast<int32_t>(frame.size());
    };
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"read 9010", true, [](PROTOCOL_PARAM &p) {
                         p.wDataId = 0x9010;
                         std::strcpy(p.cAddress, "000000000001");
                         p.byReadFlag = 1;
                     }});
    cases.push_back({"write C010", true, [](PROTOCOL_PARAM &p) {
                         p.wDataId = 0xC010;
                         std::strcpy(p.cAddress, "000000000001");
                         std::strcpy(p.cPassword, "0012345678");
                         p.nYear = 2009;
                         p.nMonth = 7;
                         p.nDay = 15;
                         p.nWeek = 3;
                     }});
    cases.push_back({"block write C32F", true, [](PROTOCOL_PARAM &p) {
                         p.wDataId = 0xC32F;
                         std::strcpy(p.cAddress, "000000000001");
                         std::strcpy(p.cPassword, "0012345678");
                         for (int i = 0; i < 12; ++i) {
                             p.aString.Add("0101");
                             p.aDWord.Add(static_cast<uint32_t>(i % 4 + 1));
                         }
                     }});
    cases.push_back({"rate change", true, [](PROTOCOL_PARAM &p) {
                         p.wDataId = 0xFC0C;
                         std::strcpy(p.cAddress, "000000000001");
                         p.nValue = 9600;
                     }});
    cases.push_back({"refused block read", true, [](PROTOCOL_PARAM &p) {
                         p.wDataId = 0x901F;
                         p.byReadFlag = 1;
                     }});
    cases.push_back({"reply 9010", false,
                     ReplyOf(Reply(0x81, {0x10, 0x90, 0x00, 0x01, 0x12, 0x00}))});
    cases.push_back({"reply C020", false, ReplyOf(Reply(0x81, {0x20, 0xC0, 0x2B}))});
    cases.push_back({"reply 901F", false,
                     ReplyOf(Reply(0x81, {0x1F, 0x90, 0x78, 0x56, 0x34, 0x12, 0x90, 0x78, 0x56,
                                          0x34, 0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x05,
                                          0x80, 0x83}))});
    std::vector<uint8_t> day_table = {0x3F, 0xC3};
    for (int i = 0; i < 200; ++i) {
        day_table.push_back(static_cast<uint8_t>((i * 7) % 0x60));
    }
    cases.push_back({"reply C33F", false, ReplyOf(Reply(0x81, day_table))});
    std::vector<uint8_t> bad_sum = Reply(0x81, {0x10, 0x90, 0x00, 0x01, 0x12, 0x00});
    bad_sum[bad_sum.size() - 2] ^= 0x01;
    cases.push_back({"bad checksum", false, ReplyOf(bad_sum)});
    cases.push_back({"error reply", false, ReplyOf(Reply(0xC1, {0x04}))});
    cases.push_back({"rate confirmation", false, ReplyOf(Reply(0x8C, {0x40}))});
    return cases;
}

Outcome Run(const Case &c) {
    PROTOCOL_PARAM p{};
    c.fill(p);
    const int result = c.request ? Param2Protocol(&p) : Protocol2Param(&p);
    return Capture(result, p);
}

}  // namespace

int main() {
    const std::vector<Case> cases = Cases();
    std::vector<Outcome> expected;
    expected.reserve(cases.size());
    for (const Case &c : cases) {
        expected.push_back(Run(c));
    }

    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the cases from its own starting point so
                // that different entries and decoders run side by side.
                for (size_t k = 0; k < cases.size(); ++k) {
                    const size_t i = (k + static_cast<size_t>(t)) % cases.size();
                    if (!(Run(cases[i]) == expected[i])) {
                        ++mismatches[static_cast<size_t>(t)];
                    }
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }

    int total = 0;
    for (int t = 0; t < kThreads; ++t) {
        total += mismatches[static_cast<size_t>(t)];
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        std::printf("%-20s result %d\n", cases[i].name, expected[i].result);
    }
    std::printf("%d threads x %d rounds x %zu cases: %d mismatches\n", kThreads, kRounds,
                cases.size(), total);
    return total == 0 ? 0 : 1;
}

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

#include "frames/fields.h"
#include "frames/frame.h"
#include "frames/request.h"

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
    out.strings = dlt645test::StringsOf(p);
    out.dwords = dlt645test::DwordsOf(p);
    return out;
}

using Fill = std::function<void(PROTOCOL_PARAM &)>;

struct Case {
    const char *name;
    bool request;  // Param2Protocol when true, Protocol2Param otherwise
    Fill fill;
};

Fill RequestOf(dlt645test::Request request) {
    return [request](PROTOCOL_PARAM &p) { request.FillInto(p); };
}

Fill ReplyOf(std::vector<uint8_t> frame) {
    return [frame](PROTOCOL_PARAM &p) { dlt645test::LoadReply(p, frame); };
}

std::vector<Case> Cases() {
    using dlt645test::ReadReply;
    using dlt645test::ReplyFrame;
    using dlt645test::Request;
    std::vector<Case> cases;
    cases.push_back({"read 9010", true, RequestOf(dlt645test::Read(0x9010))});
    cases.push_back(
        {"write C010", true, RequestOf(dlt645test::Write(0xC010).Date(2009, 7, 15).Week(3))});
    std::vector<uint32_t> tables;
    for (int i = 0; i < 12; ++i) tables.push_back(static_cast<uint32_t>(i % 4 + 1));
    cases.push_back({"block write C32F", true,
                     RequestOf(dlt645test::Write(0xC32F)
                                   .Strings(std::vector<std::string>(12, "0101"))
                                   .Dwords(tables))});
    cases.push_back(
        {"rate change", true, RequestOf(Request(0xFC0C).Address("000000000001").Value(9600))});
    cases.push_back({"refused block read", true, RequestOf(Request(0x901F).Read())});
    cases.push_back({"reply 9010", false, ReplyOf(ReadReply(0x9010, {0x00, 0x01, 0x12, 0x00}))});
    cases.push_back({"reply C020", false, ReplyOf(ReadReply(0xC020, {0x2B}))});
    cases.push_back(
        {"reply 901F", false,
         ReplyOf(ReadReply(0x901F, {0x78, 0x56, 0x34, 0x12, 0x90, 0x78, 0x56, 0x34, 0x01, 0x34,
                                    0x12, 0x78, 0x56, 0x34, 0x12, 0x05, 0x80, 0x83}))});
    std::vector<uint8_t> day_table;
    for (int i = 0; i < 200; ++i) {
        day_table.push_back(static_cast<uint8_t>((i * 7) % 0x60));
    }
    cases.push_back({"reply C33F", false, ReplyOf(ReadReply(0xC33F, day_table))});
    cases.push_back(
        {"bad checksum", false,
         ReplyOf(dlt645test::WithBadChecksum(ReadReply(0x9010, {0x00, 0x01, 0x12, 0x00})))});
    cases.push_back({"error reply", false, ReplyOf(ReplyFrame(0xC1, {0x04}))});
    cases.push_back({"rate confirmation", false, ReplyOf(ReplyFrame(0x8C, {0x40}))});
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

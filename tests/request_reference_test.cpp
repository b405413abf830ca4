// Request frames against references worked out here from the rules, over many
// random records: the address field from any text the host may leave in
// cAddress (12 digits of either case, AA, short texts, letters that are no
// digits, a NUL among the digits, a field without any NUL), and the read
// frame of identifiers of every class. The codec reads a plain 12-digit
// address and writes a read's frame at fixed places; these rules are the
// general ones.
#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/hex.h"

namespace dlt645test {
namespace {

constexpr uint8_t kWakeUp = 0xFE;
constexpr int32_t kBuilderRefused = -77;

// The value of a hexadecimal digit of either case, -1 for any other byte.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The address text the request entry leaves: the field up to its NUL; one
// of no or of more than 12 characters (32 bytes without a NUL among them)
// becomes AAAAAAAAAAAA.
std::string AddressText(const char (&field)[32]) {
    size_t length = 0;
    while (length < sizeof field && field[length] != '\0') ++length;
    if (length == 0 || length > 12) return "AAAAAAAAAAAA";
    return std::string(field, length);
}

// The six address bytes as sent, A0 first: "0" put in front up to 12 digits,
// the last pair of the text first. Empty when a character is no digit.
std::vector<uint8_t> AddressField(const std::string &text) {
    std::string digits = std::string(12 - text.size(), '0') + text;
    std::vector<uint8_t> bytes;
    for (size_t pair = 6; pair-- > 0;) {
        const int high = DigitValue(digits[2 * pair]);
        const int low = DigitValue(digits[2 * pair + 1]);
        if (high < 0 || low < 0) return {};
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

// FE FE FE FE 68 A0..A5 68 C L DATA CS 16: the data given before +0x33, the
// sum of every byte from the first 0x68 to the last data byte.
std::vector<uint8_t> Frame(const std::vector<uint8_t> &address, uint8_t control,
                           const std::vector<uint8_t> &data) {
    std::vector<uint8_t> frame(4, kWakeUp);
    frame.push_back(0x68);
    frame.insert(frame.end(), address.begin(), address.end());
    frame.push_back(0x68);
    frame.push_back(control);
    frame.push_back(static_cast<uint8_t>(data.size()));
    for (const uint8_t byte : data) frame.push_back(static_cast<uint8_t>(byte + 0x33));
    unsigned sum = 0;
    for (size_t i = 4; i < frame.size(); ++i) sum += frame[i];
    frame.push_back(static_cast<uint8_t>(sum & 0xFF));
    frame.push_back(0x16);
    return frame;
}

std::vector<uint8_t> FrameOf(const PROTOCOL_PARAM &p) {
    return std::vector<uint8_t>(p.cFrame, p.cFrame + (p.nFrameLen > 0 ? p.nFrameLen : 0));
}

class RandomTexts {
public:
    explicit RandomTexts(uint32_t seed) : rng_(seed) {}

    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

    char Digit() { return "0123456789ABCDEFabcdef"[Below(22)]; }
    char NoDigit() {
        static const char kOthers[] = "GgHZz -+.:/xX";
        return Below(4) == 0 ? static_cast<char>(0x80 + Below(128)) : kOthers[Below(sizeof kOthers - 1)];
    }

    // A 32-byte address field of one of the kinds a host leaves; the bytes
    // after the first NUL are noise.
    void Fill(char (&field)[32]) {
        for (char &c : field) c = static_cast<char>(Below(256));
        const uint32_t kind = Below(8);
        size_t length = kind == 0 ? 12 : 1 + Below(12);
        for (size_t i = 0; i < length; ++i) field[i] = Digit();
        switch (kind) {
            case 1: std::memcpy(field, "AAAAAAAAAAAA", 12); length = 12; break;  // broadcast form
            case 2: field[Below(static_cast<uint32_t>(length))] = NoDigit(); break;
            case 3: length = 12; break;            // a NUL among the twelve, below
            case 4: length = 13 + Below(19); break;  // too long
            case 5: length = 32; break;              // no NUL at all
            default: break;
        }
        for (size_t i = 0; i < length; ++i) {
            if (field[i] == '\0') field[i] = '1';
        }
        if (length < 32) field[length] = '\0';
        if (kind == 3) field[Below(12)] = '\0';
    }

private:
    std::mt19937 rng_;
};

// The read of a random identifier of a random class from a random address:
// the control code (9 for the classes E0 to E2) and DI0 DI1 of the
// identifier sent, as the entry's rules choose it.
TEST(ReadReference, EveryAddressTextAndIdentifierClass) {
    RandomTexts random(645);
    const uint8_t kClasses[] = {0x90, 0x94, 0x9A, 0xA0, 0xA9, 0xB2, 0xB6, 0xC0, 0xC3, 0xCB, 0xD0,
                                0xE0, 0xE1, 0xE2, 0xE3, 0xF6, 0xFC, 0x00, 0x12, 0x8F, 0xFF};
    const uint16_t kBlockEnergy[] = {0x901F, 0x911F, 0x921F, 0x941F, 0x961F, 0x981F, 0x9A1F};
    for (int round = 0; round < 20000; ++round) {
        PROTOCOL_PARAM p{};
        random.Fill(p.cAddress);
        const uint8_t di1 = kClasses[random.Below(sizeof kClasses)];
        uint16_t id = static_cast<uint16_t>(di1 << 8 | random.Below(256));
        switch (random.Below(6)) {
            case 0: id = static_cast<uint16_t>(di1 << 8); break;                   // x000: read-any
            case 1: id = kBlockEnergy[random.Below(7)]; break;                      // confirmed below
            case 2: id = 0xFC0D; break;                                             // read meter address
            default: break;
        }
        if (id == 0xFE00) id = 0xFE01;  // the identifier in nAltDataId has its own tests
        p.wDataId = id;
        p.byReadFlag = 1;
        p.nAltDataId = id;  // confirms a whole-block energy read
        p.nValue = id;      // a read-any identifier reads itself
        char field[32];
        std::memcpy(field, p.cAddress, sizeof field);
        SCOPED_TRACE(BytesToHex(reinterpret_cast<const uint8_t *>(field), sizeof field) + " id " +
                     std::to_string(id));

        const int result = Param2Protocol(&p);

        const uint16_t sent = id == 0xFC0D ? 0xC011 : id;
        const std::string text = id == 0xFC0D ? "AAAAAAAAAAAA" : AddressText(field);
        const std::vector<uint8_t> address = AddressField(text);
        if (address.empty()) {
            ASSERT_EQ(result, 0);
            ASSERT_EQ(p.nErrCode, kBuilderRefused);
            ASSERT_EQ(p.nFrameLen, 0);
            continue;
        }
        const uint8_t control = sent >= 0xE000 && sent <= 0xE2FF ? 0x09 : 0x01;
        ASSERT_EQ(result, 1);
        ASSERT_EQ(BytesToHex(FrameOf(p)),
                  BytesToHex(Frame(address, control,
                                   {static_cast<uint8_t>(sent & 0xFF), static_cast<uint8_t>(sent >> 8)})));
    }
}

// A command with a data field of its own (clear maximum demand: the four
// password bytes) takes its address by the same rule.
TEST(ReadReference, CommandsWithADataFieldTakeTheSameAddress) {
    RandomTexts random(1997);
    for (int round = 0; round < 5000; ++round) {
        PROTOCOL_PARAM p{};
        random.Fill(p.cAddress);
        std::memcpy(p.cPassword, "12345678", 9);
        p.wDataId = 0xFC10;
        p.byReadFlag = 0;
        char field[32];
        std::memcpy(field, p.cAddress, sizeof field);
        SCOPED_TRACE(BytesToHex(reinterpret_cast<const uint8_t *>(field), sizeof field));

        const int result = Param2Protocol(&p);

        const std::vector<uint8_t> address = AddressField(AddressText(field));
        if (address.empty()) {
            ASSERT_EQ(result, 0);
            ASSERT_EQ(p.nErrCode, kBuilderRefused);
            continue;
        }
        ASSERT_EQ(result, 1);
        // "12345678", lowest pair first: 78 56 34 12.
        ASSERT_EQ(BytesToHex(FrameOf(p)), BytesToHex(Frame(address, 0x10, {0x78, 0x56, 0x34, 0x12})));
    }
}

}  // namespace
}  // namespace dlt645test

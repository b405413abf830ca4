// dlt645_bulk_lines N [--raw]: writes N reply lines, as a concentrator dump
// holds them, for the bulk-decoding benchmark of the tool: 9010 energy
// replies and 901F composite energy blocks in turn, their values and meter
// addresses changing from line to line. With --raw the same frames as raw
// bytes, two FE in front of each, as a capture holds them (decode --stream).
// The frames come from the tests' frame builder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frames/frame.h"

namespace {

// The low 2 * count decimal digits of n as packed BCD, lowest pair first.
std::vector<uint8_t> Bcd(uint64_t n, size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i, n /= 100) {
        const uint64_t pair = n % 100;
        bytes.push_back(static_cast<uint8_t>(pair / 10 << 4 | pair % 10));
    }
    return bytes;
}

std::vector<uint8_t> Energy(uint64_t line) { return Bcd(line * 37 + 1200, 4); }

// Remaining amount, the last amount with its sign byte, a 16-bit count, the
// total, the run and device status bytes and the meter type.
std::vector<uint8_t> Composite(uint64_t line) {
    std::vector<uint8_t> data = Bcd(line * 13 + 5000, 4);
    for (const uint8_t byte : Bcd(line * 7 + 300, 4)) data.push_back(byte);
    data.push_back(line % 3 == 0 ? 0x01 : 0x00);
    data.push_back(static_cast<uint8_t>(line & 0xFF));
    data.push_back(static_cast<uint8_t>(line >> 8 & 0xFF));
    for (const uint8_t byte : Bcd(line * 11 + 7000, 4)) data.push_back(byte);
    data.push_back(static_cast<uint8_t>(line % 64));         // device status, D0..D5
    data.push_back(static_cast<uint8_t>((line / 64) % 64));  // run status
    data.push_back(line % 2 == 0 ? 0x83 : 0x91);             // meter type
    return data;
}

void AppendRaw(const std::vector<uint8_t> &frame, std::string *out) {
    out->append("\xFE\xFE");
    out->append(frame.begin(), frame.end());
}

void AppendLine(const std::vector<uint8_t> &frame, std::string *out) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < frame.size(); ++i) {
        if (i > 0) out->push_back(' ');
        out->push_back(kDigits[frame[i] >> 4]);
        out->push_back(kDigits[frame[i] & 0x0F]);
    }
    out->push_back('\n');
}

}  // namespace

int main(int argc, char **argv) {
    const bool raw = argc == 3 && std::string(argv[2]) == "--raw";
    if (argc != 2 && !raw) {
        std::fprintf(stderr, "usage: dlt645_bulk_lines N [--raw]\n");
        return 2;
    }
    const uint64_t lines = std::strtoull(argv[1], nullptr, 10);
    std::string out;
    for (uint64_t line = 0; line < lines; ++line) {
        const uint16_t id = line % 2 == 0 ? 0x9010 : 0x901F;
        const std::vector<uint8_t> data = id == 0x9010 ? Energy(line) : Composite(line);
        const std::vector<uint8_t> address = Bcd(line % 100000 + 1, 6);
        const std::vector<uint8_t> frame =
            dlt645test::ReplyFrame(0x81, dlt645test::WithIdentifier(id, data), address);
        if (raw) {
            AppendRaw(frame, &out);
        } else {
            AppendLine(frame, &out);
        }
        if (out.size() >= (1u << 16) || line + 1 == lines) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 1;
            out.clear();
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

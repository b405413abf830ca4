// dlt645_bulk_codec [FILE]: the codec alone over the lines the bulk benchmark
// gives the tool: each line's hexadecimal bytes into one record's cFrame and
// Protocol2Param, nothing shown. Prints the lines and the replies accepted;
// the benchmark times the whole run beside the tool's.
#include <dlt645/dlt645.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of one line into cFrame; their count.
int32_t LoadLine(const char *line, size_t size, PROTOCOL_PARAM &p) {
    int32_t count = 0;
    int high = -1;
    for (size_t i = 0; i < size && count < static_cast<int32_t>(sizeof p.cFrame); ++i) {
        const int digit = HexValue(line[i]);
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            p.cFrame[count++] = static_cast<uint8_t>(high << 4 | digit);
            high = -1;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    std::FILE *in = argc > 1 ? std::fopen(argv[1], "rb") : stdin;
    if (in == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    auto record = std::make_unique<PROTOCOL_PARAM>();
    std::vector<char> buffer(1 << 16);
    size_t kept = 0;  // bytes of a line cut by the end of a block
    long lines = 0;
    long accepted = 0;
    for (;;) {
        const size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, in);
        const size_t end = kept + got;
        size_t start = 0;
        for (;;) {
            const void *feed = std::memchr(buffer.data() + start, '\n', end - start);
            if (feed == nullptr) break;
            const size_t at = static_cast<size_t>(static_cast<const char *>(feed) - buffer.data());
            record->nFrameLen = LoadLine(buffer.data() + start, at - start, *record);
            accepted += Protocol2Param(record.get());
            ++lines;
            start = at + 1;
        }
        kept = end - start;
        std::memmove(buffer.data(), buffer.data() + start, kept);
        if (got == 0) break;
        if (kept == buffer.size()) buffer.resize(2 * buffer.size());
    }
    if (kept > 0) {
        record->nFrameLen = LoadLine(buffer.data(), kept, *record);
        accepted += Protocol2Param(record.get());
        ++lines;
    }
    std::printf("%ld lines, %ld accepted\n", lines, accepted);
    return 0;
}

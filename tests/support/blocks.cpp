// Data-block reply frames and the check of a decoded block.
#include "support/blocks.h"

#include <cstdio>

#include "support/gbk.h"
#include "support/hex.h"

namespace dlt645test {

std::vector<uint8_t> BlockReply(uint16_t di, const std::string &data_hex) {
    return ReadReply(di, BlockBytes(data_hex));
}

std::vector<uint8_t> BlockBytes(const std::string &data_hex) {
    std::string digits;
    for (char c : data_hex) {
        // Only slashes go here; the spaces in "12 / 90" reach HexToBytes as they are.
        if (c != '/') digits += c;
    }
    return HexToBytes(digits);
}

std::string FirstBytes(const std::string &data_hex, size_t n) {
    std::vector<uint8_t> bytes = BlockBytes(data_hex);
    // The test keeps resize from growing the block: with 3 bytes and n = 5 it would append two
    // zero bytes that the text never held.
    if (n < bytes.size()) bytes.resize(n);
    return BytesToHex(bytes);
}

std::vector<std::string> GbkTexts(const std::vector<std::string> &utf8) {
    std::vector<std::string> texts;
    texts.reserve(utf8.size());
    for (const std::string &text : utf8) texts.push_back(Gbk(text));
    return texts;
}

std::string Format(const char *format, int32_t value) {
    char text[32];
    // The format must take exactly one int argument; text past 31 characters is cut, since
    // snprintf keeps the last place for the terminator.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void ExpectBlock(uint16_t di, const std::vector<uint8_t> &data, const Decoded &fields,
                 const std::vector<std::string> &texts, const std::vector<uint32_t> &numbers) {
    // fields is const, so the expected lists are set on a copy, which serves every layout.
    Decoded want = fields;
    want.Strings(GbkTexts(texts)).Dwords(numbers);
    ForEachLayout(ReadReply(di, data), nullptr, [&](ReplyRecord &record, int result) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(record->wDataId, EntryDataId(di));
        std::string got;
        // Brackets keep empty texts visible: "A" and "" give "[A] [] ".
        for (const std::string &text : StringsOf(*record)) got += "[" + Utf8FromGbk(text) + "] ";
        // Set before ExpectIn, so that its failures carry the readable texts.
        SCOPED_TRACE("aString as UTF-8: " + got);
        want.ExpectIn(*record, di);
    });
}

void ExpectBlock(const BlockCase &c) {
    SCOPED_TRACE(c.name + ", data " + c.data);
    ExpectBlock(c.di, BlockBytes(c.data), c.fields, c.texts, c.numbers);
}

}  // namespace dlt645test

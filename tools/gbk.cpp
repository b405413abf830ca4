// UTF-8 <-> GBK. UTF-8 is checked here first, so that a malformed argument
// and a character that GBK lacks give different reasons. The platform
// converts the runs (gbk_run.h); GBK to UTF-8, the way of every decoded
// text, goes through a table that the platform's conversion fills once.
#include "gbk.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "frame.h"
#include "gbk_run.h"

namespace dlt645::tool {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One well-formed UTF-8 sequence at the start of text: its length (0 when
// malformed) and the character it encodes.
size_t DecodeUtf8(std::string_view text, char32_t *character) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        *character = lead;
        return 1;
    }
    // Lead byte ranges of the 2-, 3- and 4-byte forms; C0, C1, F5..FF and
    // the continuation bytes 80..BF never start a character.
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};  // below these: overlong
    char32_t value = lead & (0x7Fu >> length);
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    if (value < kLowest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *character = value;
    return length;
}

// The UTF-8 of one GBK character: its bytes and their count, 0 for bytes
// that are no character. GBK characters are all in the Basic Multilingual
// Plane, three bytes of UTF-8 at most.
struct Utf8Char {
    char bytes[3];
    uint8_t count;
};

// What the platform makes of every GBK character: the bytes 0x80 to 0xFF alone, and
// for each lead byte 0x81 to 0xFE the pairs with every second byte. A row is
// filled the first time a text needs it, under a lock, and read without one
// once it is marked filled.
class GbkTable {
public:
    static GbkTable &Get() {
        static GbkTable table;
        return table;
    }

    const Utf8Char &Single(unsigned char byte) const { return single_[byte - 0x80]; }
    const Utf8Char *Row(unsigned char lead) {
        const size_t row = lead - kFirstLead;
        if (filled_[row].load(std::memory_order_acquire) == 0) Fill(row);
        return pairs_[row];
    }

    static constexpr unsigned char kFirstLead = 0x81;
    static constexpr unsigned char kLastLead = 0xFE;

private:
    GbkTable() {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char in = static_cast<char>(byte);
            single_[byte - 0x80] = Probe(&in, 1);
        }
    }

    // The one character of `count` bytes, or a count of 0.
    static Utf8Char Probe(const char *bytes, size_t count) {
        Utf8Char result{};
        std::string_view in(bytes, count);
        std::string out;
        if (ConvertRun(RunDirection::kGbkToUtf8, &in, &out) && in.empty() && !out.empty() &&
            out.size() <= 3) {
            std::memcpy(result.bytes, out.data(), out.size());
            result.count = static_cast<uint8_t>(out.size());
        }
        return result;
    }

    void Fill(size_t row) {
        const std::lock_guard<std::mutex> lock(fill_);
        if (filled_[row].load(std::memory_order_relaxed) != 0) return;
        const char lead = static_cast<char>(kFirstLead + row);
        for (int second = 0; second < 256; ++second) {
            const char pair[2] = {lead, static_cast<char>(second)};
            pairs_[row][second] = Probe(pair, 2);
        }
        filled_[row].store(1, std::memory_order_release);
    }

    std::mutex fill_;
    Utf8Char single_[128];
    Utf8Char pairs_[kLastLead - kFirstLead + 1][256];
    std::atomic<uint8_t> filled_[kLastLead - kFirstLead + 1] = {};
};

// The length of the ASCII run at the start of text, eight bytes at a time.
size_t AsciiRun(const char *text, size_t size) {
    size_t run = 0;
    while (size - run >= 8) {
        uint64_t word;
        std::memcpy(&word, text + run, sizeof word);
        if ((word & 0x8080808080808080u) != 0) break;
        run += 8;
    }
    while (run < size && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    return run;
}

void AppendEscaped(unsigned char byte, std::string *out) {
    *out += "\\x";
    char pair[2];
    WriteHexPair(byte, pair);
    out->append(pair, 2);
}

// GBK to UTF-8 character by character from the table.
char *ConvertGbk(std::string_view gbk, char *out) {
    const auto *const text = reinterpret_cast<const unsigned char *>(gbk.data());
    const size_t size = gbk.size();
    size_t i = 0;
    GbkTable *table = nullptr;  // taken when the first non-ASCII byte comes
    while (i < size) {
        if (text[i] < 0x80) {
            const size_t run = AsciiRun(gbk.data() + i, size - i);
            std::memcpy(out, text + i, run);
            out += run;
            i += run;
            continue;
        }
        if (table == nullptr) table = &GbkTable::Get();
        // Every character is written as three bytes and counted as many as
        // it has: a byte of GBK has room for three of UTF-8.
        const unsigned char byte = text[i];
        if (const Utf8Char &single = table->Single(byte); single.count != 0) {
            std::memcpy(out, single.bytes, 3);
            out += single.count;
            ++i;
            continue;
        }
        if (byte >= GbkTable::kFirstLead && byte <= GbkTable::kLastLead && i + 1 < size) {
            const Utf8Char &pair = table->Row(byte)[text[i + 1]];
            if (pair.count != 0) {
                std::memcpy(out, pair.bytes, 3);
                out += pair.count;
                i += 2;
                continue;
            }
        }
        // Not GBK, or cut short at the end: one replacement, and on from the
        // next byte, as a conversion stops at the byte and the text goes on after it.
        std::memcpy(out, kReplacement.data(), kReplacement.size());
        out += kReplacement.size();
        ++i;
    }
    return out;
}

// The conversions of the last texts with Chinese in them, by a hash of the
// text: a decoded batch shows the same catalogue texts on line after line (the
// preset message, status lines, meter types). A fixed number of entries of a
// fixed size, so the memory stays the same however long the batch.
class RecentTexts {
public:
    static constexpr size_t kLongest = 96;  // GBK bytes of a text kept

    // The UTF-8 kept for text, or nullptr.
    const std::string_view *Find(std::string_view text) const {
        const Entry &entry = entries_[Slot(text)];
        if (entry.in_size != text.size() || std::memcmp(entry.in, text.data(), text.size()) != 0) {
            return nullptr;
        }
        return &entry.out_view;
    }

    void Keep(std::string_view text, const char *utf8, size_t utf8_size) {
        Entry &entry = entries_[Slot(text)];
        std::memcpy(entry.in, text.data(), text.size());
        entry.in_size = text.size();
        std::memcpy(entry.out, utf8, utf8_size);
        entry.out_view = std::string_view(entry.out, utf8_size);
    }

private:
    static constexpr size_t kEntries = 256;
    struct Entry {
        char in[kLongest];
        size_t in_size = kLongest + 1;  // matches no text
        char out[3 * kLongest];
        std::string_view out_view;
    };

    static size_t Slot(std::string_view text) {
        uint64_t head = 0;
        uint64_t tail = 0;
        std::memcpy(&head, text.data(), 8);  // texts kept are 8 bytes or more
        std::memcpy(&tail, text.data() + text.size() - 8, 8);
        const uint64_t mixed =
            (head ^ tail * 0x9E3779B97F4A7C15u ^ text.size()) * 0xFF51AFD7ED558CCDu;
        return static_cast<size_t>(mixed >> 56);  // 256 entries
    }

    Entry entries_[kEntries];
};

}  // namespace

size_t ValidUtf8Prefix(std::string_view text) {
    size_t position = 0;
    while (position < text.size()) {
        char32_t character;
        const size_t length = DecodeUtf8(text.substr(position), &character);
        if (length == 0) {
            break;
        }
        position += length;
    }
    return position;
}

GbkResult Utf8ToGbk(std::string_view utf8) {
    GbkResult result;
    if (ValidUtf8Prefix(utf8) != utf8.size()) {
        result.status = TextStatus::kInvalidUtf8;
        return result;
    }
    std::string_view rest = utf8;
    if (!ConvertRun(RunDirection::kUtf8ToGbk, &rest, &result.gbk)) {
        // The input is well-formed, so the run stopped at a character GBK lacks.
        result.status = TextStatus::kNotInGbk;
        if (rest.empty() || DecodeUtf8(rest, &result.character) == 0) {
            result.character = 0xFFFD;
        }
        result.gbk.clear();
    }
    return result;
}

char *WriteGbkAsUtf8(std::string_view gbk, char *out) {
    if (AsciiRun(gbk.data(), gbk.size()) == gbk.size()) {  // digits, names, units: as they are
        if (!gbk.empty()) std::memcpy(out, gbk.data(), gbk.size());
        return out + gbk.size();
    }
    if (gbk.size() < 8 || gbk.size() > RecentTexts::kLongest) {
        return ConvertGbk(gbk, out);
    }
    static thread_local RecentTexts recent;
    if (const std::string_view *kept = recent.Find(gbk)) {
        std::memcpy(out, kept->data(), kept->size());
        return out + kept->size();
    }
    char *const end = ConvertGbk(gbk, out);
    recent.Keep(gbk, out, static_cast<size_t>(end - out));
    return end;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string utf8(3 * gbk.size(), '\0');
    char *const begin = utf8.data();
    utf8.resize(static_cast<size_t>(WriteGbkAsUtf8(gbk, begin) - begin));
    return utf8;
}

// An argument as it can be shown in a message: bytes that are not UTF-8
// and control characters as \xHH.
std::string Printable(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const size_t valid = ValidUtf8Prefix(text);
        for (const char c : text.substr(0, valid)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                AppendEscaped(byte, &shown);
            } else {
                shown += c;
            }
        }
        text.remove_prefix(valid);
        if (!text.empty()) {
            AppendEscaped(static_cast<unsigned char>(text[0]), &shown);
            text.remove_prefix(1);
        }
    }
    return shown;
}

}  // namespace dlt645::tool

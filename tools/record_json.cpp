// JSON of a decoded frame, built from the record field table like the text
// form, so both show the same fields under the same names.
#include "record_json.h"

#include "gbk.h"
#include "record_fields.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dlt645::tool {
namespace {

std::string TextUpToNul(std::string_view field) {
    return GbkToUtf8(field.substr(0, field.find('\0')));
}

// The fields a script never needs: the frame itself and the host's own
// identifier slot.
bool Shown(const FieldRow &row) {
    return row.load != nullptr && std::strcmp(row.name, "nAltDataId") != 0;
}

}  // namespace

nlohmann::ordered_json ReplyJson(const DecodedReply &reply) {
    const PROTOCOL_PARAM &record = reply.record;
    nlohmann::ordered_json object;
    object["result"] = reply.result;
    object["kind"] = KindName(reply.kind);
    object["summary"] = Summary(reply);
    for (const FieldRow &row : RecordFields()) {
        if (!Shown(row)) {
            continue;  // the lists follow the fields
        }
        const FieldValue value = row.load(record);
        switch (row.kind) {
            case FieldKind::kInteger:
                if (std::strcmp(row.name, "wDataId") == 0) {  // DI1 DI0, as identifiers are written
                    char text[16];
                    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value.integer));
                    object[row.name] = text;
                } else {
                    object[row.name] = value.integer;
                }
                break;
            case FieldKind::kReal:
                object[row.name] = value.real;
                break;
            case FieldKind::kText:
                object[row.name] = TextUpToNul(value.text);
                break;
            case FieldKind::kTextList:
            case FieldKind::kIntegerList:
                break;
        }
    }
    nlohmann::ordered_json strings = nlohmann::ordered_json::array();
    for (int32_t i = 0; i < record.aString.GetSize(); ++i) {
        strings.push_back(GbkToUtf8(record.aString.GetAt(i)));
    }
    nlohmann::ordered_json dwords = nlohmann::ordered_json::array();
    for (int32_t i = 0; i < record.aDWord.GetSize(); ++i) {
        dwords.push_back(record.aDWord.GetAt(i));
    }
    object["aString"] = std::move(strings);
    object["aDWord"] = std::move(dwords);
    object["schema"] = kJsonSchema;
    return object;
}

std::string JsonLine(const nlohmann::ordered_json &object) {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// The escapes nlohmann-json writes without ensure_ascii: \b \t \n \f \r
// \" \\ and \u00xx (lower case) for the other control characters; every
// other byte as it is. 0 for a byte written as it is.
struct EscapeTable {
    char escape[256];
    constexpr EscapeTable() : escape() {
        for (int c = 0; c < 0x20; ++c) escape[c] = 'u';
        escape[static_cast<unsigned char>('\b')] = 'b';
        escape[static_cast<unsigned char>('\t')] = 't';
        escape[static_cast<unsigned char>('\n')] = 'n';
        escape[static_cast<unsigned char>('\f')] = 'f';
        escape[static_cast<unsigned char>('\r')] = 'r';
        escape[static_cast<unsigned char>('"')] = '"';
        escape[static_cast<unsigned char>('\\')] = '\\';
    }
};
constexpr EscapeTable kEscapes{};

// Whether a word holds a byte below 0x20, '"' or '\\'.
bool NeedsEscape(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const uint64_t quote = word ^ (kOnes * '"');
    const uint64_t backslash = word ^ (kOnes * '\\');
    const uint64_t control = (word - kOnes * 0x20) & ~word;
    return (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | control) & kHigh;
}

// A UTF-8 text as a JSON string, quotes included.
void ValidString(std::string_view text, TextBuffer &out) {
    // At most six bytes for every byte of text (\u00xx), and the quotes.
    char *written = out.Room(6 * text.size() + 2);
    *written++ = '"';
    size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (!NeedsEscape(word)) {
                std::memcpy(written, text.data() + i, sizeof word);
                written += sizeof word;
                i += sizeof word;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        const char escape = kEscapes.escape[byte];
        if (escape == 0) {
            *written++ = static_cast<char>(byte);
        } else if (escape != 'u') {
            written[0] = '\\';
            written[1] = escape;
            written += 2;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            std::memcpy(written, "\\u00", 4);
            written[4] = kHex[byte >> 4];
            written[5] = kHex[byte & 0x0F];
            written += 6;
        }
    }
    *written++ = '"';
    out.Advance(written);
}

// Any text: one that is not valid UTF-8 goes through nlohmann-json, whose
// replacement of the bad bytes is the one the tool has always written.
void String(std::string_view text, TextBuffer &out) {
    if (ValidUtf8Prefix(text) == text.size()) {
        ValidString(text, out);
    } else {
        out.Append(JsonLine(nlohmann::ordered_json(std::string(text))));
    }
}

// A GBK text up to its NUL as a JSON string. The converter writes valid UTF-8.
void GbkString(std::string_view gbk, TextBuffer &scratch, TextBuffer &out) {
    scratch.clear();
    scratch.Advance(WriteGbkAsUtf8(gbk, scratch.Room(3 * gbk.size())));
    ValidString(scratch.view(), out);
}

// ,"name": of every member but the first.
void Key(std::string_view name, TextBuffer &out) {
    out.Append(',');
    out.Append('"');
    out.Append(name);
    out.Literal("\":");
}

void Real(double value, TextBuffer &out) {
    if (!std::isfinite(value)) {
        out.Literal("null");
        return;
    }
    char *written = out.Room(64);
    out.Advance(nlohmann::detail::to_chars(written, written + 64, value));
}

struct JsonField {
    const FieldRow *row;
    bool identifier;
};

const std::vector<JsonField> &JsonFields() {
    static const std::vector<JsonField> fields = [] {
        std::vector<JsonField> rows;
        for (const FieldRow &row : RecordFields()) {
            if (Shown(row)) {
                rows.push_back({&row, std::strcmp(row.name, "wDataId") == 0});
            }
        }
        return rows;
    }();
    return fields;
}

// {"frame": N, "offset": O, for a frame of a stream.
void StreamPlace(long frame, size_t offset, TextBuffer &out) {
    out.Literal("{\"frame\":");
    out.Signed(frame);
    out.Literal(",\"offset\":");
    out.Unsigned(offset);
    out.Append(',');
}

// The object from "result" on, after the opening brace and the keys of its place.
void AppendReplyKeys(const DecodedReply &reply, TextBuffer &out) {
    static thread_local TextBuffer scratch;
    const PROTOCOL_PARAM &record = reply.record;
    out.Literal("\"result\":");
    out.Signed(reply.result);
    out.Literal(",\"kind\":\"");
    out.Append(std::string_view(KindName(reply.kind)));
    out.Literal("\",\"summary\":");
    scratch.clear();
    AppendSummary(reply, scratch);
    String(scratch.view(), out);
    const auto *const bytes = reinterpret_cast<const unsigned char *>(&record);
    for (const JsonField &field : JsonFields()) {
        const FieldRow &row = *field.row;
        Key(row.name, out);
        const unsigned char *at = bytes + row.offset;
        switch (row.kind) {
            case FieldKind::kInteger:
                if (field.identifier) {  // DI1 DI0, as identifiers are written
                    out.Literal("\"0x");
                    out.Hex4(static_cast<uint16_t>(FieldInteger(at, row)));
                    out.Append('"');
                } else {
                    out.Signed(FieldInteger(at, row));
                }
                break;
            case FieldKind::kReal:
                Real(ReadStored<double>(at), out);
                break;
            case FieldKind::kText: {
                const char *text = reinterpret_cast<const char *>(at);
                GbkString(std::string_view(text, strnlen(text, row.size)), scratch, out);
                break;
            }
            case FieldKind::kTextList:
            case FieldKind::kIntegerList:
                break;
        }
    }
    out.Literal(",\"aString\":[");
    for (int32_t i = 0; i < record.aString.GetSize(); ++i) {
        if (i > 0) out.Append(',');
        GbkString(record.aString.GetAt(i), scratch, out);
    }
    out.Literal("],\"aDWord\":[");
    for (int32_t i = 0; i < record.aDWord.GetSize(); ++i) {
        if (i > 0) out.Append(',');
        out.Unsigned(record.aDWord.GetAt(i));
    }
    out.Literal("],\"schema\":");
    out.Signed(kJsonSchema);
    out.Append('}');
}

}  // namespace

void AppendReplyJson(const DecodedReply &reply, const long *line, TextBuffer &out) {
    out.Append('{');
    if (line != nullptr) {
        out.Literal("\"line\":");
        out.Signed(*line);
        out.Append(',');
    }
    AppendReplyKeys(reply, out);
}

void AppendStreamReplyJson(const DecodedReply &reply, long frame, size_t offset, TextBuffer &out) {
    StreamPlace(frame, offset, out);
    AppendReplyKeys(reply, out);
}

void AppendStreamError(long frame, size_t offset, std::string_view reason, std::string_view hex,
                       TextBuffer &out) {
    StreamPlace(frame, offset, out);
    out.Literal("\"error\":");
    String(reason, out);
    out.Literal(",\"bytes\":");
    String(hex, out);
    out.Append('}');
}

void AppendLineError(long line, std::string_view reason, TextBuffer &out) {
    out.Literal("{\"line\":");
    out.Signed(line);
    out.Literal(",\"error\":");
    String(reason, out);
    out.Append('}');
}

}  // namespace dlt645::tool

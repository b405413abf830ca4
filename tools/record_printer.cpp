// Shows a decoded record field by field, from the record field table, so a
// field is named and read back in one place. A value-initialised record is
// the baseline: all integers and dValue zero, all text bytes zero, both
// arrays empty. The fields are read where the table says they lie and
// written straight into the output.
#include "record_printer.h"

#include "gbk.h"
#include "record_fields.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dlt645::tool {
namespace {

// A field row with what the printer needs of it at hand.
struct PrintedField {
    const FieldRow *row;
    std::string_view name;
    bool identifier;  // wDataId: DI1 DI0, as identifiers are written
};

const std::vector<PrintedField> &PrintedFields() {
    static const std::vector<PrintedField> fields = [] {
        std::vector<PrintedField> rows;
        for (const FieldRow &row : RecordFields()) {
            if (row.load == nullptr) {
                continue;  // the lists follow the fields
            }
            rows.push_back({&row, row.name, std::strcmp(row.name, "wDataId") == 0});
        }
        return rows;
    }();
    return fields;
}

const unsigned char *BytesOf(const PROTOCOL_PARAM &record, const FieldRow &row) {
    return reinterpret_cast<const unsigned char *>(&record) + row.offset;
}

int64_t IntegerOf(const PROTOCOL_PARAM &record, const FieldRow &row) {
    return FieldInteger(BytesOf(record, row), row);
}

// Any byte of the text field that is not zero.
bool AnyByte(const unsigned char *bytes, size_t size) {
    size_t i = 0;
    for (; size - i >= 8; i += 8) {
        if (ReadStored<uint64_t>(bytes + i) != 0) return true;
    }
    for (; i < size; ++i) {
        if (bytes[i] != 0) return true;
    }
    return false;
}

// The text of a field, up to its NUL or the field's end.
std::string_view TextOf(const PROTOCOL_PARAM &record, const FieldRow &row) {
    const char *text = reinterpret_cast<const char *>(BytesOf(record, row));
    return std::string_view(text, strnlen(text, row.size));
}

}  // namespace

void AppendReal(double value, TextBuffer &out) {
    // "%.6f" of the largest double is 316 characters; std::to_chars writes
    // the same digits as printf does, without its format string. A standard
    // library without to_chars for reals (libc++ 14, as emscripten has it)
    // takes printf itself.
    char text[512];
#if defined(__cpp_lib_to_chars)
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    const std::string_view shown(text, static_cast<size_t>(written.ptr - text));
#else
    const int count = std::snprintf(text, sizeof text, "%.6f", value);
    const std::string_view shown(text, count > 0 ? static_cast<size_t>(count) : 0);
#endif
    size_t end = shown.size();
    const size_t point = shown.find('.');
    if (point != std::string_view::npos) {
        while (end > point + 3 && shown[end - 1] == '0') {
            --end;
        }
    }
    out.Append(text, end);
}

std::string FormatReal(double value) {
    TextBuffer out;
    AppendReal(value, out);
    return out.str();
}

void AppendText(std::string_view gbk, TextBuffer &out) {
    // A line feed is never the second byte of a GBK character, so the text is
    // cut at each one; every byte becomes at most three.
    char *written = out.Room(3 * gbk.size());
    while (!gbk.empty()) {
        const void *feed = std::memchr(gbk.data(), '\n', gbk.size());
        const size_t line = feed != nullptr
                                ? static_cast<size_t>(static_cast<const char *>(feed) - gbk.data())
                                : gbk.size();
        written = WriteGbkAsUtf8(gbk.substr(0, line), written);
        if (feed == nullptr) {
            break;
        }
        written[0] = '\\';
        written[1] = 'n';
        written += 2;
        gbk.remove_prefix(line + 1);
    }
    out.Advance(written);
}

std::string FormatText(std::string_view gbk) {
    TextBuffer out;
    AppendText(gbk, out);
    return out.str();
}

void AppendRecord(const PROTOCOL_PARAM &record, TextBuffer &out) {
    for (const PrintedField &field : PrintedFields()) {
        const FieldRow &row = *field.row;
        switch (row.kind) {
            case FieldKind::kInteger: {
                const int64_t value = IntegerOf(record, row);
                if (value == 0) {
                    continue;
                }
                out.Append(field.name);
                if (field.identifier) {
                    out.Literal(": 0x");
                    out.Hex4(static_cast<uint16_t>(value));
                } else {
                    out.Literal(": ");
                    out.Signed(value);
                }
                break;
            }
            case FieldKind::kReal: {
                const double value = ReadStored<double>(BytesOf(record, row));
                if (value == 0.0) {
                    continue;
                }
                out.Append(field.name);
                out.Literal(": ");
                AppendReal(value, out);
                break;
            }
            case FieldKind::kText:
                if (!AnyByte(BytesOf(record, row), row.size)) {
                    continue;
                }
                out.Append(field.name);
                out.Literal(": ");
                AppendText(TextOf(record, row), out);
                break;
            case FieldKind::kTextList:
            case FieldKind::kIntegerList:
                continue;
        }
        out.Append('\n');
    }
    const int32_t strings = record.aString.GetSize();
    for (int32_t i = 0; i < strings; ++i) {
        const char *text = record.aString.GetAt(i);
        out.Literal("aString[");
        out.Signed(i);
        out.Literal("]: ");
        AppendText(text, out);
        out.Append('\n');
    }
    const int32_t dwords = record.aDWord.GetSize();
    for (int32_t i = 0; i < dwords; ++i) {
        out.Literal("aDWord[");
        out.Signed(i);
        out.Literal("]: ");
        out.Unsigned(record.aDWord.GetAt(i));
        out.Append('\n');
    }
}

std::string FormatRecord(const PROTOCOL_PARAM &record) {
    TextBuffer out;
    AppendRecord(record, out);
    return out.str();
}

void AppendRefusal(const PROTOCOL_PARAM &record, TextBuffer &out) {
    out.Literal("error ");
    out.Signed(record.nErrCode);
    out.Literal(": ");
    AppendText(std::string_view(record.cMessage, strnlen(record.cMessage, sizeof record.cMessage)),
               out);
}

std::string FormatRefusal(const PROTOCOL_PARAM &record) {
    TextBuffer out;
    AppendRefusal(record, out);
    return out.str();
}

}  // namespace dlt645::tool

// Shows a decoded record field by field, from the record field table, so a
// field is named and read back in one place. A value-initialised record is
// the baseline: all integers and dValue zero, all text bytes zero, both
// arrays empty.
#include "record_printer.h"

#include "gbk.h"
#include "record_fields.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace dlt645::tool {
namespace {

bool Differs(const FieldRow &row, const FieldValue &value) {
    switch (row.kind) {
        case FieldKind::kInteger:
            return value.integer != 0;
        case FieldKind::kReal:
            return value.real != 0.0;
        case FieldKind::kText:
            for (const char c : value.text) {
                if (c != '\0') {
                    return true;
                }
            }
            return false;
        case FieldKind::kTextList:
        case FieldKind::kIntegerList:
            break;
    }
    return false;
}

std::string FormatValue(const FieldRow &row, const FieldValue &value) {
    switch (row.kind) {
        case FieldKind::kInteger:
            if (std::strcmp(row.name, "wDataId") == 0) {  // DI1 DI0, as identifiers are written
                char text[16];
                std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value.integer));
                return text;
            }
            return std::to_string(value.integer);
        case FieldKind::kReal:
            return FormatReal(value.real);
        case FieldKind::kText:
            // The text ends at its NUL, or at the end of the field.
            return FormatText(value.text.substr(0, value.text.find('\0')));
        case FieldKind::kTextList:
        case FieldKind::kIntegerList:
            break;
    }
    return {};
}

}  // namespace

std::string FormatReal(double value) {
    char text[512];  // "%.6f" of the largest double is 316 characters
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string shown = text;
    const size_t point = shown.find('.');
    if (point != std::string::npos) {
        while (shown.size() > point + 3 && shown.back() == '0') {
            shown.pop_back();
        }
    }
    return shown;
}

std::string FormatText(std::string_view gbk) {
    const std::string utf8 = GbkToUtf8(gbk);
    std::string shown;
    shown.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string FormatRecord(const PROTOCOL_PARAM &record) {
    std::string shown;
    for (const FieldRow &row : RecordFields()) {
        if (row.load == nullptr) {
            continue;  // the lists follow the fields
        }
        const FieldValue value = row.load(record);
        if (Differs(row, value)) {
            shown += row.name;
            shown += ": ";
            shown += FormatValue(row, value);
            shown += '\n';
        }
    }
    for (int32_t i = 0; i < record.aString.GetSize(); ++i) {
        const char *text = record.aString.GetAt(i);
        shown += "aString[" + std::to_string(i) + "]: " + FormatText(text) + '\n';
    }
    for (int32_t i = 0; i < record.aDWord.GetSize(); ++i) {
        shown +=
            "aDWord[" + std::to_string(i) + "]: " + std::to_string(record.aDWord.GetAt(i)) + '\n';
    }
    return shown;
}

std::string FormatRefusal(const PROTOCOL_PARAM &record) {
    const std::string_view message(record.cMessage, sizeof record.cMessage);
    return "error " + std::to_string(record.nErrCode) + ": " +
           FormatText(message.substr(0, message.find('\0')));
}

}  // namespace dlt645::tool

// JSON of a decoded record, built from the record field table like the
// text form, so both show the same fields under the same names.
#include "record_json.h"

#include "gbk.h"
#include "record_fields.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace dlt645::tool {
namespace {

std::string TextUpToNul(std::string_view field) { return GbkToUtf8(field.substr(0, field.find('\0'))); }

}  // namespace

nlohmann::ordered_json RecordJson(const PROTOCOL_PARAM &record) {
    nlohmann::ordered_json object;
    object["result"] = 1;
    for (const FieldRow &row : RecordFields()) {
        if (row.load == nullptr) {
            continue;  // the lists follow the fields
        }
        const FieldValue value = row.load(record);
        switch (row.kind) {
            case FieldKind::kInteger:
                if (value.integer == 0) {
                    break;
                }
                if (std::strcmp(row.name, "wDataId") == 0) {  // DI1 DI0, as identifiers are written
                    char text[16];
                    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value.integer));
                    object[row.name] = text;
                } else {
                    object[row.name] = value.integer;
                }
                break;
            case FieldKind::kReal:
                if (value.real != 0.0) {
                    object[row.name] = value.real;
                }
                break;
            case FieldKind::kText:
                if (value.text.find_first_not_of('\0') != std::string_view::npos) {
                    object[row.name] = TextUpToNul(value.text);
                }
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
    return object;
}

nlohmann::ordered_json RefusalJson(const PROTOCOL_PARAM &record) {
    nlohmann::ordered_json object;
    object["result"] = 0;
    object["nErrCode"] = record.nErrCode;
    object["cMessage"] = TextUpToNul(std::string_view(record.cMessage, sizeof record.cMessage));
    return object;
}

std::string JsonLine(const nlohmann::ordered_json &object) {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace dlt645::tool

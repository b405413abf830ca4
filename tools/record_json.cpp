// JSON of a decoded frame, built from the record field table like the text
// form, so both show the same fields under the same names.
#include "record_json.h"

#include "gbk.h"
#include "record_fields.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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

}  // namespace dlt645::tool

// The decoded record as one JSON object, for scripts: `dlt645 decode --json`.
#ifndef DLT645_TOOLS_RECORD_JSON_H
#define DLT645_TOOLS_RECORD_JSON_H

#include <dlt645/dlt645.h>

#include <nlohmann/json.hpp>

namespace dlt645::tool {

// {"result": 1, then every field that differs from a value-initialised
// record, in record order, "aString": [...], "aDWord": [...]}. Integers and
// dValue are numbers, wDataId the text "0x9010", texts UTF-8 strings (a line
// feed is a line feed).
nlohmann::ordered_json RecordJson(const PROTOCOL_PARAM &record);

// {"result": 0, "nErrCode": CODE, "cMessage": MESSAGE} of a refusal.
nlohmann::ordered_json RefusalJson(const PROTOCOL_PARAM &record);

// One line of JSON, never throwing on odd text (it is valid UTF-8 by then).
std::string JsonLine(const nlohmann::ordered_json &object);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_RECORD_JSON_H

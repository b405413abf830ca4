// The page's read request: the identifier and the address as `dlt645 read`
// checks them, a value-initialised record filled as a host fills it, and
// Param2Protocol's frame or refusal; and the catalogue's readable
// identifiers for the page's list.
#include "page_api.h"

#include "record_json.h"
#include "record_printer.h"
#include "shortcut_values.h"

#include <dlt645/catalog.h>
#include <dlt645/dlt645.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame.h"

namespace dlt645::web {
namespace {

using nlohmann::ordered_json;

std::string Hex4(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(id));
    return text;
}

std::string FrameText(const PROTOCOL_PARAM &record) {
    std::string text;
    for (int32_t i = 0; i < record.nFrameLen; ++i) {
        char pair[2];
        WriteHexPair(record.cFrame[i], pair);
        text += (i == 0 ? "" : " ") + std::string(pair, 2);
    }
    return text;
}

// {"id", "english", "chinese", "frame", "error"}: the frame, or why the words
// or the record were refused.
ordered_json Read(const std::string &id_text, const std::string &address, bool confirm_block) {
    ordered_json out = {{"id", ""}, {"english", ""}, {"chinese", ""}, {"frame", ""}, {"error", ""}};
    uint16_t id = 0;
    std::string reason = tool::ParseIdentifier(id_text, &id);
    if (!reason.empty()) {
        out["error"] = "'" + id_text + "': " + reason;
        return out;
    }
    out["id"] = Hex4(id);
    if (const catalog::Row *row = catalog::Find(id); row != nullptr) {
        out["english"] = row->english;
        out["chinese"] = row->chinese;
    }
    PROTOCOL_PARAM record{};
    if (!address.empty()) {  // left out: the library sends to AAAAAAAAAAAA
        reason = tool::CheckAddress(address);
        if (!reason.empty()) {
            out["error"] = "'" + address + "': " + reason;
            return out;
        }
        std::memcpy(record.cAddress, address.data(), address.size());  // at most 12 digits
    }
    record.wDataId = id;
    record.byReadFlag = 1;
    if (confirm_block) {
        record.nAltDataId = id;  // the host's confirmation of a whole-block energy read
    }
    if (Param2Protocol(&record) != 1) {
        out["error"] = tool::FormatRefusal(record);
        return out;
    }
    out["frame"] = FrameText(record);
    return out;
}

// The rows whose replies the codec decodes, as the catalogue orders them.
ordered_json Identifiers() {
    ordered_json rows = ordered_json::array();
    for (const catalog::Row &row : catalog::Rows()) {
        if (row.reply == catalog::Reply::kNone) {
            continue;
        }
        rows.push_back({{"first", Hex4(row.first)},
                        {"last", Hex4(row.last)},
                        {"blocks", row.scope == catalog::Scope::kBlocks},
                        {"english", row.english},
                        {"chinese", row.chinese},
                        {"unit", row.unit}});
    }
    return rows;
}

std::string result;  // the text the last call returned

}  // namespace
}  // namespace dlt645::web

extern "C" const char *dlt645_page_read(const char *id, const char *address, int confirm_block) {
    using namespace dlt645::web;
    result = dlt645::tool::JsonLine(
        Read(id == nullptr ? "" : id, address == nullptr ? "" : address, confirm_block != 0));
    return result.c_str();
}

extern "C" const char *dlt645_page_identifiers(void) {
    using namespace dlt645::web;
    result = dlt645::tool::JsonLine(Identifiers());
    return result.c_str();
}

// The page's decoding: one pasted frame through the tool's own input forms,
// its decoding (DecodeFrame, the JSON of `dlt645 decode --json`) and its
// layout (ExplainFrame, the lines of `dlt645 explain` as rows), as one JSON
// text for the page to draw.
#include "page_api.h"
#include "refusal_english.h"

#include "frame_input.h"
#include "frame_layout.h"
#include "gbk.h"
#include "hex_bytes.h"
#include "record_json.h"
#include "reply.h"

#include <dlt645/dlt645.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame.h"

namespace dlt645::web {
namespace {

using nlohmann::ordered_json;
using tool::LayoutPart;


// The class of a row on the page: one colour for each part of the frame.
const char *PartName(LayoutPart part) {
    switch (part) {
        case LayoutPart::kPreamble: return "preamble";
        case LayoutPart::kStart: return "start";
        case LayoutPart::kAddress: return "address";
        case LayoutPart::kControl: return "control";
        case LayoutPart::kLength: return "length";
        case LayoutPart::kIdentifier: return "identifier";
        case LayoutPart::kData: return "data";
        case LayoutPart::kChecksum: return "checksum";
        case LayoutPart::kEnd: return "end";
        case LayoutPart::kAfter: return "after";
    }
    return "data";
}

std::string HexText(const uint8_t *bytes, size_t count, const char *separator) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) {
            text += separator;
        }
        char pair[2];
        WriteHexPair(bytes[i], pair);
        text.append(pair, 2);
    }
    return text;
}

// Skipped as the batch input skips them: blank, or a # comment.
bool IsSkipped(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && tool::IsBlank(line[first])) {
        ++first;
    }
    return first == line.size() || line[first] == '#';
}

// The frame lines of the text, CR before a line feed dropped.
std::vector<std::string_view> FrameLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!IsSkipped(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

const char *TagName(tool::LineTag tag) {
    switch (tag) {
        case tool::LineTag::kNone: return "";
        case tool::LineTag::kReceived: return "RX";
        case tool::LineTag::kSent: return "TX";
    }
    return "";
}

// Protocol2Param's result and the record's fields as the JSON shows them: a
// text as it is, a number as the JSON writes it; the lists apart.
ordered_json Fields(const ordered_json &decoded) {
    ordered_json fields = ordered_json::array();
    for (const auto &item : decoded.items()) {
        const std::string &name = item.key();
        if (name == "kind" || name == "summary" || name == "schema" ||
            item.value().is_array()) {
            continue;
        }
        const std::string text = item.value().is_string() ? item.value().get<std::string>()
                                                          : tool::JsonLine(item.value());
        fields.push_back({{"name", name}, {"text", text}});
    }
    return fields;
}

ordered_json Lists(const ordered_json &decoded) {
    ordered_json lists = ordered_json::object();
    for (const char *name : {"aString", "aDWord"}) {
        ordered_json elements = ordered_json::array();
        for (const ordered_json &element : decoded.at(name)) {
            elements.push_back(element.is_string() ? element.get<std::string>()
                                                   : tool::JsonLine(element));
        }
        lists[name] = std::move(elements);
    }
    return lists;
}

ordered_json Layout(const std::vector<uint8_t> &bytes) {
    const tool::Explanation explanation = tool::ExplainFrame(bytes, false);
    ordered_json rows = ordered_json::array();
    for (const tool::LayoutRow &row : explanation.rows) {
        rows.push_back({{"position", row.position},
                        {"count", row.count},
                        {"bytes", HexText(bytes.data() + row.position, row.count, " ")},
                        {"part", PartName(row.part)},
                        {"field", row.field},
                        {"fault", row.fault}});
    }
    // The lines after the rows: where the frame breaks, what Protocol2Param
    // makes of it.
    ordered_json notes = ordered_json::array();
    std::string_view text = explanation.text;
    for (size_t line = 0; !text.empty(); ++line) {
        const size_t feed = text.find('\n');
        if (line >= explanation.rows.size()) {
            notes.push_back(std::string(text.substr(0, feed)));
        }
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    }
    return {{"rows", std::move(rows)}, {"notes", std::move(notes)}, {"sound", explanation.sound}};
}

ordered_json Refusal(const tool::DecodedReply &reply) {
    if (reply.kind != tool::ReplyKind::kRefused && reply.kind != tool::ReplyKind::kMeterError) {
        return nullptr;
    }
    const std::string_view field(reply.record.cMessage, sizeof reply.record.cMessage);
    const std::string_view gbk = field.substr(0, field.find('\0'));
    return {{"code", reply.record.nErrCode},
            {"chinese", tool::GbkToUtf8(gbk)},
            {"english", std::string(RefusalInEnglish(gbk))}};
}

ordered_json Decode(std::string_view text) {
    ordered_json page;
    const std::vector<std::string_view> lines = FrameLines(text);
    ordered_json input = {{"lines", lines.size()}, {"error", ""}, {"tag", ""}};
    if (lines.empty()) {
        page["input"] = std::move(input);
        return page;
    }
    tool::InputLine line;
    const std::string error = tool::FrameOfLine(lines.front(), &line);
    const tool::LineTag tag = line.tag;
    const std::vector<uint8_t> &bytes = line.bytes;
    input["tag"] = TagName(tag);
    if (!error.empty()) {
        input["error"] = error;
        page["input"] = std::move(input);
        return page;
    }
    input["hex"] = HexText(bytes.data(), bytes.size(), " ");
    input["compact"] = HexText(bytes.data(), bytes.size(), "");
    page["input"] = std::move(input);

    auto reply = std::make_unique<tool::DecodedReply>();
    tool::DecodeFrame(bytes, reply.get());
    const ordered_json decoded = tool::ReplyJson(*reply);
    page["kind"] = decoded.at("kind");
    page["summary"] = decoded.at("summary");
    page["refusal"] = Refusal(*reply);
    page["fields"] = Fields(decoded);
    page["lists"] = Lists(decoded);
    page["layout"] = Layout(bytes);
    return page;
}

std::string result;  // the text the last call returned

}  // namespace
}  // namespace dlt645::web

extern "C" const char *dlt645_page_decode(const char *text) {
    using namespace dlt645::web;
    result = dlt645::tool::JsonLine(Decode(text == nullptr ? "" : text));
    return result.c_str();
}

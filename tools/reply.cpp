// Decoding one frame and its one-line summary. The summary reads the value as
// the catalogue says a person reads it (names, unit, decimals) in the layout
// the codec's item row gives it, so it shows the meter's reading where the
// codec's dValue is scaled otherwise (B630 to B633).
#include "reply.h"

#include "gbk.h"

#include <dlt645/catalog.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "decode/item_rows.h"
#include "frame.h"

namespace dlt645::tool {
namespace {

size_t FindStart(const std::vector<uint8_t> &bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kStartByte) {
            return i;
        }
    }
    return bytes.size();
}

// A request: what its bytes say, as far as they go.
void LayOutRequest(const std::vector<uint8_t> &bytes, size_t start, PROTOCOL_PARAM &p) {
    const size_t count = bytes.size() - start;
    std::memcpy(p.cFrame, bytes.data() + start, count);
    const size_t whole = count > kLengthPosition ? p.cFrame[kLengthPosition] + kFrameOverhead
                                                 : kFrameOverhead;
    p.nFrameLen = static_cast<int32_t>(whole < count ? whole : count);
    for (size_t i = 0; i < kAddressBytes; ++i) {
        WriteHexPair(p.cFrame[kAddressBytes - i], p.cAddress + 2 * i);
    }
    StoreControlFields(p, p.cFrame[kControlPosition]);
    const uint8_t function = p.byFunction;
    const bool identified = function == kReadData || function == kWriteData ||
                            function == kReadExtension;
    if (identified && count > kDi1Position && p.cFrame[kLengthPosition] >= 2) {
        const uint8_t di1 = RemoveOffset(p.cFrame[kDi1Position]);
        const uint8_t di0 = RemoveOffset(p.cFrame[kDi0Position]);
        p.wDataId = JoinIdentifier(di1, di0);
        SplitIdentifier(p, di1, di0);
    }
}

// A frame that passed every check of Protocol2Param, aligned at cFrame[0].
bool SoundFrame(const PROTOCOL_PARAM &p) {
    if (p.nFrameLen < static_cast<int32_t>(kFrameOverhead)) {
        return false;
    }
    const auto length = static_cast<size_t>(p.nFrameLen);
    return length == p.cFrame[kLengthPosition] + kFrameOverhead && p.cFrame[0] == kStartByte &&
           p.cFrame[kSecondStartPosition] == kStartByte &&
           Checksum(p.cFrame, length - 2) == p.cFrame[length - 2];
}

ReplyKind KindOf(const PROTOCOL_PARAM &p, int result) {
    if (result == 1) {
        return ReplyKind::kAccepted;
    }
    if (!SoundFrame(p)) {
        return ReplyKind::kRefused;
    }
    const uint8_t control = p.cFrame[kControlPosition];
    const uint8_t length = p.cFrame[kLengthPosition];
    const bool error_reply = (control & kAbnormalBit) != 0 && length <= 1;
    const bool rate_denied = control == kRateConfirmation && length >= 1 &&
                             RemoveOffset(p.cFrame[kDataPosition]) == kRateRefusedByte;
    return error_reply || rate_denied ? ReplyKind::kMeterError : ReplyKind::kRefused;
}

std::string MessageOf(const PROTOCOL_PARAM &p) {
    const std::string_view message(p.cMessage, sizeof p.cMessage);
    return GbkToUtf8(message.substr(0, message.find('\0')));
}

std::string Hex4(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(id));
    return text;
}

std::string Two(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

// v with `decimals` digits after the point: 120100, 2 -> 1201.00.
std::string Fixed(uint64_t v, int decimals) {
    std::string digits = std::to_string(v);
    if (decimals <= 0) {
        return digits;
    }
    const auto places = static_cast<size_t>(decimals);
    if (digits.size() <= places) {
        digits.insert(0, places + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - places, ".");
    return digits;
}

// A two-digit year as the codec reads the year of C010: 81..99 are 19xx,
// 00..80 are 20xx.
std::string Year(int32_t yy) {
    return std::to_string(yy > 80 ? 1900 + yy : 2000 + yy);
}

std::string MonthDayTime(const PROTOCOL_PARAM &p) {
    return Two(p.nMonth) + "-" + Two(p.nDay) + " " + Two(p.nHour) + ":" + Two(p.nMinute);
}

std::string DateTime(const PROTOCOL_PARAM &p) { return Year(p.nYear) + "-" + MonthDayTime(p); }

std::string Joined(const CStringArray &strings, const char *separator) {
    std::string text;
    for (int32_t i = 0; i < strings.GetSize(); ++i) {
        std::string element = GbkToUtf8(strings.GetAt(i));
        // Status lists end each line with a line feed.
        for (size_t at = element.find('\n'); at != std::string::npos; at = element.find('\n')) {
            element.replace(at, 1, at + 1 == element.size() ? "" : "; ");
        }
        if (element.empty()) {
            continue;
        }
        text += (text.empty() ? "" : separator) + element;
    }
    return text;
}

std::string Joined(const CDWordArray &dwords, const char *separator) {
    std::string text;
    for (int32_t i = 0; i < dwords.GetSize(); ++i) {
        text += (i == 0 ? "" : separator) + std::to_string(dwords.GetAt(i));
    }
    return text;
}

// The lines of a status word, joined.
std::string StatusLines(const PROTOCOL_PARAM &p) {
    std::string lines = MessageOf(p);
    while (!lines.empty() && lines.back() == '\n') {
        lines.pop_back();
    }
    for (size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n')) {
        lines.replace(at, 1, "; ");
    }
    return lines.empty() ? "no status bit set" : lines;
}

// The value and, where the catalogue gives the item one, its unit.
ValueParts WithUnit(std::string value, const catalog::Row *row) {
    return {std::move(value), row != nullptr ? row->unit : ""};
}

// The value of an item the item decoder read, by the codec's layout.
// `separator` joins the elements of a list.
ValueParts ItemValue(const PROTOCOL_PARAM &p, const ItemRow &item, const catalog::Row *row,
                     const char *separator) {
    const int decimals = row != nullptr ? row->decimals : 0;
    const auto unsigned_value = static_cast<uint32_t>(p.nValue);
    switch (item.layout) {
        case ItemLayout::kReal: {
            // Only dValue = v x scale holds the value; v is a whole number.
            const double v = p.dValue / item.scale;
            if (!(v >= 0 && v < 9.0e18)) {
                return WithUnit(std::to_string(p.dValue), row);
            }
            return WithUnit(Fixed(static_cast<uint64_t>(std::llround(v)), decimals), row);
        }
        case ItemLayout::kValue:
        case ItemLayout::kValueReal:
        case ItemLayout::kSecondValue:
            return WithUnit(Fixed(unsigned_value, decimals), row);
        case ItemLayout::kMinute:
        case ItemLayout::kMinuteMod10000:
            return WithUnit(std::to_string(p.nMinute), row);
        case ItemLayout::kSecond:
            return WithUnit(std::to_string(p.nSecond), row);
        case ItemLayout::kMMDDhhmm:
        case ItemLayout::kMMDDhhmmExtra:
            return {MonthDayTime(p), ""};
        case ItemLayout::kYYMMDDhhmm:
        case ItemLayout::kDateTimeExtra:
            return {DateTime(p), ""};
        case ItemLayout::kFourPairs:
            return {Two(p.byDi1High) + ", " + Two(p.byDi0High) + ", " + Two(p.byDi1Mid) + ", " +
                   Two(p.byDi0Low) + "; " + DateTime(p), ""};
        case ItemLayout::kAmounts: {
            std::string text = Joined(p.aString, separator);
            if (p.nMonth >= 0) {
                text += "; " + DateTime(p);
            }
            return {text, ""};
        }
        case ItemLayout::kMMDDNN:
            return {Two(p.nMonth) + "-" + Two(p.nDay) + ", table " + Two(p.nValue), ""};
        case ItemLayout::kHhmmNN:
            return {Two(p.nHour) + ":" + Two(p.nMinute) + ", tariff " + Two(p.nValue), ""};
        case ItemLayout::kDateWeek:
            return {std::to_string(p.nYear) + "-" + Two(p.nMonth) + "-" + Two(p.nDay) +
                   ", week day " + std::to_string(p.nWeek), ""};
        case ItemLayout::kTime:
            return {Two(p.nHour) + ":" + Two(p.nMinute) + ":" + Two(p.nSecond), ""};
        case ItemLayout::kDate:
            return {Year(p.nYear) + "-" + Two(p.nMonth) + "-" + Two(p.nDay), ""};
        case ItemLayout::kStatus:
            return {StatusLines(p), ""};
        case ItemLayout::kDigitText:
            return {Joined(p.aString, separator), ""};
        case ItemLayout::kDigits:
            return {Joined(p.aDWord, ""), ""};
        case ItemLayout::kRate:
            return {std::to_string(p.nValue), "bit/s"};
        case ItemLayout::kTwoPairs:
            return {Joined(p.aDWord, separator), ""};
    }
    return {{}, ""};
}

// "9010 正向有功总电能 forward active energy, total"
std::string Named(uint16_t id) {
    const catalog::Row *row = catalog::Find(id);
    std::string text = Hex4(id);
    if (row != nullptr) {
        text += " ";
        text += row->chinese;
        text += " ";
        text += row->english;
    }
    return text;
}

std::string FunctionOf(uint8_t function) {
    const catalog::Function *name = catalog::FindFunction(function);
    return name != nullptr ? std::string(name->english) + " / " + name->chinese
                           : "control code " + Two(function);
}

// An accepted reply: the head ("9010 正向有功总电能 forward active energy,
// total", or what a confirmation confirms) and its value and unit.
struct AcceptedParts {
    std::string head;
    ValueParts value;
};

AcceptedParts Accepted(const PROTOCOL_PARAM &p, const char *separator) {
    const uint8_t control = p.cFrame[kControlPosition];
    const uint8_t length = p.cFrame[kLengthPosition];
    if (control == kRateConfirmation) {
        return {Named(p.wDataId) + ": the meter now speaks", {std::to_string(p.nValue), "bit/s"}};
    }
    if (control == kPasswordConfirmation) {
        return {Named(p.wDataId) + ": the new password is",
                {std::string(p.cPassword, strnlen(p.cPassword, sizeof p.cPassword)), ""}};
    }
    if (length == 0) {
        return {"the meter confirms: " + FunctionOf(p.byFunction), {}};
    }
    // The identifier as the reply carries it, which the decoders read (a
    // class-F reply keeps its F there; the DI fields of B750 to B77F hold
    // values by then).
    const uint16_t id = JoinIdentifier(RemoveOffset(p.cFrame[kDi1Position]),
                                       RemoveOffset(p.cFrame[kDi0Position]));
    const catalog::Row *row = catalog::Find(id);
    const std::string head = Named(id) + ":";
    if (row != nullptr && row->reply == catalog::Reply::kBlock) {
        const std::string lists = Joined(p.aString, separator);
        return {head, {lists.empty() ? Joined(p.aDWord, separator) : lists, ""}};
    }
    const ItemRow *item = FindItemRow(id);
    if (row == nullptr || row->reply != catalog::Reply::kItem || item == nullptr) {
        return {head + " no value the library decodes", {}};
    }
    return {head, ItemValue(p, *item, row, separator)};
}

std::string Request(const PROTOCOL_PARAM &p) {
    std::string text = "a request, not a reply (" + FunctionOf(p.byFunction);
    if (p.wDataId != 0 || p.cFrame[kLengthPosition] >= 2) {
        text += ", " + Named(p.wDataId);
    }
    return text + "): dlt645 explain lays it out";
}

}  // namespace

const char *KindName(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::kAccepted: return "accepted";
        case ReplyKind::kMeterError: return "meter-error";
        case ReplyKind::kRequest: return "request";
        case ReplyKind::kRefused: return "refused";
    }
    return "refused";
}

void DecodeFrame(const std::vector<uint8_t> &bytes, DecodedReply *reply) {
    PROTOCOL_PARAM &p = reply->record;
    const size_t start = FindStart(bytes);
    if (start + kControlPosition < bytes.size() &&
        SplitControl(bytes[start + kControlPosition]).direction == 0) {
        LayOutRequest(bytes, start, p);
        reply->result = 0;
        reply->kind = ReplyKind::kRequest;
        return;
    }
    if (!bytes.empty()) {
        std::memcpy(p.cFrame, bytes.data(), bytes.size());
    }
    p.nFrameLen = static_cast<int32_t>(bytes.size());
    reply->result = Protocol2Param(&p);
    reply->kind = KindOf(p, reply->result);
}

std::string Summary(const DecodedReply &reply) {
    const PROTOCOL_PARAM &p = reply.record;
    std::string text;
    switch (reply.kind) {
        case ReplyKind::kAccepted: {
            const AcceptedParts parts = Accepted(p, ", ");
            text = parts.head;
            for (const std::string *part : {&parts.value.value, &parts.value.unit}) {
                if (!part->empty()) {
                    text += " " + *part;
                }
            }
            break;
        }
        case ReplyKind::kMeterError:
            text = "the meter refuses: " + MessageOf(p);
            break;
        case ReplyKind::kRequest:
            return Request(p);
        case ReplyKind::kRefused:
            return "refused: " + MessageOf(p);
    }
    if (p.byFollowUp != 0) {
        text += "; follow-up data exist (not read)";
    }
    return text;
}

ValueParts ValueOf(const DecodedReply &reply, const char *separator) {
    if (reply.kind != ReplyKind::kAccepted) {
        return {};
    }
    return Accepted(reply.record, separator).value;
}

}  // namespace dlt645::tool

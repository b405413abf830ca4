// Decoding one frame and its one-line summary. The summary reads the value as
// the catalogue says a person reads it (names, unit, decimals) in the layout
// the codec's item row gives it, so it shows the meter's reading where the
// codec's dValue is scaled otherwise (B630 to B633).
#include "reply.h"

#include "gbk.h"

#include <dlt645/catalog.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "decode/item_rows.h"
#include "frame.h"
#include "record_arrays.h"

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

// A GBK text as UTF-8, as it is.
void Utf8(std::string_view gbk, TextBuffer &out) {
    out.Advance(WriteGbkAsUtf8(gbk, out.Room(3 * gbk.size())));
}

void Message(const PROTOCOL_PARAM &p, TextBuffer &out) {
    Utf8(std::string_view(p.cMessage, strnlen(p.cMessage, sizeof p.cMessage)), out);
}

// v with `decimals` digits after the point: 120100, 2 -> 1201.00.
void Fixed(uint64_t v, int decimals, TextBuffer &out) {
    if (decimals <= 0) {
        out.Unsigned(v);
        return;
    }
    char digits[24];
    char *const end = digits + sizeof digits;
    char *begin = end;
    do {
        *--begin = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    const auto places = static_cast<size_t>(decimals);
    while (static_cast<size_t>(end - begin) < places + 1) {
        *--begin = '0';
    }
    const size_t whole = static_cast<size_t>(end - begin) - places;
    out.Append(begin, whole);
    out.Append('.');
    out.Append(begin + whole, places);
}

// A two-digit year as the codec reads the year of C010: 81..99 are 19xx,
// 00..80 are 20xx.
void Year(int32_t yy, TextBuffer &out) { out.Signed(yy > 80 ? 1900 + yy : 2000 + yy); }

void MonthDayTime(const PROTOCOL_PARAM &p, TextBuffer &out) {
    out.TwoDigits(p.nMonth);
    out.Append('-');
    out.TwoDigits(p.nDay);
    out.Append(' ');
    out.TwoDigits(p.nHour);
    out.Append(':');
    out.TwoDigits(p.nMinute);
}

void DateTime(const PROTOCOL_PARAM &p, TextBuffer &out) {
    Year(p.nYear, out);
    out.Append('-');
    MonthDayTime(p, out);
}

// The texts that are not empty, each in UTF-8 with its line feeds as "; " and
// a line feed at its end dropped (status lists end each line with one).
void Joined(const CStringArray &strings, std::string_view separator, TextBuffer &out) {
    bool first = true;
    for (int32_t i = 0; i < strings.GetSize(); ++i) {
        std::string_view gbk = strings.GetAt(i);
        if (!gbk.empty() && gbk.back() == '\n') {
            gbk.remove_suffix(1);
        }
        if (gbk.empty()) {
            continue;
        }
        if (!first) {
            out.Append(separator);
        }
        first = false;
        // A line feed is never the second byte of a GBK character.
        for (size_t feed = gbk.find('\n'); feed != std::string_view::npos; feed = gbk.find('\n')) {
            Utf8(gbk.substr(0, feed), out);
            out.Literal("; ");
            gbk.remove_prefix(feed + 1);
        }
        Utf8(gbk, out);
    }
}

void Joined(const CDWordArray &dwords, std::string_view separator, TextBuffer &out) {
    for (int32_t i = 0; i < dwords.GetSize(); ++i) {
        if (i > 0) {
            out.Append(separator);
        }
        out.Unsigned(dwords.GetAt(i));
    }
}

// The lines of a status word, joined.
void StatusLines(const PROTOCOL_PARAM &p, TextBuffer &out) {
    std::string_view lines(p.cMessage, strnlen(p.cMessage, sizeof p.cMessage));
    while (!lines.empty() && lines.back() == '\n') {
        lines.remove_suffix(1);
    }
    if (lines.empty()) {
        out.Literal("no status bit set");
        return;
    }
    for (size_t feed = lines.find('\n'); feed != std::string_view::npos; feed = lines.find('\n')) {
        Utf8(lines.substr(0, feed), out);
        out.Literal("; ");
        lines.remove_prefix(feed + 1);
    }
    Utf8(lines, out);
}

// The unit the catalogue gives the item, "" where it has none.
const char *UnitOf(const catalog::Row *row) { return row != nullptr ? row->unit : ""; }

// The value of an item the item decoder read, by the codec's layout, and its
// unit; `separator` joins the elements of a list.
const char *ItemValue(const PROTOCOL_PARAM &p, const ItemRow &item, const catalog::Row *row,
                      std::string_view separator, TextBuffer &out) {
    const int decimals = row != nullptr ? row->decimals : 0;
    const auto unsigned_value = static_cast<uint32_t>(p.nValue);
    switch (item.layout) {
        case ItemLayout::kReal: {
            // Only dValue = v x scale holds the value; v is a whole number.
            const double v = p.dValue / item.scale;
            if (!(v >= 0 && v < 9.0e18)) {
                out.Append(std::to_string(p.dValue));
            } else {
                Fixed(static_cast<uint64_t>(std::llround(v)), decimals, out);
            }
            return UnitOf(row);
        }
        case ItemLayout::kValue:
        case ItemLayout::kValueReal:
        case ItemLayout::kSecondValue:
            Fixed(unsigned_value, decimals, out);
            return UnitOf(row);
        case ItemLayout::kMinute:
        case ItemLayout::kMinuteMod10000:
            out.Signed(p.nMinute);
            return UnitOf(row);
        case ItemLayout::kSecond:
            out.Signed(p.nSecond);
            return UnitOf(row);
        case ItemLayout::kMMDDhhmm:
        case ItemLayout::kMMDDhhmmExtra:
            MonthDayTime(p, out);
            return "";
        case ItemLayout::kYYMMDDhhmm:
        case ItemLayout::kDateTimeExtra:
            DateTime(p, out);
            return "";
        case ItemLayout::kFourPairs:
            out.TwoDigits(p.byDi1High);
            out.Literal(", ");
            out.TwoDigits(p.byDi0High);
            out.Literal(", ");
            out.TwoDigits(p.byDi1Mid);
            out.Literal(", ");
            out.TwoDigits(p.byDi0Low);
            out.Literal("; ");
            DateTime(p, out);
            return "";
        case ItemLayout::kAmounts:
            Joined(p.aString, separator, out);
            if (p.nMonth >= 0) {
                out.Literal("; ");
                DateTime(p, out);
            }
            return "";
        case ItemLayout::kMMDDNN:
            out.TwoDigits(p.nMonth);
            out.Append('-');
            out.TwoDigits(p.nDay);
            out.Literal(", table ");
            out.TwoDigits(p.nValue);
            return "";
        case ItemLayout::kHhmmNN:
            out.TwoDigits(p.nHour);
            out.Append(':');
            out.TwoDigits(p.nMinute);
            out.Literal(", tariff ");
            out.TwoDigits(p.nValue);
            return "";
        case ItemLayout::kDateWeek:
            out.Signed(p.nYear);
            out.Append('-');
            out.TwoDigits(p.nMonth);
            out.Append('-');
            out.TwoDigits(p.nDay);
            out.Literal(", week day ");
            out.Signed(p.nWeek);
            return "";
        case ItemLayout::kTime:
            out.TwoDigits(p.nHour);
            out.Append(':');
            out.TwoDigits(p.nMinute);
            out.Append(':');
            out.TwoDigits(p.nSecond);
            return "";
        case ItemLayout::kDate:
            Year(p.nYear, out);
            out.Append('-');
            out.TwoDigits(p.nMonth);
            out.Append('-');
            out.TwoDigits(p.nDay);
            return "";
        case ItemLayout::kStatus:
            StatusLines(p, out);
            return "";
        case ItemLayout::kDigitText:
            Joined(p.aString, separator, out);
            return "";
        case ItemLayout::kDigits:
            Joined(p.aDWord, "", out);
            return "";
        case ItemLayout::kRate:
            out.Signed(p.nValue);
            return "bit/s";
        case ItemLayout::kTwoPairs:
            Joined(p.aDWord, separator, out);
            return "";
    }
    return "";
}

// "9010 正向有功总电能 forward active energy, total", the row found by the caller.
void Named(uint16_t id, const catalog::Row *row, TextBuffer &out) {
    out.Hex4(id);
    if (row != nullptr) {
        out.Append(' ');
        out.Append(std::string_view(row->chinese));
        out.Append(' ');
        out.Append(std::string_view(row->english));
    }
}

void Named(uint16_t id, TextBuffer &out) { Named(id, catalog::Find(id), out); }

void FunctionOf(uint8_t function, TextBuffer &out) {
    const catalog::Function *name = catalog::FindFunction(function);
    if (name != nullptr) {
        out.Append(std::string_view(name->english));
        out.Literal(" / ");
        out.Append(std::string_view(name->chinese));
    } else {
        out.Literal("control code ");
        out.TwoDigits(function);
    }
}

// Where the value of an accepted reply's text begins, and its unit.
struct ValueSpan {
    size_t at = 0;
    const char *unit = "";
};

// An accepted reply: the head ("9010 正向有功总电能 forward active energy,
// total: ", or what a confirmation confirms), then its value without the unit.
ValueSpan Accepted(const PROTOCOL_PARAM &p, std::string_view separator, TextBuffer &out) {
    const uint8_t control = p.cFrame[kControlPosition];
    const uint8_t length = p.cFrame[kLengthPosition];
    if (control == kRateConfirmation) {
        Named(p.wDataId, out);
        out.Literal(": the meter now speaks ");
        const size_t at = out.size();
        out.Signed(p.nValue);
        return {at, "bit/s"};
    }
    if (control == kPasswordConfirmation) {
        Named(p.wDataId, out);
        out.Literal(": the new password is ");
        const size_t at = out.size();
        out.Append(std::string_view(p.cPassword, strnlen(p.cPassword, sizeof p.cPassword)));
        return {at, ""};
    }
    if (length == 0) {
        out.Literal("the meter confirms: ");
        FunctionOf(p.byFunction, out);
        return {out.size(), ""};
    }
    // The identifier as the reply carries it, which the decoders read (a
    // class-F reply keeps its F there; the DI fields of B750 to B77F hold
    // values by then).
    const uint16_t id = JoinIdentifier(RemoveOffset(p.cFrame[kDi1Position]),
                                       RemoveOffset(p.cFrame[kDi0Position]));
    const catalog::Row *row = catalog::Find(id);
    Named(id, row, out);
    out.Literal(": ");
    const size_t at = out.size();
    if (row != nullptr && row->reply == catalog::Reply::kBlock) {
        Joined(p.aString, separator, out);
        if (out.size() == at) {
            Joined(p.aDWord, separator, out);
        }
        return {at, ""};
    }
    const ItemRow *item = FindItemRow(id);
    if (row == nullptr || row->reply != catalog::Reply::kItem || item == nullptr) {
        out.Literal("no value the library decodes");
        return {out.size(), ""};
    }
    return {at, ItemValue(p, *item, row, separator, out)};
}

void Request(const PROTOCOL_PARAM &p, TextBuffer &out) {
    out.Literal("a request, not a reply (");
    FunctionOf(p.byFunction, out);
    if (p.wDataId != 0 || p.cFrame[kLengthPosition] >= 2) {
        out.Literal(", ");
        Named(p.wDataId, out);
    }
    out.Literal("): dlt645 explain lays it out");
}

// Back to a value-initialised record, the arrays emptied but keeping their
// storage: the fields around the arrays, the cFrame bytes the last frame was
// copied into, and the fields after cFrame.
void ResetRecord(DecodedReply *reply) {
    PROTOCOL_PARAM &p = reply->record;
    auto *const bytes = reinterpret_cast<unsigned char *>(&p);
    constexpr size_t kArrays = offsetof(PROTOCOL_PARAM, aString);
    constexpr size_t kAfterArrays = offsetof(PROTOCOL_PARAM, byDirection);
    constexpr size_t kFrame = offsetof(PROTOCOL_PARAM, cFrame);
    constexpr size_t kAfterFrame = offsetof(PROTOCOL_PARAM, cMessage);
    static_assert(offsetof(PROTOCOL_PARAM, aDWord) + sizeof(CDWordArray) <= kAfterArrays);
    std::memset(bytes, 0, kArrays);
    std::memset(bytes + kAfterArrays, 0, kFrame - kAfterArrays);
    std::memset(p.cFrame, 0, reply->frame_bytes);
    std::memset(bytes + kAfterFrame, 0, sizeof(PROTOCOL_PARAM) - kAfterFrame);
    EmptyStrings(p.aString);
    EmptyDWords(p.aDWord);
    reply->frame_bytes = 0;
    reply->result = 0;
    reply->kind = ReplyKind::kRefused;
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
    ResetRecord(reply);
    PROTOCOL_PARAM &p = reply->record;
    const size_t start = FindStart(bytes);
    if (start + kControlPosition < bytes.size() &&
        SplitControl(bytes[start + kControlPosition]).direction == 0) {
        LayOutRequest(bytes, start, p);
        reply->frame_bytes = bytes.size() - start;
        reply->result = 0;
        reply->kind = ReplyKind::kRequest;
        return;
    }
    if (!bytes.empty()) {
        std::memcpy(p.cFrame, bytes.data(), bytes.size());
    }
    reply->frame_bytes = bytes.size();
    p.nFrameLen = static_cast<int32_t>(bytes.size());
    reply->result = Protocol2Param(&p);
    reply->kind = KindOf(p, reply->result);
}

void AppendSummary(const DecodedReply &reply, TextBuffer &out) {
    const PROTOCOL_PARAM &p = reply.record;
    switch (reply.kind) {
        case ReplyKind::kAccepted: {
            const ValueSpan value = Accepted(p, ", ", out);
            if (value.unit[0] != '\0') {
                out.Append(' ');
                out.Append(std::string_view(value.unit));
            }
            break;
        }
        case ReplyKind::kMeterError:
            out.Literal("the meter refuses: ");
            Message(p, out);
            break;
        case ReplyKind::kRequest:
            Request(p, out);
            return;
        case ReplyKind::kRefused:
            out.Literal("refused: ");
            Message(p, out);
            return;
    }
    if (p.byFollowUp != 0) {
        out.Literal("; follow-up data exist (not read)");
    }
}

std::string Summary(const DecodedReply &reply) {
    TextBuffer out;
    AppendSummary(reply, out);
    return out.str();
}

ValueParts ValueOf(const DecodedReply &reply, const char *separator) {
    if (reply.kind != ReplyKind::kAccepted) {
        return {};
    }
    TextBuffer out;
    const ValueSpan value = Accepted(reply.record, separator, out);
    return {out.str().substr(value.at), value.unit};
}

}  // namespace dlt645::tool

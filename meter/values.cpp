// Item values between the text a person writes in a profile and the bytes a
// meter sends, in the layout of the identifier's catalogue row. The bytes of
// an item go lowest first; written out as digits, highest byte first, they
// read as the value: 1201.00 kWh is 00 01 12 00, "00120100".
#include <dlt645/catalog.h>
#include <dlt645/meter.h>

#include <cstdio>
#include <string>

#include "frame.h"
#include "rate_codes.h"

namespace dlt645::meter {
namespace {

using catalog::Layout;

// The plain ASCII comparison keeps the locale out of it, and a char above 127 that arrives as a
// negative value just fails the test.
bool IsDecimal(char c) noexcept { return c >= '0' && c <= '9'; }

// Gives 0 to 15, or -1 for anything else. DigitsToBytes shifts the result without looking at it,
// so text from a person has to be tested for -1 before it gets there.
int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of a text of 2n hexadecimal digits, highest first, lowest byte first.
void DigitsToBytes(std::string_view digits, Bytes &out) {
    // Relies on an even number of digits already checked as hexadecimal: an odd last digit would
    // be dropped, and the -1 of a bad one would spoil the byte.
    const size_t n = digits.size() / 2;
    out.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const int high = HexValue(digits[2 * i]);
        const int low = HexValue(digits[2 * i + 1]);
        // The first pair lands in the last byte: "123456" becomes 56 34 12.
        out[n - 1 - i] = static_cast<uint8_t>(high << 4 | low);
    }
}

// Upper-case digits of bytes [first, first + count), highest byte first.
std::string BytesToDigits(const Bytes &bytes, size_t first, size_t count) {
    std::string digits;
    // Testing before the decrement lets the unsigned index reach `first` even when that is 0,
    // without wrapping. The range must lie within `bytes`; there is no check here.
    for (size_t i = first + count; i-- > first;) {
        digits += HexDigit(static_cast<uint8_t>(bytes[i] >> 4));
        // The whole byte is passed for the low digit, so this counts on HexDigit using the low
        // four bits alone.
        digits += HexDigit(bytes[i]);
    }
    return digits;
}

// Applied to the output of BytesToDigits this is the BCD test, since a half-byte above 9 shows up
// as a letter. An empty text passes, so a caller that needs digits must test for that itself.
bool AllDecimal(std::string_view digits) noexcept {
    for (const char c : digits) {
        if (!IsDecimal(c)) return false;
    }
    return true;
}

// Needs two decimal digits at `at` and checks neither the length nor the characters; a letter
// would give a meaningless number. In "240315", position 2 gives 3.
int Pair(std::string_view digits, size_t at) noexcept {
    return (digits[at] - '0') * 10 + (digits[at + 1] - '0');
}

// Pads to two digits but does not cut a longer number, so the value must be 0 to 99 to keep the
// digit string at its fixed length.
std::string TwoDigits(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

// A fixed pattern: 'N' a decimal digit, any other character itself.
bool Matches(std::string_view text, std::string_view pattern) noexcept {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The equal sizes make one index valid for both strings. An 'N' in the text does not
        // satisfy an 'N' in the pattern, which takes digits alone.
        if (pattern[i] == 'N' ? !IsDecimal(text[i]) : text[i] != pattern[i]) return false;
    }
    return true;
}

// The decimal digits of a pattern's 'N' positions, in order.
std::string PatternDigits(std::string_view text) {
    std::string digits;
    // Dropping all that is not a digit works because the patterns have no digits among their fixed
    // characters, and because PatternValue has matched the text first.
    for (const char c : text) {
        if (IsDecimal(c)) digits += c;
    }
    return digits;
}

// A number with up to `decimals` decimals as 2 x width digits, zeros in front.
std::string NumberDigits(std::string_view text, int decimals, size_t width, std::string &out) {
    // Returns the reason for a refusal, or "" once `out` is set. With two decimals and width 4,
    // "1201.5" splits into "1201" and "5", is filled up to "120150" and comes out as "00120150".
    if (text.empty()) return "an empty number";
    const size_t point = text.find('.');
    // Without a point `find` gives npos, and substr(0, npos) then takes the whole text.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Refuses ".5" and "5." as well as signs, blanks and a second point, which would end up in the
    // fraction and fail the digit test.
    if (whole.empty() || !AllDecimal(whole) || !AllDecimal(fraction) ||
        (point != std::string_view::npos && fraction.empty())) {
        return "\"" + std::string(text) + "\" is no unsigned decimal number";
    }
    const size_t places = decimals > 0 ? static_cast<size_t>(decimals) : 0;
    // Surplus decimals are refused rather than rounded, even when they are zeros: "1.500" does not
    // fit an item of two decimals.
    if (fraction.size() > places) {
        return "\"" + std::string(text) + "\" has " + std::to_string(fraction.size()) +
               " decimals, the item " + std::to_string(places);
    }
    std::string digits(whole);
    digits += fraction;
    // Fills the fraction to its full length, so that the digits count units of the last decimal.
    // The check above keeps the subtraction from wrapping.
    digits.append(places - fraction.size(), '0');
    // Leading zeros are taken off before the length is judged, so "000000001.00" still fits four
    // bytes. One digit stays, which leaves "0" for a zero value.
    size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    if (digits.size() > 2 * width) {
        return "\"" + std::string(text) + "\" has more than the " + std::to_string(2 * width) +
               " digits of the item";
    }
    out.assign(2 * width - digits.size(), '0');
    out += digits;
    return "";
}

// The way back from NumberDigits: "00120100" with two decimals gives "1201.00", and "00000005"
// gives "0.05". There must be at least `decimals` digits, because the subtraction is unsigned and
// would wrap.
std::string NumberText(std::string_view digits, int decimals) {
    const size_t places = decimals > 0 ? static_cast<size_t>(decimals) : 0;
    std::string whole(digits.substr(0, digits.size() - places));
    size_t lead = 0;
    while (lead + 1 < whole.size() && whole[lead] == '0') ++lead;
    whole.erase(0, lead);
    // Reached when all digits are decimals: "0500" with four decimals becomes "0.0500".
    if (whole.empty()) whole = "0";
    if (places == 0) return whole;
    return whole + "." + std::string(digits.substr(digits.size() - places));
}

// The four-digit years of the two-digit ones, as the codec reads C010 and
// C01F: above 80 the 1900s, else the 2000s.
int FullYear(int yy) noexcept { return yy > 80 ? 1900 + yy : 2000 + yy; }

// Month, day, hour, minute of MMDDhhmm digits within the registers' ranges;
// a register that was never set (or cleared) holds zeros.
bool MonthDayTimeInRange(std::string_view d) noexcept {
    // Upper limits alone, each field by itself: zeros pass, and the day is not held against its
    // month. Needs at least eight decimal digits, so a caller with a year in front has to skip it
    // first.
    return Pair(d, 0) <= 12 && Pair(d, 2) <= 31 && Pair(d, 4) <= 23 && Pair(d, 6) <= 59;
}

// Composite energy block: the groups at their byte positions.
struct CompositeKey {
    const char *name;
    size_t first, count;
};
// The groups cover bytes 0 to 17 without gap or overlap, which is the size of the block
// ParseComposite builds. ParseCompositeKey picks the notation by name, and a name it does not
// single out is read as hexadecimal.
constexpr CompositeKey kCompositeKeys[] = {
    {"remaining", 0, 4},  // NNNNNN.NN
    {"amount", 4, 4},     // NNNNNN.NN, its sign in byte 8
    {"sign", 8, 1},       // 01: the amount is negative
    {"purchases", 9, 2},  // a 16-bit count, lowest byte first, not BCD
    {"digits", 11, 4},    // eight hexadecimal digits
    {"device", 15, 1},    // device status bits
    {"run", 16, 1},       // run status bits
    {"type", 17, 1},      // meter type, two digits
};

// Writes one group into a block that must already have its 18 bytes, and touches it only when the
// text is good. Returns "" or a reason that starts with the group's name.
std::string ParseCompositeKey(const CompositeKey &key, std::string_view text, Bytes &bytes) {
    const std::string name(key.name);
    if (name == "remaining" || name == "amount") {
        std::string digits;
        // Two decimals in four bytes: "12.5" becomes "00001250", stored as 50 12 00 00. A minus is
        // refused here; the sign is a group of its own.
        const std::string why = NumberDigits(text, 2, 4, digits);
        if (!why.empty()) return name + ": " + why;
        Bytes part;
        DigitsToBytes(digits, part);
        for (size_t i = 0; i < 4; ++i) bytes[key.first + i] = part[i];
        return "";
    }
    if (name == "purchases") {
        // The limit of five digits keeps stoul from throwing on a huge number; what is left to
        // refuse is 65536 to 99999.
        if (text.empty() || text.size() > 5 || !AllDecimal(text)) {
            return "purchases: \"" + std::string(text) + "\" is no count 0 to 65535";
        }
        const unsigned long count = std::stoul(std::string(text));
        if (count > 65535) return "purchases: " + std::string(text) + " is above 65535";
        // 300 is 0x012C and is stored as 2C 01.
        bytes[9] = static_cast<uint8_t>(count & 0xFF);
        bytes[10] = static_cast<uint8_t>(count >> 8);
        return "";
    }
    // Hexadecimal groups: sign, digits, device, run, type.
    if (text.size() != 2 * key.count) {
        return name + ": \"" + std::string(text) + "\" is not " + std::to_string(2 * key.count) +
               " hexadecimal digits";
    }
    for (const char c : text) {
        if (HexValue(c) < 0) return name + ": \"" + std::string(text) + "\" is not hexadecimal";
    }
    Bytes part;
    // The groups of several bytes are turned round too: digits=12345678 is stored as 78 56 34 12.
    DigitsToBytes(text, part);
    for (size_t i = 0; i < key.count; ++i) bytes[key.first + i] = part[i];
    return "";
}

// Reads KEY=VALUE groups in any order. A group left out keeps its default, a repeated one takes
// the last value, and `out` is set only when all of them were good.
std::string ParseComposite(std::string_view text, Bytes &out) {
    Bytes bytes(18, 0);
    // The type byte when the text gives no `type`; the other groups start at zero. An empty text
    // therefore yields a valid block of defaults.
    bytes[17] = 0x83;
    size_t at = 0;
    // A last part without a comma sets `at` to size + 1, which ends the loop. After a trailing
    // comma `at` equals the size, so an empty part is still read and refused.
    while (at <= text.size() && !text.empty()) {
        size_t comma = text.find(',', at);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view part = text.substr(at, comma - at);
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            return "\"" + std::string(part) + "\" is not KEY=VALUE";
        }
        const std::string_view name = part.substr(0, equals);
        const CompositeKey *key = nullptr;
        for (const CompositeKey &k : kCompositeKeys) {
            if (name == k.name) key = &k;
        }
        if (key == nullptr) {
            return "\"" + std::string(name) +
                   "\" is no group (remaining, amount, sign, purchases, digits, device, run, type)";
        }
        const std::string why = ParseCompositeKey(*key, part.substr(equals + 1), bytes);
        if (!why.empty()) return why;
        at = comma + 1;
    }
    out = bytes;
    return "";
}

// Needs all 18 bytes. Gives "" when one of the two amounts is not BCD; otherwise the text names
// all eight groups in the notation ParseComposite reads back.
std::string FormatComposite(const Bytes &bytes) {
    const std::string remaining = BytesToDigits(bytes, 0, 4);
    const std::string amount = BytesToDigits(bytes, 4, 4);
    if (!AllDecimal(remaining) || !AllDecimal(amount)) return "";
    std::string text = "remaining=" + NumberText(remaining, 2) + ",amount=" + NumberText(amount, 2);
    text += ",sign=" + BytesToDigits(bytes, 8, 1);
    // The bytes widen to int before the sum, so the full 16-bit count fits: 2C 01 gives 44 + 256 =
    // 300.
    text += ",purchases=" + std::to_string(bytes[9] + 256 * bytes[10]);
    text += ",digits=" + BytesToDigits(bytes, 11, 4);
    text += ",device=" + BytesToDigits(bytes, 15, 1);
    text += ",run=" + BytesToDigits(bytes, 16, 1);
    text += ",type=" + BytesToDigits(bytes, 17, 1);
    return text;
}

// A row of width 0 counts as no row, so the functions below handle an identifier without a layout
// and an unknown one alike.
const catalog::Row *RowOf(uint16_t id) noexcept {
    const catalog::Row *row = catalog::Find(id);
    return row != nullptr && row->meter.width != 0 ? row : nullptr;
}

// The digits of a text in a fixed pattern, or the reason.
std::string PatternValue(std::string_view text, std::string_view pattern, std::string_view form,
                         std::string &digits) {
    // `pattern` does the matching, while `form` is the same shape as a person would write it, for
    // the message. On a mismatch `digits` stays as it was.
    if (!Matches(text, pattern)) {
        return "\"" + std::string(text) + "\" is not " + std::string(form);
    }
    digits = PatternDigits(text);
    return "";
}

}  // namespace

// 0 stands both for an identifier the catalogue lacks and for one without a width.
size_t WidthOf(uint16_t id) noexcept {
    const catalog::Row *row = RowOf(id);
    return row != nullptr ? row->meter.width : 0;
}

// Most layouts gather `digits`, highest byte first, and share the conversion at the end; rate,
// password and composite fill `out` themselves and return early. `out` is not touched on a
// refusal. The fixed patterns set the length themselves, so the row's width must agree with them,
// or CheckValue and FormatValue will refuse the bytes.
std::string ParseValue(uint16_t id, std::string_view text, Bytes &out) {
    const catalog::Row *row = RowOf(id);
    if (row == nullptr) return "the item has no width: give its bytes as {\"hex\": \"...\"}";
    const size_t width = row->meter.width;
    std::string digits;
    std::string why;
    switch (row->meter.layout) {
        case Layout::kNone:
            return "the item has no layout";
        case Layout::kNumber:
            why = NumberDigits(text, row->decimals, width, digits);
            break;
        case Layout::kMonthDayTime:
            why = PatternValue(text, "NN-NN NN:NN", "MM-DD hh:mm", digits);
            // `why` is tested first because `digits` is empty after a mismatch and Pair would read
            // past its end. The cases below do the same.
            if (why.empty() && !MonthDayTimeInRange(digits)) why = "\"" + std::string(text) + "\" is no date and time";
            break;
        case Layout::kDateTime:
            why = PatternValue(text, "NN-NN-NN NN:NN", "YY-MM-DD hh:mm", digits);
            // Skips the two year digits, for which any value is good.
            if (why.empty() && !MonthDayTimeInRange(std::string_view(digits).substr(2))) {
                why = "\"" + std::string(text) + "\" is no date and time";
            }
            break;
        case Layout::kDate:
            why = PatternValue(text, "NN-NN-NN", "YY-MM-DD", digits);
            if (why.empty() && (Pair(digits, 2) > 12 || Pair(digits, 4) > 31)) {
                why = "\"" + std::string(text) + "\" is no date";
            }
            break;
        // Unlike the register dates, this one must exist in the calendar, as the day of the week
        // is worked out from it. "2024-03-15" loses its century and becomes "240315" plus two
        // digits for the week day.
        case Layout::kClockDate: {
            why = PatternValue(text, "NNNN-NN-NN", "YYYY-MM-DD", digits);
            if (!why.empty()) break;
            DateTime t;
            t.year = std::stoi(digits.substr(0, 4));
            t.month = Pair(digits, 4);
            t.day = Pair(digits, 6);
            // These hundred years are the ones FullYear can give back from two digits: 81 to 99
            // mean 1981 to 1999, 00 to 80 mean 2000 to 2080.
            if (!IsValid(t) || t.year < 1981 || t.year > 2080) {
                why = "\"" + std::string(text) + "\" is no date of 1981 to 2080";
                break;
            }
            // YYMMDDWW: the week day follows from the date.
            digits = digits.substr(2) + TwoDigits(WeekDay(t));
            break;
        }
        case Layout::kClockTime:
            why = PatternValue(text, "NN:NN:NN", "hh:mm:ss", digits);
            if (why.empty() && (Pair(digits, 0) > 23 || Pair(digits, 2) > 59 || Pair(digits, 4) > 59)) {
                why = "\"" + std::string(text) + "\" is no time of day";
            }
            break;
        case Layout::kHex:
            if (text.empty() || text.size() > 2 * width) {
                why = "\"" + std::string(text) + "\" is not 1 to " + std::to_string(2 * width) +
                      " hexadecimal digits";
                break;
            }
            // The loop runs on after a bad character, and the digits are still put together below,
            // but a set `why` keeps them from being converted.
            for (const char c : text) {
                if (HexValue(c) < 0) why = "\"" + std::string(text) + "\" is not hexadecimal";
            }
            // A short text gets zeros in front: "1F" in a two-byte item is 001F, sent as 1F 00.
            // The length check above keeps the count from wrapping.
            digits.assign(2 * width - text.size(), '0');
            digits += text;
            break;
        case Layout::kPairs: {
            size_t at = 0;
            size_t count = 0;
            // An empty text still goes round once and is refused for its empty part; so is a
            // trailing comma.
            while (why.empty() && at <= text.size()) {
                size_t comma = text.find(',', at);
                if (comma == std::string_view::npos) comma = text.size();
                const std::string_view part = text.substr(at, comma - at);
                if (part.empty() || part.size() > 2 || !AllDecimal(part)) {
                    why = "\"" + std::string(text) + "\" is not " + std::to_string(width) +
                          " numbers 0 to 99, comma-separated";
                }
                // A single digit gets its zero so that each number fills one byte. "5,12,30" gives
                // "051230", sent as 30 12 05: the last number goes first.
                digits += part.size() == 1 ? "0" + std::string(part) : std::string(part);
                ++count;
                at = comma + 1;
            }
            // Too few and too many numbers are both caught here, after the whole list has been
            // read.
            if (why.empty() && count != width) {
                why = "\"" + std::string(text) + "\" has " + std::to_string(count) +
                      " numbers, the item " + std::to_string(width);
            }
            break;
        }
        case Layout::kAmounts: {
            const size_t first = text.find(',');
            // Without a first comma the second is npos too, so the one test below covers both.
            const size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
            if (second == std::string_view::npos) {
                why = "\"" + std::string(text) + "\" is not AMOUNT,AMOUNT,YY-MM-DD hh:mm";
                break;
            }
            std::string a, b, when;
            why = NumberDigits(text.substr(0, first), 2, 4, a);
            if (why.empty()) why = NumberDigits(text.substr(first + 1, second - first - 1), 2, 4, b);
            if (why.empty()) {
                // All that follows the second comma has to fit the pattern, which also refuses a
                // fourth field.
                why = PatternValue(text.substr(second + 1), "NN-NN-NN NN:NN", "YY-MM-DD hh:mm", when);
            }
            if (why.empty() && !MonthDayTimeInRange(std::string_view(when).substr(2))) {
                why = "\"" + std::string(text) + "\" holds no date and time";
            }
            // Bytes 0-3 the first amount, 4-7 the second, 8-12 the date-time:
            // highest first, the date-time, then the second, then the first.
            digits = when + b + a;
            break;
        }
        case Layout::kRate: {
            // The comparison is by text, so "09600" or " 9600" is no match. The rates named in the
            // message below are written out by hand and have to follow the table.
            for (const RateCode &rate : kRateCodes) {
                if (std::to_string(rate.bits_per_second) == text) {
                    out.assign(1, rate.code);
                    return "";
                }
            }
            return "\"" + std::string(text) + "\" is no rate of 300, 600, 1200, 2400, 4800, 9600";
        }
        case Layout::kPassword: {
            Password password;
            if (!ParsePassword(text, password)) {
                return "\"" + std::string(text) + "\" is not eight hexadecimal digits";
            }
            // ParsePassword has already put the bytes in sending order, so they must not go
            // through DigitsToBytes, which would turn them round again.
            out.assign(password.begin(), password.end());
            return "";
        }
        case Layout::kComposite:
            return ParseComposite(text, out);
    }
    if (!why.empty()) return why;
    DigitsToBytes(digits, out);
    return "";
}

// The way back from ParseValue. "" means there is no text for these bytes: no row, a wrong length,
// or contents CheckValue refuses. That check comes first because the cases below cut and convert
// the digits without testing them.
std::string FormatValue(uint16_t id, const Bytes &bytes) {
    const catalog::Row *row = RowOf(id);
    if (row == nullptr || bytes.size() != row->meter.width) return "";
    if (!CheckValue(id, bytes).empty()) return "";
    const std::string digits = BytesToDigits(bytes, 0, bytes.size());
    switch (row->meter.layout) {
        case Layout::kNone:
            return "";
        case Layout::kNumber:
            return NumberText(digits, row->decimals);
        case Layout::kMonthDayTime:
            return digits.substr(0, 2) + "-" + digits.substr(2, 2) + " " + digits.substr(4, 2) + ":" +
                   digits.substr(6, 2);
        case Layout::kDateTime:
            return digits.substr(0, 2) + "-" + digits.substr(2, 2) + "-" + digits.substr(4, 2) + " " +
                   digits.substr(6, 2) + ":" + digits.substr(8, 2);
        case Layout::kDate:
            return digits.substr(0, 2) + "-" + digits.substr(2, 2) + "-" + digits.substr(4, 2);
        case Layout::kClockDate:
            // The last two digits, the day of the week, are left out of the text; ParseValue works
            // them out again from the date.
            return std::to_string(FullYear(Pair(digits, 0))) + "-" + digits.substr(2, 2) + "-" +
                   digits.substr(4, 2);
        case Layout::kClockTime:
            return digits.substr(0, 2) + ":" + digits.substr(2, 2) + ":" + digits.substr(4, 2);
        case Layout::kHex:
            return digits;
        case Layout::kPairs: {
            std::string text;
            // Numbers keep both digits, so "5,12,30" comes back as "05,12,30".
            for (size_t i = 0; i < digits.size(); i += 2) {
                if (i != 0) text += ",";
                text += digits.substr(i, 2);
            }
            return text;
        }
        case Layout::kAmounts: {
            // digits: YYMMDDhhmm (10), the second amount (8), the first (8).
            const std::string when = digits.substr(0, 10);
            // Digits run highest byte first, so the first amount sits at the end, from digit 18,
            // and the second before it, from digit 10.
            return NumberText(digits.substr(18, 8), 2) + "," + NumberText(digits.substr(10, 8), 2) +
                   "," + when.substr(0, 2) + "-" + when.substr(2, 2) + "-" + when.substr(4, 2) + " " +
                   when.substr(6, 2) + ":" + when.substr(8, 2);
        }
        case Layout::kRate:
            for (const RateCode &rate : kRateCodes) {
                if (rate.code == bytes[0]) return std::to_string(rate.bits_per_second);
            }
            return "";
        case Layout::kPassword: {
            Password password;
            // Takes four bytes whatever the length, so a password row has to be four bytes wide.
            for (size_t i = 0; i < 4; ++i) password[i] = bytes[i];
            return PasswordText(password);
        }
        case Layout::kComposite:
            return FormatComposite(bytes);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a layout
    // added without a case here.
    return "";
}

// Returns "" for good bytes and a short reason otherwise. An identifier without a row also gives
// "", so that answer alone does not mean FormatValue has a text for the bytes.
std::string CheckValue(uint16_t id, const Bytes &bytes) {
    const catalog::Row *row = RowOf(id);
    if (row == nullptr) return "";  // raw bytes: the meter has no layout to check
    if (bytes.size() != row->meter.width) {
        return std::to_string(bytes.size()) + " bytes, the item " + std::to_string(row->meter.width);
    }
    const std::string digits = BytesToDigits(bytes, 0, bytes.size());
    const std::string not_bcd = "not decimal digits";
    switch (row->meter.layout) {
        case Layout::kNone:
        case Layout::kHex:
        case Layout::kPassword:
            return "";
        case Layout::kNumber:
        case Layout::kPairs:
            return AllDecimal(digits) ? "" : not_bcd;
        case Layout::kMonthDayTime:
            if (!AllDecimal(digits)) return not_bcd;
            return MonthDayTimeInRange(digits) ? "" : "no date and time";
        case Layout::kDateTime:
        case Layout::kAmounts:
            if (!AllDecimal(digits)) return not_bcd;
            // Starts past the year and stops after eight digits. For the amounts the date-time
            // comes first in `digits`, and the second amount follows it.
            return MonthDayTimeInRange(std::string_view(digits).substr(2, 8)) ? ""
                                                                                : "no date and time";
        case Layout::kDate:
            if (!AllDecimal(digits)) return not_bcd;
            return Pair(digits, 2) <= 12 && Pair(digits, 4) <= 31 ? "" : "no date";
        case Layout::kClockDate: {
            // YYMMDDWW
            if (!AllDecimal(digits)) return not_bcd;
            DateTime t;
            t.year = FullYear(Pair(digits, 0));
            t.month = Pair(digits, 2);
            t.day = Pair(digits, 4);
            // The clock's date must exist, so zeros do not pass as they do in the register dates.
            // The week day is held to 0 to 6 but not compared with the date.
            if (!IsValid(t)) return "no date";
            return Pair(digits, 6) <= 6 ? "" : "no day of week";
        }
        case Layout::kClockTime:
            if (!AllDecimal(digits)) return not_bcd;
            return Pair(digits, 0) <= 23 && Pair(digits, 2) <= 59 && Pair(digits, 4) <= 59
                       ? ""
                       : "no time of day";
        case Layout::kRate:
            // Byte 0 is there: RowOf drops rows of width 0 and the length was compared above.
            for (const RateCode &rate : kRateCodes) {
                if (rate.code == bytes[0]) return "";
            }
            return "no rate code";
        case Layout::kComposite:
            // Only the two amounts, bytes 0 to 7, have to be BCD; the count, the status bits and
            // the other groups may hold any value.
            return AllDecimal(BytesToDigits(bytes, 0, 8)) ? "" : not_bcd;
    }
    return "";
}

// --- Addresses and passwords -------------------------------------------------------

bool ParseAddress(std::string_view text, Address &out) noexcept {
    // Letters A to F are allowed, which lets a text carry the AA bytes that AddressMatches treats
    // as wildcards. The whole text is checked before the first byte is written, so `out` is
    // unchanged on a refusal.
    if (text.size() != kAddressDigits) return false;
    for (const char c : text) {
        if (HexValue(c) < 0) return false;
    }
    for (size_t i = 0; i < kAddressBytes; ++i) {
        // Byte 0 takes the last pair of the text, so an address ending in "56" starts with 0x56.
        const size_t at = 2 * (kAddressBytes - 1 - i);
        out[i] = static_cast<uint8_t>(HexValue(text[at]) << 4 | HexValue(text[at + 1]));
    }
    return true;
}

// Reverses ParseAddress, with letters in upper case whatever the text had.
std::string AddressText(const Address &address) {
    std::string text;
    for (size_t i = kAddressBytes; i-- > 0;) {
        text += HexDigit(static_cast<uint8_t>(address[i] >> 4));
        text += HexDigit(address[i]);
    }
    return text;
}

// A byte of 0xAA on either side matches any byte opposite. It works on whole bytes: 0xA1 is
// compared as it stands.
bool AddressMatches(const Address &request, const Address &meter) noexcept {
    for (size_t i = 0; i < kAddressBytes; ++i) {
        if (request[i] != meter[i] && request[i] != 0xAA && meter[i] != 0xAA) return false;
    }
    return true;
}

// "12345678" becomes 78 56 34 12. As with addresses, nothing is written unless all the digits are
// good.
bool ParsePassword(std::string_view text, Password &out) noexcept {
    if (text.size() != 8) return false;
    for (const char c : text) {
        if (HexValue(c) < 0) return false;
    }
    // As the codec sends it: the text's last pair first.
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = 2 * (3 - i);
        out[i] = static_cast<uint8_t>(HexValue(text[at]) << 4 | HexValue(text[at + 1]));
    }
    return true;
}

// Reverses ParsePassword: 78 56 34 12 reads "12345678" again.
std::string PasswordText(const Password &password) {
    std::string text;
    for (size_t i = 4; i-- > 0;) {
        text += HexDigit(static_cast<uint8_t>(password[i] >> 4));
        text += HexDigit(password[i]);
    }
    return text;
}

}  // namespace dlt645::meter

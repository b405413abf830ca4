// The field table of `dlt645 encode` and `dlt645 decode`, and the one switch
// that reads a value by its field's kind. Ranges and text sizes come from the
// record's own member types, so a row cannot disagree with the header.
#include "record_fields.h"

#include "gbk.h"
#include "value_parsing.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace dlt645::tool {
namespace {

// Ties the names of record members to typed rows and turns command-line text into member values.
// The templates build each row at compile time from a member pointer, giving it a range or size, a
// place, and functions to store and load. AssignField passes text through ReadValue, which checks
// it against the row and yields a FieldValue, and then calls the row's store function. The store
// functions check no range or length themselves, so reading must come first.
template <auto Member>
using MemberType = std::remove_reference_t<decltype(std::declval<PROTOCOL_PARAM &>().*Member)>;

// The cast loses nothing only because ReadValue has already held the integer to row.min..row.max,
// the limits of this same member type.
template <auto Member>
bool StoreInteger(PROTOCOL_PARAM &record, const FieldValue &value) {
    record.*Member = static_cast<MemberType<Member>>(value.integer);
    return true;
}

template <auto Member>
bool StoreReal(PROTOCOL_PARAM &record, const FieldValue &value) {
    record.*Member = value.real;
    return true;
}

// A text of exactly the field's size fills it without a NUL, as the record
// allows; a shorter one ends with a NUL.
template <auto Member>
bool StoreText(PROTOCOL_PARAM &record, const FieldValue &value) {
    char *field = record.*Member;
    const size_t size = std::extent_v<MemberType<Member>>;
    // Copies without a length check: ReadValue has refused text longer than row.max, which Text
    // sets to this array's size.
    std::memcpy(field, value.text.data(), value.text.size());
    if (value.text.size() < size) {
        // Only one NUL is written; the bytes after it keep what the record held before.
        field[value.text.size()] = '\0';
    }
    return true;
}

template <auto Member>
FieldValue LoadInteger(const PROTOCOL_PARAM &record) {
    FieldValue value;
    value.integer = record.*Member;
    return value;
}

template <auto Member>
FieldValue LoadReal(const PROTOCOL_PARAM &record) {
    FieldValue value;
    value.real = record.*Member;
    return value;
}

template <auto Member>
FieldValue LoadText(const PROTOCOL_PARAM &record) {
    FieldValue value;
    // The view spans the whole array, a NUL and whatever follows it included, so a reader has to
    // find the end itself. It points into the record and is valid only as long as the record is.
    value.text = std::string_view(record.*Member, std::extent_v<MemberType<Member>>);
    return value;
}

// Adds to what the list already holds, so assigning the field twice accumulates. A negative result
// from Add becomes false, which AssignField reports as out of memory.
bool AppendText(PROTOCOL_PARAM &record, const FieldValue &value) {
    return record.aString.Add(std::string(value.text)) >= 0;
}

bool AppendInteger(PROTOCOL_PARAM &record, const FieldValue &value) {
    return record.aDWord.Add(static_cast<uint32_t>(value.integer)) >= 0;
}

template <auto Member>
constexpr FieldRow Integer(const char *name, size_t offset) {
    using T = MemberType<Member>;
    // Four bytes at most, so that both limits fit the int64_t range of a row, even 4294967295 for
    // a uint32_t. A 64-bit unsigned member would not fit.
    static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(int32_t));
    constexpr int64_t kMin = std::numeric_limits<T>::min();
    constexpr int64_t kMax = std::numeric_limits<T>::max();
    FieldRow row{name, FieldKind::kInteger, kMin, kMax, StoreInteger<Member>, LoadInteger<Member>};
    row.offset = offset;
    row.size = sizeof(T);
    return row;
}

template <auto Member>
constexpr FieldRow Real(const char *name, size_t offset) {
    static_assert(std::is_same_v<MemberType<Member>, double>);
    // The zeros are no range: ReadValue does not look at min and max for a real.
    FieldRow row{name, FieldKind::kReal, 0, 0, &StoreReal<Member>, &LoadReal<Member>};
    row.offset = offset;
    row.size = sizeof(double);
    return row;
}

template <auto Member>
constexpr FieldRow Text(const char *name, size_t offset) {
    using T = MemberType<Member>;
    static_assert(std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>);
    // For text, max is a count of bytes, which ReadValue compares with the length after conversion
    // to GBK.
    constexpr int64_t kSize = std::extent_v<T>;
    FieldRow row{name, FieldKind::kText, 0, kSize, &StoreText<Member>, &LoadText<Member>};
    row.offset = offset;
    row.size = sizeof(T);
    return row;
}

// The name is the member's own, so a row cannot name one field and fill
// another, nor give another's place.
#define DLT645_FIELD(kind, member) \
    kind<&PROTOCOL_PARAM::member>(#member, offsetof(PROTOCOL_PARAM, member))

// Bounds each element of aDWord, which keeps the cast in AppendInteger lossless.
constexpr int64_t kDWordMax = std::numeric_limits<uint32_t>::max();

// Every field a host fills, in the order of the record.
constexpr FieldRow kFields[] = {
    DLT645_FIELD(Integer, wDataId),
    DLT645_FIELD(Text, cAddress),
    DLT645_FIELD(Text, cPassword),
    DLT645_FIELD(Integer, nErrCode),
    DLT645_FIELD(Integer, nValue),
    DLT645_FIELD(Real, dValue),
    {"aString", FieldKind::kTextList,    0, 0,         &AppendText,    nullptr},
    {"aDWord",  FieldKind::kIntegerList, 0, kDWordMax, &AppendInteger, nullptr},
    DLT645_FIELD(Integer, byDirection),
    DLT645_FIELD(Integer, byAbnormal),
    DLT645_FIELD(Integer, byFollowUp),
    DLT645_FIELD(Integer, byFunction),
    DLT645_FIELD(Integer, nFrameLen),
    DLT645_FIELD(Integer, byDi1High),
    DLT645_FIELD(Integer, byDi1Mid),
    DLT645_FIELD(Integer, byDi1Low),
    DLT645_FIELD(Integer, byDi0High),
    DLT645_FIELD(Integer, byDi0Low),
    DLT645_FIELD(Text, cMessage),
    DLT645_FIELD(Integer, nYear),
    DLT645_FIELD(Integer, nMonth),
    DLT645_FIELD(Integer, nDay),
    DLT645_FIELD(Integer, nHour),
    DLT645_FIELD(Integer, nMinute),
    DLT645_FIELD(Integer, nSecond),
    DLT645_FIELD(Integer, nWeek),
    DLT645_FIELD(Integer, nExtra),
    DLT645_FIELD(Integer, byReadFlag),
    DLT645_FIELD(Integer, nAltDataId),
};

#undef DLT645_FIELD

// For a uint16_t member this gives "out of range 0..65535".
std::string RangeText(const FieldRow &row) {
    return "out of range " + std::to_string(row.min) + ".." + std::to_string(row.max);
}

std::string HexCodePoint(char32_t character) {
    char text[16];
    // Four digits is a minimum, not a limit: U+1F600 prints five. Even eight digits with the
    // prefix and the NUL take 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

// Reads one scalar value, or one list element, of the row's kind.
// value->text then holds GBK text that lives in *storage.
std::string ReadValue(const FieldRow &row, std::string_view text, FieldValue *value,
                      std::string *storage) {
    switch (row.kind) {
        case FieldKind::kInteger:
        case FieldKind::kIntegerList:
            // A list element is held to the same row limits as a scalar, so both kinds share this
            // branch.
            switch (ParseInteger(text, row.min, row.max, &value->integer)) {
                case ParseStatus::kOk:
                    return {};
                case ParseStatus::kMalformed:
                    return "not an integer (decimal, or hexadecimal after 0x)";
                case ParseStatus::kOutOfRange:
                    return RangeText(row);
            }
            break;
        case FieldKind::kReal:
            switch (ParseReal(text, &value->real)) {
                case ParseStatus::kOk:
                    return {};
                case ParseStatus::kMalformed:
                    return "not a decimal number (digits, optional fraction and exponent)";
                case ParseStatus::kOutOfRange:
                    return "not a finite double";
            }
            break;
        case FieldKind::kText:
        case FieldKind::kTextList: {
            // Converted before it is measured, since the limit counts GBK bytes. A Chinese
            // character of three bytes in UTF-8 usually takes two in GBK, so six of them fill a
            // field of twelve.
            GbkResult converted = Utf8ToGbk(text);
            switch (converted.status) {
                case TextStatus::kOk:
                    break;
                case TextStatus::kInvalidUtf8:
                    return "not valid UTF-8";
                case TextStatus::kNotInGbk:
                    return HexCodePoint(converted.character) + " has no GBK encoding";
            }
            // List elements skip the size check: their row has a max of 0 and no fixed array
            // behind it.
            if (row.kind == FieldKind::kText &&
                converted.gbk.size() > static_cast<size_t>(row.max)) {
                return std::to_string(converted.gbk.size()) + " bytes in GBK, longer than the " +
                       std::to_string(row.max) + " bytes of " + row.name;
            }
            *storage = std::move(converted.gbk);
            // Viewed only after the move, and from *storage: converted dies on return, while the
            // caller's string lives on. The caller must not move or change that string until the
            // value is stored.
            value->text = *storage;
            return {};
        }
    }
    return "unreadable value";
}

}  // namespace

// The table points at static data, so it stays valid for the whole run.
FieldTable RecordFields() { return {kFields, std::size(kFields)}; }

// Matches the exact member name, case included; nullptr means that no row has it.
const FieldRow *FindField(std::string_view name) {
    for (const FieldRow &row : kFields) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

AssignResult AssignField(const FieldRow &row, std::string_view value, PROTOCOL_PARAM &record) {
    AssignResult result;
    if (!IsList(row)) {
        // Declared beside the value because a text value is a view into it, which must last until
        // row.store has run.
        std::string storage;
        FieldValue read;
        result.reason = ReadValue(row, value, &read, &storage);
        if (!result.reason.empty()) {
            result.status = AssignStatus::kUsageError;
        } else if (!row.store(record, read)) {
            result.status = AssignStatus::kOutOfMemory;
        }
        return result;
    }

    // A list: split at every comma ("a,,b" has an empty middle element; an
    // empty value has no element), read all elements, then append them.
    std::vector<std::string_view> parts;
    // The condition only keeps an empty value out; the break ends the loop. "a,,b" gives "a" from
    // 0, "" from 2 and "b" from 3, and a trailing comma gives a last empty element.
    for (size_t start = 0; !value.empty();) {
        const size_t comma = value.find(',', start);
        // Without a further comma the count is huge, and substr cuts it to the end of the value.
        parts.push_back(value.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    // Sized once and never grown: a reallocation would move the strings, and a short one keeps its
    // characters inside itself, so the views in elements would dangle.
    std::vector<std::string> storage(parts.size());
    std::vector<FieldValue> elements(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string reason = ReadValue(row, parts[i], &elements[i], &storage[i]);
        if (!reason.empty()) {
            // Returns before anything is appended, so a malformed element leaves the record's list
            // as it was. The index in the message counts from 0.
            result.status = AssignStatus::kUsageError;
            result.reason =
                "element " + std::to_string(i) + " '" + std::string(parts[i]) + "': " + reason;
            return result;
        }
    }
    for (const FieldValue &element : elements) {
        // When an append fails, the elements before it remain in the list.
        if (!row.store(record, element)) {
            result.status = AssignStatus::kOutOfMemory;
            return result;
        }
    }
    return result;
}

}  // namespace dlt645::tool

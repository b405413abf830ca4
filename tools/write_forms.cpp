// Storing a write's VALUE by the catalogue's write form. A write goes out with
// control code 4 and the class-C identifier (F634 and F635 as B634 and B635);
// each catalogue row names the fields its payload bytes are taken from, so
// VALUE lands where the frame builder reads it.
#include "write_forms.h"

#include "record_fields.h"
#include "shortcut_values.h"
#include "value_parsing.h"

#include <iterator>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

// Stores one value through the record field table, so ranges and GBK sizes
// are checked exactly as for `dlt645 encode`.
std::string Assign(const char *field, std::string_view value, PROTOCOL_PARAM &record) {
    const FieldRow *row = FindField(field);
    if (row == nullptr) {
        return std::string("no field ") + field;  // a row of the table above names a wrong field
    }
    const AssignResult result = AssignField(*row, value, record);
    switch (result.status) {
        case AssignStatus::kOk:
            return {};
        case AssignStatus::kUsageError:
            return std::string(field) + ": " + result.reason;
        case AssignStatus::kOutOfMemory:
            return "out of memory";
    }
    return "unreadable value";
}

// A list whose parts hold years (C01F) carries them as the meter keeps them,
// two digits: 2009 goes out as 09.
std::string TwoDigitYears(const catalog::Row &row, std::string_view value) {
    const catalog::ValueParts *rule = catalog::FindValueParts(row.first);
    if (rule == nullptr) {
        return std::string(value);
    }
    const std::vector<std::string_view> names = SplitAt(rule->parts, ',');
    const std::vector<std::string_view> parts = SplitAt(value, ',');
    std::string shown;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part(parts[i]);
        if (names[i % names.size()] == "YYYY" && part.size() == 4) {
            part = part.substr(2);
        }
        shown += (i == 0 ? "" : ",") + part;
    }
    return shown;
}

void SetInteger(int32_t PROTOCOL_PARAM::*field, int32_t value, PROTOCOL_PARAM &record) {
    record.*field = value;
}

}  // namespace

const catalog::Row *FindWriteRow(uint16_t id) {
    const catalog::Row *row = catalog::Find(id);
    return row != nullptr && row->write != catalog::WriteForm::kNone ? row : nullptr;
}

std::string StoreWriteValue(const catalog::Row &row, std::string_view value,
                            PROTOCOL_PARAM &record) {
    using catalog::WriteForm;
    switch (row.write) {
        case WriteForm::kNone:
            return "no value is written for this identifier";
        case WriteForm::kInteger:
        case WriteForm::kReal:
        case WriteForm::kText:
            return Assign(row.fields, value, record);
        case WriteForm::kDate: {
            // The date item carries a two-digit year: 2009 goes out as 09.
            CalendarTime date;
            std::string reason = ParseDate(value, &date);
            if (!reason.empty()) {
                return reason;
            }
            SetInteger(&PROTOCOL_PARAM::nYear, date.year % 100, record);
            SetInteger(&PROTOCOL_PARAM::nMonth, date.month, record);
            SetInteger(&PROTOCOL_PARAM::nDay, date.day, record);
            SetInteger(&PROTOCOL_PARAM::nWeek, DayOfWeek(date.year, date.month, date.day), record);
            return {};
        }
        case WriteForm::kTime: {
            CalendarTime time;
            std::string reason = ParseTime(value, &time);
            if (!reason.empty()) {
                return reason;
            }
            SetInteger(&PROTOCOL_PARAM::nHour, time.hour, record);
            SetInteger(&PROTOCOL_PARAM::nMinute, time.minute, record);
            SetInteger(&PROTOCOL_PARAM::nSecond, time.second, record);
            return {};
        }
        case WriteForm::kIntegers: {
            const std::vector<std::string_view> names = SplitAt(row.fields, ',');
            const std::vector<std::string_view> parts = SplitAt(value, ',');
            if (parts.size() != names.size()) {
                return std::to_string(parts.size()) + " numbers, expected " +
                       std::to_string(names.size()) + ": " + row.value;
            }
            PROTOCOL_PARAM staged{};  // all or nothing
            for (size_t i = 0; i < names.size(); ++i) {
                std::string reason = Assign(std::string(names[i]).c_str(), parts[i], staged);
                if (!reason.empty()) {
                    return reason;
                }
            }
            for (const std::string_view name : names) {
                const FieldRow *field = FindField(name);
                field->store(record, field->load(staged));
            }
            return {};
        }
        case WriteForm::kIntegerList:
            return Assign(row.fields, TwoDigitYears(row, value), record);
        case WriteForm::kTextList:
            return Assign(row.fields, value, record);
    }
    return "unreadable value";
}

}  // namespace dlt645::tool

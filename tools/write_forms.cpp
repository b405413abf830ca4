// The table of write values. A write goes out with control code 4 and the
// class-C identifier (F634 and F635 as B634 and B635); each row names the
// fields its payload bytes are taken from, so VALUE lands where the frame
// builder reads it.
#include "write_forms.h"

#include "record_fields.h"
#include "shortcut_values.h"

#include <iterator>
#include <string>
#include <vector>

namespace dlt645::tool {
namespace {

constexpr const char kDateTimeList[] = "yy,MM,DD,WW,hh,mm,ss (7 numbers)";
constexpr const char kZoneList[] = "MM,DD,NN,... (month, day, table; three a zone)";
constexpr const char kSegmentList[] = "hh,mm,NN,... (hour, minute, tariff; three a segment)";

// First match wins; single identifiers and blocks before the ranges around them.
constexpr WriteRow kWriteRows[] = {
    {0xF634, 0xF635, WriteForm::kReal,        "dValue",                     "kW, two decimals, e.g. 12.34"                       },
    {0xC010, 0xC010, WriteForm::kDate,        "nYear,nMonth,nDay,nWeek",    "YYYY-MM-DD"                                         },
    {0xC011, 0xC011, WriteForm::kTime,        "nHour,nMinute,nSecond",      "hh:mm:ss"                                           },
    {0xC01F, 0xC01F, WriteForm::kIntegerList, "aDWord",                     kDateTimeList                                        },
    {0xC030, 0xC031, WriteForm::kInteger,     "nValue",                     "meter constant, up to six digits"                   },
    {0xC032, 0xC034, WriteForm::kText,        "cMessage",                   "up to twelve digits"                                },
    {0xC03F, 0xC03F, WriteForm::kTextList,    "aString",                    "C030,C031,C032,C033,C034 (5 texts of digits)"       },
    {0xC111, 0xC112, WriteForm::kInteger,     "nMinute",                    "minutes"                                            },
    {0xC113, 0xC114, WriteForm::kInteger,     "nSecond",                    "seconds"                                            },
    {0xC115, 0xC116, WriteForm::kInteger,     "nValue",                     "decimals"                                           },
    {0xC117, 0xC117, WriteForm::kIntegers,    "nDay,nHour",                 "DD,hh"                                              },
    {0xC118, 0xC118, WriteForm::kInteger,     "nValue",                     "day"                                                },
    {0xC119, 0xC11A, WriteForm::kReal,        "dValue",                     "reading, two decimals, e.g. 123456.78"              },
    {0xC11F, 0xC11F, WriteForm::kTextList,    "aString",                    "C111,...,C116,DD,hh,C118,C119,C11A (11 texts)"      },
    {0xC211, 0xC212, WriteForm::kInteger,     "nValue",                     "C211 four digits, C212 eight digits"                },
    {0xC21F, 0xC21F, WriteForm::kIntegerList, "aDWord",                     "C211,C212 (2 numbers)"                              },
    {0xC310, 0xC314, WriteForm::kInteger,     "nValue",                     "count"                                              },
    {0xC31F, 0xC31F, WriteForm::kIntegerList, "aDWord",                     "C310,...,C314 (5 counts)"                           },
    {0xC321, 0xC32E, WriteForm::kIntegers,    "nMonth,nDay,nValue",         "MM,DD,NN (month, day, table)"                       },
    {0xC32F, 0xC32F, WriteForm::kIntegerList, "aDWord",                     kZoneList                                            },
    {0xC331, 0xC33E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC33F, 0xC33F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC341, 0xC34E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC34F, 0xC34F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC351, 0xC35E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC35F, 0xC35F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC361, 0xC36E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC36F, 0xC36F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC371, 0xC37E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC37F, 0xC37F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC381, 0xC38E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC38F, 0xC38F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC391, 0xC39E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC39F, 0xC39F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC3A1, 0xC3AE, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xC3AF, 0xC3AF, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xC400, 0xC41D, WriteForm::kIntegers,    "nMonth,nDay,nValue",         "MM,DD,NN (month, day, table)"                       },
    {0xC41E, 0xC41E, WriteForm::kInteger,     "nValue",                     "table number"                                       },
    {0xC41F, 0xC41F, WriteForm::kIntegerList, "aDWord",                     "MM,DD,NN,... then the C41E table number"            },
    {0xC510, 0xC510, WriteForm::kIntegers,    "nMonth,nDay,nHour,nMinute",  "MM,DD,hh,mm"                                        },
    {0xC511, 0xC511, WriteForm::kInteger,     "nMinute",                    "minutes"                                            },
    {0xC610, 0xC612, WriteForm::kInteger,     "nValue",                     "two two-digit values as high x 256 + low"           },
    {0xC613, 0xC613, WriteForm::kInteger,     "nValue",                     "two digits"                                         },
    {0xC620, 0xC622, WriteForm::kInteger,     "nValue",                     "two two-digit values as high x 256 + low"           },
    {0xC623, 0xC623, WriteForm::kInteger,     "nValue",                     "two digits"                                         },
    {0xC630, 0xC631, WriteForm::kInteger,     "nValue",                     "two two-digit values as high x 256 + low"           },
    {0xC632, 0xC633, WriteForm::kInteger,     "nValue",                     "two digits"                                         },
    // Class CB has the payloads of class C3.
    {0xCB10, 0xCB14, WriteForm::kInteger,     "nValue",                     "count"                                              },
    {0xCB1F, 0xCB1F, WriteForm::kIntegerList, "aDWord",                     "CB10,...,CB14 (5 counts)"                           },
    {0xCB21, 0xCB2E, WriteForm::kIntegers,    "nMonth,nDay,nValue",         "MM,DD,NN (month, day, table)"                       },
    {0xCB2F, 0xCB2F, WriteForm::kIntegerList, "aDWord",                     kZoneList                                            },
    {0xCB31, 0xCB3E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB3F, 0xCB3F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCB41, 0xCB4E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB4F, 0xCB4F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCB51, 0xCB5E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB5F, 0xCB5F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCB61, 0xCB6E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB6F, 0xCB6F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCB71, 0xCB7E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB7F, 0xCB7F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCB81, 0xCB8E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB8F, 0xCB8F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCB91, 0xCB9E, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCB9F, 0xCB9F, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
    {0xCBA1, 0xCBAE, WriteForm::kIntegers,    "nHour,nMinute,nValue",       "hh,mm,NN (hour, minute, tariff)"                    },
    {0xCBAF, 0xCBAF, WriteForm::kIntegerList, "aDWord",                     kSegmentList                                         },
};

// The comma-separated parts of a text; "a,,b" has an empty middle part.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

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

void SetInteger(int32_t PROTOCOL_PARAM::*field, int32_t value, PROTOCOL_PARAM &record) {
    record.*field = value;
}

}  // namespace

WriteTable WriteRows() { return {kWriteRows, std::size(kWriteRows)}; }

const WriteRow *FindWriteRow(uint16_t id) {
    for (const WriteRow &row : kWriteRows) {
        if (id >= row.first && id <= row.last) {
            return &row;
        }
    }
    return nullptr;
}

std::string StoreWriteValue(const WriteRow &row, std::string_view value, PROTOCOL_PARAM &record) {
    switch (row.form) {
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
            const std::vector<std::string_view> names = SplitCommas(row.fields);
            const std::vector<std::string_view> parts = SplitCommas(value);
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
        case WriteForm::kTextList:
            return Assign(row.fields, value, record);
    }
    return "unreadable value";
}

}  // namespace dlt645::tool

// How `dlt645 decode` shows a record: the fields that differ from a
// value-initialised record, in record order, each in its own form, then the
// two lists. GBK bytes: 电 B5 E7, 表 B1 ED (as in the GBK tests).
#include "record_printer.h"

#include "record_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace dlt645::tool {
namespace {

struct RealCase {
    double value;
    const char *shown;
};

// "%.6f", then zeros dropped from the right while more than two decimals remain.
const RealCase kReals[] = {
    {1201.0,       "1201.00"      }, // 1201.000000: four zeros dropped
    {12.3456,      "12.3456"      }, // 12.345600
    {-1.0,         "-1.00"        }, // the decoders' preset
    {0.5,          "0.50"         },
    {0.001,        "0.001"        }, // 0.001000
    {123456.78,    "123456.78"    },
    {0.1234567,    "0.123457"     }, // rounded at the sixth decimal, nothing to drop
    {1e-7,         "0.00"         }, // 0.000000
    {4294967295.0, "4294967295.00"},
};

TEST(RecordPrinter, RealWithTwoToSixDecimals) {
    for (const RealCase &c : kReals) {
        EXPECT_EQ(FormatReal(c.value), c.shown) << c.value;
    }
}

TEST(RecordPrinter, TextAsOneUtf8Line) {
    EXPECT_EQ(FormatText(""), "");
    EXPECT_EQ(FormatText("\xB5\xE7\xB1\xED"), "电表");
    EXPECT_EQ(FormatText("\xB5\xE7\n\n\xB1\xED\n"), "电\\n\\n表\\n");
}

TEST(RecordPrinter, ValueInitialisedRecordShowsNothing) {
    const PROTOCOL_PARAM record{};
    EXPECT_EQ(FormatRecord(record), "");
}

// Each scalar field alone, set to 7 through the encoder's own field table:
// the record shows that one field and nothing else, so every row reads back
// its own member.
TEST(RecordPrinter, EachFieldAloneShowsItself) {
    for (const FieldRow &row : RecordFields()) {
        if (IsList(row)) {
            continue;
        }
        SCOPED_TRACE(row.name);
        PROTOCOL_PARAM record{};
        ASSERT_EQ(AssignField(row, "7", record).status, AssignStatus::kOk);
        std::string value = "7";
        if (std::strcmp(row.name, "wDataId") == 0) {
            value = "0x0007";
        } else if (std::strcmp(row.name, "dValue") == 0) {
            value = "7.00";
        }
        EXPECT_EQ(FormatRecord(record), std::string(row.name) + ": " + value + "\n");
    }
}

TEST(RecordPrinter, FieldsInRecordOrderThenLists) {
    PROTOCOL_PARAM record{};
    record.wDataId = 0xC3AF;
    // cAddress: a NUL first, a byte after it: the field differs, its text is empty.
    record.cAddress[5] = 'X';
    std::memcpy(record.cPassword, "0123456789ABCDEF", 16);  // fills the field, no NUL
    record.nErrCode = -77;
    record.dValue = 12.3456;
    record.byFollowUp = 0x20;
    std::strcpy(record.cMessage, "\xB5\xE7\n\xB1\xED");
    record.nAltDataId = -1;
    ASSERT_EQ(record.aString.Add("\xB1\xED"), 0);
    ASSERT_EQ(record.aString.Add(""), 1);
    ASSERT_EQ(record.aDWord.Add(0xFFFFFFFFu), 0);  // unsigned, not -1
    ASSERT_EQ(record.aDWord.Add(0), 1);
    EXPECT_EQ(FormatRecord(record),
              "wDataId: 0xC3AF\n"
              "cAddress: \n"
              "cPassword: 0123456789ABCDEF\n"
              "nErrCode: -77\n"
              "dValue: 12.3456\n"
              "byFollowUp: 32\n"
              "cMessage: 电\\n表\n"
              "nAltDataId: -1\n"
              "aString[0]: 表\n"
              "aString[1]: \n"
              "aDWord[0]: 4294967295\n"
              "aDWord[1]: 0\n");
}

TEST(RecordPrinter, RefusalWithCodeAndUtf8Message) {
    PROTOCOL_PARAM record{};
    record.nErrCode = -77;
    std::strcpy(record.cMessage, "\xB5\xE7\xB1\xED");
    EXPECT_EQ(FormatRefusal(record), "error -77: 电表");
    std::memset(record.cMessage, 'A', sizeof record.cMessage);  // no NUL: the field ends it
    EXPECT_EQ(FormatRefusal(record), "error -77: " + std::string(256, 'A'));
}

}  // namespace
}  // namespace dlt645::tool

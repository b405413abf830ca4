// The field table of `dlt645 encode`: every field a host fills is there once,
// and a value lands in its own field in the record's form (GBK texts, a text
// of the field's full size without a NUL, list elements appended).
#include "record_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace dlt645::tool {
namespace {

// Checks the table that maps field names to members of PROTOCOL_PARAM, then the writes made
// through it. FindField turns a name into a FieldRow, and AssignField parses a text and stores it
// in the record by way of that row. One test compares the table with a list of names kept by hand,
// a second runs single assignments on fresh records, and a third makes several calls on one record
// to show that lists grow. A field added to the table has to be added to the list of names as
// well.
TEST(RecordFields, EveryHostFieldOnce) {
    const std::set<std::string> host_fields = {
        "wDataId",   "cAddress",  "cPassword",   "nErrCode",   "nValue",     "dValue",
        "aString",   "aDWord",    "byDirection", "byAbnormal", "byFollowUp", "byFunction",
        "nFrameLen", "byDi1High", "byDi1Mid",    "byDi1Low",   "byDi0High",  "byDi0Low",
        "cMessage",  "nYear",     "nMonth",      "nDay",       "nHour",      "nMinute",
        "nSecond",   "nWeek",     "nExtra",      "byReadFlag", "nAltDataId"};
    // Collects the names met so that the set comparison after the loop catches both a missing and
    // an extra row; duplicates have to be caught inside the loop, because a set would swallow
    // them.
    std::set<std::string> seen;
    for (const FieldRow &row : RecordFields()) {
        EXPECT_TRUE(seen.insert(row.name).second) << row.name << " twice";
        // Compares addresses, not contents: FindField has to return a pointer into the same table
        // that RecordFields hands out, not to a copy.
        EXPECT_EQ(FindField(row.name), &row);
    }
    EXPECT_EQ(seen, host_fields);
    // Names match by exact case, so the lower-case spelling finds nothing and the result is a null
    // pointer.
    EXPECT_EQ(FindField("wdataid"), nullptr);
    EXPECT_EQ(FindField("cFrame"), nullptr);  // the library's output, not an input
    EXPECT_EQ(FindField(""), nullptr);
}

// Builds texts of an exact byte length for the size limits. The unit is a whole string, so a
// two-byte GBK character repeated 128 times gives 256 bytes; a count of zero or less gives an
// empty string.
std::string Repeat(const std::string &text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// One assignment and its expected effect. The value is a std::string because some rows build
// theirs with Repeat.
struct AssignCase {
    const char *name;
    const char *field;
    std::string value;
    bool accepted;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one has
    // to judge from the record alone. It is called for refused values too, where it states that
    // the field is still empty.
    bool (*holds)(const PROTOCOL_PARAM &record);  // what the record then holds
};

// Accepted rows state the stored value, refused rows the untouched field. Limits come in pairs: 16
// password characters pass and 17 fail, 256 GBK bytes pass and one more character fails. ByteField
// also looks at byDi0High, to show that 255 stays within its own byte.
const AssignCase kAssignments[] = {
    {"Identifier",                                                     "wDataId",    "0x9010",            true,
     [](const PROTOCOL_PARAM &p) { return p.wDataId == 0x9010; }                                                                                                                                                                      },
    {"NegativeValue",                                                  "nValue",     "-5",                true,                                                               [](const PROTOCOL_PARAM &p) { return p.nValue == -5; }  },
    {"AltIdentifier",                                                  "nAltDataId", "0x901F",            true,
     [](const PROTOCOL_PARAM &p) { return p.nAltDataId == 0x901F; }                                                                                                                                                                   },
    {"ByteField",                                                      "byDi0Low",   "255",               true,
     [](const PROTOCOL_PARAM &p) { return p.byDi0Low == 255 && p.byDi0High == 0; }                                                                                                                                                    },
    {"Real",                                                           "dValue",     "12.5",              true,                                                               [](const PROTOCOL_PARAM &p) { return p.dValue == 12.5; }},
    {"Address",                                                        "cAddress",   "000000000001",      true,
     [](const PROTOCOL_PARAM &p) { return std::memcmp(p.cAddress, "000000000001", 13) == 0; }                                                                                                                                         },
    {"EmptyAddress",                                                   "cAddress",   "",                  true,
     [](const PROTOCOL_PARAM &p) { return p.cAddress[0] == '\0'; }                                                                                                                                                                    },
 // Sixteen characters fill cPassword; nothing spills into nErrCode.
    {"PasswordFillsField",                                             "cPassword",  "0123456789ABCDEF",  true,
     [](const PROTOCOL_PARAM &p) {
         // Compared by length because a full field has no NUL to end it; a string comparison would
         // read on past its 16 bytes.
         return std::memcmp(p.cPassword, "0123456789ABCDEF", 16) == 0 && p.nErrCode == 0;
     }                                                                                                                                                                                                                                },
    {"PasswordTooLong",                                                "cPassword",  "0123456789ABCDEF0", false,
     [](const PROTOCOL_PARAM &p) { return p.cPassword[0] == '\0'; }                                                                                                                                                                   },
    {"MessageGbk",                                                     "cMessage",   "电表",            true,
     [](const PROTOCOL_PARAM &p) { return std::memcmp(p.cMessage, "\xB5\xE7\xB1\xED", 5) == 0; }                                                                                                                                      },
 // 128 Chinese characters are 384 bytes of UTF-8 and exactly 256 of GBK.
    {"MessageFillsField",                                              "cMessage",   Repeat("电",        128),                                                               true,
     [](const PROTOCOL_PARAM &p) {
         // The size is counted after conversion: 128 characters of two GBK bytes each make 256, so
         // the 384 bytes of input are no reason to refuse. The temporary string lives until the
         // whole expression ends, which keeps data() valid during the comparison.
         return std::memcmp(p.cMessage, Repeat("\xB5\xE7", 128).data(), 256) == 0 && p.nYear == 0;
     }},
    {"MessageTooLong",                                                                "cMessage",                                                             Repeat("电",       128) + "1", false,
     [](const PROTOCOL_PARAM &p) { return p.cMessage[0] == '\0'; }},
    {"MessageNotUtf8",    "cMessage",                "\xB5\xE7",                    false,
     [](const PROTOCOL_PARAM &p) { return p.cMessage[0] == '\0'; }                                                                                                       },
    {"StringsWithEmptyMiddle",    "aString",                "a,,b",            true,
     [](const PROTOCOL_PARAM &p) {
         // Two commas make three elements; the empty one in the middle is kept, so later elements
         // do not move up.
         return p.aString.GetSize() == 3 && std::string(p.aString[0]) == "a" &&
                std::string(p.aString[1]).empty() && std::string(p.aString[2]) == "b";
     }},
    {"StringsTrailingComma",                                                                "aString",                                                                            "a,",                                                                          true,
     [](const PROTOCOL_PARAM &p) {
         // A trailing comma adds an empty last element, so "a," gives two. An empty value is
         // different: it gives no elements at all, as the next row shows.
         return p.aString.GetSize() == 2 && std::string(p.aString[1]).empty();
     }                                               },
    {"StringsEmptyValue",                                                                "aString",                                                                            "",                                                                             true,
     [](const PROTOCOL_PARAM &p) { return p.aString.GetSize() == 0; }  },
    {"StringGbk", "aString",             "中文,12.5",                      true,
     [](const PROTOCOL_PARAM &p) {
         // Each element is stored in GBK: the two characters become the four bytes D6 D0 CE C4,
         // while 12.5 stays as typed, since this list holds texts and not numbers.
         return p.aString.GetSize() == 2 && std::string(p.aString[0]) == "\xD6\xD0\xCE\xC4" &&
                std::string(p.aString[1]) == "12.5";
     }                                                                                                           },
    {"StringNotInGbk",                                                                "aString",                                                                            "a,\xC3\x9F",                                                                                false,
     [](const PROTOCOL_PARAM &p) { return p.aString.GetSize() == 0; }},
    {"Numbers", "aDWord",             "1,0x10,4294967295,010",                        true,
     [](const PROTOCOL_PARAM &p) {
         // Elements follow the integer syntax of the command line: 0x10 is 16, 010 is decimal 10
         // and not octal 8, and 4294967295 is the largest value 32 unsigned bits hold.
         return p.aDWord.GetSize() == 4 && p.aDWord[0] == 1 && p.aDWord[1] == 16 &&
                p.aDWord[2] == 4294967295u && p.aDWord[3] == 10;
     }                                                                                                                                                                       },
    {"NumbersEmptyValue",                                                                "aDWord",                                                                            "",                                                                             true,
     [](const PROTOCOL_PARAM &p) { return p.aDWord.GetSize() == 0; }},
 // A bad element keeps the good ones before it out of the record too.
    {"NumbersBadElement",  "aDWord",              "1,x",               false,
     [](const PROTOCOL_PARAM &p) { return p.aDWord.GetSize() == 0; }                                                                                                                                                                                                                                  },
    {"NumbersNegative",  "aDWord",              "-1",                 false,
     [](const PROTOCOL_PARAM &p) { return p.aDWord.GetSize() == 0; }},
};

TEST(RecordFields, AssignsIntoTheRecord) {
    for (const AssignCase &c : kAssignments) {
        SCOPED_TRACE(c.name);
        // A new zeroed record for each row, so that a check for zero or for an empty list cannot
        // be upset by an earlier row.
        PROTOCOL_PARAM record{};
        const FieldRow *row = FindField(c.field);
        // Ends the test on an unknown name, because the row is dereferenced just below.
        ASSERT_NE(row, nullptr);
        const AssignResult result = AssignField(*row, c.value, record);
        EXPECT_EQ(result.status, c.accepted ? AssignStatus::kOk : AssignStatus::kUsageError);
        // The reason is empty exactly when the value is accepted, so a caller that gets a usage
        // error also has a text to show.
        EXPECT_EQ(result.reason.empty(), c.accepted) << result.reason;
        // Run whatever the status was: a refusal must leave the field as it was, not half written.
        EXPECT_TRUE(c.holds(record));
    }
}

// One record takes all four calls. "1,2" and then "3" give three numbers, and "x" and then "y,z"
// give three texts, so a later call neither replaces the list nor touches the other one.
TEST(RecordFields, ListsGivenAgainAppend) {
    PROTOCOL_PARAM record{};
    const FieldRow *numbers = FindField("aDWord");
    const FieldRow *texts = FindField("aString");
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(AssignField(*numbers, "1,2", record).status, AssignStatus::kOk);
    EXPECT_EQ(AssignField(*numbers, "3", record).status, AssignStatus::kOk);
    EXPECT_EQ(AssignField(*texts, "x", record).status, AssignStatus::kOk);
    EXPECT_EQ(AssignField(*texts, "y,z", record).status, AssignStatus::kOk);
    // The size has to be certain before index 2 is read, so a wrong count stops the test here.
    ASSERT_EQ(record.aDWord.GetSize(), 3);
    EXPECT_EQ(record.aDWord[2], 3u);
    ASSERT_EQ(record.aString.GetSize(), 3);
    EXPECT_STREQ(record.aString[0], "x");
    EXPECT_STREQ(record.aString[2], "z");
}

}  // namespace
}  // namespace dlt645::tool

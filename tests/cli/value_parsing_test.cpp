// Number syntax of the command line: decimal or 0x hexadecimal integers
// within a field's range (never octal), and plain decimal reals.
#include "value_parsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace dlt645::tool {
namespace {

// Runs ParseInteger and ParseReal over tables of texts, each with the status and value it should
// give. Both parsers return a ParseStatus and write through a pointer only on kOk, so each loop
// first puts a marker in the target and expects it to survive a refusal. Integers are also held to
// a range passed by the caller, with the bounds kept in 64 bits so that the signed and the
// unsigned 32-bit limits fit one type.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();

// One text with the range it is parsed against; the same text can change status with the range, as
// "-1" is refused from 0 up but taken as a signed 32-bit value.
struct IntegerCase {
    const char *text;
    int64_t min;
    int64_t max;
    ParseStatus status;
    int64_t value;  // when status is kOk
};

// Short names that keep the table columns narrow.
constexpr auto kOk = ParseStatus::kOk;
constexpr auto kMalformed = ParseStatus::kMalformed;
constexpr auto kOutOfRange = ParseStatus::kOutOfRange;

// text, min, max, status, value (when taken)
const IntegerCase kIntegers[] = {
    {"0",                          0,         255,        kOk,         0         },
    {"255",                        0,         255,        kOk,         255       },
    {"256",                        0,         255,        kOutOfRange, 0         },
    {"010",                        0,         255,        kOk,         10        }, // decimal, not octal
    {"0008",                       0,         255,        kOk,         8         },
    {"0x9010",                     0,         65535,      kOk,         0x9010    },
    {"0X901f",                     0,         65535,      kOk,         0x901F    },
    {"0xFFFF",                     0,         65535,      kOk,         65535     },
    {"0x10000",                    0,         65535,      kOutOfRange, 0         },
    {"0x00000000FF",               0,         255,        kOk,         255       },
    {"-1",                         0,         65535,      kOutOfRange, 0         }, // no sign on unsigned fields
    {"-0",                         0,         65535,      kOutOfRange, 0         },
    {"-1",                         kInt32Min, kInt32Max,  kOk,         -1        },
    {"-2147483648",                kInt32Min, kInt32Max,  kOk,         kInt32Min },
    {"-2147483649",                kInt32Min, kInt32Max,  kOutOfRange, 0         },
    {"2147483647",                 kInt32Min, kInt32Max,  kOk,         kInt32Max },
    {"2147483648",                 kInt32Min, kInt32Max,  kOutOfRange, 0         },
    {"0x7FFFFFFF",                 kInt32Min, kInt32Max,  kOk,         kInt32Max },
    {"0x80000000",                 kInt32Min, kInt32Max,  kOutOfRange, 0         },
    {"-0x80000000",                kInt32Min, kInt32Max,  kOk,         kInt32Min },
    {"4294967295",                 0,         kUint32Max, kOk,         kUint32Max},
    {"4294967296",                 0,         kUint32Max, kOutOfRange, 0         },
    {"99999999999999999999999999", 0,         kUint32Max, kOutOfRange, 0         },
    {"0xFFFFFFFFFFFFFFFFFFFF",     kInt32Min, kInt32Max,  kOutOfRange, 0         },
    {"",                           0,         255,        kMalformed,  0         },
    {"-",                          kInt32Min, kInt32Max,  kMalformed,  0         },
    {"0x",                         0,         255,        kMalformed,  0         },
    {"-0x",                        kInt32Min, kInt32Max,  kMalformed,  0         },
    {"08x",                        kInt32Min, kInt32Max,  kMalformed,  0         },
    {"0x1G",                       0,         255,        kMalformed,  0         },
    {"1e3",                        kInt32Min, kInt32Max,  kMalformed,  0         },
    {"+1",                         kInt32Min, kInt32Max,  kMalformed,  0         },
    {"--1",                        kInt32Min, kInt32Max,  kMalformed,  0         },
    {" 1",                         0,         255,        kMalformed,  0         },
    {"1 ",                         0,         255,        kMalformed,  0         },
    {"0x-1",                       kInt32Min, kInt32Max,  kMalformed,  0         },
    {"x10",                        0,         255,        kMalformed,  0         },
    {"1,2",                        0,         255,        kMalformed,  0         },
    {"999999999999999999999x",     0,         255,        kMalformed,  0         }, // syntax before range
};

// Hexadecimal is read as a magnitude, not as a bit pattern: 0x80000000 is 2147483648, one above
// the signed maximum, while -0x80000000 is exactly the minimum. Leading zeros do not count towards
// the size, so 0x00000000FF fits a byte. Digits too many even for 64 bits must come out as out of
// range and not wrap round.
TEST(ValueParsing, Integers) {
    for (const IntegerCase &c : kIntegers) {
        SCOPED_TRACE(c.text);
        // A marker that no row expects as its result, so any write on a refused text shows up.
        int64_t value = 12345;
        EXPECT_EQ(ParseInteger(c.text, c.min, c.max, &value), c.status);
        EXPECT_EQ(value, c.status == kOk ? c.value : 12345);  // untouched unless taken
    }
}

// Has no bounds, unlike the integer case: kOutOfRange here means beyond what a double can hold, as
// with 1e999.
struct RealCase {
    const char *text;
    ParseStatus status;
    double value;
};

// text, status, value (when taken)
const RealCase kReals[] = {
    {"0",      kOk,         0.0   },
    {"12.5",   kOk,         12.5  },
    {"-0.29",  kOk,         -0.29 },
    {"+3",     kOk,         3.0   },
    {"0.125",  kOk,         0.125 },
    {"1e3",    kOk,         1000.0},
    {"2.5E-1", kOk,         0.25  },
    {"7e+2",   kOk,         700.0 },
    {"010",    kOk,         10.0  },
    {"1e999",  kOutOfRange, 0     },
    {"-1e999", kOutOfRange, 0     },
    {"",       kMalformed,  0     },
    {"-",      kMalformed,  0     },
    {".5",     kMalformed,  0     },
    {"5.",     kMalformed,  0     },
    {"1e",     kMalformed,  0     },
    {"1e+",    kMalformed,  0     },
    {"inf",    kMalformed,  0     },
    {"nan",    kMalformed,  0     },
    {"0x10",   kMalformed,  0     },
    {"1,5",    kMalformed,  0     },
    {"1.5 ",   kMalformed,  0     },
    {"++1",    kMalformed,  0     },
};

// A digit is needed on both sides of the point and after the exponent mark, so ".5", "5." and
// "1e+" are malformed. A leading plus is taken here though integers refuse it, while inf, nan and
// hexadecimal, which strtod would accept, are refused.
TEST(ValueParsing, Reals) {
    for (const RealCase &c : kReals) {
        SCOPED_TRACE(c.text);
        // Again a marker that differs from each expected value in the table.
        double value = -7.0;
        EXPECT_EQ(ParseReal(c.text, &value), c.status);
        // Exact comparison, with no tolerance: "-0.29" has to give the same double as the literal
        // -0.29, so a parser that builds up rounding errors digit by digit could fail here.
        EXPECT_EQ(value, c.status == kOk ? c.value : -7.0);
    }
}

}  // namespace
}  // namespace dlt645::tool

// The identifier rows of the catalogue. First match wins: single identifiers
// and exact blocks come before the families around them, so that `explain`
// names every identifier and each row says what the codec does with it.
// Energy and demand of the reactive classes (91, 95, 99 and A1, A5, A9) are in
// kvarh and kvar; B630 to B633 read as XX.XXXX kW, the form the meter sends
// (the codec's dValue is v x 0.001 there).
#include <dlt645/catalog.h>

#include <iterator>

namespace dlt645::catalog {
namespace {

// A kAny row takes every identifier in its range, blocks included, so it has to stand after any
// kBlocks row that overlaps it. The range 9000 to 9FFF appears twice for this reason: first for
// the blocks, with no reply read, then for the single energies.
constexpr Scope kAny = Scope::kAny;
// A kBlocks row takes only those identifiers in its range that IsBlockIdentifier accepts; Find
// passes over it for the others and goes on down the table. In 911F to 916F a block stops here,
// while a single energy goes on to the row 9100 to 91FF.
constexpr Scope kBlocks = Scope::kBlocks;
// Says only that no reply is read into the record; the write form is independent of it. F634 to
// F635 and CB2F have this reply and still carry a form for writing, and a family row uses it for
// what the codec does not read.
constexpr Reply kNone = Reply::kNone;
// Marks an identifier whose reply is read as a single item. Where that item is a number the row
// gives its decimals, 0 for whole numbers; dates, texts and status words have -1.
constexpr Reply kItem = Reply::kItem;
// Marks an identifier whose reply is read as a block. Every such row has an empty unit and -1
// decimals, as those belong to the values inside, and only the composite energy blocks carry a
// meter value.
constexpr Reply kBlock = Reply::kBlock;
using W = WriteForm;

// Value forms that several rows share.
constexpr const char kDateTimeList[] = "YYYY,MM,DD,WW,hh,mm,ss (7 numbers)";
// The form of the zone blocks C32F and CB2F, written through aDWord. The count of numbers is a
// multiple of three: 1,1,1,7,1,2 are two zones, 1 January with table 1 and 1 July with table 2.
constexpr const char kZoneList[] = "MM,DD,NN,... (month, day, table; three a zone)";
// Shared by the segment blocks C33F to C3AF and their counterparts CB3F to CBAF. The list
// 0,0,1,8,30,2 holds two segments: 00:00 with tariff 1 and 08:30 with tariff 2.
constexpr const char kSegmentList[] = "hh,mm,NN,... (hour, minute, tariff; three a segment)";
// One zone or holiday, as against the list above. The order is that of the row's fields
// nMonth,nDay,nValue, so 7,1,2 puts 7 into nMonth, 1 into nDay and the table number 2 into nValue.
constexpr const char kZone[] = "MM,DD,NN (month, day, table)";
// One segment, in the order of the row's fields nHour,nMinute,nValue: 8,30,2 puts the tariff 2
// into nValue. Changing the order here without the fields column would misplace the numbers.
constexpr const char kSegment[] = "hh,mm,NN (hour, minute, tariff)";
// Two values share the one nValue field, so the caller has to combine them first: 12 and 34 are
// written as 12 x 256 + 34 = 3106, not as 1234.
constexpr const char kTwoValues[] = "two two-digit values as high x 256 + low";

// The meter side's columns. Widths come from what the codec reads or writes:
// kWritePayload the bytes of its write payload, kBlockEntry the entry its block
// decoder reads, kLayoutDigits the digits of the layout it reads, kStatusWord
// one byte; kStated widths give their reason.
using L = Layout;
using B = WidthBasis;
// A byte holds two digits, so four bytes reach 99999999. A fifth byte would allow 9999999999,
// which is above 4294967295, the largest number that 32 bits can hold.
constexpr char kNumberReason[] =
    "a number the codec puts into nValue: eight digits, the most a 32-bit nValue keeps whole";
// Four bytes are eight digits, two of them decimals, so the largest reading is 999999.99. The unit
// stays in the row, which lets the kWh and the kvarh families share this value. The 0400 to 045F
// row has it too, although those energies are read only inside their blocks.
constexpr MeterValue kEnergy{4, L::kNumber, B::kBlockEntry, "0.00"};
// The width is the sum of the groups named in the text: remaining 4, amount 4, sign 1, purchases
// 2, digits 4, device 1, run 1 and type 1 make 18 bytes. A change to a group has to be carried
// through to the width, the text and the reason together.
constexpr MeterValue kComposite{18, L::kComposite, B::kStated,
                                "remaining=0.00,amount=0.00,sign=00,purchases=0,digits=00000000,"
                                "device=00,run=00,type=83",
                                "the groups the codec reads: 4 + 4 + 1 sign + 2 count + 4 digits + "
                                "2 status bytes + 1 type"};
// Three bytes are six digits, and with four decimals they read as XX.XXXX, so 123456 is 12.3456.
// The four decimals of the text agree with the decimals column of the demand rows, in kW and in
// kvar alike.
constexpr MeterValue kDemand{3, L::kNumber, B::kBlockEntry, "0.0000"};
// Month, day, hour and minute take one byte each and there is no year, so a reader cannot tell
// from the value alone which year a demand belongs to. Used for the single times in B0 to B1, B4
// to B5 and B8 to B9.
constexpr MeterValue kDemandTime{4, L::kMonthDayTime, B::kBlockEntry, "00-00 00:00"};
// The same form as a demand time, for the last programming and the last demand reset (B210 and
// B211). It has a name of its own, so a change to the width of one kind of time leaves the other
// as it is.
constexpr MeterValue kRecordTime{4, L::kMonthDayTime, B::kBlockEntry, "00-00 00:00"};
// Two bytes give a count of four digits, up to 9999, for B212 and B213. These rows have 0 decimals
// and not -1, because the value is a whole number.
constexpr MeterValue kRecordCount{2, L::kNumber, B::kBlockEntry, "0"};
// Three bytes are six digits of whole minutes: up to 999999, which is a little over 694 days. Used
// by B214 alone.
constexpr MeterValue kBatteryTime{3, L::kNumber, B::kBlockEntry, "0"};
// Four digits of a count, for the rows B310 to B31F. The block B31F lies in that range too, but
// its own row stands earlier in the table and takes it first.
constexpr MeterValue kPhaseFailureCount{2, L::kNumber, B::kBlockEntry, "0"};
// Six digits of minutes, one byte more than the count above, as the time adds up over all
// failures. B32F is inside the range of this row as well and is taken by its block row first.
constexpr MeterValue kPhaseFailureTime{3, L::kNumber, B::kBlockEntry, "0"};
// The same four bytes and text as the record times, but the width rests on another ground: it is
// counted from the digits of the layout the codec reads, eight digits for MMDDhhmm, and not from
// an entry of a block decoder.
constexpr MeterValue kPhaseFailureStartEnd{4, L::kMonthDayTime, B::kLayoutDigits, "00-00 00:00"};
// For rows where nothing but the size of nValue limits the number, B350 to B36F and B710 to B72F.
// The width is therefore stated, and a stated width always comes with a reason in the last column.
constexpr MeterValue kStatedCount{4, L::kNumber, B::kStated, "0", kNumberReason};
// Four bytes for each amount and five for the date-time make the 13. The text names the three
// parts in that order, separated by commas, with two decimals in each amount. B37F lies in the
// same range but has a row of its own before it, without this value.
constexpr MeterValue kAmounts{13, L::kAmounts, B::kStated, "0.00,0.00,00-00-00 00:00",
                              "the codec reads two amounts of four bytes and a YYMMDDhhmm of five"};
// Two bytes are four digits of whole volts, without decimals, so 220 travels as the digits 0220.
// Its text is a usual mains voltage, where the currents and powers below have zero.
constexpr MeterValue kVoltage{2, L::kNumber, B::kBlockEntry, "220"};
// Four digits with two decimals, so at most 99.99 A: the digits 1234 are 12.34 A. The width equals
// that of the voltage, and only the decimals tell the two apart.
constexpr MeterValue kCurrent{2, L::kNumber, B::kBlockEntry, "0.00"};
// One byte wider than the reactive power: six digits with four decimals, so 123456 is 12.3456 kW.
// This is the XX.XXXX form of B630 to B633, and shortening the text to two decimals would
// contradict the decimals column of that row.
constexpr MeterValue kActivePower{3, L::kNumber, B::kBlockEntry, "0.0000"};
// The limits B634 and B635 have two bytes and two decimals, unlike the measured powers just before
// them: 12.34 kW is the digits 1234. The width comes from the write payload because the codec
// writes this value, through the identifiers F634 and F635.
constexpr MeterValue kPowerLimit{2, L::kNumber, B::kWritePayload, "0.00"};
// Four digits with two decimals, up to 99.99 kvar. It must not be given the width of the active
// power, although both are powers and their identifiers lie close together.
constexpr MeterValue kReactivePower{2, L::kNumber, B::kBlockEntry, "0.00"};
// Four digits with three decimals, so the digits 1000 are the factor 1.000 and 0985 is 0.985. The
// text is 1.000 and not zero.
constexpr MeterValue kPowerFactor{2, L::kNumber, B::kBlockEntry, "1.000"};
// Five bytes, a pair each for year, month, day, hour and minute. That is one byte more than the
// times without a year, and the width follows from the ten digits of the layout. Used in B730 to
// B74F and B7A0 to B7DF, where the block identifiers have earlier rows without it.
constexpr MeterValue kPrepaidDateTime{5, L::kDateTime, B::kLayoutDigits, "00-00-00 00:00"};
// Nine pairs of one byte: four values and the five pairs of a date-time, 8 + 10 = 18 digits. The
// layout treats all nine alike, so the text is nine numbers separated by commas, without the
// dashes and colon that a date-time has elsewhere.
constexpr MeterValue kFourPairs{9, L::kPairs, B::kStated, "00,00,00,00,00,00,00,00,00",
                                "the codec reads four pairs below a YYMMDDhhmm: 8 + 10 digits"};
// Four bytes for C010, one more than kDate, because the day of the week belongs to the value: the
// row writes it from nWeek along with year, month and day. The text column is left out and takes
// its default.
constexpr MeterValue kClockDate{4, L::kClockDate, B::kWritePayload};
// Hour, minute and second take one byte each, as the row C011 writes them from nHour, nMinute and
// nSecond. Like the clock date it has no text here.
constexpr MeterValue kClockTime{3, L::kClockTime, B::kWritePayload};
// One byte shown as two hexadecimal digits, because a status word is a set of bits and not a
// quantity: the bits 0100 0001 read 41. The six status rows, C018, C020 to C023 and C025, all
// share it and have no write form.
constexpr MeterValue kStatus{1, L::kHex, B::kStatusWord, "00"};
// Three bytes are the six digits that the rows C030 and C031 allow when writing, so 3200 travels
// as 003200 and 999999 is the largest constant. The unit, imp/kWh or imp/kvarh, comes from the
// row.
constexpr MeterValue kConstant{3, L::kNumber, B::kWritePayload, "3200"};
// Six bytes are the twelve digits of a number that is handled as text: as an integer it would lose
// its leading zeros, and twelve digits do not fit into 32 bits. The row C032 therefore writes it
// from cMessage and not from nValue.
constexpr MeterValue kMeterNumber{6, L::kHex, B::kWritePayload, "000000000001"};
// The same width and layout for the user number C033 and the device code C034. Only the text
// differs from the meter number, which ends in 1 while these are all zeros.
constexpr MeterValue kZeroNumber{6, L::kHex, B::kWritePayload, "000000000000"};
// Year, month and day as three pairs, without a day of the week, for C035. The row has no write
// form, so the width is counted from the six digits the codec reads and not from a write payload.
constexpr MeterValue kDate{3, L::kDate, B::kLayoutDigits, "26-01-01"};
// One byte holds two digits, so a period of up to 99 minutes fits. The row C111 writes it from
// nMinute, and 15 travels as the digits 15, not as the binary number 0F.
constexpr MeterValue kDemandPeriod{1, L::kNumber, B::kWritePayload, "15"};
// Minutes in one byte, like the demand period, written from the same field nMinute through C112.
// The two have separate names, as their texts differ: 1 minute here against 15 there.
constexpr MeterValue kSlidingTime{1, L::kNumber, B::kWritePayload, "1"};
// One byte of seconds, at most 99, written from nSecond through C113. The row gives the unit;
// nothing in this value says whether it is minutes or seconds.
constexpr MeterValue kScrollTime{1, L::kNumber, B::kWritePayload, "5"};
// Also seconds in one byte from nSecond, for C114. Its text is 10 where the scrolling time has 5.
constexpr MeterValue kHoldTime{1, L::kNumber, B::kWritePayload, "10"};
// A single byte for the number of decimals shown, used by C115 for energy and C116 for power. It
// is the value of a setting and has no effect on the decimals column of other rows.
constexpr MeterValue kDecimalsShown{1, L::kNumber, B::kWritePayload, "2"};
// Two separate pairs, day and hour, in the order of the row's fields nDay,nHour: 01,00 is the
// first day of the month at hour 0. As a four-digit number the same bytes would read 100 and lose
// the border between the two.
constexpr MeterValue kReadingDate{2, L::kPairs, B::kWritePayload, "01,00"};
// One byte of two digits for the day that C118 writes from nValue. It is a plain number and not a
// pair list, since no month goes with it.
constexpr MeterValue kLoadDay{1, L::kNumber, B::kWritePayload, "1"};
// Eight digits with two decimals, the same form as an energy reading: 123456.78 is the digits
// 12345678. The width rests on the write payload here because C119 and C11A can be written, from
// dValue.
constexpr MeterValue kStartReading{4, L::kNumber, B::kWritePayload, "0.00"};
// Two bytes are the four digits that the row's value text asks for with C211, so 80 ms travels as
// 0080. The password that shares this text needs twice the width.
constexpr MeterValue kPulseWidth{2, L::kNumber, B::kWritePayload, "80"};
// Four bytes are the eight digits named for C212, which hold the level together with the password.
// The layout is one of its own and not kNumber, although the row writes the value from nValue. The
// text column is left to its default.
constexpr MeterValue kPassword{4, L::kPassword, B::kWritePayload};
// The nullptr keeps the text column empty and is needed to reach the reason after it, as the
// columns are filled by position. The row C222 has no write form; the rate is changed by a request
// of its own, FC0C.
constexpr MeterValue kRate{1, L::kRate, B::kStated, nullptr,
                           "one rate byte, as the rate change sends it; the codec reads the first data byte"};
// One byte, so counts and table numbers end at 99. It serves the counts C310 to C314 and CB10 to
// CB14, one value for each identifier, and also the table number C41E.
constexpr MeterValue kCount{1, L::kNumber, B::kWritePayload, "1"};
// Month, day and table number, one pair each, in the order that kZone describes: 01,01,01 is 1
// January with table 1. The yearly zones of both sets and the public holidays C411 to C41D share
// it. The month and day start at 01 because 00 is not a date.
constexpr MeterValue kZoneValue{3, L::kPairs, B::kWritePayload, "01,01,01"};
// Hour, minute and tariff number, in the order of kSegment. Here 00,00 is a valid time, midnight,
// so the text starts with zeros and only the tariff is 01. The width is the same as for a zone,
// but the first two pairs mean something else.
constexpr MeterValue kSegmentValue{3, L::kPairs, B::kWritePayload, "00,00,01"};
// Month, day, hour and minute as four pairs, matching the fields of C510: 01,01,00,00 is 1 January
// at midnight. The demand times have the same width and order, but their layout puts dashes and a
// colon into the text where this one has commas.
constexpr MeterValue kLoadStart{4, L::kPairs, B::kWritePayload, "01,01,00,00"};
// Two bytes, so up to 9999 minutes, where the demand period has one byte and ends at 99. Both are
// written from nMinute, so the field alone does not show the width; it has to be taken from here.
constexpr MeterValue kLoadInterval{2, L::kNumber, B::kWritePayload, "15"};
// Two values of two digits that the rows present as one number, high x 256 + low: the pairs 12 and
// 34 make 3106. The text 0 stands for both values being zero. Used for C610 to C612, C620 to C622,
// C630 and C631.
constexpr MeterValue kTwoBytes{2, L::kNumber, B::kWritePayload, "0"};
// The class C6 parameters with a single two-digit value: C613, C623, C632 and C633. Nothing is
// combined here, so the number written is the number sent, up to 99.
constexpr MeterValue kOneByte{1, L::kNumber, B::kWritePayload, "0"};
// One byte for the year pair and four for MMDDhhmm make five. Width, layout and text equal those
// of the prepaid date-time, but the codec reads this value in two steps, so the width is stated
// with its reason and not counted from one layout.
constexpr MeterValue kCA13{5, L::kDateTime, B::kStated, "00-00-00 00:00",
                           "a YYMMDDhhmm: the codec reads the year pair and the digits above MMDDhhmm"};
// One byte for each of two values that stay apart, so 12 and 34 read as 12,34. This differs from
// kTwoBytes, which has the same width but joins the pair into one number.
constexpr MeterValue kCA14{2, L::kPairs, B::kStated, "00,00", "the codec reads two pairs"};

// clang-format off
constexpr Row kRows[] = {
    // first  last    scope    reply   english, chinese, unit, decimals, write form, fields, value
    {0xFC08, 0xFC08, kAny,    kNone,  "broadcast time",                                    "广播校时",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFC0A, 0xFC0A, kAny,    kNone,  "write meter address",                               "写设备地址",                  "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFC0C, 0xFC0C, kAny,    kNone,  "change communication rate",                         "更改通信速率",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFC0D, 0xFC0D, kAny,    kNone,  "read the time at any address",                      "通配地址读时间",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFC0F, 0xFC0F, kAny,    kNone,  "change password",                                   "更改密码",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFC10, 0xFC10, kAny,    kNone,  "clear maximum demand",                              "最大需量清零",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFE00, 0xFE00, kAny,    kNone,  "identifier taken from nAltDataId",                  "替代数据标识",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xFE15, 0xFE16, kAny,    kNone,  "extension command",                                 "扩展命令",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xF634, 0xF635, kAny,    kNone,  "active power limit (sent as B634, B635)",           "有功功率限值",                "",          -1, W::kReal,        "dValue",                    "kW, two decimals, e.g. 12.34"},
    {0xF000, 0xFFFF, kAny,    kNone,  "class F (replies read as class C)",                 "F类数据",                     "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x040F, 0x045F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x0400, 0x045F, kAny,    kNone,  "energy, read in the blocks 040F to 045F",           "电能量（数据块内）",          "kWh",       2,  W::kNone,        nullptr,                     nullptr,                     kEnergy},
    {0x0000, 0x8FFF, kAny,    kNone,  "class 0 to 8",                                      "0至8类数据",                  "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x901F, 0x901F, kAny,    kBlock, "composite energy block (prepaid meters)",           "复合电量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr, kComposite},
    {0x921F, 0x921F, kAny,    kBlock, "composite energy block (prepaid meters)",           "复合电量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr, kComposite},
    {0x941F, 0x941F, kAny,    kBlock, "composite energy block (prepaid meters)",           "复合电量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr, kComposite},
    {0x961F, 0x961F, kAny,    kBlock, "composite energy block (prepaid meters)",           "复合电量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr, kComposite},
    {0x981F, 0x981F, kAny,    kBlock, "composite energy block (prepaid meters)",           "复合电量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr, kComposite},
    {0x9A1F, 0x9A1F, kAny,    kBlock, "composite energy block (prepaid meters)",           "复合电量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr, kComposite},
    {0x902F, 0x902F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x911F, 0x916F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x942F, 0x942F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x951F, 0x956F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x982F, 0x982F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x991F, 0x996F, kBlocks, kBlock, "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x9000, 0x9FFF, kBlocks, kNone,  "energy block",                                      "电能量数据块",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0x9010, 0x9010, kAny,    kItem,  "forward active energy, total",                      "正向有功总电能",              "kWh",       2,  W::kNone,        nullptr,                     nullptr, kEnergy},
    {0x9020, 0x9020, kAny,    kItem,  "reverse active energy, total",                      "反向有功总电能",              "kWh",       2,  W::kNone,        nullptr,                     nullptr, kEnergy},
    {0x9100, 0x91FF, kAny,    kItem,  "energy",                                            "电能量",                      "kvarh",     2,  W::kNone,        nullptr,                     nullptr, kEnergy},
    {0x9500, 0x95FF, kAny,    kItem,  "energy",                                            "电能量",                      "kvarh",     2,  W::kNone,        nullptr,                     nullptr, kEnergy},
    {0x9900, 0x99FF, kAny,    kItem,  "energy",                                            "电能量",                      "kvarh",     2,  W::kNone,        nullptr,                     nullptr, kEnergy},
    {0x9000, 0x9FFF, kAny,    kItem,  "energy",                                            "电能量",                      "kWh",       2,  W::kNone,        nullptr,                     nullptr, kEnergy},
    {0xA01F, 0xA02F, kBlocks, kBlock, "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA11F, 0xA16F, kBlocks, kBlock, "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA41F, 0xA42F, kBlocks, kBlock, "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA51F, 0xA56F, kBlocks, kBlock, "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA81F, 0xA82F, kBlocks, kBlock, "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA91F, 0xA96F, kBlocks, kBlock, "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA000, 0xAFFF, kBlocks, kNone,  "maximum demand block",                              "最大需量数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xA100, 0xA1FF, kAny,    kItem,  "maximum demand",                                    "最大需量",                    "kvar",      4,  W::kNone,        nullptr,                     nullptr, kDemand},
    {0xA500, 0xA5FF, kAny,    kItem,  "maximum demand",                                    "最大需量",                    "kvar",      4,  W::kNone,        nullptr,                     nullptr, kDemand},
    {0xA900, 0xA9FF, kAny,    kItem,  "maximum demand",                                    "最大需量",                    "kvar",      4,  W::kNone,        nullptr,                     nullptr, kDemand},
    {0xA000, 0xAFFF, kAny,    kItem,  "maximum demand",                                    "最大需量",                    "kW",        4,  W::kNone,        nullptr,                     nullptr, kDemand},
    {0xB01F, 0xB02F, kBlocks, kBlock, "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB11F, 0xB16F, kBlocks, kBlock, "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB000, 0xB1FF, kBlocks, kNone,  "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB000, 0xB1FF, kAny,    kItem,  "time of maximum demand",                            "最大需量发生时间",            "",          -1, W::kNone,        nullptr,                     nullptr, kDemandTime},
    {0xB41F, 0xB42F, kBlocks, kBlock, "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB51F, 0xB56F, kBlocks, kBlock, "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB400, 0xB5FF, kBlocks, kNone,  "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB400, 0xB5FF, kAny,    kItem,  "time of maximum demand",                            "最大需量发生时间",            "",          -1, W::kNone,        nullptr,                     nullptr, kDemandTime},
    {0xB81F, 0xB82F, kBlocks, kBlock, "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB91F, 0xB96F, kBlocks, kBlock, "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB800, 0xB9FF, kBlocks, kNone,  "maximum demand time block",                         "最大需量发生时间数据块",      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB800, 0xB9FF, kAny,    kItem,  "time of maximum demand",                            "最大需量发生时间",            "",          -1, W::kNone,        nullptr,                     nullptr, kDemandTime},
    {0xB21F, 0xB21F, kAny,    kBlock, "programming and demand reset record block",         "编程及需量清零记录数据块",    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB210, 0xB211, kAny,    kItem,  "time of last programming, of last demand reset",    "最近一次编程、需量清零时间",  "",          -1, W::kNone,        nullptr,                     nullptr, kRecordTime},
    {0xB212, 0xB213, kAny,    kItem,  "number of programmings, of demand resets",          "编程次数、需量清零次数",      "",          0,  W::kNone,        nullptr,                     nullptr, kRecordCount},
    {0xB214, 0xB214, kAny,    kItem,  "battery working time",                              "电池工作时间",                "min",       0,  W::kNone,        nullptr,                     nullptr, kBatteryTime},
    {0xB200, 0xB2FF, kAny,    kNone,  "programming records",                               "编程记录",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB31F, 0xB31F, kAny,    kBlock, "phase-failure counts block",                        "断相次数数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB32F, 0xB32F, kAny,    kBlock, "phase-failure times block",                         "断相时间数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB310, 0xB31F, kAny,    kItem,  "phase-failure count",                               "断相次数",                    "",          0,  W::kNone,        nullptr,                     nullptr, kPhaseFailureCount},
    {0xB320, 0xB32F, kAny,    kItem,  "accumulated phase-failure time",                    "断相时间累计值",              "min",       0,  W::kNone,        nullptr,                     nullptr, kPhaseFailureTime},
    {0xB330, 0xB34F, kAny,    kItem,  "start, end of the last phase failure",              "最近一次断相起止时间",        "",          -1, W::kNone,        nullptr,                     nullptr, kPhaseFailureStartEnd},
    {0xB35F, 0xB36F, kBlocks, kNone,  "phase-failure record",                              "断相记录",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB350, 0xB36F, kAny,    kItem,  "phase-failure record",                              "断相记录",                    "",          0,  W::kNone,        nullptr,                     nullptr, kStatedCount},
    {0xB37F, 0xB37F, kAny,    kNone,  "two amounts and a date-time",                       "金额及时间",                  "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB370, 0xB38F, kAny,    kItem,  "two amounts and a date-time",                       "金额及时间",                  "",          -1, W::kNone,        nullptr,                     nullptr, kAmounts},
    {0xB300, 0xB3FF, kAny,    kNone,  "phase-failure records",                             "断相记录",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB61F, 0xB61F, kAny,    kBlock, "voltages block",                                    "电压数据块",                  "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB62F, 0xB62F, kAny,    kBlock, "currents block",                                    "电流数据块",                  "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB63F, 0xB63F, kAny,    kBlock, "active powers block",                               "有功功率数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB64F, 0xB64F, kAny,    kBlock, "reactive powers block",                             "无功功率数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB65F, 0xB65F, kAny,    kBlock, "power factors block",                               "功率因数数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB611, 0xB613, kAny,    kItem,  "phase voltage",                                     "相电压",                      "V",         0,  W::kNone,        nullptr,                     nullptr, kVoltage},
    {0xB621, 0xB623, kAny,    kItem,  "phase current",                                     "相电流",                      "A",         2,  W::kNone,        nullptr,                     nullptr, kCurrent},
    {0xB630, 0xB633, kAny,    kItem,  "active power",                                      "有功功率",                    "kW",        4,  W::kNone,        nullptr,                     nullptr, kActivePower},
    {0xB634, 0xB635, kAny,    kItem,  "active power limit",                                "有功功率限值",                "kW",        2,  W::kNone,        nullptr,                     nullptr, kPowerLimit},
    {0xB640, 0xB643, kAny,    kItem,  "reactive power",                                    "无功功率",                    "kvar",      2,  W::kNone,        nullptr,                     nullptr, kReactivePower},
    {0xB650, 0xB653, kAny,    kItem,  "power factor",                                      "功率因数",                    "",          3,  W::kNone,        nullptr,                     nullptr, kPowerFactor},
    {0xB600, 0xB6FF, kAny,    kNone,  "instantaneous variables",                           "瞬时量",                      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB71F, 0xB72F, kBlocks, kNone,  "prepaid meter value",                               "预付费表数据",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB710, 0xB72F, kAny,    kItem,  "prepaid meter value",                               "预付费表数据",                "",          0,  W::kNone,        nullptr,                     nullptr, kStatedCount},
    {0xB73F, 0xB73F, kAny,    kNone,  "prepaid meter date-time",                           "预付费表日期时间",            "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB730, 0xB74F, kAny,    kItem,  "prepaid meter date-time",                           "预付费表日期时间",            "",          -1, W::kNone,        nullptr,                     nullptr, kPrepaidDateTime},
    {0xB750, 0xB77F, kAny,    kItem,  "four values and a date-time",                       "四个数值及日期时间",          "",          -1, W::kNone,        nullptr,                     nullptr, kFourPairs},
    {0xB7AF, 0xB7DF, kBlocks, kNone,  "prepaid meter date-time",                           "预付费表日期时间",            "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xB7A0, 0xB7DF, kAny,    kItem,  "prepaid meter date-time",                           "预付费表日期时间",            "",          -1, W::kNone,        nullptr,                     nullptr, kPrepaidDateTime},
    {0xB700, 0xB7FF, kAny,    kNone,  "prepaid meter data",                                "预付费表数据",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xBA00, 0xBFFF, kAny,    kNone,  "class B, other",                                    "B类其他数据",                 "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC010, 0xC010, kAny,    kItem,  "date and day of week",                              "日期及周次",                  "",          -1, W::kDate,        "nYear,nMonth,nDay,nWeek",   "YYYY-MM-DD", kClockDate},
    {0xC011, 0xC011, kAny,    kItem,  "time",                                              "时间",                        "",          -1, W::kTime,        "nHour,nMinute,nSecond",     "hh:mm:ss", kClockTime},
    {0xC01F, 0xC01F, kAny,    kBlock, "date and time block",                               "日期时间数据块",              "",          -1, W::kIntegerList, "aDWord",                    kDateTimeList},
    {0xC018, 0xC018, kAny,    kItem,  "error status word",                                 "错误状态字",                  "",          -1, W::kNone,        nullptr,                     nullptr, kStatus},
    {0xC020, 0xC020, kAny,    kItem,  "meter run status word",                             "电表运行状态字",              "",          -1, W::kNone,        nullptr,                     nullptr, kStatus},
    {0xC021, 0xC021, kAny,    kItem,  "device status word",                                "设备状态字",                  "",          -1, W::kNone,        nullptr,                     nullptr, kStatus},
    {0xC022, 0xC022, kAny,    kItem,  "weekly rest-day status word",                       "周休日状态字",                "",          -1, W::kNone,        nullptr,                     nullptr, kStatus},
    {0xC023, 0xC023, kAny,    kItem,  "programming status word",                           "编程状态字",                  "",          -1, W::kNone,        nullptr,                     nullptr, kStatus},
    {0xC025, 0xC025, kAny,    kItem,  "voltage status word",                               "电压状态字",                  "",          -1, W::kNone,        nullptr,                     nullptr, kStatus},
    {0xC030, 0xC030, kAny,    kItem,  "meter constant (active, reactive)",                 "电表常数（有功、无功）",      "imp/kWh",   0,  W::kInteger,     "nValue",                    "meter constant, up to six digits", kConstant},
    {0xC031, 0xC031, kAny,    kItem,  "meter constant (active, reactive)",                 "电表常数（有功、无功）",      "imp/kvarh", 0,  W::kInteger,     "nValue",                    "meter constant, up to six digits", kConstant},
    {0xC032, 0xC032, kAny,    kItem,  "meter number",                                      "表号",                        "",          -1, W::kText,        "cMessage",                  "up to twelve digits", kMeterNumber},
    {0xC033, 0xC033, kAny,    kItem,  "user number",                                       "用户号",                      "",          -1, W::kText,        "cMessage",                  "up to twelve digits", kZeroNumber},
    {0xC034, 0xC034, kAny,    kItem,  "device code",                                       "设备码",                      "",          -1, W::kText,        "cMessage",                  "up to twelve digits", kZeroNumber},
    {0xC035, 0xC035, kAny,    kItem,  "date",                                              "日期",                        "",          -1, W::kNone,        nullptr,                     nullptr, kDate},
    {0xC03F, 0xC03F, kAny,    kBlock, "meter constants and numbers block",                 "表常数及表号数据块",          "",          -1, W::kTextList,    "aString",                   "C030,C031,C032,C033,C034 (5 texts of digits)"},
    {0xC000, 0xC0FF, kAny,    kNone,  "class C0 parameter",                                "C0类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC111, 0xC111, kAny,    kItem,  "maximum demand period",                             "最大需量周期",                "min",       0,  W::kInteger,     "nMinute",                   "minutes", kDemandPeriod},
    {0xC112, 0xC112, kAny,    kItem,  "sliding time",                                      "滑差时间",                    "min",       0,  W::kInteger,     "nMinute",                   "minutes", kSlidingTime},
    {0xC113, 0xC113, kAny,    kItem,  "scrolling display time",                            "循显时间",                    "s",         0,  W::kInteger,     "nSecond",                   "seconds", kScrollTime},
    {0xC114, 0xC114, kAny,    kItem,  "display hold time",                                 "停显时间",                    "s",         0,  W::kInteger,     "nSecond",                   "seconds", kHoldTime},
    {0xC115, 0xC116, kAny,    kItem,  "decimals shown (energy, power)",                    "显示小数位数（电能、功率）",  "",          0,  W::kInteger,     "nValue",                    "decimals", kDecimalsShown},
    {0xC117, 0xC117, kAny,    kItem,  "automatic reading date",                            "自动抄表日期",                "",          -1, W::kIntegers,    "nDay,nHour",                "DD,hh", kReadingDate},
    {0xC118, 0xC118, kAny,    kItem,  "load representative day",                           "负荷代表日",                  "",          0,  W::kInteger,     "nValue",                    "day", kLoadDay},
    {0xC119, 0xC119, kAny,    kItem,  "starting energy reading (active, reactive)",        "电能起始读数（有功、无功）",  "kWh",       2,  W::kReal,        "dValue",                    "reading, two decimals, e.g. 123456.78", kStartReading},
    {0xC11A, 0xC11A, kAny,    kItem,  "starting energy reading (active, reactive)",        "电能起始读数（有功、无功）",  "kvarh",     2,  W::kReal,        "dValue",                    "reading, two decimals, e.g. 123456.78", kStartReading},
    {0xC11F, 0xC11F, kAny,    kBlock, "demand, display and reading settings block",        "需量、显示及抄表参数数据块",  "",          -1, W::kTextList,    "aString",                   "C111,...,C116,DD,hh,C118,C119,C11A (11 texts)"},
    {0xC100, 0xC1FF, kAny,    kNone,  "class C1 parameter",                                "C1类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC211, 0xC211, kAny,    kItem,  "output pulse width",                                "输出脉冲宽度",                "ms",        0,  W::kInteger,     "nValue",                    "C211 four digits, C212 eight digits", kPulseWidth},
    {0xC212, 0xC212, kAny,    kItem,  "password level and password",                       "密码权限及密码",              "",          0,  W::kInteger,     "nValue",                    "C211 four digits, C212 eight digits", kPassword},
    {0xC21F, 0xC21F, kAny,    kBlock, "pulse width and password block",                    "脉冲宽度及密码数据块",        "",          -1, W::kIntegerList, "aDWord",                    "C211,C212 (2 numbers)"},
    {0xC222, 0xC222, kAny,    kItem,  "communication rate",                                "通信速率",                    "",          -1, W::kNone,        nullptr,                     nullptr, kRate},
    {0xC200, 0xC2FF, kAny,    kNone,  "class C2 parameter",                                "C2类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC310, 0xC314, kAny,    kItem,  "number of zones, tables, segments, tariffs, holidays", "时区、时段表、时段、费率、公共假日数", "",          0,  W::kInteger,     "nValue",                    "count", kCount},
    {0xC31F, 0xC31F, kAny,    kBlock, "tariff structure counts block",                     "费率结构数据块",              "",          -1, W::kIntegerList, "aDWord",                    "C310,...,C314 (5 counts)"},
    {0xC32F, 0xC32F, kAny,    kBlock, "yearly time zones block",                           "年时区数据块",                "",          -1, W::kIntegerList, "aDWord",                    kZoneList},
    {0xC321, 0xC32E, kAny,    kItem,  "yearly time zone",                                  "年时区",                      "",          -1, W::kIntegers,    "nMonth,nDay,nValue",        kZone, kZoneValue},
    {0xC320, 0xC32F, kAny,    kItem,  "yearly time zone",                                  "年时区",                      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC33F, 0xC33F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC34F, 0xC34F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC35F, 0xC35F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC36F, 0xC36F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC37F, 0xC37F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC38F, 0xC38F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC39F, 0xC39F, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC3AF, 0xC3AF, kAny,    kBlock, "daily time segments block",                         "日时段表数据块",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xC300, 0xC3FF, kBlocks, kNone,  "daily time segments block",                         "日时段表数据块",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC331, 0xC33E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC341, 0xC34E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC351, 0xC35E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC361, 0xC36E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC371, 0xC37E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC381, 0xC38E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC391, 0xC39E, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC3A1, 0xC3AE, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xC300, 0xC3FF, kAny,    kItem,  "daily time segment",                                "日时段",                      "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC41E, 0xC41E, kAny,    kItem,  "table of the weekly rest day",                      "周休日时段表号",              "",          0,  W::kInteger,     "nValue",                    "table number", kCount},
    {0xC41F, 0xC41F, kAny,    kBlock, "public holidays block",                             "公共假日数据块",              "",          -1, W::kIntegerList, "aDWord",                    "MM,DD,NN,... then the C41E table number"},
    {0xC411, 0xC41D, kAny,    kItem,  "public holiday",                                    "公共假日",                    "",          -1, W::kIntegers,    "nMonth,nDay,nValue",        kZone, kZoneValue},
    {0xC400, 0xC41D, kAny,    kNone,  "public holiday",                                    "公共假日",                    "",          -1, W::kIntegers,    "nMonth,nDay,nValue",        kZone},
    {0xC400, 0xC4FF, kAny,    kNone,  "class C4 parameter",                                "C4类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC510, 0xC510, kAny,    kItem,  "start of load recording",                           "负荷记录起始时间",            "",          -1, W::kIntegers,    "nMonth,nDay,nHour,nMinute", "MM,DD,hh,mm", kLoadStart},
    {0xC511, 0xC511, kAny,    kItem,  "load recording interval",                           "负荷记录间隔时间",            "min",       0,  W::kInteger,     "nMinute",                   "minutes", kLoadInterval},
    {0xC51F, 0xC51F, kAny,    kBlock, "load recording settings block",                     "负荷记录参数数据块",          "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC500, 0xC5FF, kAny,    kNone,  "class C5 parameter",                                "C5类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC610, 0xC612, kAny,    kItem,  "class C6 parameter",                                "C6类参数",                    "",          0,  W::kInteger,     "nValue",                    kTwoValues, kTwoBytes},
    {0xC613, 0xC613, kAny,    kItem,  "class C6 parameter",                                "C6类参数",                    "",          0,  W::kInteger,     "nValue",                    "two digits", kOneByte},
    {0xC620, 0xC622, kAny,    kItem,  "class C6 parameter",                                "C6类参数",                    "",          0,  W::kInteger,     "nValue",                    kTwoValues, kTwoBytes},
    {0xC623, 0xC623, kAny,    kItem,  "class C6 parameter",                                "C6类参数",                    "",          0,  W::kInteger,     "nValue",                    "two digits", kOneByte},
    {0xC630, 0xC631, kAny,    kItem,  "class C6 parameter",                                "C6类参数",                    "",          0,  W::kInteger,     "nValue",                    kTwoValues, kTwoBytes},
    {0xC632, 0xC633, kAny,    kItem,  "class C6 parameter",                                "C6类参数",                    "",          0,  W::kInteger,     "nValue",                    "two digits", kOneByte},
    {0xC600, 0xC6FF, kAny,    kNone,  "class C6 parameter",                                "C6类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xC700, 0xC9FF, kAny,    kNone,  "class C7 to C9 parameter",                          "C7至C9类参数",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xCA13, 0xCA13, kAny,    kItem,  "date-time",                                         "日期时间",                    "",          -1, W::kNone,        nullptr,                     nullptr, kCA13},
    {0xCA14, 0xCA14, kAny,    kItem,  "two two-digit values",                              "两个两位数值",                "",          -1, W::kNone,        nullptr,                     nullptr, kCA14},
    {0xCA00, 0xCAFF, kAny,    kNone,  "class CA parameter",                                "CA类参数",                    "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xCB10, 0xCB14, kAny,    kItem,  "number of zones, tables, segments, tariffs, holidays (set CB)", "时区、时段表、时段、费率、公共假日数（CB组）", "",          0,  W::kInteger,     "nValue",                    "count", kCount},
    {0xCB21, 0xCB2E, kAny,    kItem,  "yearly time zone (set CB)",                         "年时区（CB组）",              "",          -1, W::kIntegers,    "nMonth,nDay,nValue",        kZone, kZoneValue},
    {0xCB2F, 0xCB2F, kAny,    kNone,  "yearly time zone (set CB)",                         "年时区（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kZoneList},
    {0xCB20, 0xCB2F, kAny,    kItem,  "yearly time zone (set CB)",                         "年时区（CB组）",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xCB1F, 0xCB1F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    "CB10,...,CB14 (5 counts)"},
    {0xCB31, 0xCB3E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB3F, 0xCB3F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB41, 0xCB4E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB4F, 0xCB4F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB51, 0xCB5E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB5F, 0xCB5F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB61, 0xCB6E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB6F, 0xCB6F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB71, 0xCB7E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB7F, 0xCB7F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB81, 0xCB8E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB8F, 0xCB8F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB91, 0xCB9E, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCB9F, 0xCB9F, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCBA1, 0xCBAE, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegers,    "nHour,nMinute,nValue",      kSegment, kSegmentValue},
    {0xCBAF, 0xCBAF, kAny,    kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kIntegerList, "aDWord",                    kSegmentList},
    {0xCB0F, 0xCBFF, kBlocks, kNone,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xCB00, 0xCBFF, kAny,    kItem,  "daily time segment (set CB)",                       "日时段（CB组）",              "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xCC00, 0xCFFF, kAny,    kNone,  "class CC to CF parameter",                          "CC至CF类参数",                "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xD000, 0xDFFF, kAny,    kNone,  "class D",                                           "D类数据",                     "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xE000, 0xE2FF, kAny,    kNone,  "extension read, classes E0 to E2 (control code 9)", "扩展读数据（控制码9）",       "",          -1, W::kNone,        nullptr,                     nullptr},
    {0xE300, 0xEFFF, kAny,    kNone,  "class E",                                           "E类数据",                     "",          -1, W::kNone,        nullptr,                     nullptr},
};
// clang-format on

}  // namespace

// A view of the table itself and not a copy. The table is constant and lives as long as the
// program, so pointers taken from the view stay valid, and a row's distance from begin() is the
// index that the JSON file uses for it.
Span<Row> Rows() noexcept { return {kRows, std::size(kRows)}; }

// Scans from the top and returns the first row that fits, so the order of kRows is part of the
// result. B214 stops at the battery row; B220 fits no narrower row and reaches B200 to B2FF. With
// that family moved up, the battery row could no longer be found. The pointer refers into kRows
// and is not to be freed.
const Row *Find(uint16_t id) noexcept {
    // A linear walk is needed, as the table is ordered by precedence and not by number: the FC and
    // F6 rows come first, and ranges overlap. A binary search would break the rule that the first
    // match wins.
    for (const Row &row : kRows) {
        // Both ends of a range belong to it, so a single identifier is a row with first equal to
        // last. The scope is tested after the range, and IsBlockIdentifier is asked only for a
        // kBlocks row that already covers the identifier.
        if (id >= row.first && id <= row.last &&
            (row.scope == Scope::kAny || IsBlockIdentifier(id))) {
            // The loop variable has to be a reference: with a copy this would return the address
            // of a local that is gone after the return, and the index arithmetic on the result
            // would fail as well.
            return &row;
        }
    }
    // The kAny families together cover 0000 to FFFF, so with this table the line is not reached.
    // It becomes reachable once an edit leaves a gap between two families; the JSON writer then
    // turns the null into -1 and writes no run for those identifiers.
    return nullptr;
}

}  // namespace dlt645::catalog

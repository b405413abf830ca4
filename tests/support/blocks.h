// Data-block replies: frames built from the block data bytes, the texts of
// the composite energy block, and one check of everything a decoded block
// leaves in the record.
#ifndef DLT645_TESTS_SUPPORT_BLOCKS_H
#define DLT645_TESTS_SUPPORT_BLOCKS_H

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "support/reply.h"

namespace dlt645test {

// A value that its scan left unassigned: -1 in aDWord.
inline constexpr uint32_t kUnassigned = 0xFFFFFFFFu;

// Status lines of the composite energy block, D0 to D5: list 1 for byte 16,
// list 2 for byte 15. Each line ends with a line feed in its text.
inline const char *const kCompositeList1[] = {
    "-抄表：手动",
    "-最大需量积算方式：区间",
    "-电池电压：异常",
    "-始终异常，校时误差超过10分钟",
    "-有功功率：反向",
    "-无功功率方向：反向",
};
inline const char *const kCompositeList2[] = {
    "-存储器故障：异常",
    "-继电器故障：正常",
    "-电池电压：异常",
    "-剩余电费小于零:否",
    "-IC卡座故障：异常",
    "-编程状态：私钥",
};

// Meter types of the composite block's last byte, by the code its two digits
// read as.
struct MeterType {
    uint32_t code;
    const char *text;  // UTF-8
};
inline const MeterType kMeterTypes[] = {
    {81, "485表1.5(6)A"},   {82, "485表5(20)A"},   {83, "485表10(30)A"},
    {84, "485表10(40)A"},   {85, "485表5(10)A"},   {91, "载波表1.5(6)A"},
    {92, "载波表5(20)A"},   {93, "载波表10(30)A"}, {94, "载波表10(40)A"},
    {95, "载波表5(10)A"},
};

// A read reply (control byte 0x81) for block di, its data bytes written as
// hexadecimal text of their values before +0x33 (see BlockBytes); from bytes,
// ReadReply of frames/frame.h.
std::vector<uint8_t> BlockReply(uint16_t di, const std::string &data_hex);

// The hexadecimal text of a block, groups separated by "/" for reading
// ("78 56 34 12 / 90 78"); the slashes are dropped.
std::vector<uint8_t> BlockBytes(const std::string &data_hex);

// The first n bytes of a block written as text.
std::string FirstBytes(const std::string &data_hex, size_t n);

// GBK forms of texts written in UTF-8 (ASCII texts stay as they are).
std::vector<std::string> GbkTexts(const std::vector<std::string> &utf8);

// printf-style text of one value, for expected lists built in loops.
std::string Format(const char *format, int32_t value);

// What one block reply is expected to leave: the record fields (every field
// the case does not name holds its preset), the texts in UTF-8 and the
// numbers.
struct BlockCase {
    std::string name;
    uint16_t di;            // DI1 DI0, as it travels in the reply
    std::string data;       // block data bytes, hexadecimal, "/" between groups
    Decoded fields;         // record fields; its lists are ignored
    std::vector<std::string> texts;
    std::vector<uint32_t> numbers;
};
inline void PrintTo(const BlockCase &c, std::ostream *os) { *os << c.name; }

// Runs the reply of a case with the exact count and behind FE bytes with
// bytes after it: result 1, wDataId from the reply, nErrCode unchanged,
// cMessage the initial text, and the fields and lists of the case.
void ExpectBlock(const BlockCase &c);
void ExpectBlock(uint16_t di, const std::vector<uint8_t> &data, const Decoded &fields,
                 const std::vector<std::string> &texts, const std::vector<uint32_t> &numbers);

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_BLOCKS_H

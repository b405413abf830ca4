// The refusal texts a request can produce, in their Unicode form (UTF-8).
// Tests compare cMessage with the GBK encoding of these (see gbk.h); a
// template's %X or %02X is filled in with WithHex.
#ifndef DLT645_TESTS_SUPPORT_MESSAGES_H
#define DLT645_TESTS_SUPPORT_MESSAGES_H

#include <string>

namespace dlt645test {

// L + 12 above 255
inline constexpr const char kFrameTooLong[] = "合成的帧长度超过255字节！？";

// cAddress holds a character that is not a hexadecimal digit
inline constexpr const char kAddressNotHex[] = "表地址含有非十六进制字符！？";

// cPassword holds a character that is not a hexadecimal digit
inline constexpr const char kPasswordNotHex[] = "密码含有非十六进制字符！？";

// a value text (cMessage, an aString element) is empty or not hexadecimal
inline constexpr const char kValueNotHex[] = "写入的数据含有非十六进制字符！？";

// control code 0x0C with a rate outside 300 .. 9600
inline constexpr const char kUnknownRate[] = "未知波特率！？";

// dValue x 100 or a C21F element outside its digits
inline constexpr const char kValueOutOfRange[] = "写入的数值超出范围！？";

// C11F with fewer than 11 aString elements
inline constexpr const char kC11FTooFew[] = "合成命令0XC11F时，aString的长度不能小于11。";

// class 0xC6, DI0 not in its table; %02X is DI0
inline constexpr const char kC6Unknown[] = "该命令0XC6%02X不存在";

// write address (0x0A) with an empty or over-long cAddress
inline constexpr const char kNewAddressInvalid[] = "写表地址时新地址不能为空或超过12位！？";

// a value text longer than the digits it is sent in
inline constexpr const char kTooManyDigits[] = "写入的数据位数过多！？";

// C31F with fewer than 5 aDWord elements
inline constexpr const char kC31FTooFew[] = "合成命令0XC31F时，aDWord的长度不能小于5。";

// whole-block energy identifier not confirmed by nAltDataId
inline constexpr const char kBlockEnergyUnconfirmed[] = "块读电量不含费率，无法分解";

// 0x9000 with an identifier of another class in nValue
inline constexpr const char kReadAnyEnergy[] = "读任一电量的数据表示应该为0X9xxx而不是0X%X";

// 0xA000 with an identifier of another class in nValue
inline constexpr const char kReadAnyDemand[] = "读任一最大需量的数据表示应该为0XAxxx而不是0X%X";

// 0xB000 with an identifier of another class in nValue
inline constexpr const char kReadAnyDemandTime[] =
    "读任一最大需量发生时间的数据表示应该为0XBxxx而不是0X%X";

// change password (0x0F) with fewer than 16 characters
inline constexpr const char kPasswordTooShort[] = "密码长度不足！？";

// write (0x04) with an empty cPassword
inline constexpr const char kWritePasswordEmpty[] =
    "在写表数据的操作中，密码及密码权限不能为空（cPassword != NULL）！！";

// classes 0xC3 and 0xCB, DI0 0x20, 0x30, ... 0xA0; %02X is DI0
inline constexpr const char kC3Unknown[] = "该命令0XC3%02X不存在";

// C01F with fewer than 7 aDWord elements
inline constexpr const char kC01FTooFew[] = "合成命令0XC01F时，aDWord的长度不能小于7。";

// C03F with fewer than 5 aString elements
inline constexpr const char kC03FTooFew[] =
    "合成命令0XC03F时，只能将数据放在aString中(因表号长度>12位)并且长度不能小于5。";

// C21F with fewer than 2 aDWord elements
inline constexpr const char kC21FTooFew[] = "合成命令0XC21F时，aDWord的长度不能小于2。";

// CB1F with fewer than 5 aDWord elements
inline constexpr const char kCB1FTooFew[] = "合成命令0XCB1F时，aDWord的长度不能小于5。";

// Fills the one "%X" or "%02X" of a template with value, upper-case hexadecimal
// (%X without leading zeros, %02X at least two digits).
std::string WithHex(const char *templ, unsigned value);

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_MESSAGES_H

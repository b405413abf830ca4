// Every catalogue text, converted from GBK (iconv, or code page 936 on
// Windows), must read exactly as its Unicode form below; the catalogue bytes
// are never typed by hand. That the rows follow the order of Text and that
// every text fits cMessage unformatted is proven at compile time in
// texts.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "support/gbk.h"
#include "texts.h"

namespace {

using dlt645::Text;

struct UnicodeRow {
    Text id;
    const char *utf8;
};

// clang-format off
const UnicodeRow kUnicode[] = {
    {Text::kBlockEnergyUnconfirmed, u8"块读电量不含费率，无法分解"},
    {Text::kReadAnyEnergyClass, u8"读任一电量的数据表示应该为0X9xxx而不是0X%X"},
    {Text::kReadAnyDemandClass, u8"读任一最大需量的数据表示应该为0XAxxx而不是0X%X"},
    {Text::kReadAnyDemandTimeClass, u8"读任一最大需量发生时间的数据表示应该为0XBxxx而不是0X%X"},
    {Text::kWriteAddressInvalid, u8"写表地址时新地址不能为空或超过12位！？"},
    {Text::kPasswordTooShort, u8"密码长度不足！？"},
    {Text::kPasswordEmpty, u8"在写表数据的操作中，密码及密码权限不能为空（cPassword != NULL）！！"},
    {Text::kAddressNotHex, u8"表地址含有非十六进制字符！？"},
    {Text::kPasswordNotHex, u8"密码含有非十六进制字符！？"},
    {Text::kValueNotHex, u8"写入的数据含有非十六进制字符！？"},
    {Text::kValueTooManyDigits, u8"写入的数据位数过多！？"},
    {Text::kValueOutOfRange, u8"写入的数值超出范围！？"},
    {Text::kUnknownRate, u8"未知波特率！？"},
    {Text::kNoSuchC3Item, u8"该命令0XC3%02X不存在"},
    {Text::kNoSuchC6Item, u8"该命令0XC6%02X不存在"},
    {Text::kC01FTooFew, u8"合成命令0XC01F时，aDWord的长度不能小于7。"},
    {Text::kC03FTooFew, u8"合成命令0XC03F时，只能将数据放在aString中(因表号长度>12位)并且长度不能小于5。"},
    {Text::kC11FTooFew, u8"合成命令0XC11F时，aString的长度不能小于11。"},
    {Text::kC21FTooFew, u8"合成命令0XC21F时，aDWord的长度不能小于2。"},
    {Text::kC31FTooFew, u8"合成命令0XC31F时，aDWord的长度不能小于5。"},
    {Text::kCB1FTooFew, u8"合成命令0XCB1F时，aDWord的长度不能小于5。"},
    {Text::kFrameTooLong, u8"合成的帧长度超过255字节！？"},
    {Text::kTooShort, u8"长度不足！？"},
    {Text::kLengthMismatch, u8"长度不对应！？"},
    {Text::kBadStartByte, u8"帧起始符不对！？"},
    {Text::kBadSecondStartByte, u8"地址后的帧起始符不对！？"},
    {Text::kBadChecksum, u8"校验码不对！？"},
    {Text::kRateChangeDenied, u8"更改速率已被对方否认！？"},
    {Text::kErrorIllegalData, u8"非法数据！？"},
    {Text::kErrorDataId, u8"数据标识符错！？！？"},
    {Text::kErrorPassword, u8"密码错！？"},
    {Text::kErrorYearZones, u8"年时区数超！？"},
    {Text::kErrorDaySegments, u8"日时段数超！？"},
    {Text::kErrorTariffs, u8"费率数超！？"},
    {Text::kErrorUnknown, u8"未知错误！？"},
    {Text::kNoItemData, u8"欲分解的数据长度为零!"},
    {Text::kPresetMessage, u8"没有错误信息，这只是分解集合命令前所赋予的初始值，谢谢访问！"},
    {Text::kStatusIllegalData, u8"非法数据"},
    {Text::kStatusDataId, u8"数据标识错"},
    {Text::kStatusPassword, u8"密码错"},
    {Text::kStatusReserved, u8"?"},
    {Text::kStatusYearZones, u8"年时区数超"},
    {Text::kStatusDaySegments, u8"日时段数超"},
    {Text::kStatusTariffs, u8"费率数超"},
    {Text::kRunManualReading, u8"抄表：手动"},
    {Text::kRunDemandInterval, u8"最大需量积算方式：区间"},
    {Text::kBatteryAbnormal, u8"电池电压：异常"},
    {Text::kRunClockFault, u8"始终异常，校时误差超过10分钟"},
    {Text::kRunActiveReversed, u8"有功功率：反向"},
    {Text::kRunReactiveReversed, u8"无功功率方向：反向"},
    {Text::kDeviceMemoryFault, u8"存储器故障：异常"},
    {Text::kDeviceRelayFault, u8"继电器故障：正常"},
    {Text::kDeviceCreditBelowZero, u8"剩余电费小于零:是"},
    {Text::kDeviceCardReaderFault, u8"IC卡座故障：异常"},
    {Text::kDevicePrivateKey, u8"编程状态：私钥"},
    {Text::kWorkSunday, u8"周日工作"},
    {Text::kWorkMonday, u8"周一工作"},
    {Text::kWorkTuesday, u8"周二工作"},
    {Text::kWorkWednesday, u8"周三工作"},
    {Text::kWorkThursday, u8"周四工作"},
    {Text::kWorkFriday, u8"周五工作"},
    {Text::kWorkSaturday, u8"周六工作"},
    {Text::kProgramPort485, u8"485端口设置"},
    {Text::kProgramPublicKey, u8"在公钥状态编程(试验室)"},
    {Text::kProgramPrivateKey, u8"在私钥状态编程(现场)"},
    {Text::kVoltagePhaseSequence, u8"电压相序错"},
    {Text::kVoltageLossA, u8"A相失压"},
    {Text::kVoltageLossB, u8"B相失压"},
    {Text::kVoltageLossC, u8"C相失压"},
    {Text::kMeterType81, u8"485表1.5(6)A"},
    {Text::kMeterType82, u8"485表5(20)A"},
    {Text::kMeterType83, u8"485表10(30)A"},
    {Text::kMeterType84, u8"485表10(40)A"},
    {Text::kMeterType85, u8"485表5(10)A"},
    {Text::kMeterType91, u8"载波表1.5(6)A"},
    {Text::kMeterType92, u8"载波表5(20)A"},
    {Text::kMeterType93, u8"载波表10(30)A"},
    {Text::kMeterType94, u8"载波表10(40)A"},
    {Text::kMeterType95, u8"载波表5(10)A"},
    {Text::kListManualReading, u8"-抄表：手动"},
    {Text::kListDemandInterval, u8"-最大需量积算方式：区间"},
    {Text::kListBatteryAbnormal, u8"-电池电压：异常"},
    {Text::kListClockFault, u8"-始终异常，校时误差超过10分钟"},
    {Text::kListActiveReversed, u8"-有功功率：反向"},
    {Text::kListReactiveReversed, u8"-无功功率方向：反向"},
    {Text::kListMemoryFault, u8"-存储器故障：异常"},
    {Text::kListRelayFault, u8"-继电器故障：正常"},
    {Text::kListCreditNotBelowZero, u8"-剩余电费小于零:否"},
    {Text::kListCardReaderFault, u8"-IC卡座故障：异常"},
    {Text::kListPrivateKey, u8"-编程状态：私钥"},
};
// clang-format on

// The table names every text once, in the order of Text, so that no
// catalogue row goes unread.
TEST(TextCatalogue, EveryTextHasOneUnicodeRow) {
    ASSERT_EQ(std::size(kUnicode), static_cast<size_t>(Text::kCount));
    for (size_t i = 0; i < std::size(kUnicode); ++i) {
        EXPECT_EQ(kUnicode[i].id, static_cast<Text>(i)) << kUnicode[i].utf8;
    }
}

// Converted one GBK character at a time: a byte that is no GBK shows as \xNN
// in the text and fails the comparison.
TEST(TextCatalogue, GbkBytesReadAsTheirUnicodeForm) {
    for (const UnicodeRow &row : kUnicode) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(dlt645test::Utf8FromGbk(dlt645::TextBytes(row.id)), row.utf8);
    }
}

// A text with a conversion takes one unsigned value: "%X" becomes at most
// eight hexadecimal digits, "%02X" as many. The result must still fit the
// 256 bytes of cMessage with its NUL, or the refusal would be cut short.
TEST(TextCatalogue, FormattedTextsFitTheMessageField) {
    for (const UnicodeRow &row : kUnicode) {
        const char *text = dlt645::TextBytes(row.id);
        if (std::strchr(text, '%') == nullptr) continue;
        EXPECT_LT(std::strlen(text) - 2 + 8, 256u) << row.utf8;
    }
}

}  // namespace

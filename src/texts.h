// The text catalogue: every text the library writes into cMessage, as GBK
// (code page 936) bytes, NUL-terminated. Texts with a conversion take one
// unsigned argument (an identifier or DI0, printed in hexadecimal).
#ifndef DLT645_TEXTS_H
#define DLT645_TEXTS_H

#include <cstddef>
#include <string_view>
#include <cstdint>

namespace dlt645 {

enum class Text : uint8_t {
    kBlockEnergyUnconfirmed,
    kReadAnyEnergyClass,
    kReadAnyDemandClass,
    kReadAnyDemandTimeClass,
    kWriteAddressInvalid,
    kPasswordTooShort,
    kPasswordEmpty,
    kAddressNotHex,
    kPasswordNotHex,
    kValueNotHex,
    kValueTooManyDigits,
    kValueOutOfRange,
    kUnknownRate,
    kNoSuchC3Item,
    kNoSuchC6Item,
    kC01FTooFew,
    kC03FTooFew,
    kC11FTooFew,
    kC21FTooFew,
    kC31FTooFew,
    kCB1FTooFew,
    kFrameTooLong,
    kTooShort,
    kLengthMismatch,
    kBadStartByte,
    kBadSecondStartByte,
    kBadChecksum,
    kRateChangeDenied,
    kErrorIllegalData,
    kErrorDataId,
    kErrorPassword,
    kErrorYearZones,
    kErrorDaySegments,
    kErrorTariffs,
    kErrorUnknown,
    kNoItemData,
    kPresetMessage,
    kStatusIllegalData,
    kStatusDataId,
    kStatusPassword,
    kStatusReserved,
    kStatusYearZones,
    kStatusDaySegments,
    kStatusTariffs,
    kRunManualReading,
    kRunDemandInterval,
    kBatteryAbnormal,
    kRunClockFault,
    kRunActiveReversed,
    kRunReactiveReversed,
    kDeviceMemoryFault,
    kDeviceRelayFault,
    kDeviceCreditBelowZero,
    kDeviceCardReaderFault,
    kDevicePrivateKey,
    kWorkSunday,
    kWorkMonday,
    kWorkTuesday,
    kWorkWednesday,
    kWorkThursday,
    kWorkFriday,
    kWorkSaturday,
    kProgramPort485,
    kProgramPublicKey,
    kProgramPrivateKey,
    kVoltagePhaseSequence,
    kVoltageLossA,
    kVoltageLossB,
    kVoltageLossC,
    kMeterType81,
    kMeterType82,
    kMeterType83,
    kMeterType84,
    kMeterType85,
    kMeterType91,
    kMeterType92,
    kMeterType93,
    kMeterType94,
    kMeterType95,
    kListManualReading,
    kListDemandInterval,
    kListBatteryAbnormal,
    kListClockFault,
    kListActiveReversed,
    kListReactiveReversed,
    kListMemoryFault,
    kListRelayFault,
    kListCreditNotBelowZero,
    kListCardReaderFault,
    kListPrivateKey,
    kCount  // number of texts, not a text
};

struct TextEntry {
    Text id;
    const char *gbk;
};

// The catalogue rows, in the order of Text.
const TextEntry *TextCatalogue(size_t *count) noexcept;

// GBK bytes of one text, NUL-terminated; and the same with its length.
const char *TextBytes(Text id) noexcept;
std::string_view TextView(Text id) noexcept;

// The text every decoded reply starts with, 没有错误信息，这只是分解集合命令前所赋予的初始值，谢谢访问！,
// here so that the decoders copy it in one move of a known size; the
// catalogue's row is this text.
inline constexpr char kPresetMessageBytes[] =
    "\xC3\xBB\xD3\xD0\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xAC\xD5\xE2\xD6\xBB\xCA\xC7\xB7\xD6\xBD\xE2"
    "\xBC\xAF\xBA\xCF\xC3\xFC\xC1\xEE\xC7\xB0\xCB\xF9\xB8\xB3\xD3\xE8\xB5\xC4\xB3\xF5\xCA\xBC\xD6\xB5"
    "\xA3\xAC\xD0\xBB\xD0\xBB\xB7\xC3\xCE\xCA\xA3\xA1";
inline constexpr size_t kPresetMessageSize = sizeof kPresetMessageBytes - 1;

}  // namespace dlt645

#endif  // DLT645_TEXTS_H

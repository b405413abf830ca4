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

}  // namespace dlt645

#endif  // DLT645_TEXTS_H

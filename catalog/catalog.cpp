// The catalogue's facts that the codec holds: the names of its control codes,
// the rate codes and the digits of written numbers, taken from the codec's own
// rows at compile time rather than listed again.
#include <dlt645/catalog.h>

#include <array>
#include <iterator>
#include <utility>

#include "encode/encode.h"
#include "encode/payload_rows.h"
#include "frame.h"
#include "interface/request_rows.h"
#include "rate_codes.h"

namespace dlt645::catalog {
namespace {

// clang-format off
constexpr Function kFunctions[] = {
    {kReadData,       "read data",                     "读数据"      },
    {kWriteData,      "write data",                    "写数据"      },
    {kBroadcastTime,  "broadcast time",                "广播校时"    },
    {kReadExtension,  "read data, classes E0 to E2",   "扩展读数据"  },
    {kWriteAddress,   "write meter address",           "写设备地址"  },
    {kChangeRate,     "change communication rate",     "更改通信速率"},
    {kChangePassword, "change password",               "更改密码"    },
    {kClearDemand,    "clear maximum demand",          "最大需量清零"},
    {kExtension15,    "extension command",             "扩展命令"    },
    {kExtension16,    "extension command",             "扩展命令"    },
};
// clang-format on

template <size_t... I>
constexpr std::array<Rate, sizeof...(I)> RatesOf(std::index_sequence<I...>) noexcept {
    return {{Rate{kRateCodes[I].bits_per_second, kRateCodes[I].code}...}};
}
constexpr auto kRates = RatesOf(std::make_index_sequence<std::size(kRateCodes)>{});

// Whether every byte of a kBytes payload is a decimal pair of one number, so
// that the bytes together hold 2 x count digits of it (C111: nMinute; C211:
// nValue % 100, nValue / 100), and not several numbers (C010) or a number in
// another base (class C6: high x 256 + low).
constexpr bool OneDecimalNumber(const PayloadRow &row) noexcept {
    for (size_t i = 0; i < row.count; ++i) {
        const ByteRule rule = row.bytes[i];
        if (rule.src != row.bytes[0].src) return false;
        if (rule.op == Op::kMod256 || rule.op == Op::kDiv256) return false;
    }
    return true;
}

}  // namespace

Span<Function> Functions() noexcept { return {kFunctions, std::size(kFunctions)}; }

const Function *FindFunction(uint8_t code) noexcept {
    for (const Function &function : kFunctions) {
        if (function.code == code) return &function;
    }
    return nullptr;
}

Span<Rate> Rates() noexcept { return {kRates.data(), kRates.size()}; }

int32_t RateOfCode(uint8_t code) noexcept {
    for (const Rate &rate : kRates) {
        if (rate.code == code) return rate.bits_per_second;
    }
    return 0;
}

uint8_t CodeOfRate(int32_t bits_per_second) noexcept {
    for (const Rate &rate : kRates) {
        if (rate.bits_per_second == bits_per_second) return rate.code;
    }
    return 0;
}

uint8_t WriteDigits(uint16_t id) noexcept {
    const WriteSent write = MapWriteId(id);
    if (write.control != kWriteData) return 0;
    const PayloadRow *row = FindPayloadRow(
        Identifier{static_cast<uint8_t>(write.sent >> 8), static_cast<uint8_t>(write.sent & 0xFF)});
    if (row == nullptr) return 0;
    switch (row->layout) {
        case PayloadLayout::kBytes:
            return OneDecimalNumber(*row) ? static_cast<uint8_t>(2 * row->count) : 0;
        case PayloadLayout::kValueDigits:
        case PayloadLayout::kValueConsumed:
        case PayloadLayout::kScaledReal:
        case PayloadLayout::kMessageDigits:
            return static_cast<uint8_t>(2 * row->count);
        case PayloadLayout::kBlock:
        case PayloadLayout::kNoSuchC3Item:
        case PayloadLayout::kNoSuchC6Item:
            return 0;
    }
    return 0;
}

}  // namespace dlt645::catalog

// The meter model and its data store. Items the store holds are bytes as the
// meter sends them; an item it does not hold reads as the catalogue's initial
// value. Four items read the meter's own state instead: C010 and C011 the
// clock, C212 the password, C222 the rate. A block xxxF without an item of
// its own is its items xxx0 to xxxE, in order.
#include <dlt645/catalog.h>
#include <dlt645/meter.h>

#include <cmath>
#include <memory>

#include "frame.h"
#include "meter_protocol.h"
#include "rate_codes.h"

namespace dlt645::meter {
namespace {

constexpr uint16_t kDateId = 0xC010;
constexpr uint16_t kTimeId = 0xC011;
constexpr uint16_t kPasswordId = 0xC212;
constexpr uint16_t kRateId = 0xC222;
constexpr uint16_t kTotalEnergyId = 0x9010;
constexpr uint16_t kTariff1EnergyId = 0x9011;

// Maximum demand (class A) and the times of maximum demand.
struct IdRange {
    uint16_t first, last;
};
// Both ends belong to a range, so B1FF is cleared by ClearDemand and B200 is not.
constexpr IdRange kDemandItems[] = {
    {0xA000, 0xAFFF}, {0xB000, 0xB1FF}, {0xB400, 0xB5FF}, {0xB800, 0xB9FF},
};

uint8_t Bcd(int v) noexcept { return CMeterProtocol::ToBcd(v); }
// The inverse of Bcd for two decimal digits: 0x59 gives 5 * 10 + 9 = 59. A nibble above 9 is not
// refused here.
int FromBcd(uint8_t b) noexcept { return (b >> 4) * 10 + (b & 0x0F); }

// The initial value of every item with a width, parsed once.
class Initials {
public:
    // One slot per 16-bit identifier makes Find a plain index. The counter is 32 bits wide because
    // a uint16_t would wrap from FFFF to 0 and the loop would not end.
    Initials() : values_(0x10000) {
        for (uint32_t id = 0; id <= 0xFFFF; ++id) {
            const catalog::Row *row = catalog::Find(static_cast<uint16_t>(id));
            if (row == nullptr || row->meter.width == 0 || row->meter.initial == nullptr) continue;
            Bytes bytes;
            // A text that ParseValue refuses leaves its slot empty, which Find reports as null,
            // the same as an item without an initial value.
            if (ParseValue(static_cast<uint16_t>(id), row->meter.initial, bytes).empty()) {
                values_[id] = bytes;
            }
        }
    }
    const Bytes *Find(uint16_t id) const noexcept {
        const Bytes &bytes = values_[id];
        return bytes.empty() ? nullptr : &bytes;
    }

private:
    std::vector<Bytes> values_;
};

// Built on the first call and shared by the meters after that, so the pointers Find returns stay
// good while the program runs.
const Initials &TheInitials() {
    static const Initials initials;
    return initials;
}

bool IsState(uint16_t id) noexcept {
    return id == kDateId || id == kTimeId || id == kPasswordId || id == kRateId;
}

// Adds hundredths to an energy register of four BCD bytes, lowest first,
// wrapping past 999999.99 as the register does.
void AddHundredths(Bytes &bytes, uint64_t hundredths) {
    if (bytes.size() != 4) return;
    uint64_t value = 0;
    // The highest byte is taken first: 00 01 12 00 becomes ((0 * 100 + 12) * 100 + 1) * 100 + 0 =
    // 120100, which is 1201.00.
    for (size_t i = 4; i-- > 0;) value = value * 100 + static_cast<uint64_t>(FromBcd(bytes[i]));
    value = (value + hundredths) % 100000000;
    for (size_t i = 0; i < 4; ++i) {
        bytes[i] = Bcd(static_cast<int>(value % 100));
        value /= 100;
    }
}

}  // namespace

Meter::Meter() : rates() {
    ParseAddress("000000000001", address);
    ParsePassword("00000000", password);
    for (const RateCode &code : kRateCodes) rates.push_back(code.bits_per_second);
}

// Looks at the meter's state first, then the store, then the initial values. When it returns
// false, out is left as it was.
bool Meter::Read(uint16_t id, Bytes &out) const {
    if (id == kDateId || id == kTimeId) {
        const DateTime t = clock.Now();
        if (id == kDateId) {
            // WW DD MM YY
            out = {Bcd(WeekDay(t)), Bcd(t.day), Bcd(t.month), Bcd(t.year % 100)};
        } else {
            out = {Bcd(t.second), Bcd(t.minute), Bcd(t.hour)};  // ss mm hh
        }
        return true;
    }
    if (id == kPasswordId) {
        out.assign(password.begin(), password.end());
        return true;
    }
    if (id == kRateId) {
        for (const RateCode &code : kRateCodes) {
            if (code.bits_per_second == rate) {
                out.assign(1, code.code);
                return true;
            }
        }
        return false;
    }
    const auto stored = store_.find(id);
    if (stored != store_.end()) {
        out = stored->second;
        return true;
    }
    // With defaults off, an item exists only if it is state or has been stored.
    if (!defaults) return false;
    const Bytes *initial = TheInitials().Find(id);
    if (initial == nullptr) return false;
    out = *initial;
    return true;
}

bool Meter::Has(uint16_t id) const {
    if (IsState(id) || store_.count(id) != 0) return true;
    return defaults && TheInitials().Find(id) != nullptr;
}

std::vector<uint16_t> Meter::Members(uint16_t block) const {
    std::vector<uint16_t> members;
    if ((block & 0x0F) != 0x0F) return members;
    // Stops at E, so a block is not a member of itself: 901F gives those of 9010 to 901E that the
    // meter has.
    for (uint16_t k = 0; k < 0x0F; ++k) {
        const auto id = static_cast<uint16_t>((block & 0xFFF0) | k);
        if (Has(id)) members.push_back(id);
    }
    return members;
}

bool Meter::ReadRequest(uint16_t id, Bytes &out) const {
    // An item stored or catalogued under the block's own identifier wins over the joined members.
    if (Read(id, out)) return true;
    const std::vector<uint16_t> members = Members(id);
    if (members.empty()) return false;
    out.clear();
    Bytes item;
    for (const uint16_t member : members) {
        Read(member, item);
        out.insert(out.end(), item.begin(), item.end());
    }
    return true;
}

void Meter::SetClock(const DateTime &t) {
    clock.Set(t);
    // The next Advance then takes a new starting point, so moving the clock an hour ahead does not
    // count as an hour of load.
    energy_started_ = false;
}

// Checks sizes for the state items but not values; Set and the write request check the value
// before they come here.
void Meter::Store(uint16_t id, const Bytes &bytes) {
    if (id == kDateId && bytes.size() == 4) {
        DateTime t = clock.Now();
        // The week day in bytes[0] is not used, as Read works it out from the date. The time of
        // day is kept from the running clock.
        t.day = FromBcd(bytes[1]);
        t.month = FromBcd(bytes[2]);
        const int yy = FromBcd(bytes[3]);
        // 81 to 99 become 1981 to 1999, and 00 to 80 become 2000 to 2080.
        t.year = yy > 80 ? 1900 + yy : 2000 + yy;
        SetClock(t);
        return;
    }
    if (id == kTimeId && bytes.size() == 3) {
        DateTime t = clock.Now();
        t.second = FromBcd(bytes[0]);
        t.minute = FromBcd(bytes[1]);
        t.hour = FromBcd(bytes[2]);
        SetClock(t);
        return;
    }
    if (id == kPasswordId && bytes.size() == 4) {
        for (size_t i = 0; i < 4; ++i) password[i] = bytes[i];
        return;
    }
    if (id == kRateId && bytes.size() == 1) {
        for (const RateCode &code : kRateCodes) {
            if (code.code == bytes[0]) rate = code.bits_per_second;
        }
        return;
    }
    store_[id] = bytes;
}

std::string Meter::Set(uint16_t id, std::string_view text) {
    Bytes bytes;
    const std::string why = ParseValue(id, text, bytes);
    if (!why.empty()) return why;
    Store(id, bytes);
    return "";
}

void Meter::ClearDemand() {
    // Works on stored items and keeps their widths. An item read from its initial value is not in
    // the store and is unchanged.
    for (auto &[id, bytes] : store_) {
        for (const IdRange &range : kDemandItems) {
            if (id >= range.first && id <= range.last) bytes.assign(bytes.size(), 0);
        }
    }
}

void Meter::Advance() {
    const int64_t now = clock.NowSeconds();
    // The first call, or a clock that went back, sets the starting point and adds nothing; a
    // negative elapsed time would otherwise reach the unsigned addition.
    if (!energy_started_ || now < energy_since_) {
        energy_since_ = now;
        energy_started_ = true;
        return;
    }
    const int64_t elapsed = now - energy_since_;
    // Moved before the load is looked at, so time spent without load is not charged once a load is
    // set.
    energy_since_ = now;
    if (load_kw <= 0.0 || elapsed == 0) return;
    // Registers count hundredths, so the rest is carried over. 1 kW for 50 s is 0.01389 kWh: one
    // hundredth is added and 0.00389 waits for the next call.
    const double kwh = load_kw * static_cast<double>(elapsed) / 3600.0 + energy_remainder_;
    const double hundredths = std::floor(kwh * 100.0);
    energy_remainder_ = kwh - hundredths / 100.0;
    for (const uint16_t id : {kTotalEnergyId, kTariff1EnergyId}) {
        Bytes bytes;
        // Read supplies the initial value the first time; storing the sum then makes the item a
        // stored one.
        if (!Read(id, bytes)) continue;
        AddHundredths(bytes, static_cast<uint64_t>(hundredths));
        store_[id] = bytes;
    }
}

}  // namespace dlt645::meter

// Profiles: meters as JSON, read with nlohmann-json. Every key is checked
// before anything is kept, and a fault names the key where it lies:
// "meters[0].items.9010: ...". Item values are the texts of the catalogue's
// layouts ("9010": "1201.00"); {"hex": "..."} gives any item as its bytes,
// lowest first as they go on the wire; the composite energy blocks take an
// object of their groups.
#include <dlt645/meter.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>
#include <stdexcept>

#include "frame.h"
#include "rate_codes.h"

namespace dlt645::meter {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A fault at a key; caught once, at the top.
struct Fault : std::runtime_error {
    Fault(const std::string &key, const std::string &why) : std::runtime_error(key + ": " + why) {}
};

constexpr size_t kMaxItemBytes = 253;  // L = 2 + the bytes, at most 255

// A key that LoadMeter reads must also stand here, or OnlyKeys refuses the profile before the key
// is looked at.
const char *const kMeterKeys[] = {"address", "password", "rates", "rate", "clock",
                                  "load",    "defaults", "items"};
// The order matters: LoadItem joins the groups in this order, whatever their order in the JSON.
const char *const kCompositeKeys[] = {"remaining", "amount", "sign", "purchases",
                                      "digits",    "device", "run",  "type"};

// Makes a misspelt key a fault with its full path, where it would otherwise go unnoticed and leave
// a default in force.
void OnlyKeys(const Json &object, const std::string &key, const char *const *names, size_t count) {
    for (const auto &[name, value] : object.items()) {
        bool known = false;
        for (size_t i = 0; i < count; ++i) known = known || name == names[i];
        if (!known) throw Fault(key + "." + name, "unknown key");
    }
}

// Numbers are not converted, so an item given as 1201.00 without quotes is refused.
std::string Text(const Json &value, const std::string &key) {
    if (!value.is_string()) throw Fault(key, "not a text");
    return value.get<std::string>();
}

// Takes exactly four digits in either case, so "c41f" gives 0xC41F while "41F" fails. On failure
// id is not touched.
bool ParseId(const std::string &text, uint16_t &id) {
    if (text.size() != 4) return false;
    unsigned v = 0;
    for (const char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    id = static_cast<uint16_t>(v);
    return true;
}

// Blanks may stand anywhere, so "00 01 12 00" and "00011200" give the same four bytes. The order
// of the text is kept, and an empty text gives no bytes.
Bytes HexBytes(const std::string &text, const std::string &key) {
    Bytes bytes;
    std::string digits;
    for (const char c : text) {
        if (c == ' ') continue;
        digits += c;
    }
    // Must come before the loop below, which reads the digits in pairs and would run past the end
    // on an odd count.
    if (digits.size() % 2 != 0) throw Fault(key, "an odd number of hexadecimal digits");
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned byte = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = digits[k];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (d < 0) throw Fault(key, "\"" + text + "\" is not hexadecimal");
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    if (bytes.size() > kMaxItemBytes) {
        throw Fault(key, std::to_string(bytes.size()) + " bytes, more than the 253 a reply holds");
    }
    return bytes;
}

// Writes what HexBytes reads back, so raw items survive a save and a load.
std::string HexText(const Bytes &bytes) {
    std::string text;
    for (const uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += HexDigit(static_cast<uint8_t>(b >> 4));
        text += HexDigit(b);
    }
    return text;
}

// Takes an item in one of three shapes: raw bytes under "hex", an object of groups, or a text. The
// last two both end as a text for Meter::Set, which checks it against the item's layout.
void LoadItem(Meter &meter, const std::string &name, const Json &value, const std::string &key) {
    uint16_t id = 0;
    if (!ParseId(name, id)) throw Fault(key, "not an identifier of four hexadecimal digits");
    if (value.is_object() && value.contains("hex")) {
        if (value.size() != 1) throw Fault(key, "{\"hex\": ...} takes no other key");
        // Goes straight to Store, past the catalogue, so an identifier without a known width can
        // be given this way.
        meter.Store(id, HexBytes(Text(value["hex"], key + ".hex"), key + ".hex"));
        return;
    }
    std::string text;
    if (value.is_object()) {
        OnlyKeys(value, key, kCompositeKeys, std::size(kCompositeKeys));
        // Walks the fixed list and not the object, since this JSON type sorts its keys by name.
        // {"amount": 5, "remaining": 7} becomes "remaining=7,amount=5".
        for (const char *group : kCompositeKeys) {
            if (!value.contains(group)) continue;
            const Json &part = value[group];
            // A whole number without a sign is taken as its digits. A negative or fractional
            // number goes to Text and is refused there.
            const std::string part_text = part.is_number_unsigned() ? std::to_string(part.get<uint64_t>())
                                                                    : Text(part, key + "." + group);
            text += (text.empty() ? "" : ",") + std::string(group) + "=" + part_text;
        }
        if (text.empty()) throw Fault(key, "no group given");
    } else {
        text = Text(value, key);
    }
    // Asked before Set so that the message can point to the "hex" form as the way out.
    if (WidthOf(id) == 0) {
        throw Fault(key, "the item has no width in the catalogue: give its bytes as {\"hex\": \"...\"}");
    }
    const std::string why = meter.Set(id, text);
    if (!why.empty()) throw Fault(key, why);
}

// Starts from a default Meter, and a key that is absent leaves that default. The order of the
// blocks matters: "rates" before "rate", which is checked against the list, and "items" last.
Meter LoadMeter(const Json &object, const std::string &key) {
    if (!object.is_object()) throw Fault(key, "not an object");
    OnlyKeys(object, key, kMeterKeys, std::size(kMeterKeys));
    Meter meter;
    // The contains test has to come first here and below: [] with a missing key is undefined on a
    // const JSON object.
    if (object.contains("address") &&
        !ParseAddress(Text(object["address"], key + ".address"), meter.address)) {
        throw Fault(key + ".address", "not 12 hexadecimal digits");
    }
    // Needs its own test because this address is well formed and passes ParseAddress.
    if (meter.address == kBroadcastAddress) throw Fault(key + ".address", "the broadcast address");
    if (object.contains("password") &&
        !ParsePassword(Text(object["password"], key + ".password"), meter.password)) {
        throw Fault(key + ".password", "not eight hexadecimal digits (the password, then the level)");
    }
    if (object.contains("rates")) {
        const Json &rates = object["rates"];
        if (!rates.is_array() || rates.empty()) throw Fault(key + ".rates", "not a list of rates");
        // The constructor filled in the whole rate table; the profile's list replaces it and does
        // not add to it.
        meter.rates.clear();
        for (size_t i = 0; i < rates.size(); ++i) {
            const std::string at = key + ".rates[" + std::to_string(i) + "]";
            bool known = false;
            for (const RateCode &code : kRateCodes) {
                // The type is tested before the value is fetched, because get throws on a text. It
                // also refuses 2400.0, which the parser holds as a floating-point number.
                known = known || (rates[i].is_number_integer() &&
                                  rates[i].get<int64_t>() == code.bits_per_second);
            }
            if (!known) throw Fault(at, "no rate of 300, 600, 1200, 2400, 4800, 9600");
            const auto rate = static_cast<int32_t>(rates[i].get<int64_t>());
            for (const int32_t r : meter.rates) {
                if (r == rate) throw Fault(at, std::to_string(rate) + " twice");
            }
            meter.rates.push_back(rate);
        }
        // Without a "rate" key the meter starts at 2400 if it is listed, else at the first rate:
        // [300, 2400, 9600] gives 2400 and [9600, 1200] gives 9600.
        meter.rate = meter.rates.front();
        for (const int32_t r : meter.rates) {
            if (r == 2400) meter.rate = 2400;
        }
    }
    if (object.contains("rate")) {
        const Json &rate = object["rate"];
        bool supported = false;
        // Compares with the meter's own list, which is the constructor's full table when "rates"
        // was not given.
        for (const int32_t r : meter.rates) {
            supported = supported || (rate.is_number_integer() && rate.get<int64_t>() == r);
        }
        if (!supported) throw Fault(key + ".rate", "not one of the meter's rates");
        meter.rate = static_cast<int32_t>(rate.get<int64_t>());
    }
    if (object.contains("clock")) {
        const Json &clock = object["clock"];
        const std::string at_key = key + ".clock";
        if (!clock.is_object()) throw Fault(at_key, "not an object");
        const char *const kClockKeys[] = {"at", "running"};
        OnlyKeys(clock, at_key, kClockKeys, 2);
        // A clock with only "at" runs on from that time.
        bool running = true;
        if (clock.contains("running")) {
            if (!clock["running"].is_boolean()) throw Fault(at_key + ".running", "not true or false");
            running = clock["running"].get<bool>();
        }
        if (clock.contains("at")) {
            DateTime t;
            if (!ParseDateTimeText(Text(clock["at"], at_key + ".at"), t)) {
                throw Fault(at_key + ".at", "not a date and time YYYY-MM-DDThh:mm:ss");
            }
            meter.clock = running ? MeterClock::RunningFrom(t) : MeterClock::Frozen(t);
        } else if (!running) {
            throw Fault(at_key, "a clock that does not run needs \"at\"");
        }
    }
    if (object.contains("load")) {
        const Json &load = object["load"];
        // is_number guards the two fetches after it, which would throw on another type. Both
        // limits are allowed.
        if (!load.is_number() || load.get<double>() < 0.0 || load.get<double>() > 100000.0) {
            throw Fault(key + ".load", "not a load of 0 to 100000 kW");
        }
        meter.load_kw = load.get<double>();
    }
    if (object.contains("defaults")) {
        if (!object["defaults"].is_boolean()) throw Fault(key + ".defaults", "not true or false");
        meter.defaults = object["defaults"].get<bool>();
    }
    if (object.contains("items")) {
        const Json &items = object["items"];
        if (!items.is_object()) throw Fault(key + ".items", "not an object");
        // Items for C010, C011, C212 and C222 reach the clock, password and rate through Store, so
        // they override the keys read above.
        for (const auto &[name, value] : items.items()) {
            LoadItem(meter, name, value, key + ".items." + name);
        }
    }
    return meter;
}

}  // namespace

// Returns an empty text on success and the reason otherwise. The meters are collected in a local
// list, so out keeps its old content when a fault is found.
std::string LoadProfile(std::string_view text, std::vector<Meter> &out) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error &error) {
        std::string what = error.what();
        // The library's messages open with a tag in square brackets; the cut leaves the words
        // after it.
        const size_t cut = what.find("] ");
        return "not JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
    }
    try {
        if (!root.is_object()) throw Fault("(top)", "not an object");
        const char *const kTopKeys[] = {"meters"};
        OnlyKeys(root, "(top)", kTopKeys, 1);
        // contains comes first because root is not const, and [] would add the missing key with a
        // null value.
        if (!root.contains("meters") || !root["meters"].is_array() || root["meters"].empty()) {
            throw Fault("meters", "not a list of at least one meter");
        }
        std::vector<Meter> meters;
        const Json &list = root["meters"];
        meters.reserve(list.size());
        std::map<Address, size_t> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string key = "meters[" + std::to_string(i) + "]";
            meters.push_back(LoadMeter(list[i], key));
            // emplace keeps an entry that is already there, so at->second is the index of the
            // earlier meter. Two meters that both leave out "address" also meet here, as they
            // share the default one.
            const auto [at, fresh] = seen.emplace(meters.back().address, i);
            if (!fresh) {
                throw Fault(key + ".address", AddressText(meters.back().address) +
                                                  " is the address of meters[" +
                                                  std::to_string(at->second) + "] too");
            }
        }
        out = std::move(meters);
        return "";
    } catch (const Fault &fault) {
        return fault.what();
    } catch (const Json::exception &error) {
        return std::string("not a profile: ") + error.what();
    }
}

// Uses the ordered JSON type so that the keys come out in the order written here. The password is
// written as plain text.
std::string SaveProfile(const std::vector<Meter> &meters) {
    OrderedJson root;
    OrderedJson list = OrderedJson::array();
    for (const Meter &meter : meters) {
        OrderedJson m;
        m["address"] = AddressText(meter.address);
        m["password"] = PasswordText(meter.password);
        m["rates"] = meter.rates;
        m["rate"] = meter.rate;
        // The time saved is the meter's present one, so a running clock resumes from the moment of
        // saving after a load.
        m["clock"] = {{"at", DateTimeText(meter.clock.Now())}, {"running", meter.clock.running()}};
        if (meter.load_kw > 0.0) m["load"] = meter.load_kw;
        m["defaults"] = meter.defaults;
        OrderedJson items = OrderedJson::object();
        // Holds stored items only. Those still at their initial value are left out and come back
        // through "defaults".
        for (const auto &[id, bytes] : meter.stored()) {
            char name[8];
            // Padded to four digits because ParseId takes no other length: 0x0010 is written as
            // 0010.
            std::snprintf(name, sizeof name, "%04X", id);
            const std::string text = FormatValue(id, bytes);
            // An empty text means that the layouts cannot show these bytes, so they are kept raw.
            if (text.empty()) {
                items[name] = {{"hex", HexText(bytes)}};
            } else if (text.find('=') != std::string::npos) {
                OrderedJson groups = OrderedJson::object();
                size_t at = 0;
                while (at < text.size()) {
                    size_t comma = text.find(',', at);
                    // The last group has no comma after it; this puts at past the end and finishes
                    // the loop.
                    if (comma == std::string::npos) comma = text.size();
                    const std::string part = text.substr(at, comma - at);
                    const size_t equals = part.find('=');
                    groups[part.substr(0, equals)] = part.substr(equals + 1);
                    at = comma + 1;
                }
                items[name] = groups;
            } else {
                items[name] = text;
            }
        }
        m["items"] = items;
        list.push_back(m);
    }
    root["meters"] = list;
    return root.dump(2) + "\n";
}

}  // namespace dlt645::meter

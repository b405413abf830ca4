// The parts of written values and their ranges. The calendar limits are those
// the reply side reads back (a two-digit year is 1981 to 2080, as the codec
// reads the year of C010); a BCD byte holds 00 to 99; the widths of C211,
// C212, C030 and C031 are the digits of their single-item payloads.
#include <dlt645/catalog.h>

#include <cstring>
#include <iterator>

namespace dlt645::catalog {
namespace {

// clang-format off
constexpr Part kParts[] = {
    {"YYYY", "year",                1981, 2080},
    {"MM",   "month",               1,    12},
    {"DD",   "day",                 1,    31},
    {"WW",   "day of the week",     0,    6},
    {"hh",   "hour",                0,    23},
    {"mm",   "minute",              0,    59},
    {"ss",   "second",              0,    59},
    {"NN",   "two-digit number",    0,    99},
    {"HL",   "high x 256 + low",    0,    99 * 256 + 99},  // two two-digit values
    {"D4",   "four-digit number",   0,    9999},
    {"D6",   "six-digit number",    0,    999999},
    {"D8",   "eight-digit number",  0,    99999999},
    {"H12",  "hexadecimal text",    1,    12},   // 1 to 12 hexadecimal digits
    {"R8",   "reading",             1,    8},    // up to 8 digits, a point before the last two
};

constexpr Scope kAny = Scope::kAny;
constexpr Scope kBlocks = Scope::kBlocks;

// First match wins: the blocks of class C3 and CB before the items around them.
constexpr ValueParts kValueParts[] = {
    {0xC010, 0xC010, kAny,    "YYYY,MM,DD",             1,  nullptr},  // the week follows from the date
    {0xC011, 0xC011, kAny,    "hh,mm,ss",               1,  nullptr},
    {0xC01F, 0xC01F, kAny,    "YYYY,MM,DD,WW,hh,mm,ss", 1,  nullptr},
    {0xC03F, 0xC03F, kAny,    "D6,D6,H12,H12,H12",      1,  nullptr},
    {0xC117, 0xC117, kAny,    "DD,hh",                  1,  nullptr},
    {0xC11F, 0xC11F, kAny,    "NN,NN,NN,NN,NN,NN,DD,hh,NN,R8,R8", 1, nullptr},
    {0xC21F, 0xC21F, kAny,    "D4,D8",                  1,  nullptr},
    {0xC31F, 0xC31F, kAny,    "NN,NN,NN,NN,NN",         1,  nullptr},
    {0xCB1F, 0xCB1F, kAny,    "NN,NN,NN,NN,NN",         1,  nullptr},
    // Fourteen zones C321 to C32E, fourteen segments xx1 to xxE a table.
    {0xC32F, 0xC32F, kAny,    "MM,DD,NN",               14, nullptr},
    {0xCB2F, 0xCB2F, kAny,    "MM,DD,NN",               14, nullptr},
    {0xC33F, 0xC3AF, kBlocks, "hh,mm,NN",               14, nullptr},
    {0xCB3F, 0xCBAF, kBlocks, "hh,mm,NN",               14, nullptr},
    {0xC321, 0xC32E, kAny,    "MM,DD,NN",               1,  nullptr},
    {0xCB21, 0xCB2E, kAny,    "MM,DD,NN",               1,  nullptr},
    {0xC331, 0xC3AE, kAny,    "hh,mm,NN",               1,  nullptr},
    {0xCB31, 0xCBAE, kAny,    "hh,mm,NN",               1,  nullptr},
    // Holidays C410 to C41D, then the weekly rest-day table C41E.
    {0xC41F, 0xC41F, kAny,    "MM,DD,NN",               14, "NN"},
    {0xC400, 0xC41D, kAny,    "MM,DD,NN",               1,  nullptr},
    {0xC510, 0xC510, kAny,    "MM,DD,hh,mm",            1,  nullptr},
    {0xC610, 0xC612, kAny,    "HL",                     1,  nullptr},
    {0xC620, 0xC622, kAny,    "HL",                     1,  nullptr},
    {0xC630, 0xC631, kAny,    "HL",                     1,  nullptr},
};
// clang-format on

}  // namespace

const Part *FindPart(const char *name) noexcept {
    for (const Part &part : kParts) {
        if (std::strcmp(part.name, name) == 0) return &part;
    }
    return nullptr;
}

const ValueParts *FindValueParts(uint16_t id) noexcept {
    for (const ValueParts &row : kValueParts) {
        if (id >= row.first && id <= row.last &&
            (row.scope == Scope::kAny || IsBlockIdentifier(id))) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace dlt645::catalog

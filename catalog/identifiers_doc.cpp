// Writes docs/identifiers.md from the catalogue and the codec's rows: each
// identifier or range with its names, its unit, what a read reply fills in the
// record and what a write takes. The test command checks that the committed
// page is this program's output.
#include <dlt645/catalog.h>

#include <cstdio>
#include <string>

#include "decode/item_rows.h"

namespace {

namespace catalog = dlt645::catalog;
using dlt645::ItemLayout;

// The record fields an item reply fills, by the codec's layout.
const char *ItemFields(ItemLayout layout) {
    // There is no default case, so a layout without a case of its own falls through to the empty
    // string below, and its cell then reads "item: " with nothing after it.
    switch (layout) {
        case ItemLayout::kReal: return "dValue";
        case ItemLayout::kValue: return "nValue";
        case ItemLayout::kValueReal: return "nValue, dValue";
        case ItemLayout::kMinute: return "nMinute";
        case ItemLayout::kSecond: return "nSecond";
        case ItemLayout::kSecondValue: return "nSecond, nValue";
        case ItemLayout::kMMDDhhmm: return "nMonth, nDay, nHour, nMinute";
        case ItemLayout::kMMDDhhmmExtra: return "nMonth, nDay, nHour, nMinute, nExtra";
        case ItemLayout::kYYMMDDhhmm: return "nYear (two digits), nMonth, nDay, nHour, nMinute";
        case ItemLayout::kFourPairs: return "four values in the DI fields, then nYear .. nMinute";
        case ItemLayout::kAmounts: return "aString (two amounts), nYear .. nMinute";
        case ItemLayout::kMMDDNN: return "nMonth, nDay, nValue (table)";
        case ItemLayout::kHhmmNN: return "nHour, nMinute, nValue (tariff)";
        case ItemLayout::kDateWeek: return "nYear (four digits), nMonth, nDay, nWeek";
        case ItemLayout::kTime: return "nHour, nMinute, nSecond";
        case ItemLayout::kDate: return "nYear (two digits), nMonth, nDay";
        case ItemLayout::kStatus: return "nValue, one line a set bit in cMessage";
        case ItemLayout::kDigitText: return "aString, cMessage (the digits)";
        case ItemLayout::kDigits: return "aDWord (eight digits)";
        case ItemLayout::kRate: return "nValue (bit/s)";
        case ItemLayout::kMinuteMod10000: return "nMinute";
        case ItemLayout::kDateTimeExtra: return "nYear (two digits), nMonth, nDay, nHour, nMinute, nExtra";
        case ItemLayout::kTwoPairs: return "aDWord (two values), nExtra";
    }
    return "";
}

// Gives the phrase that Write() puts before " into ". kNone maps to an empty string, but Write()
// returns its dash before asking for it.
const char *WriteText(catalog::WriteForm form) {
    switch (form) {
        case catalog::WriteForm::kNone: return "";
        case catalog::WriteForm::kInteger: return "a whole number";
        case catalog::WriteForm::kReal: return "a number with two decimals";
        case catalog::WriteForm::kDate: return "a date";
        case catalog::WriteForm::kTime: return "a time";
        case catalog::WriteForm::kText: return "a text of digits";
        case catalog::WriteForm::kIntegers: return "numbers";
        case catalog::WriteForm::kIntegerList: return "a list of numbers";
        case catalog::WriteForm::kTextList: return "a list of texts";
    }
    return "";
}

// Pads with zeros to four upper-case digits, so 0x1F gives "001F". The buffer has room for seven
// characters and the terminator, and snprintf cuts off anything longer.
std::string Hex4(unsigned id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id);
    return text;
}

// A row whose first and last are equal prints as one identifier. Otherwise both ends are joined by
// a dash, as in "B630–B633".
std::string Range(const catalog::Row &row) {
    std::string text = Hex4(row.first);
    if (row.last != row.first) text += "–" + Hex4(row.last);
    // Only a true range gets the suffix. A block row that covers a single identifier prints
    // without it.
    if (row.scope == catalog::Scope::kBlocks && row.last != row.first) text += " (blocks)";
    return text;
}

// kNone and kBlock are answered at once. kItem leaves the switch and takes its text from the
// layout in the codec's rows.
std::string Reply(const catalog::Row &row) {
    switch (row.reply) {
        case catalog::Reply::kNone: return "—";
        case catalog::Reply::kBlock: return "block: aString, aDWord";
        case catalog::Reply::kItem: break;
    }
    // The first identifier of the range that the row names.
    for (unsigned id = row.first; id <= row.last; ++id) {
        // Rows may overlap, so identifiers that Find gives to another row are skipped. The test
        // compares addresses, so row must be the catalogue's own element; a copy would never
        // match. The counter is wider than 16 bits, which lets a range ending at FFFF finish
        // instead of wrapping to 0.
        if (catalog::Find(static_cast<uint16_t>(id)) != &row) continue;
        const dlt645::ItemRow *item = dlt645::FindItemRow(static_cast<uint16_t>(id));
        // The first identifier that belongs to this row and has a codec row decides the text for
        // the whole range. Later ones with a different layout do not show.
        if (item != nullptr) return std::string("item: ") + ItemFields(item->layout);
    }
    // Reached when no identifier belonging to this row has a codec row.
    return "item";
}

// Joins the unit and the decimals: "kW" with 4 gives "kW, 4 decimals", an empty unit with 4 gives
// "4 decimals", and zero decimals leaves the unit alone.
std::string Unit(const catalog::Row &row) {
    std::string text = row.unit;
    if (row.decimals > 0) {
        text += (text.empty() ? "" : ", ") + std::to_string(row.decimals) + " decimals";
    }
    return text.empty() ? "" : text;
}

// Builds the cell as form, target fields, value and, where known, digit count.
std::string Write(const catalog::Row &row) {
    if (row.write == catalog::WriteForm::kNone) return "—";
    std::string text = std::string(WriteText(row.write)) + " into " + row.fields + ": " + row.value;
    // The count is looked up for the first identifier only and stands for the whole range. Zero or
    // less leaves the brackets out.
    const int digits = catalog::WriteDigits(row.first);
    if (digits > 0) text += " (" + std::to_string(digits) + " digits)";
    return text;
}

}  // namespace

int main() {
    // This text is itself the printf format, so a percent sign added to it must be doubled. The
    // table head has seven columns, which the row format below must match.
    std::printf(
        "# Data identifiers\n\n"
        "Every identifier the `dlt645` tool names, from the identifier catalogue (the first row\n"
        "that covers an identifier names it; \"(blocks)\" rows take only identifiers whose DI0\n"
        "has the digit F). *Reply* is what `Protocol2Param` fills for a reply that carries the\n"
        "identifier; *Write* what `dlt645 write ID VALUE` takes and where it puts it.\n\n"
        "Written by the catalogue's page program from the catalogue and the codec's own rows;\n"
        "the test command checks that this page is its output.\n\n"
        "The readings differ from the codec's scaling where the meter's form says so: B630 to\n"
        "B633 (active power) read XX.XXXX kW, as the meter sends them, while the codec's\n"
        "dValue is v x 0.001.\n\n"
        "The 901F class (901F, 921F, 941F, 961F, 981F, 9A1F) is decoded in the prepaid meters'\n"
        "composite layout (amounts, sign, purchase count, status lines, meter type); a standard\n"
        "meter's whole energy block is 902F and its kin (911F to 916F, 942F, 951F to 956F, 982F,\n"
        "991F to 996F), decoded as a list of readings.\n\n"
        "*Width* is the number of data bytes after DI0 DI1 that the simulated meter sends for\n"
        "the identifier, as the codec reads it back (see [simulator.md](simulator.md)).\n\n"
        "| Identifier | English | 中文 | Unit | Reply | Width | Write |\n"
        "|---|---|---|---|---|---|---|\n");
    // Bound by reference because Reply() compares the row's address with what Find returns.
    for (const catalog::Row &row : catalog::Rows()) {
        // A width of 0 becomes an empty cell rather than a printed zero.
        const std::string width = row.meter.width != 0 ? std::to_string(row.meter.width) : "";
        // The temporary strings live until the call ends, so their c_str() pointers stay valid.
        // The english and chinese names go straight to %s and must be non-null C strings. A pipe
        // character in a cell would split the column.
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", Range(row).c_str(), row.english,
                    row.chinese, Unit(row).c_str(), Reply(row).c_str(), width.c_str(),
                    Write(row).c_str());
    }
    return 0;
}

// Writes the catalogue as one JSON file for the language bindings, which read
// the identifiers' names, units, readings and write forms from it rather than
// keeping tables of their own: the catalogue rows, the codec's item rows (how
// a reply's value lands in the record), the digits of written numbers, the
// parts and ranges of written values, the control-code names, the rates, and
// the frame constants and special identifiers of the request entry.
//
// Usage: dlt645_catalog_json FILE
#include <dlt645/catalog.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "decode/item_rows.h"
#include "frame.h"
#include "interface/request_rows.h"

#ifndef DLT645_VERSION
#error "DLT645_VERSION is set by the build from the project version"
#endif

namespace {

namespace catalog = dlt645::catalog;
using dlt645::ItemLayout;

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, every other byte as it is.
std::string Quoted(const char *text) {
    // A null text turns into a bare JSON null, so a reader can tell an absent column (fields,
    // value or tail given as nullptr) from an empty one such as a unit of "", which is written
    // with quotes.
    if (text == nullptr) return "null";
    std::string quoted = "\"";
    for (const char *c = text; *c != '\0'; ++c) {
        // Plain char may be signed. The UTF-8 byte E5 would then be -27, pass the test for less
        // than 0x20 and be escaped as a control character; unsigned it is 229 and is copied.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += *c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
            quoted += escape;
        } else {
            quoted += *c;
        }
    }
    return quoted + "\"";
}

// Identifiers come out in decimal, since JSON has no hexadecimal numbers: 0x9010 is written as
// 36880. The long long parameter also makes a character-sized code print as a number and not as a
// character.
std::string Number(long long value) { return std::to_string(value); }

// The shortest text that reads back as the same double.
std::string Real(double value) {
    // The longest text at 17 digits has a sign, a point, the digits and an exponent such as e-308:
    // 24 characters and the terminating zero.
    char text[32];
    // Seventeen significant digits are enough for any finite double to read back unchanged, so the
    // loop needs no failure case. For 0.25 one digit gives 0.2, which differs, and two digits give
    // 0.25, which is kept.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        // Printing and reading back both follow the C locale, because the program never calls
        // setlocale; the decimal mark is therefore the point that JSON requires.
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// The returned words are part of the file's format: changing one changes what the bindings have to
// match. The switch has no default, so a compiler can warn when a new enumerator lacks a case.
const char *ScopeName(catalog::Scope scope) {
    switch (scope) {
        case catalog::Scope::kAny: return "any";
        case catalog::Scope::kBlocks: return "blocks";
    }
    // Reached only for a value outside the cases above; Quoted then writes an empty string, not
    // null.
    return "";
}

// A row without a reply gets the word "none", so this key holds a string in every row.
const char *ReplyName(catalog::Reply reply) {
    switch (reply) {
        case catalog::Reply::kNone: return "none";
        case catalog::Reply::kItem: return "item";
        case catalog::Reply::kBlock: return "block";
    }
    return "";
}

const char *WriteName(catalog::WriteForm form) {
    switch (form) {
        case catalog::WriteForm::kNone: return "none";
        case catalog::WriteForm::kInteger: return "integer";
        case catalog::WriteForm::kReal: return "real";
        case catalog::WriteForm::kDate: return "date";
        case catalog::WriteForm::kTime: return "time";
        case catalog::WriteForm::kText: return "text";
        case catalog::WriteForm::kIntegers: return "integers";
        case catalog::WriteForm::kIntegerList: return "integer_list";
        case catalog::WriteForm::kTextList: return "text_list";
    }
    return "";
}

// The case of the letters carries meaning in the date and time names: MM is the month and mm the
// minute, so "MMDDhhmm" must not be folded to one case.
const char *LayoutName(ItemLayout layout) {
    switch (layout) {
        case ItemLayout::kReal: return "real";
        case ItemLayout::kValue: return "value";
        case ItemLayout::kValueReal: return "value_real";
        case ItemLayout::kMinute: return "minute";
        case ItemLayout::kSecond: return "second";
        case ItemLayout::kSecondValue: return "second_value";
        case ItemLayout::kMMDDhhmm: return "MMDDhhmm";
        case ItemLayout::kMMDDhhmmExtra: return "MMDDhhmm_extra";
        case ItemLayout::kYYMMDDhhmm: return "YYMMDDhhmm";
        case ItemLayout::kFourPairs: return "four_pairs";
        case ItemLayout::kAmounts: return "amounts";
        case ItemLayout::kMMDDNN: return "MMDDNN";
        case ItemLayout::kHhmmNN: return "hhmmNN";
        case ItemLayout::kDateWeek: return "date_week";
        case ItemLayout::kTime: return "time";
        case ItemLayout::kDate: return "date";
        case ItemLayout::kStatus: return "status";
        case ItemLayout::kDigitText: return "digit_text";
        case ItemLayout::kDigits: return "digits";
        case ItemLayout::kRate: return "rate";
        case ItemLayout::kMinuteMod10000: return "minute_mod_10000";
        case ItemLayout::kDateTimeExtra: return "date_time_extra";
        case ItemLayout::kTwoPairs: return "two_pairs";
    }
    return "";
}

// Writes "[\n  row,\n  row\n]" with one row a line.
class Lines {
public:
    // The stream is borrowed: the caller opens and closes it, and several Lines objects write to
    // it one after another.
    explicit Lines(std::FILE *out) : out_(out) {}
    void Row(const std::string &row) {
        // The separator goes in front of a row, so no comma is left after the last one. Rows a and
        // b give "[" and a, then "," and b, and End adds the closing bracket.
        std::fprintf(out_, "%s\n    %s", first_ ? "[" : ",", row.c_str());
        first_ = false;
    }
    // Has to be called once after the last row, as no destructor closes the array. With no rows
    // the opening bracket was never written, so both brackets are written here.
    void End() { std::fputs(first_ ? "[]" : "\n  ]", out_); }

private:
    std::FILE *out_;
    bool first_ = true;
};

// The rows keep their table order because row_runs refers to them by position; sorting or skipping
// one here would shift every later index. The meter side's columns are not written.
void WriteRows(std::FILE *out) {
    Lines lines(out);
    for (const catalog::Row &row : catalog::Rows()) {
        lines.Row("{\"first\": " + Number(row.first) + ", \"last\": " + Number(row.last) +
                  ", \"scope\": " + Quoted(ScopeName(row.scope)) +
                  ", \"reply\": " + Quoted(ReplyName(row.reply)) +
                  ", \"english\": " + Quoted(row.english) + ", \"chinese\": " + Quoted(row.chinese) +
                  ", \"unit\": " + Quoted(row.unit) + ", \"decimals\": " + Number(row.decimals) +
                  ", \"write\": " + Quoted(WriteName(row.write)) +
                  ", \"fields\": " + Quoted(row.fields) + ", \"value\": " + Quoted(row.value) + "}");
    }
    lines.End();
}

// Position matters here as in WriteRows: item_runs holds indices into this array. A block form
// other than kItem is written as "block".
void WriteItemRows(std::FILE *out) {
    Lines lines(out);
    for (const dlt645::ItemRow &row : dlt645::kItemRows) {
        lines.Row("{\"first\": " + Number(row.first) + ", \"last\": " + Number(row.last) +
                  ", \"layout\": " + Quoted(LayoutName(row.layout)) +
                  ", \"scale\": " + Real(row.scale) + ", \"block_form\": " +
                  Quoted(row.block_form == dlt645::BlockForm::kItem ? "item" : "block") + "}");
    }
    lines.End();
}

// Every identifier 0000..FFFF looked up once: runs [first, last, value] of
// consecutive identifiers with the same non-zero value. Lookups of the
// catalogue and the codec resolve "first match wins" and the block scope
// themselves, so the bindings find an identifier's row by these runs alone.
template <typename Lookup>
void WriteRuns(std::FILE *out, Lookup lookup) {
    // The code drops runs whose value is negative; zero is kept, being the index of a table's
    // first row. A lookup therefore has to return -1, not 0, for an identifier without an entry.
    Lines lines(out);
    unsigned first = 0;
    long long value = lookup(static_cast<uint16_t>(0));
    // The counter starts at 1 because identifier 0 has seeded the first run, and goes one step
    // past FFFF to close the last run. It must be wider than 16 bits to reach 0x10000.
    for (unsigned id = 1; id <= 0x10000; ++id) {
        // At 0x10000 the lookup is not called, since the cast would wrap to identifier 0. The -2
        // differs from -1 and from every index, so the run still open always ends here.
        const long long next = id < 0x10000 ? lookup(static_cast<uint16_t>(id)) : -2;
        if (next == value) continue;
        if (value >= 0) {
            // The run ends at the identifier before the change. F634 and F635 match the ninth
            // catalogue row, index 8, between two stretches of the class F row, and give [63028,
            // 63029, 8].
            lines.Row("[" + Number(first) + ", " + Number(id - 1) + ", " + Number(value) + "]");
        }
        first = id;
        value = next;
    }
    lines.End();
}

// The index of a row in its table, or -1 for none.
template <typename T>
long long IndexIn(const T *row, const T *rows) {
    // Subtracting pointers is defined only within one array, so row must point into the table that
    // starts at rows and not to a copy of a row.
    return row == nullptr ? -1 : static_cast<long long>(row - rows);
}

void WriteFunctions(std::FILE *out) {
    Lines lines(out);
    for (const catalog::Function &function : catalog::Functions()) {
        lines.Row("{\"code\": " + Number(function.code) + ", \"english\": " +
                  Quoted(function.english) + ", \"chinese\": " + Quoted(function.chinese) + "}");
    }
    lines.End();
}

void WriteRates(std::FILE *out) {
    Lines lines(out);
    for (const catalog::Rate &rate : catalog::Rates()) {
        lines.Row("{\"bits_per_second\": " + Number(rate.bits_per_second) +
                  ", \"code\": " + Number(rate.code) + "}");
    }
    lines.End();
}

// The value-part rows that some identifier takes, in the order of the first
// identifier that takes each; their parts, each name once.
std::vector<const catalog::ValueParts *> ValuePartRows() {
    std::vector<const catalog::ValueParts *> rows;
    // An unsigned counter is needed: a uint16_t would wrap from FFFF to 0 and the loop would not
    // end.
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        const catalog::ValueParts *row = catalog::FindValueParts(static_cast<uint16_t>(id));
        // Rows are compared by address, so two rows with equal contents stay separate. Null is
        // kept out, and the value_part_runs lookup in main relies on that.
        if (row != nullptr && std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<std::string> PartNames(const std::vector<const catalog::ValueParts *> &rows) {
    std::vector<std::string> names;
    // Keeps the first appearance of each name and drops empty pieces, such as the one a trailing
    // comma leaves.
    const auto add = [&names](const std::string &name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    for (const catalog::ValueParts *row : rows) {
        const std::string parts = row->parts;
        // For "MM,DD" the first pass takes MM and moves start to 3; the second finds no comma,
        // takes DD up to 5 and moves start to 6, past the size, which ends the loop.
        for (size_t start = 0; start <= parts.size();) {
            // Without a further comma find returns npos, the largest size_t; the min brings it
            // down to the text's end, so that comma + 1 cannot wrap to 0 and restart the loop.
            const size_t comma = std::min(parts.find(',', start), parts.size());
            add(parts.substr(start, comma - start));
            start = comma + 1;
        }
        if (row->tail != nullptr) add(row->tail);
    }
    return names;
}

void WriteParts(std::FILE *out, const std::vector<const catalog::ValueParts *> &rows) {
    Lines lines(out);
    for (const std::string &name : PartNames(rows)) {
        const catalog::Part *part = catalog::FindPart(name.c_str());
        // A name that has no Part entry gets no row, so a name in a parts text may lack an entry
        // in this array.
        if (part == nullptr) continue;
        lines.Row("{\"name\": " + Quoted(part->name) + ", \"what\": " + Quoted(part->what) +
                  ", \"min\": " + Number(part->min) + ", \"max\": " + Number(part->max) + "}");
    }
    lines.End();
}

// Writes the rows in the vector's order, which is what value_part_runs counts in.
void WriteValueParts(std::FILE *out, const std::vector<const catalog::ValueParts *> &rows) {
    Lines lines(out);
    for (const catalog::ValueParts *row : rows) {
        lines.Row("{\"first\": " + Number(row->first) + ", \"last\": " + Number(row->last) +
                  ", \"parts\": " + Quoted(row->parts) + ", \"groups\": " +
                  Number(row->groups) + ", \"tail\": " + Quoted(row->tail) + "}");
    }
    lines.End();
}

void WriteFrame(std::FILE *out) {
    struct Constant {
        const char *name;
        long long value;
    };
    // All values are widened to long long, so that one %lld format fits constants of different
    // types. The names are keys in the file, and the bindings see them exactly as spelt here.
    const Constant kConstants[] = {
        {"start_byte", dlt645::kStartByte},
        {"end_byte", dlt645::kEndByte},
        {"wake_up_byte", dlt645::kWakeUpByte},
        {"wake_up_bytes", dlt645::kWakeUpBytes},
        {"data_offset", dlt645::kDataOffset},
        {"overhead", dlt645::kFrameOverhead},
        {"address_bytes", dlt645::kAddressBytes},
        {"second_start_position", dlt645::kSecondStartPosition},
        {"control_position", dlt645::kControlPosition},
        {"length_position", dlt645::kLengthPosition},
        {"data_position", dlt645::kDataPosition},
        {"di0_position", dlt645::kDi0Position},
        {"di1_position", dlt645::kDi1Position},
        {"buffer_size", dlt645::kFrameBufferSize},
        {"direction_bit", dlt645::kDirectionBit},
        {"abnormal_bit", dlt645::kAbnormalBit},
        {"follow_up_bit", dlt645::kFollowUpBit},
        {"function_mask", dlt645::kFunctionMask},
        {"read_data", dlt645::kReadData},
        {"write_data", dlt645::kWriteData},
        {"read_extension", dlt645::kReadExtension},
        {"rate_confirmation", dlt645::kRateConfirmation},
        {"password_confirmation", dlt645::kPasswordConfirmation},
        {"rate_refused_byte", dlt645::kRateRefusedByte},
    };
    std::fputs("{", out);
    for (size_t i = 0; i < std::size(kConstants); ++i) {
        std::fprintf(out, "%s\n    %s: %lld", i == 0 ? "" : ",", Quoted(kConstants[i].name).c_str(),
                     kConstants[i].value);
    }
    std::fputs("\n  }", out);
}

void WriteIdentifiers(std::FILE *out) {
    std::fprintf(out,
                 "{\"broadcast_time\": %u, \"write_address\": %u, \"change_rate\": %u, "
                 "\"change_password\": %u, \"clear_demand\": %u, \"alternate\": %u, "
                 "\"block_energy_reads\": [",
                 dlt645::kBroadcastTimeId, dlt645::kWriteAddressId, dlt645::kChangeRateId,
                 dlt645::kChangePasswordId, dlt645::kClearDemandId, dlt645::kAlternateId);
    for (size_t i = 0; i < std::size(dlt645::kBlockEnergyReads); ++i) {
        std::fprintf(out, "%s%u", i == 0 ? "" : ", ", dlt645::kBlockEnergyReads[i]);
    }
    std::fputs("]}", out);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    // Mode "w" empties an existing file at once, so a run that fails later does not leave the
    // previous catalogue in place.
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "{\n  \"schema\": 1,\n  \"version\": %s,\n  \"frame\": ",
                 Quoted(DLT645_VERSION).c_str());
    WriteFrame(out);
    std::fputs(",\n  \"identifiers\": ", out);
    WriteIdentifiers(out);
    std::fputs(",\n  \"rows\": ", out);
    WriteRows(out);
    // Find returns pointers into the same table, so this start address turns them into indices.
    const catalog::Row *rows = catalog::Rows().begin();
    std::fputs(",\n  \"row_runs\": ", out);
    WriteRuns(out, [rows](uint16_t id) { return IndexIn(catalog::Find(id), rows); });
    std::fputs(",\n  \"item_rows\": ", out);
    WriteItemRows(out);
    std::fputs(",\n  \"item_runs\": ", out);
    WriteRuns(out, [](uint16_t id) {
        return IndexIn(dlt645::FindItemRow(id), std::begin(dlt645::kItemRows));
    });
    std::fputs(",\n  \"write_digits\": ", out);
    WriteRuns(out, [](uint16_t id) {
        // Only where a value is written with the identifier.
        const catalog::Row *row = catalog::Find(id);
        const long long digits = catalog::WriteDigits(id);
        // Zero digits also become -1; otherwise WriteRuns would write a run with the value 0.
        // Identifiers that no value is written with are left out even if WriteDigits gives a
        // number for them.
        return row == nullptr || row->write == catalog::WriteForm::kNone || digits == 0 ? -1 : digits;
    });
    // Built once and passed to all three sections below, so the indices in value_part_runs agree
    // with the order of value_parts.
    const std::vector<const catalog::ValueParts *> value_parts = ValuePartRows();
    std::fputs(",\n  \"parts\": ", out);
    WriteParts(out, value_parts);
    std::fputs(",\n  \"value_parts\": ", out);
    WriteValueParts(out, value_parts);
    std::fputs(",\n  \"value_part_runs\": ", out);
    WriteRuns(out, [&value_parts](uint16_t id) {
        const catalog::ValueParts *row = catalog::FindValueParts(id);
        const auto at = std::find(value_parts.begin(), value_parts.end(), row);
        // For an identifier without value parts row is null, which the vector never holds, so the
        // search ends at end() and gives -1.
        return at == value_parts.end() ? -1LL : static_cast<long long>(at - value_parts.begin());
    });
    std::fputs(",\n  \"functions\": ", out);
    WriteFunctions(out);
    std::fputs(",\n  \"rates\": ", out);
    WriteRates(out);
    std::fputs("\n}\n", out);
    // Closing writes out what stdio still buffers, so a full disk may show itself only here; the
    // result decides the exit status.
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}

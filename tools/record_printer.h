// The decoded record as `dlt645 decode` shows it: one "name: value" line per
// field that a decode changed, then the two lists.
#ifndef DLT645_TOOLS_RECORD_PRINTER_H
#define DLT645_TOOLS_RECORD_PRINTER_H

#include <dlt645/dlt645.h>

#include <string>
#include <string_view>

#include "text_buffer.h"

namespace dlt645::tool {

// A real with six decimals, trailing zeros dropped down to two: 1201.00,
// 12.3456, -1.00.
std::string FormatReal(double value);
void AppendReal(double value, TextBuffer &out);

// A GBK text of the record as one line of UTF-8: each line feed as \n.
std::string FormatText(std::string_view gbk);
void AppendText(std::string_view gbk, TextBuffer &out);

// Every field but cFrame that differs from a value-initialised record, in
// record order, one "name: value\n" a line (wDataId as 0x and four upper-case
// hexadecimal digits, other integers in decimal); then "aString[i]: text" and
// "aDWord[i]: n" (unsigned) for every element.
std::string FormatRecord(const PROTOCOL_PARAM &record);
void AppendRecord(const PROTOCOL_PARAM &record, TextBuffer &out);

// "error CODE: MESSAGE" of a refusal, the message in UTF-8.
std::string FormatRefusal(const PROTOCOL_PARAM &record);
void AppendRefusal(const PROTOCOL_PARAM &record, TextBuffer &out);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_RECORD_PRINTER_H

// The platform's part of the GBK conversion: one run of text between UTF-8
// and GBK (code page 936). gbk_iconv.cpp does it with the C library's iconv,
// gbk_windows.cpp with Windows' code-page functions; the build compiles one.
// gbk.cpp checks UTF-8 and handles what a run stops at.
#ifndef DLT645_TOOLS_GBK_RUN_H
#define DLT645_TOOLS_GBK_RUN_H

#include <cstdint>
#include <string>
#include <string_view>

namespace dlt645::tool {

enum class RunDirection : uint8_t { kUtf8ToGbk, kGbkToUtf8 };

// Appends the conversion of *in to *out as far as it goes. True when all of
// *in was converted; false when it stopped at a sequence that the source does
// not hold or the target has no bytes for, with *in starting there.
bool ConvertRun(RunDirection direction, std::string_view *in, std::string *out);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_GBK_RUN_H

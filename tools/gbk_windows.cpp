// A run of text between UTF-8 and GBK through Windows' code-page functions
// (code page 936, UTF-16 between the two). A run is converted whole; only
// when Windows reports a character it cannot map is it walked character by
// character, to stop exactly there as iconv does.
#include "gbk_run.h"

#include <windows.h>

#include <climits>
#include <new>

namespace dlt645::tool {
namespace {

constexpr UINT kGbkCodePage = 936;

// The length of the GBK character at the start of text by its bytes alone
// (0 when none): 00..80 alone (80 is the euro sign of code page 936, as
// glibc's GBK reads it too), or a lead byte 81..FE and a trail byte 40..7E or
// 80..FE. FF starts nothing.
size_t GbkCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead <= 0x80) {
        return 1;
    }
    if (lead == 0xFF || text.size() < 2) {
        return 0;
    }
    const auto trail = static_cast<unsigned char>(text[1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 0;
}

// The length of the UTF-8 sequence at the start of text, which the caller
// has checked to be well-formed.
size_t Utf8CharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

int Length(size_t size) {
    if (size > static_cast<size_t>(INT_MAX)) {
        throw std::bad_alloc();  // far beyond any text of a record or a line
    }
    return static_cast<int>(size);
}

// bytes of code page `from` to UTF-16; false when Windows finds a sequence it
// does not hold.
bool Widen(UINT from, std::string_view bytes, std::wstring *wide) {
    wide->clear();
    if (bytes.empty()) {
        return true;
    }
    const int size = Length(bytes.size());
    const int count = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (count <= 0) {
        return false;
    }
    wide->resize(static_cast<size_t>(count));
    return MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), size, wide->data(),
                               count) == count;
}

// UTF-16 to code page `to`, appended to out; false (and nothing appended)
// when a character has no bytes there.
bool Narrow(UINT to, const std::wstring &wide, std::string *out) {
    if (wide.empty()) {
        return true;
    }
    const int size = Length(wide.size());
    // UTF-8 takes no default character: every UTF-16 text has its bytes.
    const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL *defaulted_out = to == CP_UTF8 ? nullptr : &defaulted;
    const int count =
        WideCharToMultiByte(to, flags, wide.data(), size, nullptr, 0, nullptr, defaulted_out);
    if (count <= 0 || defaulted) {
        return false;
    }
    std::string bytes(static_cast<size_t>(count), '\0');
    if (WideCharToMultiByte(to, flags, wide.data(), size, bytes.data(), count, nullptr,
                            defaulted_out) != count ||
        defaulted) {
        return false;
    }
    out->append(bytes);
    return true;
}

bool Convert(RunDirection direction, std::string_view run, std::string *out) {
    std::wstring wide;
    if (direction == RunDirection::kUtf8ToGbk) {
        return Widen(CP_UTF8, run, &wide) && Narrow(kGbkCodePage, wide, out);
    }
    return Widen(kGbkCodePage, run, &wide) && Narrow(CP_UTF8, wide, out);
}

}  // namespace

bool ConvertRun(RunDirection direction, std::string_view *in, std::string *out) {
    // The part of *in made of whole characters by their bytes alone: UTF-8
    // has been checked by the caller; GBK is checked here.
    std::string_view run = *in;
    if (direction == RunDirection::kGbkToUtf8) {
        size_t whole = 0;
        while (whole < in->size()) {
            const size_t length = GbkCharacterLength(in->substr(whole));
            if (length == 0) {
                break;
            }
            whole += length;
        }
        run = in->substr(0, whole);
    }
    size_t done = run.size();
    if (!Convert(direction, run, out)) {
        // A character that Windows cannot map: convert up to it.
        done = 0;
        while (done < run.size()) {
            const size_t length = direction == RunDirection::kUtf8ToGbk
                                      ? Utf8CharacterLength(run.substr(done))
                                      : GbkCharacterLength(run.substr(done));
            if (!Convert(direction, run.substr(done, length), out)) {
                break;
            }
            done += length;
        }
    }
    in->remove_prefix(done);
    return in->empty();
}

}  // namespace dlt645::tool

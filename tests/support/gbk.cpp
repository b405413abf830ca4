// UTF-8 to GBK through iconv; on Windows through code page 936, the
// system's own GBK.
#include "support/gbk.h"

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace dlt645test {
namespace {

// UTF-8 of a GBK text, one GBK character (one or two bytes) at a time, so that
// a stray byte shows up where it is, as \xNN. convert(bytes, out) appends the
// UTF-8 of one character and returns false when the bytes are none.
template <class Convert>
std::string Utf8ByCharacter(const std::string &gbk, Convert convert) {
    std::string text;
    size_t at = 0;
    while (at < gbk.size()) {
        bool converted = false;
        for (size_t width = 1; width <= 2 && at + width <= gbk.size() && !converted; ++width) {
            if (convert(gbk.substr(at, width), text)) {
                at += width;
                converted = true;
            }
        }
        if (!converted) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(gbk[at]));
            text += escaped;
            ++at;
        }
    }
    return text;
}

}  // namespace

#ifdef _WIN32

namespace {

constexpr UINT kGbkCodePage = 936;

// text in code page from, as UTF-16; empty with ok = false when a byte
// sequence is not valid in it.
std::wstring Wide(const std::string &text, UINT from, bool &ok) {
    ok = true;
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int count =
        MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    ok = count > 0;
    if (!ok) return std::wstring();
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, &wide[0], count);
    return wide;
}

}  // namespace

std::string Gbk(const std::string &utf8) {
    bool ok = false;
    const std::wstring wide = Wide(utf8, CP_UTF8, ok);
    if (!ok) throw std::runtime_error("not UTF-8: \"" + utf8 + "\"");
    if (wide.empty()) return std::string();
    // A character outside code page 936 would come out as the default "?".
    BOOL defaulted = FALSE;
    const int size = static_cast<int>(wide.size());
    const int count = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                          nullptr, 0, nullptr, &defaulted);
    if (count <= 0 || defaulted) throw std::runtime_error("no GBK form for \"" + utf8 + "\"");
    std::string gbk(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, &gbk[0], count,
                        nullptr, nullptr);
    return gbk;
}

std::string Utf8FromGbk(const std::string &gbk) {
    return Utf8ByCharacter(gbk, [](const std::string &bytes, std::string &text) {
        bool ok = false;
        const std::wstring wide = Wide(bytes, kGbkCodePage, ok);
        if (!ok) return false;
        char out[8];
        const int count =
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out,
                                sizeof out, nullptr, nullptr);
        if (count <= 0) return false;
        text.append(out, static_cast<size_t>(count));
        return true;
    });
}

#else

std::string Gbk(const std::string &utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no GBK");
    std::vector<char> in(utf8.begin(), utf8.end());
    // A GBK text is never longer than its UTF-8 form.
    std::vector<char> out(utf8.size() + 1);
    char *in_ptr = in.data();
    size_t in_left = in.size();
    char *out_ptr = out.data();
    size_t out_left = out.size();
    const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || in_left != 0) {
        throw std::runtime_error("no GBK form for \"" + utf8 + "\"");
    }
    return std::string(out.data(), out.size() - out_left);
}

std::string Utf8FromGbk(const std::string &gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return gbk;
    std::string text = Utf8ByCharacter(gbk, [cd](const std::string &bytes, std::string &out_text) {
        std::vector<char> in(bytes.begin(), bytes.end());
        char out[8];
        char *in_ptr = in.data();
        size_t in_left = in.size();
        char *out_ptr = out;
        size_t out_left = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
            in_left != 0) {
            return false;
        }
        out_text.append(out, sizeof out - out_left);
        return true;
    });
    iconv_close(cd);
    return text;
}

#endif

}  // namespace dlt645test

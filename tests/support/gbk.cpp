// UTF-8 to GBK through iconv.
#include "support/gbk.h"

#include <iconv.h>

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace dlt645test {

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
    std::string text;
    size_t at = 0;
    while (at < gbk.size()) {
        // Two bytes at most make one GBK character; convert one at a time so
        // that a stray byte shows up where it is.
        bool converted = false;
        for (size_t width = 1; width <= 2 && at + width <= gbk.size() && !converted; ++width) {
            std::vector<char> in(gbk.begin() + static_cast<std::ptrdiff_t>(at),
                                 gbk.begin() + static_cast<std::ptrdiff_t>(at + width));
            char out[8];
            char *in_ptr = in.data();
            size_t in_left = in.size();
            char *out_ptr = out;
            size_t out_left = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
                in_left == 0) {
                text.append(out, sizeof out - out_left);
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
    iconv_close(cd);
    return text;
}

}  // namespace dlt645test

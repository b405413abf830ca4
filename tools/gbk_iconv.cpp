// A run of text between UTF-8 and GBK through the C library's iconv.
#include "gbk_run.h"

#include <iconv.h>

#include <cerrno>
#include <new>

namespace dlt645::tool {
namespace {

// An open conversion descriptor, closed when it goes out of scope.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::bad_alloc();  // glibc always has GBK; only resources can fail
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts as much of in as it can into out (appended). Returns 0 when
    // all of in was converted, else the errno that stopped it; in is left at
    // the first byte not converted.
    int Convert(std::string_view *in, std::string *out) {
        char *in_ptr = const_cast<char *>(in->data());
        size_t in_left = in->size();
        char buffer[256];
        int error = 0;
        while (in_left > 0) {
            char *out_ptr = buffer;
            size_t out_left = sizeof buffer;
            const size_t done = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
            out->append(buffer, sizeof buffer - out_left);
            if (done == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    continue;
                }
                error = errno;
                break;
            }
        }
        *in = std::string_view(in_ptr, in_left);
        return error;
    }

private:
    iconv_t cd_;
};

}  // namespace

bool ConvertRun(RunDirection direction, std::string_view *in, std::string *out) {
    Converter converter(direction == RunDirection::kUtf8ToGbk ? "GBK" : "UTF-8",
                        direction == RunDirection::kUtf8ToGbk ? "UTF-8" : "GBK");
    return converter.Convert(in, out) == 0;
}

}  // namespace dlt645::tool

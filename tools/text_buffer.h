// The output of `dlt645 decode` under construction: one buffer that the
// summary, the field lines and the JSON objects are written into in place,
// without a string of their own, and that goes to standard output in large
// writes.
#ifndef DLT645_TOOLS_TEXT_BUFFER_H
#define DLT645_TOOLS_TEXT_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace dlt645::tool {

// count bytes from data to out; the short ones, names and numbers and most
// texts, with a few loads and stores of their own rather than a call.
inline void CopyBytes(const char *data, size_t count, char *out) {
    if (count >= 8 && count <= 16) {
        uint64_t head;
        uint64_t tail;
        std::memcpy(&head, data, 8);
        std::memcpy(&tail, data + count - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + count - 8, &tail, 8);
    } else if (count >= 4 && count < 8) {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, data, 4);
        std::memcpy(&tail, data + count - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + count - 4, &tail, 4);
    } else if (count < 4) {
        for (size_t i = 0; i < count; ++i) out[i] = data[i];
    } else {
        std::memcpy(out, data, count);
    }
}

class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;

    // Room for `count` more bytes at the end, for the caller to write and
    // then count with Advance.
    char *Room(size_t count) {
        if (static_cast<size_t>(capacity_end_ - end_) < count) Grow(count);
        return end_;
    }
    void Advance(char *written_end) { end_ = written_end; }

    void Append(const char *data, size_t count) {
        char *room = Room(count);
        CopyBytes(data, count, room);
        end_ = room + count;
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }
    void Append(char c) {
        *Room(1) = c;
        ++end_;
    }
    // A literal, its length known where it is written.
    template <size_t N>
    void Literal(const char (&text)[N]) {
        Append(text, N - 1);
    }

    // Decimal, as std::to_string and printf's %d write them.
    void Unsigned(uint64_t value) {
        if (value < 10) {
            Append(static_cast<char>('0' + value));
        } else {
            Digits(value);
        }
    }
    void Signed(int64_t value) {
        if (value < 0) {
            Append('-');
            Unsigned(0 - static_cast<uint64_t>(value));
        } else {
            Unsigned(static_cast<uint64_t>(value));
        }
    }
    // printf's "%02d" of a value (two digits at least, the sign counted).
    void TwoDigits(int64_t value);
    // printf's "%04X" of a 16-bit value.
    void Hex4(uint16_t value);

    const char *data() const { return begin_; }
    size_t size() const { return static_cast<size_t>(end_ - begin_); }
    bool empty() const { return end_ == begin_; }
    std::string_view view() const { return std::string_view(begin_, size()); }
    std::string str() const { return std::string(view()); }
    void clear() { end_ = begin_; }

private:
    void Grow(size_t count);
    void Digits(uint64_t value);  // 10 and above

    std::unique_ptr<char[]> storage_;
    char *begin_ = nullptr;
    char *end_ = nullptr;
    char *capacity_end_ = nullptr;
};

// What the buffer holds to a stream, and the buffer emptied. A write error is
// left for the stream's error flag (FinishOutput reports it).
void WriteOut(TextBuffer &buffer, std::FILE *stream);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_TEXT_BUFFER_H

// Frame input shared by `decode` and `explain`. Lines are read with read(2)
// in large blocks, so that a read error (a directory, a closed descriptor)
// is told apart from the end of the input.
#include "frame_input.h"

#include "cli.h"
#include "console.h"
#include "hex_bytes.h"

#include <dlt645/dlt645.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace dlt645::tool {
namespace {

constexpr size_t kFrameSize = sizeof(PROTOCOL_PARAM::cFrame);
// Standard input is descriptor 0 on POSIX and in the C run time of Windows.
constexpr int kStandardInput = 0;

std::string TooLong(size_t count) {
    return std::to_string(count) + " bytes, more than the " + std::to_string(kFrameSize) +
           " of cFrame";
}

bool IsSkipped(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) {
        ++first;
    }
    return first == line.size() || line[first] == '#';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "dd" and a separator after it, `count` times ("hh:mm:ss" is 3 groups with
// ':'); the last group has no separator after it.
size_t Groups(std::string_view text, size_t at, size_t count, char separator) {
    for (size_t group = 0; group < count; ++group) {
        if (group > 0) {
            if (at >= text.size() || text[at] != separator) {
                return std::string_view::npos;
            }
            ++at;
        }
        const size_t width = separator == '-' && group == 0 ? 4 : 2;
        for (size_t i = 0; i < width; ++i, ++at) {
            if (at >= text.size() || !IsDigit(text[at])) {
                return std::string_view::npos;
            }
        }
    }
    return at;
}

// hh:mm:ss with an optional fraction, at text[at]; the position after it.
size_t TimeOfDay(std::string_view text, size_t at) {
    at = Groups(text, at, 3, ':');
    if (at != std::string_view::npos && at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
        }
    }
    return at;
}

// The length of a timestamp at the start of text, 0 when there is none.
size_t Timestamp(std::string_view text) {
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        return close == std::string_view::npos ? 0 : close + 1;
    }
    size_t at = Groups(text, 0, 3, '-');  // YYYY-MM-DD
    if (at != std::string_view::npos && at < text.size() && (text[at] == ' ' || text[at] == 'T')) {
        const size_t end = TimeOfDay(text, at + 1);
        return end == std::string_view::npos ? 0 : end;
    }
    at = TimeOfDay(text, 0);
    // A time is followed by a blank; "12:34" alone is no timestamp.
    return at == std::string_view::npos || (at < text.size() && !IsBlank(text[at])) ? 0 : at;
}

std::string_view TrimFront(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

bool HasTag(std::string_view text, const char *tag) {
    if (text.size() < 3 || text[2] != ':') {
        return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != tag[i]) {
            return false;
        }
    }
    return true;
}

// A trace writes the four password bytes of a request as "**": in a tagged
// line they read as 00, so that the request can still be laid out.
std::string MaskedAsZero(std::string_view frame) {
    std::string text(frame);
    for (size_t at = text.find("**"); at != std::string::npos; at = text.find("**", at + 2)) {
        text.replace(at, 2, "00");
    }
    return text;
}

// Lines of a descriptor, each a view into one buffer; the last line may lack
// its line feed.
class LineReader {
public:
    LineReader(int fd, const std::function<void()> &before_read)
        : fd_(fd), before_read_(before_read) {}

    // False at the end of the input or on an error (then error() is set).
    // The line stays valid until the next call.
    bool Next(std::string_view *line) {
        for (;;) {
            const size_t unread = end_ - start_;
            const void *feed =
                unread > 0 ? std::memchr(buffer_.get() + start_, '\n', unread) : nullptr;
            if (feed != nullptr) {
                const size_t at =
                    static_cast<size_t>(static_cast<const char *>(feed) - buffer_.get());
                *line = std::string_view(buffer_.get() + start_, at - start_);
                start_ = at + 1;
                return true;
            }
            if (done_) {
                if (unread == 0) {
                    return false;
                }
                *line = std::string_view(buffer_.get() + start_, unread);
                start_ = end_;
                return true;
            }
            Fill();
        }
    }

    int error() const { return error_; }

private:
    static constexpr size_t kBlock = 65536;

    // The unread part of a line to the front, room for a block after it, and
    // one read(2).
    void Fill() {
        const size_t unread = end_ - start_;
        if (start_ > 0 && unread > 0) {
            std::memmove(buffer_.get(), buffer_.get() + start_, unread);
        }
        start_ = 0;
        end_ = unread;
        if (capacity_ - end_ < kBlock) {
            const size_t capacity = std::max(2 * capacity_, end_ + kBlock);
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (end_ > 0) {
                std::memcpy(grown.get(), buffer_.get(), end_);
            }
            buffer_ = std::move(grown);
            capacity_ = capacity;
        }
        if (before_read_) {
            before_read_();
        }
        for (;;) {
            const auto got = read(fd_, buffer_.get() + end_, kBlock);
            if (got > 0) {
                end_ += static_cast<size_t>(got);
                return;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error_ = errno;
            }
            done_ = true;
            return;
        }
    }

    int fd_;
    const std::function<void()> &before_read_;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t start_ = 0;  // the first byte not handed out yet
    size_t end_ = 0;    // the end of what was read
    bool done_ = false;
    int error_ = 0;
};

}  // namespace

void ReportReadError(const std::string &path, int error) {
    std::fflush(stdout);
    std::fprintf(stderr, "dlt645: %s: %s\n", path.empty() || path == "-" ? "standard input" : path.c_str(),
                 std::strerror(error));
}

bool FrameFromArguments(const std::vector<std::string> &args, std::vector<uint8_t> *bytes,
                        int *status) {
    for (const std::string &argument : args) {
        const std::string reason = AppendHexBytes(argument, bytes);
        if (!reason.empty()) {
            *status = ArgumentError(argument, reason);
            return false;
        }
    }
    if (bytes->size() > kFrameSize) {
        *status = UsageError(TooLong(bytes->size()));
        return false;
    }
    return true;
}

void ReportLine(long number, const std::string &reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "line %ld: %s\n", number, reason.c_str());
}

std::string_view FramePart(std::string_view line, LineTag *tag) {
    std::string_view text = TrimFront(line);
    text = TrimFront(text.substr(Timestamp(text)));
    *tag = LineTag::kNone;
    if (HasTag(text, "RX")) {
        *tag = LineTag::kReceived;
        text.remove_prefix(3);
    } else if (HasTag(text, "TX")) {
        *tag = LineTag::kSent;
        text.remove_prefix(3);
    }
    return text;
}

std::string FrameOfLine(std::string_view line, InputLine *input) {
    std::string_view frame = FramePart(line, &input->tag);
    // A note after the bytes, as a trace writes the meter's view.
    frame = frame.substr(0, frame.find('#'));
    std::string masked;
    if (input->tag != LineTag::kNone && frame.find("**") != std::string_view::npos) {
        masked = MaskedAsZero(frame);
        frame = masked;
    }
    std::string error = AppendHexBytes(frame, &input->bytes);
    if (error.empty() && input->bytes.size() > kFrameSize) {
        error = TooLong(input->bytes.size());
    }
    return error;
}

bool ForEachFrameLine(const std::string &path, bool *read_error, const FrameHandler &on_frame,
                      const UnreadableHandler &on_unreadable,
                      const std::function<void()> &before_read) {
    *read_error = false;
    const bool standard_input = path.empty() || path == "-";
    const int fd = standard_input ? kStandardInput : OpenForReading(path);
    if (fd < 0) {
        ReportReadError(path, errno);
        *read_error = true;
        return true;
    }
    bool failed = false;
    LineReader reader(fd, before_read);
    std::string_view line;
    InputLine input;  // one for every line, so that its bytes keep their storage
    for (long number = 1; reader.Next(&line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);  // a line ended by CR LF
        }
        if (IsSkipped(line)) {
            continue;
        }
        input.number = number;
        input.bytes.clear();
        const std::string error = FrameOfLine(line, &input);
        if (!error.empty()) {
            on_unreadable(number, error);
            failed = true;
            continue;
        }
        if (!on_frame(input)) {
            failed = true;
        }
    }
    if (reader.error() != 0) {
        ReportReadError(path, reader.error());
        *read_error = true;
        failed = true;
    }
    if (!standard_input) {
        close(fd);
    }
    return failed;
}

}  // namespace dlt645::tool

// The frames of a raw capture. The stream frame reader always holds the last
// bytes it took, from a 0x68, so a frame's place in the stream is the count
// of bytes taken less the bytes held. The reader is given one fixed time for
// every byte: a file has no gaps between its bytes, and no partial frame
// expires before the end of the input.
#include "stream_input.h"

#include "console.h"
#include "frame_input.h"

#include <cerrno>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "frame.h"

namespace dlt645::tool {
namespace {

constexpr size_t kBlock = 65536;

}  // namespace

void StreamScanner::Hand(const StreamFrame &frame) {
    StreamFrame numbered = frame;
    numbered.number = ++number_;
    if (!on_frame_(numbered)) {
        failed_ = true;
    }
}

void StreamScanner::Take(const uint8_t *data, size_t size) {
    size_t used = 0;
    while (used < size) {
        const size_t took = reader_.Feed(data + used, size - used, meter::SteadyTime{});
        used += took;
        position_ += took;
        while (reader_.has_frame()) {
            StreamFrame frame;
            frame.offset = position_ - reader_.held_size();
            frame.bytes = reader_.frame();
            frame.size = reader_.frame_size();
            Hand(frame);
            reader_.Release();
        }
    }
}

void StreamScanner::Feed(const uint8_t *data, size_t size) { Take(data, size); }

void StreamScanner::Finish() {
    while (reader_.has_partial()) {
        uint8_t held[meter::FrameReader::kMaxFrame];
        const size_t size = reader_.held_size();
        std::memcpy(held, reader_.held(), size);
        const size_t offset = position_ - size;
        // The reader counts a partial frame it drops as cut short when it
        // began at a 0x68 of its own, as noise when a failed frame left it.
        const uint64_t cut_before = reader_.counts().cut_short;
        reader_.DropPartial();
        const bool cut = reader_.counts().cut_short != cut_before;
        const long found = number_;
        position_ = offset + 1;
        Take(held + 1, size - 1);
        if (number_ != found) {
            continue;  // whole frames after that 0x68; the bytes after them are held anew
        }
        reader_.DropPartial();
        if (cut) {
            StreamFrame frame;
            frame.offset = offset;
            frame.bytes = held;
            frame.size = size;
            frame.whole = false;
            frame.announced = size > kLengthPosition ? held[kLengthPosition] + kFrameOverhead : 0;
            Hand(frame);
        }
        return;
    }
}

bool ForEachStreamFrame(const std::string &path, bool *read_error, const StreamHandler &on_frame,
                        const std::function<void()> &before_read) {
    *read_error = false;
    const bool standard_input = path.empty() || path == "-";
    // Standard input is descriptor 0 on POSIX and in the C run time of Windows.
    const int fd = standard_input ? 0 : OpenForReading(path);
    if (fd < 0) {
        ReportReadError(path, errno);
        *read_error = true;
        return true;
    }
    StreamScanner scanner(on_frame);
    std::unique_ptr<uint8_t[]> block(new uint8_t[kBlock]);
    int error = 0;
    for (;;) {
        if (before_read) {
            before_read();
        }
        const auto got = read(fd, block.get(), kBlock);
        if (got > 0) {
            scanner.Feed(block.get(), static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
        }
        break;
    }
    scanner.Finish();
    if (!standard_input) {
        close(fd);
    }
    if (error != 0) {
        ReportReadError(path, error);
        *read_error = true;
        return true;
    }
    return scanner.failed();
}

}  // namespace dlt645::tool

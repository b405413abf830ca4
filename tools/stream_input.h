// The frames of a raw byte stream, for `dlt645 decode --stream`: a capture as
// `dlt645 simulate --capture` writes it, requests and replies back to back
// with FE and noise between them, read through the meter side's stream frame
// reader, which skips the bytes that make no frame and finds the next 0x68.
#ifndef DLT645_TOOLS_STREAM_INPUT_H
#define DLT645_TOOLS_STREAM_INPUT_H

#include <dlt645/meter.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dlt645::tool {

// One frame of the stream. A whole frame passed the reader's checks (the
// second 0x68, the sum, 0x16); a frame cut short is what the input ends in.
struct StreamFrame {
    long number = 0;     // 1, 2, ... in the order of the stream, a cut frame included
    size_t offset = 0;   // of its first 0x68 from the start of the stream
    const uint8_t *bytes = nullptr;
    size_t size = 0;
    bool whole = true;
    size_t announced = 0;  // a cut frame: L + 12 when its L came in, else 0
};

// Returns false when the frame failed (the caller's verdict).
using StreamHandler = std::function<bool(const StreamFrame &)>;

// Bytes in any split, frames out in the order they start. At the end the
// bytes still held are scanned again from the byte after their 0x68, as the
// reader does after a failed check, so that a whole frame among them is
// found; what is left then is a frame cut short when it began at a 0x68 of
// its own, and noise when it is what a failed frame left.
class StreamScanner {
public:
    explicit StreamScanner(StreamHandler on_frame) : on_frame_(std::move(on_frame)) {}

    void Feed(const uint8_t *data, size_t size);
    void Finish();
    // Whether any frame failed.
    bool failed() const { return failed_; }

private:
    void Take(const uint8_t *data, size_t size);
    void Hand(const StreamFrame &frame);

    StreamHandler on_frame_;
    meter::FrameReader reader_;
    size_t position_ = 0;  // of the next byte to take
    long number_ = 0;
    bool failed_ = false;
};

// Reads the file (`-` or empty: standard input) in blocks with read(2), every
// frame to on_frame; before_read runs before every read, so that held output
// goes out before the tool waits for more bytes. Returns true when any frame
// failed or the input could not be read (reported on stderr; *read_error).
bool ForEachStreamFrame(const std::string &path, bool *read_error, const StreamHandler &on_frame,
                        const std::function<void()> &before_read);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_STREAM_INPUT_H

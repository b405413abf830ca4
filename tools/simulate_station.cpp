// The line of the simulator: frames out of the received bytes, the bus's
// answer, the faults on each reply (dropped, a bit flipped in the control
// byte or the data, late, FE bytes in front, in pieces), the trace and the
// capture.
#include "simulate_station.h"
#include "password_mask.h"

#include <chrono>
#include <ctime>

#include "frame.h"

namespace dlt645::tool {
namespace {

std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two parts cannot fall on different
    // sides of a second.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return text;
}

}  // namespace

Station::Station(meter::Bus bus, Faults faults, int latency_ms, bool trace, std::FILE *capture,
                 uint64_t seed)
    : bus_(std::move(bus)),
      faults_(std::move(faults)),
      latency_ms_(latency_ms),
      trace_(trace),
      capture_(capture),
      random_(seed) {}

// Bytes from masked_from up to but not including masked_to are shown as two asterisks; equal
// bounds mask nothing. The line is built whole and written with one call.
void Station::Trace(const char *direction, const Bytes &bytes, size_t masked_from, size_t masked_to,
                    const std::string &note) {
    std::string line = Now() + " " + direction + ":";
    for (size_t i = 0; i < bytes.size(); ++i) {
        line += ' ';
        if (i >= masked_from && i < masked_to) {
            line += "**";
        } else {
            line += HexDigit(static_cast<uint8_t>(bytes[i] >> 4));
            line += HexDigit(bytes[i]);
        }
    }
    if (!note.empty()) line += " # " + note;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

// Adds entries to out in the order they should go back. The bytes may complete no frame, one or
// several, and the reader keeps an unfinished one for the next call.
void Station::Receive(meter::FrameReader &reader, const uint8_t *data, size_t size,
                      meter::SteadyTime now, std::vector<Outgoing> &out) {
    // The capture gets the bytes as they came, before any framing, so noise and broken frames are
    // in it too.
    if (capture_ != nullptr && size != 0) {
        std::fwrite(data, 1, size, capture_);
        std::fflush(capture_);
    }
    if (faults_.echo && size != 0) {
        // Echoes the raw bytes, whether or not they form a frame, without delay and ahead of any
        // reply to them.
        Outgoing echo;
        echo.pieces.push_back(Piece{0, Bytes(data, data + size)});
        echo.trace = "echo";
        out.push_back(std::move(echo));
    }
    reader.FeedAll(data, size, now, [&](const uint8_t *frame, size_t frame_size) {
        // The bus handles the request before any fault is chosen, so a reply dropped below does
        // not undo what the request did to a meter.
        meter::Exchange exchange = bus_.Handle(frame, frame_size, trace_);
        if (trace_) {
            size_t from = 0;
            size_t to = 0;
            PasswordPositions(frame, frame_size, from, to);
            std::string note = exchange.view;
            if (exchange.reply.empty()) note += note.empty() ? "" : "; ";
            if (exchange.reply.empty()) note += std::string("no reply: ") + meter::OutcomeName(exchange.outcome);
            Trace("RX", Bytes(frame, frame + frame_size), from, to, note);
        }
        // An entry without pieces tells the transport why nothing is sent; the standard output
        // transport prints that reason.
        if (exchange.reply.empty()) {
            Outgoing silent;
            silent.silence = meter::OutcomeName(exchange.outcome);
            out.push_back(std::move(silent));
            return;
        }
        Outgoing reply;
        reply.reply = true;
        reply.new_rate = exchange.new_rate;
        // A dropped reply returns before the other selectors are asked, so they count only the
        // replies that remain. With drop first:2 and corrupt first:1, it is the third reply that
        // is corrupted.
        if (faults_.drop.Pick(random_)) {
            ++counts_.dropped;
            if (trace_) Trace("TX", {}, 0, 0, "reply dropped");
            reply.silence = "dropped";
            out.push_back(std::move(reply));
            return;
        }
        Bytes bytes = exchange.reply;
        std::string note = meter::OutcomeName(exchange.outcome);
        if (faults_.corrupt.Pick(random_)) {
            // One bit of the control byte or of a data byte: the sum no longer fits.
            const size_t data_bytes = bytes[kLengthPosition];
            // One choice for the control byte and one for each data byte. With 4 data bytes which
            // runs from 0 to 4: 0 is the control byte, and 1 to 4 are the data bytes at offsets 0
            // to 3.
            const size_t which = std::uniform_int_distribution<size_t>(0, data_bytes)(random_);
            const size_t position = which == 0 ? kControlPosition : kDataPosition + which - 1;
            const int bit = std::uniform_int_distribution<int>(0, 7)(random_);
            bytes[position] = static_cast<uint8_t>(bytes[position] ^ (1u << bit));
            ++counts_.corrupted;
            note += ", corrupted";
        }
        int delay = latency_ms_;
        if (faults_.delay.Pick(random_)) {
            delay += faults_.delay_ms;
            ++counts_.delayed;
            note += ", delayed " + std::to_string(faults_.delay_ms) + " ms";
        }
        // Added after the corruption, whose positions count from the start of the frame, and
        // before the split, so these bytes count towards the pieces.
        if (faults_.preamble > 0) bytes.insert(bytes.begin(), static_cast<size_t>(faults_.preamble), kWakeUpByte);
        if (faults_.split > 0 && bytes.size() > static_cast<size_t>(faults_.split)) {
            const size_t n = static_cast<size_t>(faults_.split);
            // With 20 bytes, a split of 8, a delay of 5 ms and a gap of 5 ms, the pieces have 8, 8
            // and 4 bytes and are due at 5, 10 and 15 ms.
            for (size_t at = 0, k = 0; at < bytes.size(); at += n, ++k) {
                const size_t end = at + n < bytes.size() ? at + n : bytes.size();
                reply.pieces.push_back(Piece{delay + static_cast<int>(k) * faults_.split_gap_ms,
                                             Bytes(bytes.begin() + static_cast<ptrdiff_t>(at),
                                                   bytes.begin() + static_cast<ptrdiff_t>(end))});
            }
            note += ", in " + std::to_string(reply.pieces.size()) + " pieces";
        } else {
            reply.pieces.push_back(Piece{delay, bytes});
        }
        reply.trace = note;
        out.push_back(std::move(reply));
    });
}

// To be called after the bytes are written, so that the capture and the trace follow what went out
// and not what was planned.
void Station::Sent(const Bytes &bytes, const std::string &note, bool first) {
    if (capture_ != nullptr && !bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), capture_);
        std::fflush(capture_);
    }
    if (trace_) Trace("TX", bytes, 0, 0, first ? note : "");
}

// Only the pointer is kept, so the reader must stay where it is until Close is called.
void Station::Open(const meter::FrameReader *reader) { open_.insert(reader); }

void Station::Close(const meter::FrameReader *reader) {
    // A reader that was not open, or is closed a second time, adds nothing, so its counts enter
    // the totals once.
    if (open_.erase(reader) == 0) return;
    const meter::ReaderCounts &c = reader->counts();
    closed_.second_start += c.second_start;
    closed_.checksum += c.checksum;
    closed_.end_byte += c.end_byte;
    // A frame still unfinished when the link closes counts as cut short.
    closed_.cut_short += c.cut_short + (reader->has_partial() ? 1 : 0);
}

// Starts from the counts of closed links and adds those of the open ones. A reader is in one group
// or the other, so calling this while links are open counts nothing twice.
std::string Station::Summary() const {
    meter::ReaderCounts bad = closed_;
    for (const meter::FrameReader *reader : open_) {
        const meter::ReaderCounts &c = reader->counts();
        bad.second_start += c.second_start;
        bad.checksum += c.checksum;
        bad.end_byte += c.end_byte;
        bad.cut_short += c.cut_short + (reader->has_partial() ? 1 : 0);
    }
    const meter::BusCounts &b = bus_.counts();
    const uint64_t errors = b.illegal_data + b.identifier + b.password;
    const uint64_t bad_frames = bad.second_start + bad.checksum + bad.end_byte + bad.cut_short;
    const auto n = [](uint64_t v) { return std::to_string(v); };
    // The bus has counted a dropped reply as a reply, so it is moved to the silent ones here: 10
    // replies with 1 dropped become 9, and silent grows by 1.
    return "# summary: requests " + n(b.requests) + ", replies " + n(b.replies - counts_.dropped) +
           ", silent " + n(b.silent + counts_.dropped) + ", errors " + n(errors) + " (data " +
           n(b.illegal_data) + ", identifier " + n(b.identifier) + ", password " + n(b.password) +
           "), bad frames " + n(bad_frames) + " (start byte " + n(bad.second_start) + ", checksum " +
           n(bad.checksum) + ", end byte " + n(bad.end_byte) + ", cut short " + n(bad.cut_short) +
           "), faults: dropped " + n(counts_.dropped) + ", corrupted " + n(counts_.corrupted) +
           ", delayed " + n(counts_.delayed);
}

// Splits at the last colon, so ::1:8000 gives the host ::1 and port 8000. An empty host, as in
// :8000, is refused. Five digits at most keep the value small enough for the range check, and port
// 0 is accepted.
bool SplitHostPort(const std::string &text, std::string &host, uint16_t &port) {
    const size_t colon = text.rfind(':');
    host = colon == std::string::npos ? "127.0.0.1" : text.substr(0, colon);
    const std::string digits = colon == std::string::npos ? text : text.substr(colon + 1);
    if (host.empty() || digits.empty() || digits.size() > 5) return false;
    unsigned long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace dlt645::tool

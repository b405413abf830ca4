// `dlt645 simulate`: the meters of a profile on a line. TCP serves several
// clients at once against the same meters (each exchange is handled whole,
// one at a time, on one thread); a pseudo-terminal is a serial port to the
// host program that opens it; a serial port runs at the rate given and
// switches after a confirmed rate change; standard input and output carry
// one frame a line in hexadecimal. SIGINT and SIGTERM stop it with a
// one-line summary on standard error.
#include "simulate.h"

#include <asio.hpp>

#include <dlt645/meter.h>

#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "cli.h"
#include "hex_bytes.h"
#include "simulate_station.h"

namespace dlt645::tool {
namespace {

using std::chrono::milliseconds;

// One end of the line: a TCP connection, the pseudo-terminal's master side or
// the serial port. Its reader takes the bytes as they come; what the station
// gives back is written in order, each piece at its time.
template <typename Stream>
class Link : public std::enable_shared_from_this<Link<Stream>> {
public:
    using SetRate = std::function<void(Stream &, int32_t)>;
    // The station is held by reference and has to outlive the link, because the destructor still
    // calls it. An empty set_rate or on_close means that event is ignored on this transport.
    Link(Stream stream, Station &station, milliseconds gap, SetRate set_rate,
         std::function<void()> on_close)
        : stream_(std::move(stream)),
          station_(station),
          reader_(gap),
          set_rate_(std::move(set_rate)),
          on_close_(std::move(on_close)) {}
    // Runs when the last pending handler lets go of the link. Close adds the reader's bad-frame
    // counts to the station before the reader is destroyed, so a connection that has ended still
    // shows in the summary.
    ~Link() { station_.Close(&reader_); }

    // Must be called on a link already owned by a shared_ptr: Read calls shared_from_this, which
    // throws otherwise. That is why the constructor does not start reading itself.
    void Start() {
        station_.Open(&reader_);
        Read();
    }

    // Ends the pending read and writes, so that the io_context, which waits
    // for them when it is destroyed, need not wait for the port to close
    // them (Wine's serial ports never complete a read on close).
    void Cancel() {
        asio::error_code ignored;
        stream_.cancel(ignored);
    }

private:
    // One piece waiting to be written, with what has to happen once it is out: first puts the note
    // on its trace line, and a new_rate other than 0 switches the port.
    struct Queued {
        Bytes bytes;
        std::string note;
        bool first;
        int32_t new_rate;
    };

    // Keeps one read pending at a time. The next one starts only after Received has used the
    // bytes, so buffer_ is never overwritten while it is being parsed. The captured self is what
    // keeps the link alive between reads.
    void Read() {
        auto self = this->shared_from_this();
        stream_.async_read_some(asio::buffer(buffer_), [self](const asio::error_code &error, size_t n) {
            // End of file and a cancelled read arrive here as errors too. No new read is started,
            // so the link goes away once its timers and writes have finished.
            if (error) {
                if (self->on_close_) self->on_close_();
                return;
            }
            self->Received(n);
            self->Read();
        });
    }

    // Turns what the station gives back into queued writes. An entry without pieces, such as a
    // request that gets no reply, passes through the inner loop without effect.
    void Received(size_t n) {
        std::vector<Outgoing> out;
        station_.Receive(reader_, buffer_.data(), n, std::chrono::steady_clock::now(), out);
        for (Outgoing &o : out) {
            for (size_t k = 0; k < o.pieces.size(); ++k) {
                // Only the last piece carries the rate change: a reply in three pieces gets 0, 0
                // and new_rate, so the port does not switch in the middle of a reply.
                Queued q{std::move(o.pieces[k].bytes), o.trace, k == 0,
                         k + 1 == o.pieces.size() ? o.new_rate : 0};
                const int delay = o.pieces[k].delay_ms;
                // A piece without delay, such as the echo, is queued at once and so goes ahead of
                // replies that wait for a timer.
                if (delay <= 0) {
                    Queue(std::move(q));
                    continue;
                }
                // Each piece has its own timer, counted from now, and joins the queue when that
                // timer fires. The handler holds the timer as well as the link, since destroying
                // the timer would cancel the wait.
                auto timer = std::make_shared<asio::steady_timer>(stream_.get_executor(), milliseconds(delay));
                auto self = this->shared_from_this();
                timer->async_wait([self, timer, q = std::move(q)](const asio::error_code &error) mutable {
                    if (!error) self->Queue(std::move(q));
                });
            }
        }
    }

    // Starts a write only when none is running; otherwise the completion handler of the current
    // write takes the piece up. Two async_write calls at once on one stream could mix their bytes.
    void Queue(Queued q) {
        queue_.push_back(std::move(q));
        if (!writing_) WriteNext();
    }

    void WriteNext() {
        if (queue_.empty()) {
            writing_ = false;
            return;
        }
        writing_ = true;
        auto self = this->shared_from_this();
        // The buffer only points at the bytes of the front element, so that element stays in the
        // queue until the write completes. Pieces added meanwhile do not move it, because
        // push_back on a deque keeps references valid.
        asio::async_write(stream_, asio::buffer(queue_.front().bytes),
                          [self](const asio::error_code &error, size_t) {
                              Queued &q = self->queue_.front();
                              if (!error) {
                                  self->station_.Sent(q.bytes, q.note, q.first);
                                  if (q.new_rate != 0 && self->set_rate_) self->set_rate_(self->stream_, q.new_rate);
                              }
                              // A failed write is neither traced nor captured, but its piece is
                              // removed all the same, so the queue drains and the link can be
                              // released.
                              self->queue_.pop_front();
                              self->WriteNext();
                          });
    }

    Stream stream_;
    Station &station_;
    meter::FrameReader reader_;
    SetRate set_rate_;
    std::function<void()> on_close_;
    std::array<uint8_t, 4096> buffer_{};
    std::deque<Queued> queue_;
    bool writing_ = false;
};

// Accepts one connection and then calls itself for the next. The handler keeps references to the
// acceptor and the station, so both must live as long as the io_context may run it.
void Accept(asio::ip::tcp::acceptor &acceptor, Station &station, milliseconds gap) {
    acceptor.async_accept([&acceptor, &station, gap](const asio::error_code &error,
                                                     asio::ip::tcp::socket socket) {
        if (!error) {
            // With Nagle's algorithm on, small pieces could be held back and merged, which would
            // undo the timing of a split reply.
            socket.set_option(asio::ip::tcp::no_delay(true));
            std::make_shared<Link<asio::ip::tcp::socket>>(std::move(socket), station, gap, nullptr,
                                                          nullptr)
                ->Start();
        }
        // A failed accept starts no link but does not end the chain; a closed acceptor does.
        if (acceptor.is_open()) Accept(acceptor, station, gap);
    });
}

int Fail(const std::string &what) {
    std::fprintf(stderr, "dlt645: simulate: %s\n", what.c_str());
    return kExitRefused;
}

// Sets ok by whether the file could be opened, so an empty file gives an empty text with ok true.
std::string ReadFile(const std::string &path, bool &ok) {
    std::ifstream file(path, std::ios::binary);
    ok = static_cast<bool>(file);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes the meters' state beside the file, then renames it over the file, so
// that an interrupted save never leaves half a profile.
bool Save(const std::string &path, const meter::Bus &bus) {
    std::vector<meter::Meter> meters;
    for (size_t i = 0; i < bus.size(); ++i) meters.push_back(bus.meter(i));
    const std::string text = meter::SaveProfile(meters);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file << text;
        // Flushing brings out a late write error, such as a full disk, while the old profile is
        // still in place.
        file.flush();
        if (!file) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// One frame a line of standard input, as `decode` reads replies; each reply
// is written as a line, each frame without one as "# no reply: WHY". A line
// is one burst: a frame cut short at its end is dropped.
int RunStdio(Station &station, milliseconds gap) {
    // One reader serves all lines, so its bad-frame counts add up over the whole input.
    meter::FrameReader reader(gap);
    station.Open(&reader);
    std::string line;
    long number = 0;
    bool failed = false;
    while (std::getline(std::cin, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Bytes bytes;
        const std::string why = AppendHexBytes(line, &bytes);
        // A line that is not valid hexadecimal is reported and skipped whole. The lines after it
        // are still answered, and only the exit status remembers the failure. Standard output is
        // flushed first so that the two streams keep their order on a shared terminal.
        if (!why.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "line %ld: %s\n", number, why.c_str());
            failed = true;
            continue;
        }
        std::vector<Outgoing> out;
        station.Receive(reader, bytes.data(), bytes.size(), std::chrono::steady_clock::now(), out);
        // Without this, the start of a frame left by one line would be completed by the bytes of
        // the next.
        reader.DropPartial();
        for (const Outgoing &o : out) {
            if (o.pieces.empty()) {
                std::printf("# no reply: %s\n", o.silence.c_str());
                std::fflush(stdout);
                continue;
            }
            // Delays and splitting have no effect on the output here: the pieces are joined and
            // printed at once as one line. An echo has a piece of its own and is therefore printed
            // as a line too.
            Bytes whole;
            for (const Piece &piece : o.pieces) whole.insert(whole.end(), piece.bytes.begin(), piece.bytes.end());
            station.Sent(whole, o.trace, true);
            std::printf("%s\n", HexText(whole).c_str());
            std::fflush(stdout);
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", station.Summary().c_str());
    // The station holds a pointer to this local reader, which has to be taken out before the
    // function returns.
    station.Close(&reader);
    return failed ? kExitRefused : kExitOk;
}

}  // namespace

int RunSimulate(const SimulateOptions &options) {
    const int transports = (options.tcp.empty() ? 0 : 1) + (options.pty ? 1 : 0) +
                           (options.serial.empty() ? 0 : 1) + (options.stdio ? 1 : 0);
    if (transports != 1) return UsageError("simulate takes one of --tcp, --pty, --serial, --stdio");
    if (options.latency_ms < 0 || options.gap_ms <= 0 || options.preamble < 0 || options.preamble > 64) {
        return UsageError("--latency, --gap or --preamble out of range");
    }

    // Without a profile the bus has a single default-constructed meter.
    std::vector<meter::Meter> meters(1);
    if (!options.profile.empty()) {
        bool ok = false;
        const std::string text = ReadFile(options.profile, ok);
        if (!ok) return Fail("cannot read the profile " + options.profile);
        const std::string why = meter::LoadProfile(text, meters);
        if (!why.empty()) return Fail("profile " + options.profile + ": " + why);
    }

    Faults faults;
    // All four texts are parsed, from left to right, before the loop looks at the first result.
    // With several bad options the reason reported is that of the first in this order.
    for (const std::string &why :
         {faults.drop.Parse(options.drop), faults.corrupt.Parse(options.corrupt),
          ParseDelay(options.delay, faults), ParseSplit(options.split, faults)}) {
        if (!why.empty()) return UsageError(why);
    }
    faults.echo = options.echo;
    faults.preamble = options.preamble;

    uint64_t seed = std::random_device{}();
    if (!options.seed.empty()) {
        char *end = nullptr;
        // Parsing stops at the first character that is not a digit, so 12x leaves end at the x and
        // is refused. A given seed makes the random choices of the faults repeatable.
        seed = std::strtoull(options.seed.c_str(), &end, 10);
        if (*end != '\0') return UsageError("--seed '" + options.seed + "': not a number");
    }

    std::FILE *capture = nullptr;
    if (!options.capture.empty()) {
        // Opening empties an existing file, so the fault and seed options are checked before this
        // point.
        capture = std::fopen(options.capture.c_str(), "wb");
        if (capture == nullptr) return Fail("cannot write the capture " + options.capture);
    }
    // Closes the capture on every return below. It is declared before the station, which writes
    // through the same pointer, and is therefore destroyed after it.
    struct Closer {
        std::FILE *file;
        ~Closer() {
            if (file != nullptr) std::fclose(file);
        }
    } closer{capture};

    Station station(meter::Bus(std::move(meters)), faults, options.latency_ms, options.trace,
                    capture, seed);
    const milliseconds gap(options.gap_ms);

    int status = kExitOk;
    if (options.stdio) {
        status = RunStdio(station, gap);
    } else {
        // Lives inside this block so that it is destroyed before the station: its leftover
        // handlers own links, and their destructors call the station.
        asio::io_context io;
        // Stays empty except for a serial port, the one transport whose pending operations are
        // cancelled before the stop.
        std::function<void()> cancel_line;
        asio::signal_set signals(io, SIGINT, SIGTERM);
        signals.async_wait([&io, &cancel_line](const asio::error_code &, int) {
            if (cancel_line) cancel_line();
            io.stop();
        });
        std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
        std::unique_ptr<asio::serial_port> serial;
        int slave = -1;
        try {
            if (!options.tcp.empty()) {
                std::string host;
                uint16_t port = 0;
                if (!SplitHostPort(options.tcp, host, port)) {
                    return UsageError("--tcp '" + options.tcp + "': not [HOST:]PORT");
                }
                asio::ip::tcp::resolver resolver(io);
                const auto endpoint = *resolver.resolve(host, std::to_string(port)).begin();
                acceptor = std::make_unique<asio::ip::tcp::acceptor>(io, endpoint.endpoint());
                // The address is read back from the socket because port 0 lets the system choose
                // one; the line printed then names the real port.
                const auto local = acceptor->local_endpoint();
                std::printf("listening tcp %s:%u\n", local.address().to_string().c_str(),
                            static_cast<unsigned>(local.port()));
                Accept(*acceptor, station, gap);
            } else if (options.pty) {
#ifdef _WIN32
                (void)slave;
                return Fail("--pty is not available on Windows, which has no pseudo-terminals: "
                            "use --serial COMn or --tcp");
#else
                const int master = posix_openpt(O_RDWR | O_NOCTTY);
                // The slave side can be opened only after grantpt and unlockpt have succeeded on
                // the master.
                if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
                    return Fail("cannot create a pseudo-terminal");
                }
                const char *name = ptsname(master);
                // The slave side stays open here, so that a host closing and
                // reopening it does not end the line; raw, without echo.
                slave = name != nullptr ? open(name, O_RDWR | O_NOCTTY) : -1;
                termios mode{};
                if (slave < 0 || tcgetattr(slave, &mode) != 0) return Fail("cannot open the pseudo-terminal");
                cfmakeraw(&mode);
                // The mode belongs to the terminal and not to this descriptor, so the host program
                // finds it raw. It is set before the name is printed.
                tcsetattr(slave, TCSANOW, &mode);
                std::printf("listening pty %s\n", name);
                // Losing this line stops the io_context and ends the run, whereas a TCP link
                // passes no on_close, so one client leaving does not stop the others.
                std::make_shared<Link<asio::posix::stream_descriptor>>(
                    asio::posix::stream_descriptor(io, master), station, gap, nullptr,
                    [&io] { io.stop(); })
                    ->Start();
#endif
            } else {
                serial = std::make_unique<asio::serial_port>(io, options.serial);
                using asio::serial_port_base;
                serial_port_base::parity::type parity = serial_port_base::parity::even;
                if (options.parity == "odd") parity = serial_port_base::parity::odd;
                if (options.parity == "none") parity = serial_port_base::parity::none;
                if (options.parity != "even" && options.parity != "odd" && options.parity != "none") {
                    return UsageError("--parity '" + options.parity + "': not even, odd or none");
                }
                serial->set_option(serial_port_base::baud_rate(static_cast<unsigned>(options.baud)));
                serial->set_option(serial_port_base::character_size(8));
                serial->set_option(serial_port_base::parity(parity));
                serial->set_option(serial_port_base::stop_bits(serial_port_base::stop_bits::one));
                serial->set_option(serial_port_base::flow_control(serial_port_base::flow_control::none));
                // With the default options this ends in 2400 8E1, the letter being the first of
                // the parity name in upper case.
                std::printf("listening serial %s %d 8%c1\n", options.serial.c_str(), options.baud,
                            static_cast<char>(std::toupper(options.parity[0])));
                // After a confirmed rate change the port runs at the new rate.
                auto line = std::make_shared<Link<asio::serial_port>>(
                    std::move(*serial), station, gap,
                    [](asio::serial_port &port, int32_t rate) {
                        // The overload with an error code does not throw. An exception here would
                        // leave io.run, which is called outside the try block.
                        asio::error_code ignored;
                        port.set_option(asio::serial_port_base::baud_rate(static_cast<unsigned>(rate)), ignored);
                    },
                    [&io] { io.stop(); });
                line->Start();
                // Shares ownership of the link, so the signal handler can still call Cancel after
                // the link's read chain has ended.
                cancel_line = [line] { line->Cancel(); };
            }
        } catch (const std::exception &error) {
            return Fail(error.what());
        }
        // Standard output to a pipe is buffered in full, and a program waiting for the listening
        // line would not see it while io.run blocks.
        std::fflush(stdout);
        io.run();
        // Links may still be open here; the summary reads their counts through the readers
        // registered with the station.
        std::fprintf(stderr, "%s\n", station.Summary().c_str());
#ifndef _WIN32
        if (slave >= 0) close(slave);
#endif
    }
    // Reached after every transport has ended normally, standard input included, even when some of
    // its lines were refused.
    if (!options.save.empty() && !Save(options.save, station.bus())) {
        return Fail("cannot save the profile to " + options.save);
    }
    return status;
}

}  // namespace dlt645::tool

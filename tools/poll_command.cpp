// `dlt645 poll`: every identifier of every meter, in rounds. Each endpoint
// is one line: one Link and one thread, its exchanges one at a time, as a
// master on a real line sends one request and waits for its reply; the
// endpoints run side by side. Each exchange's line is written whole under one
// lock and flushed as it completes. SIGINT (or SIGTERM) lets the exchanges in
// flight finish, then the summary goes to standard error.
#include "poll_command.h"

#include "cli.h"
#include "live_trace.h"
#include "poll_meters.h"
#include "poll_output.h"
#include "record_printer.h"
#include "reply.h"
#include "shortcut_values.h"

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace dlt645::tool {
namespace {

using Clock = std::chrono::steady_clock;

// One read request of the poll, built once.
struct Request {
    std::string address;
    uint16_t id = 0;
    std::vector<uint8_t> frame;
};

// Builds the read of `id` from `address` as `dlt645 read` does; "" or the
// library's refusal.
std::string BuildRead(const std::string &address, uint16_t id, Request *request) {
    PROTOCOL_PARAM record{};
    std::memcpy(record.cAddress, address.data(), address.size());
    record.wDataId = id;
    record.byReadFlag = 1;
    if (Param2Protocol(&record) != 1) {
        return FormatRefusal(record);
    }
    request->address = address;
    request->id = id;
    request->frame.assign(record.cFrame, record.cFrame + record.nFrameLen);
    return {};
}

// What the threads share: the output, the counts, the progress line and the
// request to stop.
class Poll {
public:
    Poll(bool json, bool progress, uint64_t meters_planned)
        : json_(json), progress_(progress), planned_(meters_planned), start_(Clock::now()) {}

    void Emit(const PolledExchange &exchange) {
        const std::string line = json_ ? PollJsonLine(exchange) : PollCsvLine(exchange);
        std::lock_guard<std::mutex> lock(mutex_);
        ++exchanges_;
        switch (CountOf(exchange)) {
            case PollCount::kAccepted: ++accepted_; break;
            case PollCount::kRefused: ++refused_; break;
            case PollCount::kNoReply: ++no_reply_; break;
        }
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        DrawProgress();
    }

    // A line on standard error, the progress line kept below it.
    void Note(const std::string &line) {
        std::lock_guard<std::mutex> lock(mutex_);
        ClearProgress();
        std::fputs(line.c_str(), stderr);
        DrawProgress();
    }

    void MeterDone() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++meters_done_;
        DrawProgress();
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            interrupted_ = true;
        }
        wake_.notify_all();
    }

    bool Stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    // Waits until `at`; false when a stop came first.
    bool WaitUntil(Clock::time_point at) {
        std::unique_lock<std::mutex> lock(mutex_);
        return !wake_.wait_until(lock, at, [this] { return stop_; });
    }

    // The summary on standard error; the exit status.
    int Finish() {
        std::lock_guard<std::mutex> lock(mutex_);
        ClearProgress();
        std::fprintf(stderr, "# summary%s: exchanges %llu, accepted %llu, refused %llu, no reply %llu\n",
                     interrupted_ ? " (interrupted)" : "",
                     static_cast<unsigned long long>(exchanges_),
                     static_cast<unsigned long long>(accepted_),
                     static_cast<unsigned long long>(refused_),
                     static_cast<unsigned long long>(no_reply_));
        return no_reply_ != 0 ? kExitNoReply : refused_ != 0 ? kExitRefused : kExitOk;
    }

private:
    // "poll: meters 12/100, failures 1, 3.4 s" on a terminal, drawn over itself.
    void DrawProgress() {
        if (!progress_) {
            return;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        const std::string planned = planned_ != 0 ? "/" + std::to_string(planned_) : "";
        std::fprintf(stderr, "\r\033[Kpoll: meters %llu%s, failures %llu, %.1f s",
                     static_cast<unsigned long long>(meters_done_), planned.c_str(),
                     static_cast<unsigned long long>(refused_ + no_reply_), elapsed);
        std::fflush(stderr);
    }

    void ClearProgress() {
        if (progress_) {
            std::fputs("\r\033[K", stderr);
        }
    }

    const bool json_;
    const bool progress_;
    const uint64_t planned_;  // meters times rounds; 0 until SIGINT
    const Clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool interrupted_ = false;
    uint64_t exchanges_ = 0, accepted_ = 0, refused_ = 0, no_reply_ = 0, meters_done_ = 0;
};

// SIGINT and SIGTERM blocked in this thread, and in the threads it starts,
// while it lives.
class SignalsBlocked {
public:
    SignalsBlocked() {
#ifndef _WIN32
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, &saved_);
#endif
    }
    ~SignalsBlocked() {
#ifndef _WIN32
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
#endif
    }
    SignalsBlocked(const SignalsBlocked &) = delete;
    SignalsBlocked &operator=(const SignalsBlocked &) = delete;

private:
#ifndef _WIN32
    sigset_t saved_{};
#endif
};

struct Schedule {
    int64_t rounds = 1;  // 0: until a stop
    Clock::duration every{};
    Clock::time_point start;
};

// The slot of the next round: the one after `slot`, or when a round ran
// over, the first that has not begun yet, so that a slow line skips the
// starts it missed instead of running rounds back to back.
Clock::duration::rep NextSlot(const Schedule &schedule, Clock::duration::rep slot) {
    if (schedule.every.count() <= 0) {
        return slot + 1;
    }
    const Clock::duration late = Clock::now() - schedule.start;
    const Clock::duration::rep begun = late.count() / schedule.every.count();
    return begun + 1 > slot + 1 ? begun + 1 : slot + 1;
}

// One line: its link opened on first use and again after a link error, its
// meters in order, each identifier in turn, round after round.
void PollOneLine(const PolledLine &line, const std::vector<Request> &requests, size_t per_meter,
                 const link::Timing &timing, bool trace, const Schedule &schedule, Poll &poll) {
    std::unique_ptr<link::Link> open_link;
    link::Trace tracer;
    if (trace) {
        tracer = [&poll, &line](bool sent, const uint8_t *frame, size_t size) {
            poll.Note(TraceLine(sent, frame, size) + " # " + line.text + "\n");
        };
    }
    Clock::duration::rep slot = 0;  // rounds start at start + slot x every
    for (int64_t round = 0; schedule.rounds == 0 || round < schedule.rounds; ++round) {
        if (round != 0) {
            slot = NextSlot(schedule, slot);
            if (!poll.WaitUntil(schedule.start + slot * schedule.every)) {
                return;
            }
        }
        for (size_t i = 0; i < requests.size(); ++i) {
            if (poll.Stopping()) {
                return;
            }
            const Request &request = requests[i];
            PolledExchange exchange;
            exchange.endpoint = line.text;
            exchange.address = request.address;
            exchange.id = request.id;
            std::string error;
            if (open_link == nullptr) {
                open_link = link::Link::Open(line.endpoint, &error);
            }
            if (open_link == nullptr) {
                exchange.result.outcome = link::Outcome::kLinkError;
                exchange.result.message = error;
            } else {
                exchange.result = open_link->Exchange(request.frame.data(), request.frame.size(),
                                                      timing, tracer);
                if (exchange.result.outcome == link::Outcome::kLinkError) {
                    open_link.reset();  // reopened for the next exchange
                }
            }
            std::unique_ptr<DecodedReply> reply;
            if (exchange.result.outcome == link::Outcome::kReply) {
                reply = std::make_unique<DecodedReply>();
                DecodeFrame(exchange.result.reply, reply.get());
                exchange.reply = reply.get();
            }
            exchange.time = WallClockText(true);
            poll.Emit(exchange);
            if ((i + 1) % per_meter == 0) {
                poll.MeterDone();
            }
        }
    }
}

// The whole file, or standard input for "-".
std::string ReadWholeFile(const std::string &path, bool *ok) {
    std::stringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        *ok = !std::cin.bad();
        return text.str();
    }
    std::ifstream file(path, std::ios::binary);
    text << file.rdbuf();
    *ok = static_cast<bool>(file) || file.eof();
    return text.str();
}

// The meters of the options, grouped by line; "" or the usage error.
// `endpoint` is the canonical text of the endpoint options, "" without one.
std::string CollectMeters(const PollOptions &options, const std::string &endpoint,
                          std::vector<PolledLine> *lines) {
    if (!options.meters_file.empty()) {
        bool ok = false;
        const std::string text = ReadWholeFile(options.meters_file, &ok);
        if (!ok) {
            return "--meters " + options.meters_file + ": cannot be read";
        }
        const std::string reason = AddMetersText(text, options.meters_file, lines);
        if (!reason.empty()) {
            return reason;
        }
    }
    for (const std::string &word : options.meters) {
        const std::string reason = AddMeterWord(word, lines);
        if (!reason.empty()) {
            return "--meter " + reason;
        }
    }
    if (endpoint.empty() && !options.addresses.empty()) {
        return "--addr needs an endpoint (--tcp, --serial or --endpoint)";
    }
    if (!endpoint.empty()) {
        // An endpoint without --addr: the one meter that answers AAAAAAAAAAAA.
        const std::vector<std::string> addresses =
            options.addresses.empty() ? std::vector<std::string>{"AAAAAAAAAAAA"} : options.addresses;
        for (const std::string &address : addresses) {
            const std::string reason = AddMeter(endpoint, address, lines);
            if (!reason.empty()) {
                return "--addr " + reason;
            }
        }
    }
    if (lines->empty()) {
        return "no meter to poll: give --meters FILE, --meter ENDPOINT,ADDRESS or an endpoint "
               "with --addr";
    }
    return {};
}

}  // namespace

int RunPoll(const PollOptions &options) {
    // The endpoint options as the request commands read them; --baud or
    // --parity without --serial is refused there too.
    std::string endpoint;
    const LiveOptions &live = options.live;
    if (live.wanted() || live.baud || live.parity) {
        link::Endpoint parsed;
        int status = kExitOk;
        if (!EndpointOf(live, &parsed, &status)) {
            return status;
        }
        endpoint = link::EndpointText(parsed);
    }
    std::vector<PolledLine> lines;
    const std::string reason = CollectMeters(options, endpoint, &lines);
    if (!reason.empty()) {
        return UsageError("poll: " + reason);
    }
    std::vector<uint16_t> ids;
    for (const std::string &word : options.ids) {
        uint16_t id = 0;
        const std::string why = ParseIdentifier(word, &id);
        if (!why.empty()) {
            return ArgumentError(word, why);
        }
        ids.push_back(id);
    }
    if (ids.empty()) {
        return UsageError("poll: no identifier given (e.g. 9010 9020 B611)");
    }
    if (!(options.every_s >= 0 && options.every_s <= 86400.0 * 366)) {
        return UsageError("poll: --every takes 0 to a year of seconds");
    }
    if (options.count < 0) {
        return UsageError("poll: --count takes 0 (until SIGINT) or more rounds");
    }
    link::Timing timing;
    int status = kExitOk;
    if (!TimingOf(options.live, &timing, &status)) {
        return status;
    }

    // Every frame is built before the first goes out: a refusal stops here.
    std::vector<std::vector<Request>> requests(lines.size());
    uint64_t meter_count = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        for (const std::string &address : lines[l].addresses) {
            ++meter_count;
            for (const uint16_t id : ids) {
                Request request;
                const std::string refusal = BuildRead(address, id, &request);
                if (!refusal.empty()) {
                    std::fprintf(stderr, "dlt645: poll: read %04X from %s: %s\n",
                                 static_cast<unsigned>(id), address.c_str(), refusal.c_str());
                    return kExitRefused;
                }
                requests[l].push_back(std::move(request));
            }
        }
    }

    Poll poll(options.live.json, isatty(2) != 0,
              options.count == 0 ? 0 : meter_count * static_cast<uint64_t>(options.count));

    // SIGINT and SIGTERM are taken by a thread of their own, which asks the
    // lines to stop after the exchange each has in flight.
    asio::io_context signal_io;
    asio::signal_set signals(signal_io, SIGINT, SIGTERM);
    signals.async_wait([&poll](const asio::error_code &error, int) {
        if (!error) {
            poll.Stop();
        }
    });
    std::thread signal_thread([&signal_io] { signal_io.run(); });

    if (!options.live.json) {
        std::fputs(kPollCsvHeader, stdout);
        std::fflush(stdout);
    }
    Schedule schedule;
    schedule.rounds = options.count;
    schedule.every = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.every_s));
    schedule.start = Clock::now();
    std::vector<std::thread> workers;
    {
        // The lines' threads never take the signals, so that no read or
        // write of a link is broken off by one.
        const SignalsBlocked blocked;
        for (size_t l = 0; l < lines.size(); ++l) {
            workers.emplace_back(PollOneLine, std::cref(lines[l]), std::cref(requests[l]),
                                 ids.size(), std::cref(timing), options.live.trace,
                                 std::cref(schedule), std::ref(poll));
        }
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
    asio::error_code ignored;
    signals.cancel(ignored);
    signal_io.stop();
    signal_thread.join();
    return poll.Finish();
}

}  // namespace dlt645::tool

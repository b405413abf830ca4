// The simulator under load: one `dlt645 simulate --tcp 0 --latency 0` process
// with 10,000 meters on one bus, 8 TCP clients each sending reads of 9010 to
// meters picked at random and waiting for each reply. Prints the exchanges per
// second and the median and 99th percentile of the time from the request's
// first byte to the reply's last. Not a test: `make bench-simulator` runs it.
//
//   dlt645_simulator_bench TOOL [SECONDS] [METERS] [CLIENTS]
#include <dlt645/dlt645.h>
#include <dlt645/meter.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Builds the request through the codec itself. The number is padded to twelve digits, so meter 42
// becomes 000000000042, the same form as the profile's addresses. A refused request gives an empty
// vector.
std::vector<uint8_t> ReadRequest(unsigned meter) {
    PROTOCOL_PARAM p{};
    p.wDataId = 0x9010;
    p.byReadFlag = 1;
    std::snprintf(p.cAddress, sizeof p.cAddress, "%012u", meter);
    if (Param2Protocol(&p) != 1) return {};
    return std::vector<uint8_t>(p.cFrame, p.cFrame + p.nFrameLen);
}

// Returns a connected loopback socket that the caller closes, or -1 when the connection fails.
int Connect(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return -1;
    const int one = 1;
    // Sends each small request at once; otherwise the kernel may hold it back to merge it with
    // later data, and that delay would show in the latencies.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval timeout{5, 0};
    // After five seconds without data recv returns -1, so a lost reply ends the client's wait
    // instead of blocking the join in main for good.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TOOL [SECONDS] [METERS] [CLIENTS]\n", argv[0]);
        return 2;
    }
    const std::string tool = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const unsigned meters = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 10000;
    const int clients = argc > 4 ? std::atoi(argv[4]) : 8;

    // The profile: meters 1 to N, each with its catalogue's initial values.
    char profile[] = "/tmp/dlt645-bench-XXXXXX";
    // mkstemp rewrites the X's in place, so from here on profile holds the real file name that the
    // simulator is given and that unlink removes.
    const int profile_fd = mkstemp(profile);
    {
        std::string text = "{\"meters\": [";
        for (unsigned i = 1; i <= meters; ++i) {
            // An entry takes at most 28 characters with its comma, plus the terminator.
            char entry[64];
            std::snprintf(entry, sizeof entry, "%s{\"address\": \"%012u\"}", i == 1 ? "" : ",", i);
            text += entry;
        }
        text += "]}";
        if (write(profile_fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
        close(profile_fd);
    }

    int out[2];
    if (pipe(out) != 0) return 1;
    const pid_t simulator = fork();
    if (simulator == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(tool.c_str(), tool.c_str(), "simulate", "--tcp", "0", "--latency", "0", "--profile",
              profile, static_cast<char *>(nullptr));
        // Ends the child without flushing stdio buffers copied from the parent. Its end of the
        // pipe closes, so the parent reads an empty line and finds no port.
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file when
    // the simulator exits without printing a line.
    close(out[1]);
    // Zeroed, and filled only up to its last byte but one, so it stays terminated for sscanf.
    char line[128] = {};
    size_t n = 0;
    while (n + 1 < sizeof line && read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
    unsigned port = 0;
    if (std::sscanf(line, "listening tcp 127.0.0.1:%u", &port) != 1) {
        std::fprintf(stderr, "no endpoint: %s\n", line);
        kill(simulator, SIGTERM);
        return 1;
    }

    std::atomic<bool> stop{false};
    // Sized before the threads start and not resized after. Each client appends only to its own
    // inner vector, and main reads them after the joins, so no lock is needed.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            const int fd = Connect(static_cast<uint16_t>(port));
            if (fd < 0) {
                ++failures;
                return;
            }
            // A fixed seed per client repeats the same sequence of meters on each run, while the
            // clients differ from one another.
            std::mt19937 random(static_cast<unsigned>(c + 1));
            std::uniform_int_distribution<unsigned> pick(1, meters);
            dlt645::meter::FrameReader reader;
            uint8_t buffer[512];
            while (!stop.load()) {
                // Built before the clock starts, so encoding is not part of the latency.
                const std::vector<uint8_t> request = ReadRequest(pick(random));
                const auto start = Clock::now();
                if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) break;
                // Set by the reader's callback. A reply may arrive in several pieces, so receiving
                // goes on until the reader hands over a frame.
                bool replied = false;
                while (!replied) {
                    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
                    // Zero means the simulator closed the connection, a negative value an error or
                    // the timeout; both leave replied false and count as a failure below.
                    if (got <= 0) break;
                    reader.FeedAll(buffer, static_cast<size_t>(got), Clock::now(),
                                   [&](const uint8_t *, size_t) { replied = true; });
                }
                if (!replied) {
                    ++failures;
                    break;
                }
                latencies[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            close(fd);
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Clients look at this only between exchanges, so each one finishes the exchange in hand
    // before it leaves.
    stop = true;
    for (std::thread &t : threads) t.join();
    // Stopped only after the joins, so that no client loses its last reply, and waited for before
    // its profile is deleted.
    kill(simulator, SIGTERM);
    waitpid(simulator, nullptr, 0);
    unlink(profile);

    std::vector<double> all;
    for (const auto &l : latencies) all.insert(all.end(), l.begin(), l.end());
    if (all.empty()) {
        std::fprintf(stderr, "no exchange\n");
        return 1;
    }
    std::sort(all.begin(), all.end());
    // Picks from the sorted times by truncated index: with 200 samples the median is all[99] and
    // the 99th percentile all[197]. An empty list would wrap size() - 1, hence the return above.
    const auto at = [&](double q) { return all[static_cast<size_t>(q * static_cast<double>(all.size() - 1))]; };
    std::printf("%u meters, %d clients, %d s: %zu exchanges, %.0f per second; latency median %.0f us, "
                "99th percentile %.0f us; %d failures\n",
                meters, clients, seconds, all.size(), static_cast<double>(all.size()) / seconds,
                at(0.5), at(0.99), failures.load());
    return failures.load() == 0 ? 0 : 1;
}

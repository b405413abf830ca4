// The link under load: `dlt645 simulate --tcp 0 --latency 0` processes, one
// Link a simulator on a thread of its own, each sending reads of 9010 to
// 000000000001 and waiting for each reply through the link's reply waiting.
// Prints exchanges per second for one endpoint and for N endpoints at once.
// Not a test: `make bench-link` runs it.
//
//   dlt645_link_bench TOOL [SECONDS] [ENDPOINTS]
#include <dlt645/dlt645.h>
#include <dlt645/link.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Simulator {
    pid_t pid = -1;
    unsigned port = 0;
};

// Starts one simulator; its first line names the port.
Simulator Start(const std::string &tool) {
    Simulator sim;
    int out[2];
    if (pipe(out) != 0) return sim;
    sim.pid = fork();
    if (sim.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Its summary on exit would come between the figures.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        execl(tool.c_str(), tool.c_str(), "simulate", "--tcp", "0", "--latency", "0",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char line[128] = {};
    size_t n = 0;
    while (n + 1 < sizeof line && read(out[0], line + n, 1) == 1 && line[n] != '\n') ++n;
    close(out[0]);
    if (std::sscanf(line, "listening tcp 127.0.0.1:%u", &sim.port) != 1) sim.port = 0;
    return sim;
}

void Stop(const Simulator &sim) {
    if (sim.pid <= 0) return;
    kill(sim.pid, SIGTERM);
    waitpid(sim.pid, nullptr, 0);
}

std::vector<uint8_t> Read9010() {
    PROTOCOL_PARAM p{};
    p.wDataId = 0x9010;
    p.byReadFlag = 1;
    std::snprintf(p.cAddress, sizeof p.cAddress, "000000000001");
    if (Param2Protocol(&p) != 1) return {};
    return std::vector<uint8_t>(p.cFrame, p.cFrame + p.nFrameLen);
}

// Exchanges per second over `sims.size()` endpoints at once; -1 on a failure.
double Run(const std::vector<Simulator> &sims, int seconds) {
    const std::vector<uint8_t> request = Read9010();
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<uint64_t> counts(sims.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < sims.size(); ++i) {
        threads.emplace_back([&, i] {
            dlt645::link::Endpoint endpoint;
            endpoint.host = "127.0.0.1";
            endpoint.port = static_cast<uint16_t>(sims[i].port);
            std::string error;
            auto line = dlt645::link::Link::Open(endpoint, &error);
            if (!line) {
                std::fprintf(stderr, "%s\n", error.c_str());
                ++failures;
                return;
            }
            dlt645::link::Timing timing;
            timing.retries = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                const dlt645::link::Result result = line->Exchange(request.data(), request.size(), timing);
                if (result.outcome != dlt645::link::Outcome::kReply || result.reply.size() != 18) {
                    std::fprintf(stderr, "%s\n", result.message.c_str());
                    ++failures;
                    return;
                }
                ++counts[i];
            }
        });
    }
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread &t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    uint64_t total = 0;
    for (const uint64_t c : counts) total += c;
    return failures.load() != 0 ? -1.0 : static_cast<double>(total) / elapsed;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TOOL [SECONDS] [ENDPOINTS]\n", argv[0]);
        return 2;
    }
    const std::string tool = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int endpoints = argc > 3 ? std::atoi(argv[3]) : 8;
    std::vector<Simulator> sims;
    for (int i = 0; i < endpoints; ++i) sims.push_back(Start(tool));
    int status = 0;
    for (const Simulator &sim : sims) {
        if (sim.port == 0) status = 1;
    }
    if (status == 0) {
        const double one = Run({sims[0]}, seconds);
        const double all = Run(sims, seconds);
        std::printf("1 endpoint: %.0f exchanges per second\n", one);
        std::printf("%d endpoints, a thread each: %.0f exchanges per second (%.0f per endpoint)\n",
                    endpoints, all, all / endpoints);
        if (one < 0 || all < 0) status = 1;
    } else {
        std::fprintf(stderr, "a simulator did not start\n");
    }
    for (const Simulator &sim : sims) Stop(sim);
    return status;
}

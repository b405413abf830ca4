// Many threads drive the shared library as a host loads it (dlopen of
// libdlt645.so), each with its own records, through every call the unit tests
// make: the request, item, block and refusal tables of tests/*_test.cpp.
//
// First the unit tests run once, on one thread, against the static library
// (their own expectations checked as in dlt645_tests). The program is linked
// with --wrap for the two entries, so each record a test hands to
// Param2Protocol or Protocol2Param is logged with what the call left in it.
// Then the log is replayed through the shared library: once on one thread,
// then on 16 threads for a bounded number of rounds, each thread starting at
// its own place so that different entries and decoders run side by side.
// Every outcome must equal the logged one. Built with ThreadSanitizer by the
// test command, it shows that the entries share no mutable state.
//
// Usage: dlt645_concurrency_test LIBDLT645_SO [GTEST_OPTION...]
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 16;
constexpr int kRounds = 4;

// The unit tests that are no case tables: a random loop over every block
// identifier and length, whose tens of thousands of calls add nothing here.
constexpr char kTestFilter[] = "-BlockRobustness.*";

// The record bytes outside the two arrays, whose storage fields differ from
// record to record; the arrays by their elements.
constexpr size_t kArraysBegin = offsetof(PROTOCOL_PARAM, aString);
constexpr size_t kArraysEnd = offsetof(PROTOCOL_PARAM, byDirection);

// The entries and list functions of one copy of the library.
struct Library {
    int (*param2protocol)(PROTOCOL_PARAM *);
    int (*protocol2param)(PROTOCOL_PARAM *);
    int32_t (*strings_add)(CStringArray *, const char *);
    const char *(*strings_get)(const CStringArray *, int32_t);
    int32_t (*strings_size)(const CStringArray *);
    int32_t (*dwords_add)(CDWordArray *, uint32_t);
    uint32_t (*dwords_get)(const CDWordArray *, int32_t);
    int32_t (*dwords_size)(const CDWordArray *);
    void (*record_clear)(PROTOCOL_PARAM *);
};

struct Outcome {
    int result = 0;
    std::vector<uint8_t> fields;
    std::vector<std::string> strings;
    std::vector<uint32_t> dwords;

    bool operator==(const Outcome &other) const {
        return result == other.result && fields == other.fields && strings == other.strings &&
               dwords == other.dwords;
    }
};

std::vector<uint8_t> FieldBytes(const PROTOCOL_PARAM &p) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(&p);
    std::vector<uint8_t> fields(bytes, bytes + kArraysBegin);
    fields.insert(fields.end(), bytes + kArraysEnd, bytes + sizeof p);
    return fields;
}

std::vector<std::string> StringsOf(const Library &lib, const PROTOCOL_PARAM &p) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < lib.strings_size(&p.aString); ++i) {
        const char *text = lib.strings_get(&p.aString, i);
        texts.emplace_back(text == nullptr ? "(null)" : text);
    }
    return texts;
}

std::vector<uint32_t> DwordsOf(const Library &lib, const PROTOCOL_PARAM &p) {
    std::vector<uint32_t> values;
    for (int32_t i = 0; i < lib.dwords_size(&p.aDWord); ++i)
        values.push_back(lib.dwords_get(&p.aDWord, i));
    return values;
}

Outcome Capture(const Library &lib, int result, const PROTOCOL_PARAM &p) {
    Outcome out;
    out.result = result;
    out.fields = FieldBytes(p);
    out.strings = StringsOf(lib, p);
    out.dwords = DwordsOf(lib, p);
    return out;
}

// One call of a unit test: which entry, the record before it, what it left.
struct Call {
    std::string test;
    bool request;
    std::vector<uint8_t> fields;
    std::vector<std::string> strings;
    std::vector<uint32_t> dwords;
    Outcome logged;
};

std::vector<Call> *g_log = nullptr;  // set while the unit tests run

}  // namespace

// The two entries of the static library as the linker's --wrap names them:
// every call of the unit tests arrives here first.
extern "C" int __real_Param2Protocol(PROTOCOL_PARAM *record);
extern "C" int __real_Protocol2Param(PROTOCOL_PARAM *record);

namespace {

const Library kStatic = {
    __real_Param2Protocol, __real_Protocol2Param, dlt645_strings_add,
    dlt645_strings_get,    dlt645_strings_size,   dlt645_dwords_add,
    dlt645_dwords_get,     dlt645_dwords_size,    dlt645_record_clear,
};

int Logged(bool request, PROTOCOL_PARAM *record) {
    int (*entry)(PROTOCOL_PARAM *) = request ? kStatic.param2protocol : kStatic.protocol2param;
    if (g_log == nullptr || record == nullptr) return entry(record);
    Call call;
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    if (test != nullptr) call.test = std::string(test->test_suite_name()) + "." + test->name();
    call.request = request;
    call.fields = FieldBytes(*record);
    call.strings = StringsOf(kStatic, *record);
    call.dwords = DwordsOf(kStatic, *record);
    const int result = entry(record);
    call.logged = Capture(kStatic, result, *record);
    g_log->push_back(std::move(call));
    return result;
}

}  // namespace

extern "C" int __wrap_Param2Protocol(PROTOCOL_PARAM *record) { return Logged(true, record); }
extern "C" int __wrap_Protocol2Param(PROTOCOL_PARAM *record) { return Logged(false, record); }

namespace {

template <typename Function>
bool Find(void *handle, const char *name, Function &out) {
    void *symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "threads: %s not found: %s\n", name, dlerror());
        return false;
    }
    out = reinterpret_cast<Function>(symbol);
    return true;
}

bool Load(const char *path, Library &lib) {
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "threads: cannot load %s: %s\n", path, dlerror());
        return false;
    }
    return Find(handle, "Param2Protocol", lib.param2protocol) &&
           Find(handle, "Protocol2Param", lib.protocol2param) &&
           Find(handle, "dlt645_strings_add", lib.strings_add) &&
           Find(handle, "dlt645_strings_get", lib.strings_get) &&
           Find(handle, "dlt645_strings_size", lib.strings_size) &&
           Find(handle, "dlt645_dwords_add", lib.dwords_add) &&
           Find(handle, "dlt645_dwords_get", lib.dwords_get) &&
           Find(handle, "dlt645_dwords_size", lib.dwords_size) &&
           Find(handle, "dlt645_record_clear", lib.record_clear);
}

// A fresh record as the test had it, its lists filled through the shared
// library, then the entry; the lists are freed by the same library.
Outcome Replay(const Library &lib, const Call &call) {
    auto record = std::make_unique<PROTOCOL_PARAM>();
    auto *bytes = reinterpret_cast<uint8_t *>(record.get());
    std::memcpy(bytes, call.fields.data(), kArraysBegin);
    std::memcpy(bytes + kArraysEnd, call.fields.data() + kArraysBegin,
                sizeof(PROTOCOL_PARAM) - kArraysEnd);
    for (const std::string &text : call.strings) lib.strings_add(&record->aString, text.c_str());
    for (uint32_t value : call.dwords) lib.dwords_add(&record->aDWord, value);
    const int result =
        call.request ? lib.param2protocol(record.get()) : lib.protocol2param(record.get());
    Outcome out = Capture(lib, result, *record);
    lib.record_clear(record.get());
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBDLT645_SO [GTEST_OPTION...]\n", argv[0]);
        return 2;
    }
    Library shared{};
    if (!Load(argv[1], shared)) return 1;

    // The unit tests, once, logging their calls.
    int test_argc = argc - 1;
    argv[1] = argv[0];
    testing::InitGoogleTest(&test_argc, argv + 1);
    if (GTEST_FLAG_GET(filter) == "*") GTEST_FLAG_SET(filter, kTestFilter);
    GTEST_FLAG_SET(brief, true);
    std::vector<Call> log;
    g_log = &log;
    const int tests_failed = RUN_ALL_TESTS();
    g_log = nullptr;
    if (tests_failed != 0) {
        std::fprintf(stderr, "threads: the unit tests failed on one thread\n");
        return 1;
    }

    size_t requests = 0, built = 0, replies = 0, decoded = 0;
    for (const Call &call : log) {
        (call.request ? requests : replies) += 1;
        (call.request ? built : decoded) += call.logged.result == 1 ? 1 : 0;
    }
    std::printf(
        "threads: %zu calls logged: %zu requests (%zu built, %zu refused), "
        "%zu replies (%zu decoded, %zu refused)\n",
        log.size(), requests, built, requests - built, replies, decoded, replies - decoded);

    // One thread through the shared library.
    size_t single_mismatches = 0;
    for (const Call &call : log) {
        if (!(Replay(shared, call) == call.logged)) {
            if (single_mismatches++ < 10) {
                std::fprintf(stderr, "threads: %s: the shared library differs on one thread\n",
                             call.test.c_str());
            }
        }
    }

    // Sixteen threads, each over the whole log kRounds times.
    std::vector<size_t> mismatches(kThreads, 0);
    std::vector<size_t> calls(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const size_t n = log.size();
            const size_t first = n * static_cast<size_t>(t) / kThreads;
            for (int round = 0; round < kRounds; ++round) {
                for (size_t k = 0; k < n; ++k) {
                    const Call &call = log[(first + k) % n];
                    if (!(Replay(shared, call) == call.logged))
                        ++mismatches[static_cast<size_t>(t)];
                    ++calls[static_cast<size_t>(t)];
                }
            }
        });
    }
    for (std::thread &thread : threads) thread.join();

    size_t total_calls = 0, total_mismatches = 0;
    for (int t = 0; t < kThreads; ++t) {
        total_calls += calls[static_cast<size_t>(t)];
        total_mismatches += mismatches[static_cast<size_t>(t)];
    }
    std::printf("threads: one thread: %zu calls, %zu mismatches\n", log.size(), single_mismatches);
    std::printf("threads: %d threads x %d rounds x %zu calls = %zu calls, %zu mismatches\n",
                kThreads, kRounds, log.size(), total_calls, total_mismatches);
    return log.empty() || single_mismatches != 0 || total_mismatches != 0 ? 1 : 0;
}

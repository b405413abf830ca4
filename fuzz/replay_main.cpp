// Without libFuzzer (g++, or clang without its run-time), a harness is this
// program: it runs LLVMFuzzerTestOneInput once on every file named on the
// command line and on every file under every directory named there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

namespace fs = std::filesystem;

bool Run(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    // A harness reads nothing beyond size, so an empty input gets no buffer.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
        return 2;
    }
    size_t runs = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const fs::path root(argv[i]);
        std::error_code error;
        if (fs::is_directory(root, error)) {
            std::vector<fs::path> files;
            for (const auto &entry : fs::recursive_directory_iterator(root, error)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            if (error) {
                std::fprintf(stderr, "replay: cannot list %s\n", root.string().c_str());
                ok = false;
            }
            std::sort(files.begin(), files.end());
            for (const fs::path &file : files) {
                ok = Run(file) && ok;
                ++runs;
            }
        } else {
            ok = Run(root) && ok;
            ++runs;
        }
    }
    std::printf("replay: %zu inputs%s\n", runs, ok ? "" : ", some unreadable");
    return ok && runs > 0 ? 0 : 1;
}

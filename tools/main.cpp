// dlt645: the command line over the codec. It reads its subcommand and hands
// the remaining words to it.
#include "cli.h"
#include "gbk.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char **argv) {
    using namespace dlt645::tool;
    try {
        if (argc < 2) {
            return UsageError("no subcommand given");
        }
        const std::string_view command = argv[1];
        if (command == "-h" || command == "--help" || command == "help") {
            PrintUsage(stdout);
            return kExitOk;
        }
        const std::vector<std::string_view> args(argv + 2, argv + argc);
        if (command == "encode") {
            return RunEncode(args);
        }
        if (command == "decode") {
            return RunDecode(args);
        }
        return UsageError("unknown subcommand '" + Printable(command) + "'");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "dlt645: %s\n", error.what());
        return kExitRefused;
    }
}

// The process's boundary on POSIX: file names and arguments are bytes, and
// the terminal's own character set is taken to be UTF-8.
#include "console.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace dlt645::tool {

void PrepareStandardStreams() {
    // A reader that closes the pipe (dlt645 decode ... | head -1) ends the tool
    // at once and quietly, also when SIGPIPE was ignored by whoever started it.
    std::signal(SIGPIPE, SIG_DFL);
}

Arguments::Arguments(int argc, char **argv) : words_(argv, argv + argc) {
    for (std::string &word : words_) {
        pointers_.push_back(word.data());
    }
    pointers_.push_back(nullptr);
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int OpenForReading(const std::string &path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

}  // namespace dlt645::tool

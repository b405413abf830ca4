// The process's boundary on each platform: the standard streams, the
// arguments as UTF-8, whether standard output is a terminal, and opening a
// file named in UTF-8. console_posix.cpp and console_windows.cpp define it;
// the build compiles one.
#ifndef DLT645_TOOLS_CONSOLE_H
#define DLT645_TOOLS_CONSOLE_H

#include <string>
#include <vector>

namespace dlt645::tool {

// Called first in main. POSIX: a closed pipe ends the tool quietly (SIGPIPE
// at its default action). Windows: the standard streams in binary mode, so
// that a line ends in LF alone, byte for byte as on POSIX; a console shows
// UTF-8 (its output code page, restored at exit).
void PrepareStandardStreams();

// The command line's words in UTF-8. POSIX: argv as given. Windows: the
// wide-character command line, so that any character typed arrives whatever
// the system's ANSI code page.
class Arguments {
public:
    Arguments(int argc, char **argv);
    int count() const { return static_cast<int>(pointers_.size()) - 1; }
    char **values() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char *> pointers_;  // words_, then a null pointer
};

// True when standard output is a terminal that shows ANSI colours.
bool StdoutIsTerminal();

// open(2) of a file named in UTF-8 for reading: a descriptor, or -1 with errno.
int OpenForReading(const std::string &path);

}  // namespace dlt645::tool

#endif  // DLT645_TOOLS_CONSOLE_H

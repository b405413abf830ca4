// The process's boundary on Windows. The C run time's streams are switched to
// binary mode: text mode would write CR LF for every LF and end reading at a
// byte 1A. A console is set to show UTF-8 (code page 65001) while the tool
// runs, which the tool's output already is; the arguments come from the
// wide-character command line, and file names go to the wide-character open.
#include "console.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>

namespace dlt645::tool {
namespace {

UINT saved_output_code_page = 0;

void RestoreOutputCodePage() {
    if (saved_output_code_page != 0) {
        SetConsoleOutputCP(saved_output_code_page);
    }
}

std::string Utf8(const wchar_t *wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return std::string();
    }
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the NUL that -1 counts
    return text;
}

std::wstring Wide(const std::string &utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    if (size <= 1) {
        return std::wstring();
    }
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), size);
    text.pop_back();
    return text;
}

}  // namespace

void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT code_page = GetConsoleOutputCP();
    if (code_page != 0 && code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        saved_output_code_page = code_page;
        std::atexit(RestoreOutputCodePage);
    }
}

Arguments::Arguments(int argc, char **argv) {
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) {
            words_.push_back(Utf8(wide[i]));
        }
        LocalFree(wide);
    } else {
        words_.assign(argv, argv + argc);  // out of memory: the ANSI words
    }
    for (std::string &word : words_) {
        pointers_.push_back(word.data());
    }
    pointers_.push_back(nullptr);
}

bool StdoutIsTerminal() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
        return false;
    }
    // A console shows the escape sequences once asked to (Windows 10 and later).
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int OpenForReading(const std::string &path) {
    return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace dlt645::tool

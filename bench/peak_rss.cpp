// dlt645_peak_rss COMMAND [ARG...]: runs the command and writes its largest
// resident size to standard error as "peak-rss-kib N", leaving its standard
// input and output alone; exits with its status. A process started from a
// large one (the Python of bench/bulk.py) counts the parent's size as its
// own until it executes its program, so the bulk benchmark starts the tool
// from this small one.
#include <cstdio>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dlt645_peak_rss COMMAND [ARG...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 2;
    }
    std::fprintf(stderr, "peak-rss-kib %ld\n", usage.ru_maxrss);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

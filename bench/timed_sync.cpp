// Flushes one file to disk, as our programs flush their output before naming it, and appends
// how long that took (ms) to the file named by ZQ_FLUSH_LOG: bench/compare.sh runs it after
// each other tool so that every row is timed to the same durability.
//
//   timed_sync FILE
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0 || fsync(fd) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    close(fd);
    if (const char* log = std::getenv("ZQ_FLUSH_LOG"); log != nullptr && *log != '\0') {
        if (std::FILE* out = std::fopen(log, "a")) {
            std::fprintf(out, "%.1f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::fclose(out);
        }
    }
    return 0;
}

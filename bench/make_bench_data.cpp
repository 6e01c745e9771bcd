// Writes deterministic benchmark data to a file or stdout (bench/compare.sh builds and
// runs it):   make_bench_data text|binary|runs SIZE_IN_BYTES OUTPUT|-
#include "bench/bench_data.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s text|binary|runs SIZE OUTPUT|-\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::size_t size = std::strtoull(argv[2], nullptr, 10);
    std::vector<std::uint8_t> data;
    if (kind == "text")
        data = bench_data::TextLikeData(size);
    else if (kind == "binary")
        data = bench_data::BinaryLikeData(size);
    else if (kind == "runs")
        data = bench_data::RunHeavyData(size);
    else {
        std::fprintf(stderr, "unknown kind: %s\n", kind.c_str());
        return 2;
    }
    const std::string output = argv[3];
    FILE* file = output == "-" ? stdout : std::fopen(output.c_str(), "wb");
    if (file == nullptr) {
        std::perror(output.c_str());
        return 1;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // A reader that stops early (head -c) is not a failure.
    if (file != stdout && std::fclose(file) != 0)
        return 1;
    return written || output == "-" ? 0 : 1;
}

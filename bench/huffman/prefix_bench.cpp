// Speed of the prefix coder on 64 MiB files, beside zstd -1 compressing the same files.
//
// Two inputs: text-like data (deterministic: words of a Zipf-distributed vocabulary, Latin and
// Windows-1251 Cyrillic, CR LF lines) and binary data (the machine's own libraries from
// /usr/lib, or deterministic structured noise where those are missing). Both are written to a
// temporary folder so that zstd reads the very same bytes. bench/huffman/prefix_vs_zstd.sh
// installs zstd and runs this program.
#include "huffman/core/bit_io.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_packed.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kSize = 64u << 20;

Bytes TextLike()
{
    std::mt19937 rng(2024);
    const std::string latin = "etaoinshrdlcumwfgypbvkjxqz";
    std::vector<std::string> words;
    for (int i = 0; i < 20000; ++i) {
        std::string w;
        const int len = 1 + static_cast<int>(rng() % 9);
        const bool cyrillic = i % 3 == 0;
        for (int k = 0; k < len; ++k)
            w += cyrillic ? static_cast<char>(0xE0 + rng() % 32) : latin[std::min<std::size_t>(rng() % 13 + rng() % 14, 25)];
        words.push_back(w);
    }
    std::vector<double> weights(words.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1.0 / static_cast<double>(i + 1);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    Bytes data;
    data.reserve(kSize + 64);
    std::size_t column = 0;
    while (data.size() < kSize) {
        const std::string& w = words[pick(rng)];
        data.insert(data.end(), w.begin(), w.end());
        column += w.size() + 1;
        if (rng() % 12 == 0)
            data.push_back(rng() % 2 ? ',' : '.');
        if (column > 70) {
            data.push_back('\r');
            data.push_back('\n');
            column = 0;
        } else {
            data.push_back(' ');
        }
    }
    data.resize(kSize);
    return data;
}

Bytes Binary()
{
    Bytes data;
    data.reserve(kSize);
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/x86_64-linux-gnu", ec))
        if (entry.is_regular_file(ec) && entry.path().string().find(".so") != std::string::npos)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        Bytes chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        data.insert(data.end(), chunk.begin(), chunk.begin() + std::min(chunk.size(), kSize - data.size()));
        if (data.size() == kSize)
            return data;
    }
    // Not enough libraries here: records of small numbers, zero runs and noise.
    std::mt19937 rng(77);
    std::geometric_distribution<int> small(0.1);
    while (data.size() < kSize) {
        const unsigned kind = rng() % 8;
        for (int i = 0; i < 64 && data.size() < kSize; ++i)
            data.push_back(kind < 3 ? 0 : kind < 6 ? static_cast<std::uint8_t>(small(rng)) : static_cast<std::uint8_t>(rng()));
    }
    return data;
}

struct Input {
    Bytes data;
    fs::path file;
};

const Input& GetInput(int which)
{
    static Input inputs[2];
    Input& in = inputs[which];
    if (in.data.empty()) {
        in.data = which == 0 ? TextLike() : Binary();
        in.file = fs::temp_directory_path() / (which == 0 ? "prefix_bench_text.dat" : "prefix_bench_binary.dat");
        std::ofstream(in.file, std::ios::binary).write(reinterpret_cast<const char*>(in.data.data()),
                                                       static_cast<std::streamsize>(in.data.size()));
    }
    return in;
}

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char* Name(int which)
{
    return which == 0 ? "text" : "binary";
}

// BuildCodes (counting, tree, code table) and coding into packed bits.
void BM_BuildCodesAndEncode(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    const Input& in = GetInput(which);
    PrefixCoderState coder;
    std::int64_t bits = 0;
    for (auto _ : state) {
        BuildCodes(coder, in.data, method);
        const PackedBits packed = EncodeByCodesPacked(coder, in.data);
        bits = packed.bitCount;
        benchmark::DoNotOptimize(packed.bytes.data());
    }
    state.SetLabel(std::string(Name(which)) + (method == 0 ? " Huffman" : " Shannon-Fano"));
    state.counters["ratio"] = 8.0 * static_cast<double>(in.data.size()) / static_cast<double>(bits);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.data.size()));
}

// Decoding the packed bits back by the tree restored from its packed form.
// The packed codes of an input by a method and the tree they are decoded by, restored from
// its packed form as a reader would.
struct DecodeCase {
    PackedBits packed;
    OwnedTree tree;
};

DecodeCase MakeDecodeCase(const Input& in, int method)
{
    PrefixCoderState coder;
    BuildCodes(coder, in.data, method);
    DecodeCase c;
    c.packed = EncodeByCodesPacked(coder, in.data);
    PrefixCoderState reader;
    c.tree = UnpackTree(reader, PackTree(coder.NodeList[0]));
    return c;
}

void BM_Decode(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    const Input& in = GetInput(which);
    const DecodeCase c = MakeDecodeCase(in, method);
    {
        std::vector<std::uint8_t> out;
        if (DecodeByTreePacked(c.packed, c.tree.get(), out) != DecodeOutcome::Complete || out != in.data) {
            state.SkipWithError("decoded data differ");
            return;
        }
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        DecodeByTreePacked(c.packed, c.tree.get(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::string(Name(which)) + (method == 0 ? " Huffman" : " Shannon-Fano"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.data.size()));
}

// Decoding as `huffman decompress` does: the bytes handed on in pieces (here dropped), so
// that no fresh memory for the output is in the figure.
void BM_DecodeToPieces(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    const Input& in = GetInput(which);
    const DecodeCase c = MakeDecodeCase(in, method);
    for (auto _ : state) {
        std::size_t total = 0;
        DecodeByTreePackedTo(c.packed.bytes.data(), c.packed.bitCount, c.tree.get(),
                             [&](std::span<const std::uint8_t> bytes) { total += bytes.size(); });
        if (total != in.data.size()) {
            state.SkipWithError("decoded another number of bytes");
            break;
        }
    }
    state.SetLabel(std::string(Name(which)) + (method == 0 ? " Huffman" : " Shannon-Fano"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.data.size()));
}

// The whole zstd -1 process compressing the same file to /dev/null.
void BM_Zstd1Process(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const Input& in = GetInput(which);
    if (std::system("command -v zstd >/dev/null 2>&1") != 0) {
        state.SkipWithError("zstd is not installed (bench/huffman/prefix_vs_zstd.sh installs it)");
        return;
    }
    const std::string command = "zstd -1 -q -c '" + in.file.string() + "' >/dev/null";
    const double before = ChildrenCpuSeconds();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("zstd failed");
            break;
        }
    }
    // The CPU column counts this process only; the child's own CPU time is the fair figure
    // beside ours when the machine is busy.
    state.counters["zstd_cpu_ms"] = benchmark::Counter(1000 * (ChildrenCpuSeconds() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.SetLabel(Name(which));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.data.size()));
}

} // namespace

BENCHMARK(BM_Zstd1Process)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BuildCodesAndEncode)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Decode)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DecodeToPieces)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The two 64 MiB files were written only for zstd to read.
    std::error_code ec;
    for (const char* name : {"prefix_bench_text.dat", "prefix_bench_binary.dat"})
        fs::remove(fs::temp_directory_path() / name, ec);
    return 0;
}

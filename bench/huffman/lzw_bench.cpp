// LZW coder speed on 64 MiB of text-like and of binary data, beside the `compress` tool (an
// LZW coder too) on the same bytes in the same run, when it is installed.
//
//   huffman_lzw_bench                       all benchmarks
//   bench/huffman/lzw_vs_compress.sh        installs compress, runs this, prints the ratios
//
// Our figures are the coder alone on bytes in memory; compress is timed as a whole process
// reading a file and writing to /dev/null. Besides the wall time, each benchmark gives the
// CPU time (user and system) per run as cpu_ms: on a busy machine that is the fairer figure.
#include "huffman/core/bit_io.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/lzw_encoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kSize = 64u << 20;

// Prose in Windows-1251: words built from common syllables, in Cyrillic and now and then in
// Latin letters, drawn with skewed frequencies, with spaces, punctuation and CR LF lines.
Bytes TextLike()
{
    std::mt19937 rng(1251);
    const char* consonants[2] = {"\xED\xF2\xF1\xF0\xE2\xEB\xEA\xEC\xE4\xEF\xE1\xE3\xE7\xF7\xE6\xF8",
                                 "tnsrhldcmfpgwybv"};
    const char* vowels[2] = {"\xEE\xE5\xE0\xE8\xF3\xFF\xFB\xFE", "eaoiuy"};
    std::vector<std::string> words(6000);
    for (std::string& w : words) {
        const int script = rng() % 6 == 0 ? 1 : 0;
        const std::size_t nc = std::char_traits<char>::length(consonants[script]);
        const std::size_t nv = std::char_traits<char>::length(vowels[script]);
        for (std::size_t syllables = 1 + rng() % 3 + rng() % 2; syllables > 0; --syllables) {
            // Skewed letter choice: low indexes are the common letters.
            w += consonants[script][(rng() % nc) * (rng() % nc) / nc];
            w += vowels[script][(rng() % nv) * (rng() % nv) / nv];
            if (rng() % 4 == 0)
                w += consonants[script][rng() % nc];
        }
    }
    Bytes text;
    text.reserve(kSize + 64);
    std::size_t column = 0;
    while (text.size() < kSize) {
        // Few words are common: the index is the cube of a uniform fraction.
        const double u = static_cast<double>(rng()) / 4294967296.0;
        const std::string& w = words[static_cast<std::size_t>(u * u * u * static_cast<double>(words.size()))];
        text.insert(text.end(), w.begin(), w.end());
        column += w.size() + 1;
        const unsigned r = rng() % 20;
        if (r == 0)
            text.push_back(',');
        else if (r == 1)
            text.push_back('.');
        if (column > 70) {
            text.push_back('\r');
            text.push_back('\n');
            column = 0;
        } else {
            text.push_back(' ');
        }
    }
    text.resize(kSize);
    return text;
}

// Program-like binary: little-endian records of small numbers, runs of zero padding, short
// repeated byte patterns and stretches of random bytes.
Bytes Binary()
{
    std::mt19937 rng(8086);
    Bytes data;
    data.reserve(kSize + 4096);
    std::vector<Bytes> patterns(64);
    for (Bytes& p : patterns) {
        p.resize(4 + rng() % 28);
        for (auto& b : p)
            b = static_cast<std::uint8_t>(rng());
    }
    while (data.size() < kSize) {
        switch (rng() % 4) {
        case 0:
            for (std::size_t n = 8 + rng() % 64; n > 0; --n) {
                const std::uint32_t v = rng() % (rng() % 4 == 0 ? 65536 : 256);
                for (int i = 0; i < 4; ++i)
                    data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
            break;
        case 1:
            data.insert(data.end(), rng() % 512, 0);
            break;
        case 2: {
            const Bytes& p = patterns[rng() % patterns.size()];
            for (std::size_t n = 1 + rng() % 8; n > 0; --n)
                data.insert(data.end(), p.begin(), p.end());
            break;
        }
        default:
            for (std::size_t n = rng() % 256; n > 0; --n)
                data.push_back(static_cast<std::uint8_t>(rng()));
            break;
        }
    }
    data.resize(kSize);
    return data;
}

struct Sample {
    Bytes input;
    PackedBits codes;
    std::string table;
    std::string file; // the input as a file, for compress
};

Sample& Get(int kind)
{
    static Sample samples[2];
    Sample& s = samples[kind];
    if (s.input.empty()) {
        s.input = kind == 0 ? TextLike() : Binary();
        LZWTables tables;
        std::int32_t count = -1, size = -1, first = 0, width = 0;
        LZWEncodePacked(tables, s.input, count, size, first, width, kLZWLimit, s.codes);
        s.table = SymbolTableBits(tables, count, first);
    }
    return s;
}

const char* Name(int kind)
{
    return kind == 0 ? "text" : "binary";
}

double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Encode(benchmark::State& state)
{
    const Sample& s = Get(static_cast<int>(state.range(0)));
    double cpu = 0;
    for (auto _ : state) {
        const double start = CpuMilliseconds();
        LZWTables tables;
        std::int32_t count = -1, size = -1, first = 0, width = 0;
        // The codes handed on piece by piece, as the program writes them to a file.
        const std::int64_t bits = LZWEncodePackedTo(tables, s.input, count, size, first, width, kLZWLimit,
                                                    [](std::span<const std::uint8_t> piece) {
                                                        benchmark::DoNotOptimize(piece.data());
                                                    });
        benchmark::DoNotOptimize(bits);
        cpu += CpuMilliseconds() - start;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = static_cast<double>(s.input.size()) / static_cast<double>(s.codes.bytes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.input.size()));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}

void Decode(benchmark::State& state)
{
    const Sample& s = Get(static_cast<int>(state.range(0)));
    double cpu = 0;
    bool same = true;
    for (auto _ : state) {
        const double start = CpuMilliseconds();
        LZWTables tables;
        const std::int32_t width = ReadSymbolTable(tables, s.table);
        MemoryStream out;
        LZWDecodePacked(tables, s.codes, width, kLZWLimit, out);
        cpu += CpuMilliseconds() - start;
        state.PauseTiming();
        same = same && out.bytes == s.input;
        out = {};
        state.ResumeTiming();
    }
    if (!same)
        state.SkipWithError("decoded bytes differ");
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = static_cast<double>(s.input.size()) / static_cast<double>(s.codes.bytes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.input.size()));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}

std::string TempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

std::vector<std::string> createdFiles;

// Runs compress with args, its output going to outputPath; returns its CPU time (user and
// system) in milliseconds, or a negative value when it fails.
double RunCompress(const std::vector<std::string>& args, const std::string& outputPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    std::string program = "compress";
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "compress", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The sample written to a file once, and compress's own output of it.
const std::string& SampleFile(int kind, bool compressed)
{
    static std::string files[2][2];
    std::string& plain = files[kind][0];
    if (plain.empty()) {
        plain = TempDir() + "/lzw_bench_" + std::to_string(getpid()) + "_" + Name(kind);
        const Sample& s = Get(kind);
        std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(s.input.data()),
                                                       static_cast<std::streamsize>(s.input.size()));
        files[kind][1] = plain + ".Z";
        createdFiles.push_back(plain);
        createdFiles.push_back(files[kind][1]);
        if (RunCompress({"-c", plain}, files[kind][1]) < 0)
            throw std::runtime_error("compress failed");
    }
    return files[kind][compressed ? 1 : 0];
}

// Times a whole compress process per iteration; its CPU time goes to the counter cpu_ms.
void Run(benchmark::State& state, const std::vector<std::string>& args)
{
    double cpu = 0;
    for (auto _ : state) {
        const double ms = RunCompress(args, "/dev/null");
        if (ms < 0) {
            state.SkipWithError("compress failed");
            break;
        }
        cpu += ms;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    // Every benchmark reports the same counters (the CSV report needs them): compress's ratio.
    std::ifstream packed(SampleFile(static_cast<int>(state.range(0)), true), std::ios::binary | std::ios::ate);
    state.counters["ratio"] = static_cast<double>(kSize) / static_cast<double>(std::max<std::streamoff>(packed.tellg(), 1));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
    state.SetLabel(Name(static_cast<int>(state.range(0))));
}

void CompressTool(benchmark::State& state)
{
    Run(state, {"-c", SampleFile(static_cast<int>(state.range(0)), false)});
}

void CompressToolDecode(benchmark::State& state)
{
    Run(state, {"-d", "-c", SampleFile(static_cast<int>(state.range(0)), true)});
}

} // namespace

int main(int argc, char** argv)
{
    const bool haveCompress = std::system("command -v compress > /dev/null 2>&1") == 0;
    for (int kind = 0; kind < 2; ++kind) {
        benchmark::RegisterBenchmark("LZWEncode", Encode)->Arg(kind)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (haveCompress)
            benchmark::RegisterBenchmark("compress", CompressTool)->Arg(kind)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("LZWDecode", Decode)->Arg(kind)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (haveCompress)
            benchmark::RegisterBenchmark("compress-d", CompressToolDecode)->Arg(kind)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    if (!haveCompress)
        std::fprintf(stderr, "compress is not installed: only the LZW coder is timed.\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& file : createdFiles)
        std::remove(file.c_str());
    return 0;
}

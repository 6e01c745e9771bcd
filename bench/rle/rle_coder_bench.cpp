// Throughput of RLEEncode and RLEDecode on 64 MiB of text-like, binary and run-heavy data.
// Figures are bytes of unpacked data per second of CPU time (the machine is shared), both ways.
//
//   build/bench/rle/rle_rle_coder_bench --benchmark_min_time=2
#include "bench/bench_data.h"
#include "rle/core/rle_coder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Each benchmark asks Input for a data kind by name, which builds 64 MiB on first use and keeps it
// for the rest of the run, so the encoder and decoder of a kind work on identical bytes. Both
// coder calls rewrite their buffer in place, so each iteration starts from a fresh copy made with
// the clock paused. Decode packs its input once before the loop and compares the last result with
// the original after it. Empty input marks a kind as unavailable and skips the benchmark.
constexpr std::size_t kSize = 64u << 20;

// The machine's own programs, in name order, up to kSize bytes; empty when there are fewer.
RleBytes MachineBinaries()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code overload, a directory that cannot be opened gives an empty loop instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/bin", error))
        if (entry.is_regular_file(error) && !entry.is_symlink(error))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the chosen bytes the same between runs while
    // the installed files stay the same.
    std::sort(files.begin(), files.end());
    RleBytes data;
    data.reserve(kSize);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        data.insert(data.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data.size() >= kSize) {
            data.resize(kSize);
            return data;
        }
    }
    return {};
}

// The returned reference stays valid as other kinds are added, because std::map does not move its
// elements on insertion.
const RleBytes& Input(const std::string& kind)
{
    static std::map<std::string, RleBytes> cache;
    auto it = cache.find(kind);
    if (it == cache.end()) {
        RleBytes data;
        if (kind == "text")
            data = bench_data::TextLikeData(kSize);
        else if (kind == "binary")
            data = bench_data::BinaryLikeData(kSize);
        else if (kind == "runs")
            data = bench_data::RunHeavyData(kSize);
        else
            data = MachineBinaries();
        it = cache.emplace(kind, std::move(data)).first;
    }
    return it->second;
}

void Encode(benchmark::State& state, const std::string& kind)
{
    const RleBytes& input = Input(kind);
    if (input.empty()) {
        state.SkipWithError("no data of this kind on this machine");
        return;
    }
    const RleBytes name = {'d', 'a', 't', 'a'};
    RleBytes stream;
    for (auto _ : state) {
        state.PauseTiming();
        stream = input;
        state.ResumeTiming();
        RLEEncode(name, stream);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    // Packed size relative to the input: 16 MiB left of 64 MiB shows as 25, and a value above 100
    // means the data grew.
    state.counters["packed_%"] = 100.0 * static_cast<double>(stream.size()) / static_cast<double>(input.size());
}

void Decode(benchmark::State& state, const std::string& kind)
{
    const RleBytes& input = Input(kind);
    if (input.empty()) {
        state.SkipWithError("no data of this kind on this machine");
        return;
    }
    RleBytes packed = input;
    RLEEncode({'d', 'a', 't', 'a'}, packed);
    RleBytes stream;
    for (auto _ : state) {
        state.PauseTiming();
        stream = packed;
        state.ResumeTiming();
        RleBytes name = {'?'};
        RLEDecode(stream, name);
        benchmark::DoNotOptimize(stream.data());
    }
    // Checked once, outside the timed loop, so the comparison costs nothing in the figure.
    if (stream != input)
        state.SkipWithError("round trip failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Encode, text, std::string("text"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, text, std::string("text"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, binary, std::string("binary"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, binary, std::string("binary"))->Unit(benchmark::kMillisecond);
// "usr_bin" matches no named branch in Input and so reaches the final else; a misspelt kind would
// land there too.
BENCHMARK_CAPTURE(Encode, usr_bin, std::string("usr_bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, usr_bin, std::string("usr_bin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, runs, std::string("runs"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, runs, std::string("runs"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

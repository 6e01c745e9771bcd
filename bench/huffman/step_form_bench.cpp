// The step-by-step window driven offscreen, timed as the user waits for it (wall-clock time):
// following a pack of a 100 KiB and a 1 MiB text by each method (recording the steps, filling
// the table) until the window is painted, and jumping to the last step of a megabyte's LZW
// trace.
//
//   build/bench/huffman/huffman_step_form_bench
//
// Texts are English-like lines (bench_data::TextLikeData) of the given size in KiB.
#include "bench/bench_data.h"
#include "bench/offscreen_bench_main.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/step_form.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// One window for every benchmark; it must go before the QApplication does.
std::unique_ptr<TStepForm> g_window;

TStepForm& Window()
{
    if (!g_window) {
        g_window = std::make_unique<TStepForm>();
        g_window->show();
        QApplication::processEvents();
    }
    return *g_window;
}

const std::vector<std::uint8_t>& Text(int kib)
{
    static std::map<int, std::vector<std::uint8_t>> cache;
    auto it = cache.find(kib);
    if (it == cache.end())
        it = cache.emplace(kib, bench_data::TextLikeData(static_cast<std::size_t>(kib) << 10)).first;
    return it->second;
}

// Everything the user sees after a command: pending events handled, the window painted.
void Settle(TStepForm& form)
{
    QApplication::processEvents();
    form.repaint();
}

const char* MethodName(int method)
{
    static const char* const names[] = {"Huffman", "Shannon-Fano", "LZW growing", "LZW one width", "LZW 256 symbols"};
    return names[method];
}

// Methods 0..2 as the window numbers them; 3 is LZW with codes of one width, 4 LZW with all
// 256 symbols.
void Follow(TStepForm& form, int kib, int method)
{
    form.Follow(Text(kib), static_cast<std::uint8_t>(method < 2 ? method : kMethodLZW), method != 3, method == 4);
}

void BM_Follow(benchmark::State& state)
{
    const int kib = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    TStepForm& form = Window();
    for (auto _ : state) {
        state.PauseTiming();
        form.Follow({}, kMethodHuffman, true, false);
        Settle(form);
        state.ResumeTiming();
        Follow(form, kib, method);
        Settle(form);
    }
    state.counters["rows"] = static_cast<double>(form.StepsView->model()->rowCount());
    state.SetLabel(MethodName(method));
}

// From the first row of a megabyte's LZW trace to the last and back, each painted.
void BM_JumpThroughBigTrace(benchmark::State& state)
{
    TStepForm& form = Window();
    Follow(form, 1024, 2);
    Settle(form);
    for (auto _ : state) {
        form.SetCurrentStep(form.StepCount() - 1);
        Settle(form);
        form.SetCurrentStep(0);
        Settle(form);
    }
    state.counters["rows"] = static_cast<double>(form.StepCount());
}

BENCHMARK(BM_Follow)
    ->ArgsProduct({{100, 1024}, {0, 1, 2, 3, 4}})
    ->ArgNames({"KiB", "method"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_JumpThroughBigTrace)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { g_window.reset(); });
}

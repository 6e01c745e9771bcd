// huffman's window driven offscreen, timed as the user waits for it (wall-clock time): packing
// a text by each method until the code list, the bit string and the labels are painted, and
// the window's answers while it holds the bit string of a megabyte (scrolling, Ctrl+A, copy).
// The teaching views: a view opened on the last pack, and a pack while views are open (less
// BM_PackText of the same size and method, that is what following the pack costs).
//
//   build/bench/huffman/huffman_huffman_window_bench
//
// Texts are English-like lines (bench_data::TextLikeData) of the given size in KiB.
#include "bench/bench_data.h"
#include "bench/offscreen_bench_main.h"
#include "common/text/cp1251.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/main_form.h"
#include "huffman/ui/view_windows.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace {

// One window for every benchmark; it must go before the QApplication does.
std::unique_ptr<TMainForm> g_window;

TMainForm& Window()
{
    if (!g_window) {
        g_window = std::make_unique<TMainForm>();
        g_window->show();
        QApplication::processEvents();
    }
    return *g_window;
}

const QString& Text(int kib)
{
    static std::map<int, QString> cache;
    auto it = cache.find(kib);
    if (it == cache.end())
        it = cache.emplace(kib, BytesToMemoText(bench_data::TextLikeData(static_cast<std::size_t>(kib) << 10))).first;
    return it->second;
}

// Everything the user sees after a command: pending events handled, the window painted.
void Settle(TMainForm& form)
{
    QApplication::processEvents();
    form.repaint();
}

// Holds the text in the memo, the method chosen, and nothing packed. Methods are numbered as
// MethodName numbers them: 0..2 as the window does, 3 LZW with codes of one width.
void PrepareText(TMainForm& form, int kib, int method)
{
    {
        const QSignalBlocker quiet(form.MethodCB);
        form.MethodCB->setCurrentIndex(method < 3 ? method : 2);
    }
    {
        const QSignalBlocker quiet(form.VarLengthCB);
        form.VarLengthCB->setChecked(method == 2);
    }
    if (form.FromMemo->memoText() != Text(kib))
        form.FromMemo->loadText(Text(kib));
    form.PackedMemo->clear();
    form.CodesLB->clear();
    Settle(form);
}

const char* MethodName(int method)
{
    static const char* const names[] = {"Huffman", "Shannon-Fano", "LZW growing", "LZW one width"};
    return names[method];
}

// Methods 0..2 as the window numbers them; 3 is LZW with codes of one width.
void BM_PackText(benchmark::State& state)
{
    const int kib = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    TMainForm& form = Window();
    for (auto _ : state) {
        state.PauseTiming();
        PrepareText(form, kib, method);
        state.ResumeTiming();
        form.PackBtnClick();
        Settle(form);
    }
    state.counters["bit_string_chars"] = static_cast<double>(form.PackedMemo->toPlainText().size());
    state.counters["list_items"] = static_cast<double>(form.CodesLB->count());
    state.SetLabel(MethodName(method));
}

// The window holding the bit string of a megabyte by Huffman, as after packing it.
TMainForm& BigWindow()
{
    TMainForm& form = Window();
    PrepareText(form, 1024, 0);
    form.PackBtnClick();
    Settle(form);
    return form;
}

void BM_ScrollBigBitString(benchmark::State& state)
{
    TMainForm& form = BigWindow();
    QScrollBar* bar = form.PackedMemo->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() < bar->maximum() ? bar->value() + bar->pageStep() : 0);
        Settle(form);
    }
}

void BM_SelectAllAndCopyBigBitString(benchmark::State& state)
{
    TMainForm& form = BigWindow();
    form.PackedMemo->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        QApplication::sendEvent(form.PackedMemo, &press);
        form.PackedMemo->copy();
        Settle(form);
    }
    if (QGuiApplication::clipboard()->text().size() != form.PackedMemo->toPlainText().size())
        state.SkipWithError("the copy is not the whole bit string");
}

// 0: the code tree, 1: the comparison, 2: the steps, 3: all three.
const char* ViewName(int view)
{
    static const char* const names[] = {"tree", "compare", "steps", "all three"};
    return names[view];
}

void CloseViews(TMainForm& form)
{
    delete form.Views->TreeForm;
    form.Views->TreeForm = nullptr;
    delete form.Views->CompareForm;
    form.Views->CompareForm = nullptr;
    delete form.Views->StepForm;
    form.Views->StepForm = nullptr;
}

void OpenViews(TMainForm& form, int view)
{
    if (view == 0 || view == 3)
        form.TreeBtnClick();
    if (view == 1 || view == 3)
        form.CompareBtnClick();
    if (view == 2 || view == 3)
        form.StepsBtnClick();
}

void RepaintViews(TMainForm& form)
{
    for (QWidget* shown : std::initializer_list<QWidget*>{form.Views->TreeForm, form.Views->CompareForm, form.Views->StepForm})
        if (shown != nullptr)
            shown->repaint();
}

void BM_OpenView(benchmark::State& state)
{
    const int kib = static_cast<int>(state.range(0));
    const int view = static_cast<int>(state.range(1));
    const int method = static_cast<int>(state.range(2));
    TMainForm& form = Window();
    CloseViews(form);
    PrepareText(form, kib, method);
    form.PackBtnClick();
    Settle(form);
    for (auto _ : state) {
        state.PauseTiming();
        CloseViews(form);
        Settle(form);
        state.ResumeTiming();
        OpenViews(form, view);
        Settle(form);
        RepaintViews(form);
    }
    CloseViews(form);
    state.SetLabel(std::string(ViewName(view)) + ", " + MethodName(method));
}

// Packs with views open; the text changes by one byte between packs, so that the comparison
// computes every time.
void BM_PackWithViewOpen(benchmark::State& state)
{
    const int kib = static_cast<int>(state.range(0));
    const int view = static_cast<int>(state.range(1));
    const int method = static_cast<int>(state.range(2));
    TMainForm& form = Window();
    CloseViews(form);
    PrepareText(form, kib, method);
    OpenViews(form, view);
    QString text = Text(kib);
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        changed = !changed;
        text[0] = changed ? QLatin1Char('#') : Text(kib)[0];
        form.FromMemo->loadText(text);
        Settle(form);
        state.ResumeTiming();
        form.PackBtnClick();
        Settle(form);
        RepaintViews(form);
    }
    CloseViews(form);
    state.SetLabel(std::string(ViewName(view)) + ", " + MethodName(method));
}

BENCHMARK(BM_OpenView)
    ->ArgsProduct({{100, 1024}, {0, 1, 2, 3}, {0, 2}})
    ->ArgNames({"KiB", "view", "method"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PackWithViewOpen)
    ->ArgsProduct({{100, 1024}, {0, 1, 2, 3}, {0, 2}})
    ->ArgNames({"KiB", "view", "method"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PackText)
    ->ArgsProduct({{100, 1024}, {0, 1, 2, 3}})
    ->ArgNames({"KiB", "method"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScrollBigBitString)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectAllAndCopyBigBitString)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { g_window.reset(); });
}

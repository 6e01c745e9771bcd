// rle's window driven offscreen, timed as the user waits for it (wall-clock time): packing a
// text until the hex view, the code line and both status lines are painted, unpacking the
// bytes back into the memo, and the window's answers to typing, Ctrl+A and scrolling while
// it holds a megabyte.
//
//   build/bench/rle/rle_rle_window_bench
//
// Texts are English-like lines (bench_data::TextLikeData) of the given size in KiB.
#include "bench/bench_data.h"
#include "bench/offscreen_bench_main.h"
#include "common/text/cp1251.h"
#include "common/ui/zq_hide_memo.h"
#include "rle/ui/hex_editor.h"
#include "rle/ui/main_form.h"
#include "common/ui/cp1251_memo.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTextDocument>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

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

// A key pressed and released in a control, as the keyboard delivers it.
void KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Everything the user sees after a command: pending events handled, the window painted.
void Settle(TMainForm& form)
{
    QApplication::processEvents();
    form.repaint();
}

void SetNotation(TMainForm& form, bool hex)
{
    (hex ? form.HexBtn : form.BinBtn)->setChecked(true);
}

// Holds the text in the memo and nothing in the hex view and the code line.
void PrepareText(TMainForm& form, int kib, bool hex)
{
    SetNotation(form, hex);
    if (form.Memo->document()->characterCount() - 1 != Text(kib).size() || form.Memo->toPlainText() != Text(kib))
        form.Memo->setPlainText(Text(kib));
    form.HexEditor->setData({});
    form.BinMemo->clear();
    Settle(form);
}

void BM_PackText(benchmark::State& state)
{
    const int kib = static_cast<int>(state.range(0));
    const bool hex = state.range(1) != 0;
    TMainForm& form = Window();
    for (auto _ : state) {
        state.PauseTiming();
        PrepareText(form, kib, hex);
        state.ResumeTiming();
        form.PackBtnClick();
        Settle(form);
    }
    state.counters["packed_bytes"] = static_cast<double>(form.HexEditor->dataSize());
    state.counters["code_line_chars"] = static_cast<double>(form.BinMemo->toPlainText().size());
    state.SetLabel(hex ? "hex" : "binary");
}

void BM_UnpackBytes(benchmark::State& state)
{
    const int kib = static_cast<int>(state.range(0));
    TMainForm& form = Window();
    PrepareText(form, kib, true);
    form.PackBtnClick();
    Settle(form);
    for (auto _ : state) {
        state.PauseTiming();
        form.Memo->clear();
        Settle(form);
        state.ResumeTiming();
        form.UnpackBtnClick();
        Settle(form);
    }
    if (form.Memo->toPlainText() != Text(kib))
        state.SkipWithError("the unpacked text differs from the packed one");
    state.counters["packed_bytes"] = static_cast<double>(form.HexEditor->dataSize());
}

// The window holding a packed megabyte and its code line, as after packing it.
TMainForm& BigWindow(bool hex)
{
    TMainForm& form = Window();
    PrepareText(form, 1024, hex);
    form.PackBtnClick();
    Settle(form);
    return form;
}

void BM_TypeIntoBigMemo(benchmark::State& state)
{
    TMainForm& form = BigWindow(true);
    form.Memo->setFocus();
    form.Memo->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        KeyClick(form.Memo, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        Settle(form);
    }
}

void BM_CtrlAInBigHexView(benchmark::State& state)
{
    TMainForm& form = BigWindow(true);
    form.HexEditor->setFocus();
    for (auto _ : state) {
        KeyClick(form.HexEditor, Qt::Key_A, Qt::ControlModifier, QString());
        Settle(form);
    }
}

void BM_ScrollBigCodeLine(benchmark::State& state)
{
    TMainForm& form = BigWindow(state.range(0) != 0);
    QScrollBar* bar = form.BinMemo->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() < bar->maximum() ? bar->value() + bar->pageStep() : 0);
        Settle(form);
    }
    state.SetLabel(state.range(0) != 0 ? "hex" : "binary");
}

void BM_NotationSwitchBig(benchmark::State& state)
{
    TMainForm& form = BigWindow(true);
    bool hex = true;
    for (auto _ : state) {
        hex = !hex;
        (hex ? form.HexBtn : form.BinBtn)->click();
        Settle(form);
    }
}

BENCHMARK(BM_PackText)
    ->ArgsProduct({{100, 1024}, {1, 0}})
    ->ArgNames({"KiB", "hex"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UnpackBytes)->Arg(100)->Arg(1024)->ArgName("KiB")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeIntoBigMemo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CtrlAInBigHexView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollBigCodeLine)->Arg(1)->Arg(0)->ArgName("hex")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NotationSwitchBig)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { g_window.reset(); });
}

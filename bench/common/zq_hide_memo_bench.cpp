// The shared plain-text viewer offscreen with texts of millions of characters, timed as the
// user waits for it (wall-clock time): a packed bit string ("1.01.000.1", codes of 1 to 12
// bits) and a code line of binary numbers set and painted, and the bit string shown,
// scrolled to its end, selected with Ctrl+A and copied with Ctrl+C.
//
//   build/bench/common/common_zq_hide_memo_bench
#include "bench/offscreen_bench_main.h"
#include "common/ui/zq_hide_memo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

// One viewer for every benchmark, sized and styled as a window's code pane; it must go
// before the QApplication does.
std::unique_ptr<TzqHideMemo> g_memo;

TzqHideMemo& Memo()
{
    if (!g_memo) {
        g_memo = std::make_unique<TzqHideMemo>();
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(16);
        g_memo->setFont(font);
        g_memo->resize(600, 200);
        g_memo->show();
        QApplication::processEvents();
    }
    return *g_memo;
}

// Codes of 1 to 12 bits joined by dots, about `size` characters, the same every run.
QString BitString(qsizetype size)
{
    QString text;
    text.reserve(size + 16);
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(1, 12);
    while (text.size() < size) {
        if (!text.isEmpty())
            text += QLatin1Char('.');
        for (int i = length(random); i > 0; --i)
            text += QLatin1Char(random() & 1 ? '1' : '0');
    }
    return text;
}

// Eight-digit binary numbers joined by single spaces, about `size` characters.
QString BinaryLine(qsizetype size)
{
    QString text;
    text.reserve(size + 9);
    for (unsigned b = 0; text.size() < size; ++b) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::number(b % 256, 2).rightJustified(8, QLatin1Char('0'));
    }
    return text;
}

const QString& Text(bool bits, qsizetype size)
{
    static std::map<std::pair<bool, qsizetype>, QString> cache;
    auto it = cache.find({bits, size});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(bits, size), bits ? BitString(size) : BinaryLine(size)).first;
    return it->second;
}

void KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

void Settle(QWidget& widget)
{
    QApplication::processEvents();
    widget.repaint();
}

// Setting a text until it is painted.
void BM_SetText(benchmark::State& state)
{
    const bool bits = state.range(0) != 0;
    const QString& text = Text(bits, state.range(1));
    TzqHideMemo& memo = Memo();
    for (auto _ : state) {
        state.PauseTiming();
        memo.clear();
        Settle(memo);
        state.ResumeTiming();
        memo.setPlainText(text);
        Settle(memo);
    }
    state.counters["chars"] = static_cast<double>(memo.toPlainText().size());
    state.counters["rows"] = static_cast<double>(memo.rowCount());
    state.SetLabel(bits ? "dotted bit string" : "binary numbers");
}

// What a pupil does with a packed text: it appears, the view goes to its end, everything
// is selected and copied.
void BM_ShowScrollSelectCopy(benchmark::State& state)
{
    const QString& text = Text(true, state.range(0));
    TzqHideMemo& memo = Memo();
    for (auto _ : state) {
        state.PauseTiming();
        memo.clear();
        QApplication::clipboard()->clear();
        Settle(memo);
        state.ResumeTiming();
        memo.setPlainText(text);
        Settle(memo);
        KeyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        Settle(memo);
        KeyClick(&memo, Qt::Key_A, Qt::ControlModifier);
        Settle(memo);
        KeyClick(&memo, Qt::Key_C, Qt::ControlModifier);
        Settle(memo);
    }
    if (QApplication::clipboard()->text() != text)
        state.SkipWithError("the copied text differs from the shown one");
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_ScrollPage(benchmark::State& state)
{
    TzqHideMemo& memo = Memo();
    memo.setPlainText(Text(true, 6'000'000));
    Settle(memo);
    for (auto _ : state) {
        KeyClick(&memo, Qt::Key_PageDown, Qt::NoModifier);
        Settle(memo);
    }
}

BENCHMARK(BM_SetText)
    ->Args({1, 6'000'000})
    ->Args({0, 10'000'000})
    ->ArgNames({"bits", "chars"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ShowScrollSelectCopy)->Arg(6'000'000)->ArgName("chars")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { g_memo.reset(); });
}

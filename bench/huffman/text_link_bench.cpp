// The link between huffman's two memos on a megabyte of text, driven offscreen and timed as
// the user waits for it (wall-clock time): a selection change in the text until the bit
// string's mark is painted, and a selection change in the bit string until the text's mark
// is painted; the selection moves across the text, so the mark scrolls as it goes.
//
//   build/bench/huffman/huffman_text_link_bench
#include "bench/bench_data.h"
#include "bench/offscreen_bench_main.h"
#include "common/text/cp1251.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/ui/main_form.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TMainForm> g_window;

// The window holding a packed megabyte by the method.
TMainForm& Packed(int method)
{
    if (!g_window) {
        g_window = std::make_unique<TMainForm>();
        g_window->show();
        g_window->FromMemo->loadText(BytesToMemoText(bench_data::TextLikeData(std::size_t{1} << 20)));
    }
    if (g_window->MethodCB->currentIndex() != method || g_window->PackedMemo->toPlainText().isEmpty()) {
        g_window->MethodCB->setCurrentIndex(method);  // packs again
        g_window->PackBtnClick();
    }
    QApplication::processEvents();
    return *g_window;
}

void BM_SelectInText(benchmark::State& state)
{
    TMainForm& form = Packed(static_cast<int>(state.range(0)));
    const int size = form.FromMemo->document()->characterCount() - 1;
    int at = 0;
    for (auto _ : state) {
        at = (at + 99991) % (size - 40);
        QTextCursor cursor = form.FromMemo->textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + 30, QTextCursor::KeepAnchor);
        form.FromMemo->setTextCursor(cursor);
        form.repaint();
    }
}
BENCHMARK(BM_SelectInText)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectInCodes(benchmark::State& state)
{
    TMainForm& form = Packed(static_cast<int>(state.range(0)));
    const qsizetype size = form.PackedMemo->toPlainText().size();
    qsizetype at = 0;
    for (auto _ : state) {
        at = (at + 999983) % (size - 100);
        form.PackedMemo->setSelection(at, 60);
        form.repaint();
    }
}
BENCHMARK(BM_SelectInCodes)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { g_window.reset(); });
}

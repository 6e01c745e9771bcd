// The link of rle's text and its packed bytes on a megabyte, driven offscreen and timed as the
// user waits for it (wall-clock time): a selection change in the text until the hex view's and
// the code line's marks are painted, and a selection change in the hex view or the code line
// until the other panes' marks are painted. The selection moves across the whole text, so the marks scroll as it goes.
//
//   build/bench/rle/rle_pack_link_bench
//
// The text is English-like lines (bench_data::TextLikeData) broken by runs of a repeated
// character (rules of dashes, indents, rows of zeros), so its packed form mixes run blocks with
// literal blocks of every length.
#include "bench/bench_data.h"
#include "bench/offscreen_bench_main.h"
#include "common/text/cp1251.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/zq_hide_memo.h"
#include "rle/ui/hex_editor.h"
#include "rle/ui/main_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextDocument>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TMainForm> g_window;

// Lines of text with a run of 3 to 60 equal characters after every 20 to 200 of them.
QString MixedText(std::size_t size)
{
    static constexpr char kRunCharacters[] = {' ', '-', '=', '*', '.', '0'};
    const std::vector<std::uint8_t> words = bench_data::TextLikeData(size);
    bench_data::Random random(7);
    std::vector<std::uint8_t> text;
    text.reserve(size);
    std::size_t taken = 0;
    while (text.size() < size && taken < words.size()) {
        const std::size_t piece = std::min<std::size_t>(20 + random.Below(181), words.size() - taken);
        text.insert(text.end(), words.begin() + static_cast<std::ptrdiff_t>(taken),
                    words.begin() + static_cast<std::ptrdiff_t>(taken + piece));
        taken += piece;
        text.insert(text.end(), 3 + random.Below(58),
                    static_cast<std::uint8_t>(kRunCharacters[random.Below(sizeof kRunCharacters)]));
    }
    text.resize(size);
    return BytesToMemoText(text);
}

void Settle(TMainForm& form)
{
    QApplication::processEvents();
    form.repaint();
}

// The window holding the packed megabyte, its code line in the notation asked for.
TMainForm& Packed(bool hex)
{
    if (!g_window) {
        g_window = std::make_unique<TMainForm>();
        g_window->show();
        g_window->Memo->loadText(MixedText(std::size_t{1} << 20));
        g_window->PackBtnClick();
    }
    if (g_window->HexBtn->isChecked() != hex)
        (hex ? g_window->HexBtn : g_window->BinBtn)->click();
    Settle(*g_window);
    return *g_window;
}

void Count(benchmark::State& state, const TMainForm& form, bool hex)
{
    const std::vector<std::uint8_t> packed = form.HexEditor->data();
    std::int64_t runs = 0;
    std::int64_t literals = 0;
    for (std::size_t at = 0; at < packed.size();) {
        const bool run = (packed[at] & 0x80) != 0;
        (run ? runs : literals) += 1;
        at += run ? 2 : 1 + (packed[at] & 0x7F);
    }
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
    state.counters["run_blocks"] = static_cast<double>(runs);
    state.counters["literal_blocks"] = static_cast<double>(literals);
    state.SetLabel(hex ? "hex" : "binary");
}

void KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// Thirty characters selected at a new place each time.
void BM_SelectInText(benchmark::State& state)
{
    const bool hex = state.range(0) != 0;
    TMainForm& form = Packed(hex);
    const int size = form.Memo->document()->characterCount() - 1;
    int at = 0;
    for (auto _ : state) {
        at = (at + 99991) % (size - 40);
        QTextCursor cursor = form.Memo->textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + 30, QTextCursor::KeepAnchor);
        form.Memo->setTextCursor(cursor);
        form.repaint();
    }
    Count(state, form, hex);
}
BENCHMARK(BM_SelectInText)->Arg(1)->Arg(0)->ArgName("hex")->Unit(benchmark::kMillisecond)->UseRealTime();

// The caret put on a byte at a new place each time (its block's characters light up), then a
// row of eight bytes selected from it with Shift+Down: two selection changes an iteration.
void BM_SelectInHexView(benchmark::State& state)
{
    TMainForm& form = Packed(true);
    const std::int64_t size = form.HexEditor->dataSize();
    std::int64_t at = 0;
    form.HexEditor->setFocus();
    for (auto _ : state) {
        at = (at + 99989) % (size - 16);
        form.HexEditor->setCaretPosition(at);
        form.repaint();
        KeyClick(form.HexEditor, Qt::Key_Down, Qt::ShiftModifier);
        form.repaint();
    }
    Count(state, form, true);
}
BENCHMARK(BM_SelectInHexView)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten numbers selected at a new place each time (as a drag ends).
void BM_SelectInCodeLine(benchmark::State& state)
{
    const bool hex = state.range(0) != 0;
    TMainForm& form = Packed(hex);
    const qsizetype step = hex ? 3 : 9;
    const qsizetype numbers = form.BinMemo->toPlainText().size() / step;
    qsizetype at = 0;
    for (auto _ : state) {
        at = (at + 99989) % (numbers - 16);
        form.BinMemo->setSelection(at * step, 10 * step - 1);
        form.repaint();
    }
    Count(state, form, hex);
}
BENCHMARK(BM_SelectInCodeLine)->Arg(1)->Arg(0)->ArgName("hex")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { g_window.reset(); });
}

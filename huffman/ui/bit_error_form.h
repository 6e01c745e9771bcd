#pragma once
// TBitErrorForm: the one-bit error experiment, a window of its own beside the main window. It
// shows the bit string of the last pack; a click on a bit flips it ("Случайная ошибка" flips
// one the random source chooses, "Сбросить" restores them all), and under it the text that
// the damaged bits decode to, with the same code tree or by the same LZW rules, the
// characters out of step marked, and a line of figures. All computing is the core's
// (bit_error.h); the window shows it.

#include "huffman/core/bit_error.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QWidget>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

class QLabel;
class QPushButton;

// The bit string: read-only; a click on a bit reports it. Between the codes of the damaged
// decoding stand dots, which are not bits.
class TBitStringView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TBitStringView(QWidget* parent = nullptr);

    // Shows bits, a dot before each code start in starts (ascending, 0 excluded), the bits of
    // marked stretches and the flipped bits drawn apart.
    void ShowBits(const std::string& bits, std::span<const std::int64_t> codeStarts,
                  std::span<const std::pair<std::int64_t, std::int64_t>> markedBits,
                  std::span<const std::int64_t> flipped);
    // How a flipped bit is drawn: a white digit in a dark red box, underlined. The box is far
    // darker than the page and than the yellow of damaged codes, so a flipped bit stands out by
    // lightness alone (to colour-blind eyes too), wherever it is.
    static QTextCharFormat FlippedFormat();
    // The position of bit in the text (dots counted), and the bit at a position (-1 for a dot).
    qsizetype PositionOfBit(std::int64_t bit) const;
    std::int64_t BitAt(qsizetype position) const;
    // The middle of bit's character in the viewport (after scrolling it into view).
    QPoint BitPoint(std::int64_t bit);

signals:
    void bitClicked(std::int64_t bit);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The position of each bit.
    std::vector<qsizetype> positions_;
};

class TBitErrorForm : public QWidget {
    Q_OBJECT
public:
    explicit TBitErrorForm(QWidget* parent = nullptr);

    // Starts the experiment on a pack of text by method (the main window's method index and
    // LZW options); the flips made before are dropped.
    void Follow(std::span<const std::uint8_t> text, int method, bool varLength, bool sym256);

    // The random source of "Случайная ошибка"; seeded from the clock at start, tests seed it.
    std::mt19937 Random;

    // Handlers.
    void BitsMemoClick(std::int64_t bit);
    void RandomBtnClick();
    void ResetBtnClick();

    const BitErrorExperiment& Experiment() const { return experiment_; }
    const BitErrorResult& Result() const { return result_; }

    // Controls, named by objectName as here.
    QLabel* HintLabel = nullptr;
    QLabel* PackLabel = nullptr;
    TBitStringView* BitsMemo = nullptr;
    QPushButton* RandomBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QLabel* TextCaption = nullptr;
    QPlainTextEdit* TextMemo = nullptr;
    QLabel* FiguresLabel = nullptr;

private:
    // Decodes the bits as they stand and shows everything.
    void ShowResult();
    void FitLeastSize();
    QString FiguresText() const;

    BitErrorExperiment experiment_;
    BitErrorResult result_;
};

#pragma once
// TFanoForm: the prefix-code workshop, a window of its own beside the main window. A pupil
// types a code table (or fills it from the main window's text and its Huffman or
// Shannon-Fano codes), sees at once whether it keeps the Fano condition (direct or reverse),
// its Kraft sum and its code tree with the free places, and solves the exam tasks: the
// shortest word for a letter, the fewest bits of a message, the least sum of lengths, the
// readings of a bit string. All computing is the core's (fano_tasks.h); this window only
// gathers the table and shows the results.

#include "huffman/core/fano_tasks.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TTreeView;

class TFanoForm : public QWidget {
    Q_OBJECT
public:
    // The tasks of TaskCB, in its order.
    enum Task { kTaskCheck, kTaskShortest, kTaskMessage, kTaskSum, kTaskDecode };
    // The columns of CodesTable.
    enum Column { kColumnLetter, kColumnWord, kColumnCount };

    explicit TFanoForm(QWidget* parent = nullptr);

    // The main window's text of the last pack (Windows-1251 bytes), for "Из текста" and the
    // buttons that fill its Huffman or Shannon-Fano codes.
    void SetSourceText(std::span<const std::uint8_t> text);

    // The table as typed: rows with a letter, words as they stand (a word of other characters
    // counts as no code and is named by the check).
    FanoTable Table() const;
    FanoCondition Condition() const;
    // Replaces the table (counts: one per entry, or empty for none; a count of 0 stands for
    // none given and leaves its cell empty, as a letter the solver added has no count).
    void SetTable(const FanoTable& table, const std::vector<std::int64_t>& counts = {});

    // A letter as the table shows it ("‹13›" for a control character) and back (-1 for a text
    // that is not one letter).
    static QString LetterCell(char32_t letter);
    static std::int64_t LetterOfCell(const QString& text);

    // Handlers.
    void UpdateCheck();
    void AddBtnClick();
    void RemoveBtnClick();
    void FromTextBtnClick();
    // method: kMethodHuffman or kMethodShannonFano.
    void FillCodesOf(int method);
    void TaskCBChange();
    void SolveBtnClick();

    // Controls, named by objectName as here.
    QComboBox* ConditionCB = nullptr;
    QTableWidget* CodesTable = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QPushButton* FromTextBtn = nullptr;
    QPushButton* HuffmanBtn = nullptr;
    QPushButton* ShannonFanoBtn = nullptr;
    QLabel* CheckLabel = nullptr;
    QComboBox* TaskCB = nullptr;
    QLabel* LettersLabel = nullptr;
    QLineEdit* LettersEdit = nullptr;
    QLabel* DataLabel = nullptr;
    QLineEdit* DataEdit = nullptr;
    QCheckBox* FillCB = nullptr;
    QPushButton* SolveBtn = nullptr;
    QLabel* AnswerLabel = nullptr;
    QPlainTextEdit* SolutionMemo = nullptr;
    QLabel* TreeCaption = nullptr;
    TTreeView* TreeView = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Draws the tree of table, lighting the paths to the words of lit (as written).
    void ShowTree(const FanoTable& table, const FanoTable& lit = {});
    std::vector<std::int64_t> Counts() const;
    void CopyCells() const;
    void PasteCells();

    std::vector<std::uint8_t> source_;
    bool filling_ = false;  // while the window itself fills the table
};

#pragma once
// THelpForm: the help window of both programs. It shows the program's help text (Qt rich
// text, HTML in UTF-8, carried as the resource ":/RHELP") in a caret-less viewer. The
// program creates it once, right after its main window, and shows it modally with exec()
// on F1 and the help button; closing hides it, so the next showing finds the text and its
// scroll position as they were left.

#include <QDialog>

class TzqHideRichEdit;

// The help window's caption in each program.
inline const QString kRleHelpCaption = QStringLiteral("Тренажер для изучения алгоритма сжатия RLE");
inline const QString kHuffmanHelpCaption =
    QStringLiteral("Тренажер для изучения алгоритмов сжатия Хаффмана и Шеннона-Фано");

class THelpForm : public QDialog {
    Q_OBJECT
public:
    // Loads the help text at once. A missing or unreadable resource leaves the viewer empty;
    // the program starts all the same.
    explicit THelpForm(const QString& caption, QWidget* parent = nullptr,
                       const QString& resource = QStringLiteral(":/RHELP"));

    TzqHideRichEdit* zqHideRichEdit1;

private:
    void FormCreate(const QString& resource);
};

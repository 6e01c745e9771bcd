#pragma once
// THelpForm: the help window of both programs. It shows the program's help text (Qt rich
// text, HTML in UTF-8, carried as the resource ":/RHELP") in a caret-less viewer. The
// program creates it once, right after its main window, and shows it modally with exec()
// on F1 and the help button; closing hides it, so the next showing finds the text and its
// scroll position as they were left.

#include <QDialog>

class TzqHideRichEdit;

// The help window's caption in each program, in Russian; the window shows it translated.
inline const QString kRleHelpCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("THelpForm", "Тренажер для изучения алгоритма сжатия RLE"));
inline const QString kHuffmanHelpCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("THelpForm", "Тренажер для изучения алгоритмов сжатия Хаффмана и Шеннона-Фано"));

// The resource of the help text in the interface's language: ":/RHELP" (Russian), or the one
// its translation names. Each program carries its own text under both names.
QString HelpResource();

class THelpForm : public QDialog {
    Q_OBJECT
public:
    // Loads the help text at once. A missing or unreadable resource leaves the viewer empty;
    // the program starts all the same.
    // caption is one of the captions above (shown translated).
    explicit THelpForm(const QString& caption, QWidget* parent = nullptr, const QString& resource = HelpResource());

    TzqHideRichEdit* zqHideRichEdit1;

private:
    void FormCreate(const QString& resource);
};

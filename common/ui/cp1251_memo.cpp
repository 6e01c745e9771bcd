#include "common/ui/cp1251_memo.h"

#include "common/text/cp1251.h"
#include "common/ui/zoom.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Above this many characters without a break opportunity, word wrapping is given up.
constexpr qsizetype kLongestWrappedWord = 4096;

qsizetype LongestWord(const QString& text)
{
    qsizetype longest = 0;
    qsizetype current = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u' ' || c == u'\t' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            current = 0;
        } else if (++current > longest) {
            longest = current;
        }
    }
    return longest;
}

QTextOption::WrapMode WrapFor(const QString& text)
{
    return LongestWord(text) > kLongestWrappedWord ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace

TCp1251Memo::TCp1251Memo(QWidget* parent) : QPlainTextEdit(parent) {}

void TCp1251Memo::loadText(const QString& text)
{
    const QTextOption::WrapMode wanted = WrapFor(text);
    if (wordWrapMode() != wanted) {
        // The old text goes first, so that it is not laid out again in the new mode; the
        // user sees one change, to the new text.
        {
            const QSignalBlocker quiet(this);
            clear();
        }
        setWordWrapMode(wanted);
    }
    setPlainText(text);
}

QString TCp1251Memo::memoText() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TCp1251Memo::chooseWrapFor(const QString& incoming)
{
    const QTextOption::WrapMode wanted = WrapFor(incoming);
    if (wordWrapMode() != wanted)
        setWordWrapMode(wanted);
}

void TCp1251Memo::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const QString held = typed.isEmpty() ? typed : ToCp1251Repertoire(typed);
    if (held == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), held,
                       event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TCp1251Memo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    const QString held = ToCp1251Repertoire(committed);
    if (held == committed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The preedit text is only shown while composing; what is committed is what stays.
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(held, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TCp1251Memo::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData held;
    held.setText(ToCp1251Repertoire(source->text()));
    // A long word pasted into a short text must not freeze the layout; a paste of ordinary
    // text keeps whatever wrapping the memo has.
    if (LongestWord(held.text()) > kLongestWrappedWord)
        chooseWrapFor(held.text());
    QPlainTextEdit::insertFromMimeData(&held);
}

void TCp1251Memo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    if (Zoom::Instance().Covers(this)) {
        menu->addSeparator();
        Zoom::Instance().AddZoomMenu(menu);
    }
    menu->exec(event->globalPos());
    delete menu;
}

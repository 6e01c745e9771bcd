/*
 * Three input overrides convert incoming text with ToCp1251Repertoire before QPlainTextEdit
 * inserts it, so the document is never rewritten afterwards.
 */
#include "main_form_memo.h"

#include "common/text/cp1251.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

TCp1251Memo::TCp1251Memo(QWidget* parent) : QPlainTextEdit(parent) {}

void TCp1251Memo::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Keys without text, such as arrows, skip conversion; held then equals typed and the original
    // event goes through.
    const QString held = typed.isEmpty() ? typed : ToCp1251Repertoire(typed);
    if (held == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), held,
                       event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&replaced);
    // The base class marked only the local copy, so its verdict is carried back for Qt to decide
    // whether the key propagates to the parent.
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
    // The constructor takes no commit text; the replacement range must come along too, or text the
    // input method meant to overwrite would remain.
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
    // Only plain text is carried over; other formats in source are left behind.
    QMimeData held;
    held.setText(ToCp1251Repertoire(source->text()));
    QPlainTextEdit::insertFromMimeData(&held);
}

#pragma once
// UserDialogs for tests: file dialogs answer from a queue of scripted replies, message boxes
// close at once, and every call is recorded (kind, title, text) so a test can assert the
// exact texts the user would have read.
//
//   ScriptedDialogs dialogs;
//   dialogs.expectOpenFile("/tmp/x/photo.jpg");
//   dialogs.expectSaveFile("");          // the user cancels the save dialog
//   ... drive the window ...
//   EXPECT_EQ(dialogs.texts(DialogKind::Warning), QStringList{"Файл ..."});
//   EXPECT_TRUE(dialogs.unexpected().isEmpty());
//
// A file dialog with no reply queued for it, or of another kind than the next reply, is
// unexpected: it is recorded, reported through onUnexpected (a test may route that to
// ADD_FAILURE), and answered with an empty name, as if the user had cancelled.

#include "common/ui/user_dialogs.h"

#include <QDebug>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

enum class DialogKind { OpenFile, SaveFile, Warning, Information, Error, Plain };

struct DialogCall {
    DialogKind kind;
    QString title;         // the file dialog's title; empty for message boxes
    QString text;          // the message; for file dialogs the answer given
    FileDialogOptions options;   // file dialogs only
};

class ScriptedDialogs final : public UserDialogs {
public:
    // Queues the answer of the next open or save dialog; an empty name means "cancel".
    void expectOpenFile(const QString& answer) { replies_.push_back({DialogKind::OpenFile, answer}); }
    void expectSaveFile(const QString& answer) { replies_.push_back({DialogKind::SaveFile, answer}); }

    const std::vector<DialogCall>& calls() const { return calls_; }
    // The texts of all calls of one kind, in order (for file dialogs: their titles).
    QStringList texts(DialogKind kind) const
    {
        QStringList result;
        for (const DialogCall& call : calls_)
            if (call.kind == kind)
                result << (isFileDialog(kind) ? call.title : call.text);
        return result;
    }
    // Descriptions of the unexpected calls; empty when the script matched.
    const QStringList& unexpected() const { return unexpected_; }
    // Replies queued but never asked for.
    int pendingReplies() const { return static_cast<int>(replies_.size()); }
    void clear()
    {
        calls_.clear();
        replies_.clear();
        unexpected_.clear();
    }

    // Called with a description of each unexpected call; by default a warning on stderr.
    std::function<void(const QString&)> onUnexpected = [](const QString& what) {
        qWarning().noquote() << "ScriptedDialogs:" << what;
    };

    void warning(QWidget*, const QString& text) override { message(DialogKind::Warning, text); }
    void information(QWidget*, const QString& text) override { message(DialogKind::Information, text); }
    void error(QWidget*, const QString& text) override { message(DialogKind::Error, text); }
    void plainMessage(QWidget*, const QString& text) override { message(DialogKind::Plain, text); }

protected:
    // Recorded with the folder the dialog starts in (options.folder is always set here).
    QString askOpenFileName(QWidget*, const FileDialogOptions& options) override { return fileDialog(DialogKind::OpenFile, options); }
    QString askSaveFileName(QWidget*, const FileDialogOptions& options) override { return fileDialog(DialogKind::SaveFile, options); }

private:
    struct Reply {
        DialogKind kind;
        QString answer;
    };

    static bool isFileDialog(DialogKind kind) { return kind == DialogKind::OpenFile || kind == DialogKind::SaveFile; }

    QString fileDialog(DialogKind kind, const FileDialogOptions& options)
    {
        QString answer;
        if (!replies_.empty() && replies_.front().kind == kind) {
            answer = replies_.front().answer;
            replies_.pop_front();
        } else {
            const QString what = QStringLiteral("unexpected %1 dialog \"%2\"")
                                     .arg(kind == DialogKind::OpenFile ? QStringLiteral("open") : QStringLiteral("save"),
                                          options.title);
            unexpected_ << what;
            if (onUnexpected)
                onUnexpected(what);
        }
        calls_.push_back({kind, options.title, answer, options});
        return answer;
    }

    void message(DialogKind kind, const QString& text) { calls_.push_back({kind, QString(), text, {}}); }

    std::deque<Reply> replies_;
    std::vector<DialogCall> calls_;
    QStringList unexpected_;
};

#pragma once
// Answering modal windows from a test: their exec() blocks the test's own code.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action on the next modal window once it shows (its exec() is running); gives up when
// owner goes. Should the action fail an assertion, the window is closed, so that the test
// reports the failure instead of waiting for its time limit.
inline void OnNextModal(QObject* owner, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        const QPointer<QWidget> watched = modal;
        action(modal);
        if (::testing::Test::HasFatalFailure() && watched && watched->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(watched.data()))
                dialog->reject();
            else
                watched->close();
        }
    });
    timer->start(10);
}

inline void OnNextModal(std::function<void(QWidget*)> action)
{
    OnNextModal(nullptr, std::move(action));
}

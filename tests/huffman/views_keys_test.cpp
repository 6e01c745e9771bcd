// The keys in the teaching views: Esc closes a view; F1 to F10 do from a view what they do in
// the main window, and are refused alike while a file job runs, when Esc in a view closes the
// view and leaves the job running.
#include "tests/huffman/views_fixture.h"

#include "common/ui/command_runner.h"
#include "common/ui/help_form.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/bit_error_form.h"
#include "huffman/ui/step_form.h"
#include "tests/support/on_next_modal.h"

#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class HuffmanViewKeysTest : public HuffmanViewsTest {
protected:
    // The views, opened by their keys in the main window.
    std::vector<QWidget*> openViews()
    {
        key(Qt::Key_F6);
        key(Qt::Key_F7);
        key(Qt::Key_F8);
        key(Qt::Key_F10);
        return {form_->Views->TreeForm, form_->Views->StepForm, form_->Views->CompareForm, form_->Views->BitErrorForm};
    }

    // A key pressed and released in view, where the user's focus is.
    static void keyIn(QWidget* view, Qt::Key k)
    {
        QApplication::setActiveWindow(view);
        QWidget* target = view->focusWidget() != nullptr ? view->focusWidget() : view;
        QTest::keyClick(target, k);
    }

    // Whether key in view opened a modal window; closes it.
    static bool opensModal(QWidget* view, Qt::Key k, QWidget** opened = nullptr)
    {
        bool seen = false;
        QObject owner;
        OnNextModal(&owner, [&](QWidget* modal) {
            seen = true;
            if (opened != nullptr)
                *opened = modal;
            modal->close();
        });
        keyIn(view, k);
        return seen;
    }
};

std::string NameOf(const QWidget* view) { return view->objectName().toStdString(); }

TEST_F(HuffmanViewKeysTest, EscClosesAViewAndTheFunctionKeysWorkFromIt)
{
    for (std::size_t which = 0; which < 4; ++which) {
        const std::vector<QWidget*> views = openViews();
        QWidget* view = views[which];
        ASSERT_NE(view, nullptr);
        SCOPED_TRACE(view->objectName().toStdString());

        // F4 packs the text of the main window.
        form_->FromMemo->loadText(QStringLiteral("abracadabra"));
        form_->PackedMemo->clear();
        keyIn(view, Qt::Key_F4);
        EXPECT_FALSE(form_->PackedMemo->toPlainText().isEmpty());

        // F6, F7, F8, F10 bring each view up again after it was closed.
        for (QWidget* other : views)
            if (other != view)
                other->close();
        const Qt::Key viewKeys[] = {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F10};
        for (std::size_t i = 0; i < views.size(); ++i) {
            keyIn(view, viewKeys[i]);
            EXPECT_TRUE(views[i]->isVisible()) << i;
        }

        // F1 shows the help; F2, F3 and F5 ask for their file (here refused by the user).
        QWidget* modal = nullptr;
        EXPECT_TRUE(opensModal(view, Qt::Key_F1, &modal));
        EXPECT_NE(qobject_cast<THelpForm*>(modal), nullptr);
        for (const Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5}) {
            dialogs_.expectOpenFile(QString());
            keyIn(view, k);
            EXPECT_EQ(dialogs_.pendingReplies(), 0) << k;
        }

        // Esc closes the view, and only it.
        keyIn(view, Qt::Key_Escape);
        EXPECT_FALSE(view->isVisible());
        for (QWidget* other : views) {
            if (other != view) {
                EXPECT_TRUE(other->isVisible()) << NameOf(other);
            }
        }
        EXPECT_TRUE(form_->isVisible());
    }
}

TEST_F(HuffmanViewKeysTest, DuringAFileJobTheKeysOfAViewAreRefusedAndEscOnlyClosesIt)
{
    for (std::size_t which = 0; which < 4; ++which) {
        const std::vector<QWidget*> views = openViews();
        QWidget* view = views[which];
        SCOPED_TRACE(view->objectName().toStdString());
        for (QWidget* other : views)
            if (other != view)
                other->close();
        form_->FromMemo->loadText(QStringLiteral("abracadabra"));
        form_->PackedMemo->clear();

        // A job that runs until the test lets it end, or until it is stopped.
        std::atomic<bool> finish{false};
        bool stopped = false;
        bool modalShown = false;
        QTimer::singleShot(0, form_.get(), [&] {
            ASSERT_TRUE(form_->Runner->jobRunning());
            QObject owner;
            OnNextModal(&owner, [&](QWidget* modal) {
                modalShown = true;
                modal->close();
            });
            for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F10})
                keyIn(view, k);
            QApplication::processEvents();
            keyIn(view, Qt::Key_Escape);
            EXPECT_FALSE(view->isVisible());
            EXPECT_TRUE(form_->Runner->jobRunning()) << "Esc in a view leaves the job running";
            finish = true;
        });
        const bool ran = form_->Runner->run([&] {
            form_->Runner->runJob([&](const FileProgress& progress) {
                while (!finish) {
                    if (!progress(0, 1)) {
                        stopped = true;
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        });
        EXPECT_TRUE(ran);
        EXPECT_FALSE(stopped);
        EXPECT_FALSE(modalShown) << "F1 is refused";
        EXPECT_TRUE(form_->PackedMemo->toPlainText().isEmpty()) << "F4 is refused";
        for (QWidget* other : views)
            EXPECT_FALSE(other->isVisible()) << "F6 to F10 are refused: " << NameOf(other);
    }
}

// Esc in the main window still stops the job.
TEST_F(HuffmanViewKeysTest, EscInTheMainWindowStopsTheJob)
{
    openViews();
    bool stopped = false;
    QTimer::singleShot(0, form_.get(), [&] {
        QApplication::setActiveWindow(form_.get());
        QTest::keyClick(form_->FromMemo, Qt::Key_Escape);
    });
    form_->Runner->run([&] {
        form_->Runner->runJob([&](const FileProgress& progress) {
            while (progress(0, 1))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = true;
        });
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(form_->Views->StepForm->isVisible()) << "the views stay";
}

TEST_F(HuffmanViewKeysTest, TheZoomButtonsWorkOnlyWithATree)
{
    struct Case {
        const char* what;
        QString text;
        int method;
        bool tree;
    };
    const Case cases[] = {
        {"a tree", QStringLiteral("abracadabra"), kMethodHuffman, true},
        {"LZW", QStringLiteral("abracadabra"), kMethodLZW, false},
        {"a Shannon-Fano tree", QStringLiteral("ab"), kMethodShannonFano, true},
        {"an empty text", QString(), kMethodShannonFano, false},
    };
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);
    const auto buttons = {tree->FitBtn, tree->ZoomInBtn, tree->ZoomOutBtn, tree->SaveBtn};
    // Nothing packed yet.
    for (QToolButton* button : buttons)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pack(c.text, c.method);
        for (QToolButton* button : buttons)
            EXPECT_EQ(button->isEnabled(), c.tree) << button->objectName().toStdString();
    }
}

} // namespace

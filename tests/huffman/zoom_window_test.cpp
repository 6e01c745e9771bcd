// huffman's zoom for a projector: at every step, in both languages, the main window, the views
// (the workshop and the one-bit error among them) and the help window show every caption whole
// with no control cut off or piled on another; the link marks and the clicked bits are where the
// pupil sees them; the pupil's text and results stay; the keys work from any window; a step the
// screen (1280 x 800 here) cannot hold is not offered while a window too large for it shows, and
// a view opened at such a step takes the zoom down; the step chosen is there again after a
// restart.
#include "huffman/ui/main_form.h"
#include "huffman/ui/view_windows.h"

#include "common/text/interface_language.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/help_form.h"
#include "common/ui/link_mark.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/ui/bit_error_form.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/fano_form.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_form.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/layout_faults.h"
#include "tests/support/zoom_steps_test.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// The wrapped lines cut short, of the windows whose wrapped texts are held to their height.
QStringList WrappedTextsOf(const QWidget* window)
{
    const bool held = qobject_cast<const TCompareForm*>(window) != nullptr || qobject_cast<const TBitErrorForm*>(window) != nullptr;
    return held ? ShortWrappedTexts(window) : QStringList();
}

// Each window's clipped captions and layout faults, under the window's title.
std::string Faults(const std::vector<QWidget*>& windows)
{
    QStringList problems;
    for (QWidget* window : windows)
        for (const QString& problem : ClippedTexts(window) + LayoutFaults(window) + WrappedTextsOf(window))
            problems << window->objectName() + QStringLiteral(": ") + problem;
    return problems.join(QLatin1Char('\n')).toStdString();
}

// Whether window, at its least size as it stands scaled to percent, fits its screen's available
// area inside the window's frame.
bool FitsAt(const QWidget* window, int percent)
{
    const double factor = Zoom::Instance().factor();
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QSize designed(static_cast<int>(std::lround(least.width() / factor)),
                         static_cast<int>(std::lround(least.height() / factor)));
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize available = window->screen()->availableGeometry().size() - (frame.isEmpty() ? QSize(8, 27) : frame);
    return ZoomFits(designed, percent, available);
}

QStringList Results(const TMainForm& form)
{
    QStringList results{form.FromMemo->memoText(), form.PackedMemo->toPlainText()};
    for (const QLabel* label : {form.ResLabel, form.BitsLabel, form.RatioLabel, form.MaxRatioLabel})
        results << label->text();
    for (int row = 0; row < form.CodesLB->count(); ++row)
        results << form.CodesLB->item(row)->text();
    return results;
}

// A zoom key pressed in widget, as the teacher presses it there.
void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QApplication::setActiveWindow(widget->window());
    QTest::keyClick(widget, key, modifiers);
}

class HuffmanZoomTest : public ZoomStepsTest {
protected:
    std::unique_ptr<TMainForm> ShowForm()
    {
        auto form = std::make_unique<TMainForm>(&dialogs_);
        form->HelpForm = new THelpForm(kHuffmanHelpCaption, form.get());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->FromMemo->loadText(QStringLiteral("abracadabra\nбарабан"));
        form->PackBtnClick();
        return form;
    }

    ScriptedDialogs dialogs_;
};

TEST_F(HuffmanZoomTest, EveryStepInBothLanguagesKeepsCaptionsWholeAndResultsKept)
{
    for (const InterfaceLanguage language : {InterfaceLanguage::Russian, InterfaceLanguage::English}) {
        const ScopedInterfaceLanguage scoped(language);
        Zoom::Instance().Reset();
        std::unique_ptr<TMainForm> form = ShowForm();
        form->Views->OpenTree();
        form->Views->OpenSteps();
        form->Views->OpenCompare();
        // The workshop and the one-bit error by their keys, as the pupil opens them.
        for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F10}) {
            QApplication::setActiveWindow(form.get());
            QTest::keyClick(form->FromMemo, key);
        }
        form->HelpForm->show();
        TViewWindows& views = *form->Views;
        ASSERT_NE(views.FanoForm, nullptr);
        ASSERT_NE(views.BitErrorForm, nullptr);
        const std::vector<QWidget*> windows{form.get(),     views.TreeForm, views.StepForm,    views.CompareForm,
                                            views.FanoForm, views.BitErrorForm, form->HelpForm};
        for (QWidget* window : windows)
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString();
        const QStringList results = Results(*form);
        const int designedFont = form->FromMemo->font().pixelSize();
        // The link marks of each method, as 100 % shows them: the codes of the text's second
        // character, and the characters of the code that the bit string's tenth character is in.
        std::map<int, std::pair<QString, LinkSpan>> designedMarks;

        for (const int percent : kZoomSteps) {
            // A shown window that the screen cannot hold at its least size scaled to the step
            // refuses the step; closed, it holds the step back no more. The workshop needs
            // 640 x 480 and the comparison some 750 x 500 at 100 % (its table whole, its wrapped
            // lines at that width): neither fits at 200 %.
            std::vector<QWidget*> tooLarge;
            for (QWidget* window : windows)
                if (window->isVisible() && !FitsAt(window, percent))
                    tooLarge.push_back(window);
            if (percent == 200) {
                for (QWidget* view : {static_cast<QWidget*>(views.FanoForm), static_cast<QWidget*>(views.CompareForm)})
                    EXPECT_FALSE(FitsAt(view, percent)) << view->objectName().toStdString() << " at 200 %";
            }
            if (!tooLarge.empty()) {
                Zoom::Instance().SetPercent(percent);
                EXPECT_NE(Zoom::Instance().percent(), percent) << tooLarge.front()->objectName().toStdString();
                for (QWidget* view : tooLarge)
                    view->close();
            }
            for (const int method : {kMethodHuffman, kMethodLZW}) {
                const std::string at = std::to_string(percent) + " %, method " + std::to_string(method)
                                       + (language == InterfaceLanguage::English ? ", English" : ", Russian");
                ASSERT_TRUE(Zoom::Instance().Offered(percent)) << at;
                Zoom::Instance().SetPercent(percent);
                form->MethodCB->setCurrentIndex(method);
                QApplication::processEvents();
                EXPECT_EQ(Zoom::Instance().percent(), percent);
                EXPECT_EQ(form->FromMemo->font().pixelSize(), designedFont * percent / 100) << at;
                std::vector<QWidget*> shown;
                for (QWidget* window : windows)
                    if (window->isVisible())
                        shown.push_back(window);
                EXPECT_EQ(Faults(shown), "") << at;

                // The link marks: each way, where the pupil sees the characters at this step.
                QTextCursor cursor = form->FromMemo->textCursor();
                cursor.setPosition(0);
                form->FromMemo->setTextCursor(cursor);
                cursor.setPosition(1);
                cursor.setPosition(2, QTextCursor::KeepAnchor);
                form->FromMemo->setTextCursor(cursor);
                const QString codes = form->PackedMemo->toPlainText().mid(
                    form->PackedMemo->linkMarkStart(), form->PackedMemo->linkMarkEnd() - form->PackedMemo->linkMarkStart());
                form->PackedMemo->ensureVisible(9);
                QTest::mouseClick(form->PackedMemo->viewport(), Qt::LeftButton, {},
                                  form->PackedMemo->characterRect(9).center());
                const LinkSpan letters = MemoLinkMark(form->FromMemo);
                if (percent == 100)
                    designedMarks[method] = {codes, letters};
                EXPECT_FALSE(codes.isEmpty()) << at;
                EXPECT_EQ(codes, designedMarks[method].first) << at;
                EXPECT_FALSE(letters.Empty()) << at;
                EXPECT_EQ(letters.From, designedMarks[method].second.From) << at;
                EXPECT_EQ(letters.To, designedMarks[method].second.To) << at;
                EXPECT_EQ(Faults(shown), "") << at << ", marked";

                // A click at a bit's place flips that bit, the first, one in the middle and the last.
                TBitErrorForm* bitError = views.BitErrorForm;
                const auto bits = static_cast<std::int64_t>(bitError->Experiment().Bits().size());
                ASSERT_GT(bits, 2) << at;
                for (const std::int64_t bit : {std::int64_t{0}, bits / 2, bits - 1}) {
                    QTest::mouseClick(bitError->BitsMemo->viewport(), Qt::LeftButton, {},
                                      bitError->BitsMemo->BitPoint(bit));
                    EXPECT_EQ(bitError->Experiment().Flipped(), std::vector<std::int64_t>{bit}) << at << ", bit " << bit;
                    bitError->ResetBtnClick();
                }

                // At the least size too.
                const QSize size = form->size();
                form->resize(form->minimumSize());
                // On X the window manager may answer an earlier resize after this one.
                EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == form->minimumSize(); }, 20000)) << at;
                EXPECT_EQ(Faults({form.get()}), "") << at << ", least size";
                form->resize(size);
                form->MethodCB->setCurrentIndex(kMethodHuffman);
                EXPECT_EQ(Results(*form), results) << at;
            }
        }
    }
}

TEST_F(HuffmanZoomTest, KeysStepFromAnyWindowWithinTheSteps)
{
    std::unique_ptr<TMainForm> form = ShowForm();
    form->FromMemo->moveCursor(QTextCursor::End);
    form->Views->OpenTree();
    struct Step {
        QWidget* where;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int percent;
    };
    const Step steps[] = {
        {form->FromMemo, Qt::Key_Equal, Qt::ControlModifier, 125},
        {form->PackedMemo, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 150},
        {form->Views->TreeForm, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 200},
        {form->CodesLB, Qt::Key_Equal, Qt::ControlModifier, 200},  // the largest step stays
        {form->FromMemo, Qt::Key_Minus, Qt::ControlModifier, 150},
        {form->Views->TreeForm, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 125},
        {form->FromMemo, Qt::Key_0, Qt::ControlModifier, 100},
        {form->FromMemo, Qt::Key_Minus, Qt::ControlModifier, 100},  // the smallest step stays
        {form->FromMemo, Qt::Key_Equal, Qt::NoModifier, 100},       // typed, not a zoom key
    };
    for (const Step& step : steps) {
        Press(step.where, step.key, step.modifiers);
        EXPECT_EQ(Zoom::Instance().percent(), step.percent) << step.where->objectName().toStdString() << " " << step.key;
    }
    EXPECT_EQ(form->FromMemo->memoText(), QStringLiteral("abracadabra\nбарабан="));
}

TEST_F(HuffmanZoomTest, AStepTheScreenCannotHoldIsNotOffered)
{
    std::unique_ptr<TMainForm> form = ShowForm();
    // The workshop needs at least 640 x 480 at 100 %: twice that is more than the screen.
    form->Views->OpenFano();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Views->FanoForm));
    const QSize available = form->screen()->availableGeometry().size();
    ASSERT_FALSE(ZoomFits(form->Views->FanoForm->minimumSize(), 200, available));
    EXPECT_TRUE(Zoom::Instance().Offered(150));
    EXPECT_FALSE(Zoom::Instance().Offered(200));

    QMenu menu;
    Zoom::Instance().AddZoomMenu(&menu);
    QStringList enabled;
    for (const int percent : kZoomSteps)
        if (menu.findChild<QAction*>(QStringLiteral("Zoom%1").arg(percent))->isEnabled())
            enabled << QString::number(percent);
    EXPECT_EQ(enabled, (QStringList{"100", "125", "150"}));

    Zoom::Instance().SetPercent(150);
    Press(form->FromMemo, Qt::Key_Equal);
    EXPECT_EQ(Zoom::Instance().percent(), 150);
    EXPECT_EQ(Faults({form->Views->FanoForm}), "");
    // Without the workshop the main window has room for 200 %: closed, or gone.
    form->Views->FanoForm->close();
    EXPECT_TRUE(Zoom::Instance().Offered(200));
    delete form->Views->FanoForm;
    form->Views->FanoForm = nullptr;
    EXPECT_TRUE(Zoom::Instance().Offered(200));
}

TEST_F(HuffmanZoomTest, AViewOpenedAtAStepTooLargeForItTakesTheZoomDown)
{
    std::unique_ptr<TMainForm> form = ShowForm();
    Zoom::Instance().SetPercent(200);
    ASSERT_EQ(Zoom::Instance().percent(), 200);
    struct Opening {
        Qt::Key key;
        QWidget* (*view)(const TViewWindows&);
        int percent;  // 0: the largest step the view fits at (its height there is near the screen's)
    };
    // The workshop first opened at 200 %, which it does not fit, and opened again there; the
    // comparison, filled with the figures of the last pack as it shows, likewise.
    const Opening openings[] = {
        {Qt::Key_F9, [](const TViewWindows& views) -> QWidget* { return views.FanoForm; }, 150},
        {Qt::Key_F9, [](const TViewWindows& views) -> QWidget* { return views.FanoForm; }, 150},
        {Qt::Key_F8, [](const TViewWindows& views) -> QWidget* { return views.CompareForm; }, 0},
        {Qt::Key_F8, [](const TViewWindows& views) -> QWidget* { return views.CompareForm; }, 0},
    };
    for (const Opening& opening : openings) {
        for (QWidget* view : form->Views->Views())
            if (view != nullptr)
                view->close();
        Zoom::Instance().SetPercent(200);
        ASSERT_EQ(Zoom::Instance().percent(), 200) << opening.key;
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form->FromMemo, opening.key);
        QWidget* view = opening.view(*form->Views);
        ASSERT_NE(view, nullptr) << opening.key;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        const int percent = Zoom::Instance().percent();
        if (opening.percent != 0) {
            EXPECT_EQ(percent, opening.percent) << opening.key;
        } else {
            EXPECT_LT(percent, 200) << opening.key;
            EXPECT_TRUE(FitsAt(view, percent)) << opening.key;
            const auto larger = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
            EXPECT_FALSE(larger != kZoomSteps.end() && FitsAt(view, *larger)) << opening.key << " at " << percent;
        }
        EXPECT_EQ(Faults({form.get(), view}), "") << opening.key;
        const QRect area = view->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(QRect(view->pos(), view->size()))) << opening.key;
    }
}

TEST_F(HuffmanZoomTest, TheMenuOfTheListsAndTheStepChosenThereAreRemembered)
{
    // The designed size scaled, rounded: the same when chosen live and when started with.
    const QSize at150(923, 710);
    {
        std::unique_ptr<TMainForm> form = ShowForm();
        QWidget* viewport = form->CodesLB->viewport();
        // The list's menu holds the zoom; its 150 % step is chosen.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            auto* step = menu->findChild<QAction*>(QStringLiteral("Zoom150"));
            ASSERT_NE(step, nullptr);
            step->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &event);
        EXPECT_EQ(Zoom::Instance().percent(), 150);
        // On X the window manager answers the resize when it comes to it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == at150; }, 20000)) << form->size().width() << "x"
                                                                                   << form->size().height();
    }
    // A restart: a new zoom reads the remembered step, and a new window starts at it.
    delete &Zoom::Instance();
    std::unique_ptr<TMainForm> form = ShowForm();
    EXPECT_EQ(Zoom::Instance().percent(), 150);
    EXPECT_EQ(form->FromMemo->font().pixelSize(), 24);
    EXPECT_EQ(form->size(), at150);
    EXPECT_EQ(Faults({form.get()}), "");
}

}  // namespace

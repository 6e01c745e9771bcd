// huffman's zoom for a projector: at every step, in both languages, the main window, the views
// and the help window show every caption whole with no control cut off or piled on another;
// the pupil's text and results stay; the keys work from any window; a step the screen (1280 x
// 800 here) cannot hold is not offered; and the step chosen is there again after a restart.
#include "huffman/ui/main_form.h"
#include "huffman/ui/view_windows.h"

#include "common/text/interface_language.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/help_form.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/fano_form.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_form.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/layout_faults.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each window's clipped captions and layout faults, under the window's title.
std::string Faults(std::initializer_list<QWidget*> windows)
{
    QStringList problems;
    for (QWidget* window : windows)
        for (const QString& problem : ClippedTexts(window) + LayoutFaults(window))
            problems << window->objectName() + QStringLiteral(": ") + problem;
    return problems.join(QLatin1Char('\n')).toStdString();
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

class HuffmanZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        Zoom::Instance().Reset();
    }
    void TearDown() override
    {
        Zoom::Instance().Reset();
        QLocale::setDefault(savedLocale_);
    }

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

    QLocale savedLocale_;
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
        form->HelpForm->show();
        QWidget* tree = form->Views->TreeForm;
        QWidget* steps = form->Views->StepForm;
        QWidget* compare = form->Views->CompareForm;
        for (QWidget* window : {tree, steps, compare, static_cast<QWidget*>(form->HelpForm)})
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QStringList results = Results(*form);
        const int designedFont = form->FromMemo->font().pixelSize();

        for (const int percent : kZoomSteps) {
            for (const int method : {kMethodHuffman, kMethodLZW}) {
                const std::string at = std::to_string(percent) + " %, method " + std::to_string(method)
                                       + (language == InterfaceLanguage::English ? ", English" : ", Russian");
                // The comparison needs some 450 px of height at 100 %: at 200 % the screen may
                // not hold it, and then the step is refused.
                if (percent == 200 && !Zoom::Instance().Offered(percent)) {
                    Zoom::Instance().SetPercent(percent);
                    EXPECT_EQ(Zoom::Instance().percent(), 150) << at;
                    continue;
                }
                ASSERT_TRUE(Zoom::Instance().Offered(percent)) << at;
                Zoom::Instance().SetPercent(percent);
                form->MethodCB->setCurrentIndex(method);
                QApplication::processEvents();
                EXPECT_EQ(Zoom::Instance().percent(), percent);
                EXPECT_EQ(form->FromMemo->font().pixelSize(), designedFont * percent / 100) << at;
                EXPECT_EQ(Faults({form.get(), tree, steps, compare, form->HelpForm}), "") << at;
                // At the least size too.
                const QSize size = form->size();
                form->resize(form->minimumSize());
                QApplication::processEvents();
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
    // Without the workshop the main window has room for 200 %.
    form->Views->FanoForm->close();
    delete form->Views->FanoForm;
    form->Views->FanoForm = nullptr;
    EXPECT_TRUE(Zoom::Instance().Offered(200));
}

TEST_F(HuffmanZoomTest, TheMenuOfTheListsAndTheStepChosenThereAreRemembered)
{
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
    }
    // A restart: a new zoom reads the remembered step, and a new window starts at it.
    delete &Zoom::Instance();
    std::unique_ptr<TMainForm> form = ShowForm();
    EXPECT_EQ(Zoom::Instance().percent(), 150);
    EXPECT_EQ(form->FromMemo->font().pixelSize(), 24);
    EXPECT_EQ(Faults({form.get()}), "");
}

}  // namespace

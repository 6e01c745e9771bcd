// rle's zoom for a projector: at every step, in both languages, the main window and the help
// window show every caption whole with no control cut off or piled on another (at the window's
// size and at its least), before and after packing and with the bytes edited; the text, the
// packed bytes, the code line and the ratio stay; the keys work in every pane of the window and
// the «Масштаб» menus of the text and the code line choose a step.
#include "rle/ui/main_form.h"

#include "common/text/interface_language.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/help_form.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "rle/ui/hex_editor.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/layout_faults.h"
#include "tests/support/zoom_steps_test.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The window's clipped captions and layout faults, and a status line's text running under the
// field at its right end (the field is a part of the line, so the layout check does not see it).
std::string Faults(const TMainForm& form)
{
    QStringList problems = ClippedTexts(&form) + LayoutFaults(&form);
    for (const QLabel* bar : {form.StatusBar1, form.StatusBar2}) {
        const QLabel* field = bar == form.StatusBar1 ? form.LinkLabel : form.EditModeLabel;
        if (bar->contentsRect().right() >= field->x())
            problems << QStringLiteral("the text of %1 runs under %2 (to %3 px, the field starts at %4)")
                            .arg(bar->objectName(), field->objectName())
                            .arg(bar->contentsRect().right())
                            .arg(field->x());
    }
    return problems.join(QLatin1Char('\n')).toStdString();
}

QStringList Results(const TMainForm& form)
{
    const std::vector<std::uint8_t> bytes = form.HexEditor->data();
    return {form.Memo->memoText(),
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex(' '),
            form.BinMemo->toPlainText(),
            form.StatusBar1->text(),
            form.StatusBar2->text(),
            form.LinkLabel->text()};
}

// What X delivers for a key pressed with Ctrl: the key with the keysym and the key code of
// the physical key (pc105), as the Russian layout gives them too, so that the zoom recognises
// the key by them on a real display as well.
struct ZoomKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    quint32 keysym;
    quint32 keyCode;
    QString text;
};

void Press(QWidget* widget, const ZoomKey& key)
{
    QApplication::setActiveWindow(widget->window());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key.key, key.modifiers, key.keyCode, key.keysym, 0, key.text);
        QApplication::sendEvent(widget, &event);
    }
}

// Opens the context menu of widget (a viewport's parent for a scroll area) and chooses the
// step percent under its «Масштаб»; empty, or what went wrong.
std::string ChooseInMenu(QWidget* widget, int percent)
{
    std::string fault;
    QTimer::singleShot(0, [&fault, percent] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            fault = "no menu";
            return;
        }
        auto* steps = menu->findChild<QMenu*>(QStringLiteral("ZoomMenu"));
        auto* step = menu->findChild<QAction*>(QStringLiteral("Zoom%1").arg(percent));
        if (steps == nullptr || step == nullptr)
            fault = "no «Масштаб» in the menu";
        else if (!step->isEnabled())
            fault = "the step is disabled";
        else
            step->trigger();
        menu->close();
    });
    QWidget* receiver = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        receiver = area->viewport();
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QApplication::sendEvent(receiver, &event);
    return fault;
}

class RleZoomTest : public ZoomStepsTest {
protected:
    std::unique_ptr<TMainForm> ShowForm()
    {
        auto form = std::make_unique<TMainForm>(&dialogs_);
        form->HelpForm = new THelpForm(kRleHelpCaption, form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    ScriptedDialogs dialogs_;
};

TEST_F(RleZoomTest, EveryStepInBothLanguagesKeepsCaptionsWholeAndResultsKept)
{
    // The states a pupil brings the window to, one after the other.
    struct State {
        const char* what;
        std::function<void(TMainForm&)> reach;
        bool linkOff;  // the text's status line tells that the link is off
    };
    const State states[] = {
        {"empty", [](TMainForm&) {}, false},
        {"packed",
         [](TMainForm& form) {
             form.Memo->loadText(QStringLiteral("AAAAAAAB CD\nбарабан ааааааа"));
             form.PackBtnClick();
         },
         false},
        {"bytes edited",
         [](TMainForm& form) {
             // An edit of the bytes switches the link off, and the text's status line says so.
             form.HexEditor->setFocus();
             form.HexEditor->setCaretPosition(1);
             QTest::keyClicks(form.HexEditor, QStringLiteral("42"));
         },
         true},
    };
    for (const InterfaceLanguage language : {InterfaceLanguage::Russian, InterfaceLanguage::English}) {
        const ScopedInterfaceLanguage scoped(language);
        Zoom::Instance().Reset();
        std::unique_ptr<TMainForm> form = ShowForm();
        form->HelpForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->HelpForm));
        const int designedFont = form->Memo->font().pixelSize();
        for (const State& state : states) {
            Zoom::Instance().Reset();
            state.reach(*form);
            ASSERT_EQ(form->LinkLabel->text().isEmpty(), !state.linkOff) << state.what;
            const QStringList results = Results(*form);
            for (const int percent : kZoomSteps) {
                const std::string at = std::to_string(percent) + " %, " + state.what
                                       + (language == InterfaceLanguage::English ? ", English" : ", Russian");
                ASSERT_TRUE(Zoom::Instance().Offered(percent)) << at;
                Zoom::Instance().SetPercent(percent);
                QApplication::processEvents();
                EXPECT_EQ(Zoom::Instance().percent(), percent) << at;
                EXPECT_EQ(form->Memo->font().pixelSize(), designedFont * percent / 100) << at;
                // Both texts of the edit mode's field, at the window's size and at its least.
                for (int mode = 0; mode < 2; ++mode) {
                    const std::string in = at + ", " + form->EditModeLabel->text().toStdString();
                    EXPECT_EQ(Faults(*form), "") << in;
                    const QSize size = form->size();
                    form->resize(form->minimumSize());
                    // On X the window manager may answer an earlier resize after this one.
                    EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == form->minimumSize(); }, 20000)) << in;
                    EXPECT_EQ(Faults(*form), "") << in << ", least size";
                    form->resize(size);
                    form->HexEditor->setInsertMode(!form->HexEditor->insertMode());
                }
                QStringList helpFaults = ClippedTexts(form->HelpForm) + LayoutFaults(form->HelpForm);
                EXPECT_EQ(helpFaults.join(QLatin1Char('\n')).toStdString(), "") << at << ", help";
                EXPECT_EQ(Results(*form), results) << at;
            }
        }
    }
}

TEST_F(RleZoomTest, KeysStepFromEveryPaneWithinTheSteps)
{
    std::unique_ptr<TMainForm> form = ShowForm();
    form->Memo->loadText(QStringLiteral("AAAAB"));
    form->PackBtnClick();
    form->Memo->moveCursor(QTextCursor::End);
    const QStringList results = Results(*form);

    const ZoomKey equal{"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, 0x3d, 21, QStringLiteral("=")};
    const ZoomKey plus{"Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 0x2b, 21, QStringLiteral("+")};
    const ZoomKey keypadPlus{"Ctrl+keypad +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 0xffab, 86,
                             QStringLiteral("+")};
    const ZoomKey minus{"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, 0x2d, 20, QStringLiteral("-")};
    const ZoomKey keypadMinus{"Ctrl+keypad -", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 0xffad, 82,
                              QStringLiteral("-")};
    const ZoomKey zero{"Ctrl+0", Qt::Key_0, Qt::ControlModifier, 0x30, 19, QStringLiteral("0")};
    const ZoomKey typedEqual{"=", Qt::Key_Equal, Qt::NoModifier, 0x3d, 21, QStringLiteral("=")};
    const ZoomKey altEqual{"Ctrl+Alt+=", Qt::Key_Equal, Qt::ControlModifier | Qt::AltModifier, 0x3d, 21,
                           QStringLiteral("=")};
    struct Step {
        QWidget* where;
        const ZoomKey& key;
        int percent;
    };
    const Step steps[] = {
        {form->Memo, equal, 125},
        {form->HexEditor, plus, 150},
        {form->BinMemo, keypadPlus, 200},
        {form->HexEditor, equal, 200},  // the largest step stays
        {form->HexEditor, minus, 150},
        {form->BinMemo, keypadMinus, 125},
        {form->HelpForm, plus, 150},
        {form->HexEditor, zero, 100},
        {form->Memo, minus, 100},  // the smallest step stays
        {form->HexEditor, altEqual, 100},  // not a zoom key
        {form->BinMemo, typedEqual, 100},
    };
    for (const Step& step : steps) {
        if (step.where == form->HelpForm) {
            form->HelpForm->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form->HelpForm));
        }
        Press(step.where, step.key);
        EXPECT_EQ(Zoom::Instance().percent(), step.percent) << step.where->objectName().toStdString() << " " << step.key.name;
    }
    // No zoom key typed anything into the text or the bytes.
    EXPECT_EQ(Results(*form), results);
}

TEST_F(RleZoomTest, TheMenusOfTheTextAndTheCodeLineChooseTheStep)
{
    std::unique_ptr<TMainForm> form = ShowForm();
    form->Memo->loadText(QStringLiteral("AAAAB"));
    form->PackBtnClick();
    struct Choice {
        QWidget* where;
        int percent;
    };
    const Choice choices[] = {{form->Memo, 150}, {form->BinMemo, 200}, {form->Memo, 100}, {form->BinMemo, 125}};
    for (const Choice& choice : choices) {
        EXPECT_EQ(ChooseInMenu(choice.where, choice.percent), "") << choice.where->objectName().toStdString();
        EXPECT_EQ(Zoom::Instance().percent(), choice.percent) << choice.where->objectName().toStdString();
    }
    EXPECT_EQ(Faults(*form), "");
}

}  // namespace

#pragma once
// The main window of huffman shown offscreen under Russian settings, with the teaching views
// opened from it as the user opens them: the fixture of the views' window tests.

#include "common/ui/cp1251_memo.h"
#include "common/ui/scripted_dialogs.h"
#include "huffman/ui/bit_error_form.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/fano_form.h"
#include "huffman/ui/main_form.h"
#include "huffman/ui/tree_form.h"
#include "huffman/ui/tree_view.h"
#include "huffman/ui/view_windows.h"
#include "tests/support/layout_faults.h"
#include "tests/support/shown_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class HuffmanViewsTest : public ShownFormTest<TMainForm> {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(dialogs_.unexpected().isEmpty());
        ShownFormTest::TearDown();
    }

    // Chooses the method and options, loads text and packs it.
    void pack(const QString& text, int method, bool varLength = false, bool sym256 = false)
    {
        form_->FromMemo->loadText(text);
        form_->VarLengthCB->setChecked(varLength);
        form_->Sym256CB->setChecked(sym256);
        form_->MethodCB->setCurrentIndex(method);
        form_->PackBtnClick();
    }

    // A function key released in the main window, as the user presses it there.
    void key(Qt::Key k)
    {
        QApplication::setActiveWindow(form_.get());
        form_->FromMemo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form_->FromMemo, k);
    }

    TTreeForm* openTree()
    {
        key(Qt::Key_F6);
        EXPECT_NE(form_->Views->TreeForm, nullptr);
        return form_->Views->TreeForm;
    }

    TCompareForm* openCompare()
    {
        key(Qt::Key_F8);
        EXPECT_NE(form_->Views->CompareForm, nullptr);
        return form_->Views->CompareForm;
    }

    TFanoForm* openFano()
    {
        key(Qt::Key_F9);
        EXPECT_NE(form_->Views->FanoForm, nullptr);
        return form_->Views->FanoForm;
    }

    // Waits until it shows: its bits are clicked at their painted places.
    TBitErrorForm* openBitError()
    {
        key(Qt::Key_F10);
        TBitErrorForm* form = form_->Views->BitErrorForm;
        EXPECT_NE(form, nullptr);
        if (form != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    QStringList labels() const
    {
        return {form_->ResLabel->text(), form_->BitsLabel->text(), form_->RatioLabel->text(),
                form_->MaxRatioLabel->text()};
    }

};

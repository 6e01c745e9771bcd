#pragma once
// The main window of huffman shown offscreen under Russian settings, with the teaching views
// opened from it as the user opens them: the fixture of the views' window tests.

#include "common/ui/cp1251_memo.h"
#include "common/ui/scripted_dialogs.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/main_form.h"
#include "huffman/ui/view_windows.h"
#include "huffman/ui/tree_form.h"
#include "huffman/ui/fano_form.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include "huffman/ui/tree_view.h"
#include "tests/support/layout_faults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class HuffmanViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        form_ = std::make_unique<TMainForm>(&dialogs_);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    void TearDown() override
    {
        EXPECT_TRUE(dialogs_.unexpected().isEmpty());
        form_.reset();
        QLocale::setDefault(savedLocale_);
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

    QStringList labels() const
    {
        return {form_->ResLabel->text(), form_->BitsLabel->text(), form_->RatioLabel->text(),
                form_->MaxRatioLabel->text()};
    }

    QLocale savedLocale_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TMainForm> form_;
};

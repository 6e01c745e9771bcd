#pragma once
// The fixture of the window tests: a program's main window as a pupil finds it, under Russian
// settings, shown and active, talking through scripted dialogs. The locale is put back when
// the test ends.

#include "common/ui/scripted_dialogs.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

template <typename Form>
class ShownFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        form_ = std::make_unique<Form>(&dialogs_);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    void TearDown() override
    {
        form_.reset();
        QLocale::setDefault(savedLocale_);
    }

    QLocale savedLocale_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<Form> form_;
};

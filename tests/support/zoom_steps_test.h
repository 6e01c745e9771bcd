#pragma once
// Window tests across the zoom's steps: each test starts at 100 % under Russian settings and
// leaves the zoom and the locale as it found them, whichever steps it went through.

#include "common/ui/zoom.h"

#include <QLocale>

#include <gtest/gtest.h>

class ZoomStepsTest : public ::testing::Test {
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

private:
    QLocale savedLocale_;
};

// Main of every test program that needs Qt: a QApplication on the offscreen platform, under the
// locale of the environment (a Russian one from ctest), then GoogleTest. Core tests link GoogleTest's own main instead and need no Qt at all.
#include "tests/support/test_locale.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!UseTheLocaleOfTheEnvironment(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, caches and the file dialogs' history go to a test folder
    // (~/.qttest/...), never into the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    // The programs' own settings (the zoom) go to a folder of this run alone, so that test
    // programs running side by side never see each other's, and nothing stays behind.
    const QTemporaryDir settings;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

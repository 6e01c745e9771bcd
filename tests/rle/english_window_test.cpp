// rle's window in English: every caption fits the designed layout (as the Russian ones do),
// and the window, its results and its help speak English; Russian again after switching back.
#include "rle/ui/main_form.h"

#include "common/text/interface_language.h"
#include "common/ui/help_form.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zq_hide_rich_edit.h"
#include "common/version.h"
#include "tests/support/clipped_texts.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One row per interface language, with what the window should show when it is built under that
// language. The strings are compared whole, but helpStart serves twice: it is the help window's
// entire title and also the beginning of the help text.
struct Expected {
    InterfaceLanguage language;
    QString title;
    QString openButton;
    QString status2;    // after packing "aaaab"
    QString helpStart;  // the help's first heading
};

TEST(RleInEnglish, CaptionsFitAndTextsFollowTheLanguage)
{
    // A default-constructed QLocale copies the current default, so this has to come before
    // setDefault; the last line of the test puts it back for later tests.
    const QLocale savedLocale;
    // Fixed for both rows, so that text formatted through the default locale does not vary with
    // the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // "aaaab" is 5 bytes and packs to 4, hence the ratio 5 / 4 = 1.25 in both rows.
    const Expected cases[] = {
        {InterfaceLanguage::English, QStringLiteral("RLE Compression Algorithm. Version " ZQ_VERSION),
         QStringLiteral(" Compress file   "), QStringLiteral("4 bytes (compression ratio = 1.25)"),
         QStringLiteral("RLE Compression Trainer")},
        {InterfaceLanguage::Russian, QStringLiteral("Алгоритм сжатия RLE. Версия " ZQ_VERSION),
         QStringLiteral(" Сжать файл    "), QStringLiteral("4 байта (коэффициент сжатия = 1.25)"),
         QStringLiteral("Тренажер для изучения алгоритма сжатия RLE")},
    };
    for (const Expected& c : cases) {
        // Set before the form is constructed and, being declared first, destroyed after it, so the
        // form lives wholly within one language.
        const ScopedInterfaceLanguage language(c.language);
        ScriptedDialogs dialogs;
        TMainForm form(&dialogs);
        form.HelpForm = new THelpForm(kRleHelpCaption, &form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const std::string name = c.title.toStdString();

        EXPECT_EQ(form.windowTitle(), c.title);
        EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("OpenBtn1"))->text(), c.openButton);
        // Joined into one string so that a failure prints the clipped captions themselves and not
        // just their count.
        EXPECT_EQ(ClippedTexts(&form).join(QLatin1Char('\n')).toStdString(), "") << name;

        form.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->setPlainText(QStringLiteral("aaaab"));
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("PackBtn")), Qt::LeftButton);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("StatusBar2"))->text(), c.status2);
        // Checked a second time because packing has put new, longer-lived results into the labels.
        EXPECT_EQ(ClippedTexts(&form).join(QLatin1Char('\n')).toStdString(), "") << name << " after packing";

        EXPECT_EQ(form.HelpForm->windowTitle(), c.helpStart);
        EXPECT_TRUE(form.HelpForm->zqHideRichEdit1->toPlainText().startsWith(c.helpStart)) << name;
        // The form was given these scripted dialogs; packing and reading the help must not have
        // called on them.
        EXPECT_TRUE(dialogs.calls().empty());
    }
    QLocale::setDefault(savedLocale);
}

}  // namespace

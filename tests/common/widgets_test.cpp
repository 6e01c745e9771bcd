// The shared widgets, the help window and the dialog interface, driven offscreen.
#include "common/core/core_error.h"
#include "common/ui/help_form.h"
#include "common/ui/qt_translations.h"
#include "common/ui/run_command.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/user_dialogs.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zq_hide_rich_edit.h"
#include "common/ui/zq_url_label.h"
#include "tests/support/on_next_modal.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

QString NumberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Строка %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(widget, key, modifiers);
}

void ShowActive(QWidget* widget)
{
    widget->show();
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    widget->setFocus();
}

// ---------------------------------------------------------------------------------------
// Both caret-less viewers

template <class Viewer>
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer.resize(320, 200);
        viewer.setPlainText(NumberedLines(100));
        ShowActive(&viewer);
    }

    // The block shown at the top of the view (a point inside the first visible line).
    int topLine()
    {
        const int y = viewer.fontMetrics().lineSpacing() / 2 + 4;
        return viewer.cursorForPosition(QPoint(4, y)).blockNumber();
    }

    QPoint pointOfLine(int line)
    {
        QTextCursor cursor(viewer.document()->findBlockByNumber(line));
        return viewer.cursorRect(cursor).center();
    }

    Viewer viewer;
};

using ViewerTypes = ::testing::Types<TzqHideMemo, TzqHideRichEdit>;
TYPED_TEST_SUITE(ViewerTest, ViewerTypes);

TYPED_TEST(ViewerTest, IsReadOnlyWithoutCaretAndIgnoresTyping)
{
    EXPECT_TRUE(this->viewer.isReadOnly());
    EXPECT_EQ(this->viewer.cursorWidth(), 0);
    EXPECT_TRUE(this->viewer.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(this->viewer.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    const QString before = this->viewer.toPlainText();
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, this->pointOfLine(0));
    QTest::keyClicks(&this->viewer, "xyz");
    SendKey(&this->viewer, Qt::Key_Delete);
    SendKey(&this->viewer, Qt::Key_Backspace);
    SendKey(&this->viewer, Qt::Key_Return);
    EXPECT_EQ(this->viewer.toPlainText(), before);
}

TYPED_TEST(ViewerTest, CaretIsNeverPaintedAfterFocusAndClick)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // no blinking: a drawn caret would stay on
    this->viewer.setPlainText(QStringLiteral("          \n          "));
    this->viewer.setFocus();
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_TRUE(this->viewer.hasFocus());
    const QImage shown = this->viewer.viewport()->grab().toImage();
    // The same state with a visible caret width does paint one, so the check can see it.
    this->viewer.setCursorWidth(2);
    const QImage withCaret = this->viewer.viewport()->grab().toImage();
    this->viewer.setCursorWidth(0);
    QApplication::setCursorFlashTime(flashTime);
    EXPECT_NE(shown, withCaret);
    const QRgb background = shown.pixel(shown.width() - 2, shown.height() - 2);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != background;
    EXPECT_EQ(differing, 0);
}

TYPED_TEST(ViewerTest, UpAndDownScrollByOneLine)
{
    struct Step {
        Qt::Key key;
        int times;
        int expectedTop;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Up, 1, 0},     // nothing above the first line
        {Qt::Key_Down, 1, 1},
        {Qt::Key_Down, 4, 5},
        {Qt::Key_Up, 1, 4},
        {Qt::Key_Up, 3, 1},
        {Qt::Key_Up, 5, 0},
    };
    for (const Step& step : steps) {
        SendKey(&this->viewer, step.key, Qt::NoModifier, step.times);
        EXPECT_EQ(this->topLine(), step.expectedTop) << "after " << step.times << " x key " << step.key;
    }
    // At the end Down changes nothing.
    QScrollBar* bar = this->viewer.verticalScrollBar();
    bar->setValue(bar->maximum());
    const int lastTop = this->topLine();
    SendKey(&this->viewer, Qt::Key_Down, Qt::NoModifier, 3);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(this->topLine(), lastTop);
}

TYPED_TEST(ViewerTest, HiddenCaretDoesNotPullTheViewBack)
{
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, this->pointOfLine(0));
    SendKey(&this->viewer, Qt::Key_Down, Qt::NoModifier, 30);
    EXPECT_EQ(this->topLine(), 30);
    SendKey(&this->viewer, Qt::Key_Up, Qt::NoModifier, 2);
    EXPECT_EQ(this->topLine(), 28);
}

TYPED_TEST(ViewerTest, ShiftDownSelectsAndScrolls)
{
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, QPoint(2, this->pointOfLine(0).y()));
    SendKey(&this->viewer, Qt::Key_Down, Qt::ShiftModifier, 2);
    EXPECT_TRUE(this->viewer.textCursor().hasSelection());
    EXPECT_TRUE(this->viewer.textCursor().selectedText().startsWith(QStringLiteral("Строка 0")));
    EXPECT_EQ(this->topLine(), 2);
}

TYPED_TEST(ViewerTest, CopiesAMouseSelectionWithCtrlC)
{
    QApplication::clipboard()->clear();
    QWidget* port = this->viewer.viewport();
    const QPoint from(2, this->pointOfLine(1).y());
    const QPoint to(this->pointOfLine(3).x() + 200, this->pointOfLine(3).y());
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    const QString selected = this->viewer.textCursor().selectedText();
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_TRUE(selected.startsWith(QStringLiteral("Строка 1")));
    SendKey(&this->viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), this->viewer.textCursor().selection().toPlainText());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Строка 2")));
}

// ---------------------------------------------------------------------------------------
// The rich-text viewer: lines of different heights

// The top of every laid-out line, in document order, as the scroll bar would show it.
std::vector<int> LineTops(QTextEdit& edit)
{
    std::vector<int> tops;
    QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            tops.push_back(qRound(layout->blockBoundingRect(block).top() + block.layout()->lineAt(i).y()));
    return tops;
}

TEST(HideRichEditTest, StepsThroughLinesOfDifferentHeights)
{
    TzqHideRichEdit viewer;
    viewer.resize(300, 200);
    QString html = QStringLiteral("<h1>Заголовок</h1><p>Абзац.</p><h3>Подзаголовок</h3>");
    html += QStringLiteral("<p>") + QStringLiteral("длинный абзац, который переносится на несколько строк ").repeated(8)
            + QStringLiteral("</p>");
    for (int i = 0; i < 30; ++i)
        html += QStringLiteral("<p>Строка %1</p>").arg(i);
    viewer.setHtml(html);
    ShowActive(&viewer);

    const std::vector<int> tops = LineTops(viewer);
    ASSERT_GT(tops.size(), 40u);
    QScrollBar* bar = viewer.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // Down: each press brings the next line to the top, until the end of the scroll range.
    std::vector<int> visited = {0};
    for (std::size_t i = 1; i < tops.size() && tops[i] <= bar->maximum(); ++i) {
        SendKey(&viewer, Qt::Key_Down);
        ASSERT_EQ(bar->value(), tops[i]) << "line " << i;
        visited.push_back(tops[i]);
    }
    // Up walks the same lines back; the first line brings the view to its very start.
    for (std::size_t i = visited.size() - 1; i > 0; --i) {
        SendKey(&viewer, Qt::Key_Up);
        ASSERT_EQ(bar->value(), visited[i - 1]) << "line " << i - 1;
    }
}

TEST(HideRichEditTest, ShowsMarkupAsFormattedText)
{
    TzqHideRichEdit viewer;
    viewer.setHtml(QStringLiteral("<p><b>жирный</b> текст</p>"));
    EXPECT_EQ(viewer.toPlainText(), QStringLiteral("жирный текст"));
}

TEST(RichEditTest, SingleLineIsOneLineHighWithoutWrapping)
{
    TzqRichEdit edit;
    EXPECT_FALSE(edit.singleLine());
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::WidgetWidth);
    edit.setSingleLine(true);
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit.minimumHeight(), edit.maximumHeight());
    EXPECT_LT(edit.maximumHeight(), 2 * edit.fontMetrics().lineSpacing() + 2 * edit.frameWidth());
    edit.setPlainText(QStringLiteral("один"));
    edit.moveCursor(QTextCursor::End);
    SendKey(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.document()->blockCount(), 1);
    edit.setSingleLine(false);
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(edit.maximumHeight(), QWIDGETSIZE_MAX);
}

TEST(HideMemoTest, DownScrollsThroughTheLinesOfAWrappedParagraph)
{
    TzqHideMemo memo;
    memo.resize(200, 120);
    memo.setPlainText(QStringLiteral("слово ").repeated(200) + QStringLiteral("\nконец"));
    ShowActive(&memo);
    const auto topPosition = [&memo] { return memo.cursorForPosition(QPoint(2, 8)).position(); };
    int previous = topPosition();
    for (int i = 0; i < 3; ++i) {
        SendKey(&memo, Qt::Key_Down);
        const QTextCursor top = memo.cursorForPosition(QPoint(2, 8));
        EXPECT_EQ(top.blockNumber(), 0);
        EXPECT_GT(top.position(), previous);
        EXPECT_LT(top.position() - previous, 40);  // one visual line of a 200-pixel memo
        previous = top.position();
    }
}

// ---------------------------------------------------------------------------------------
// The link label

class UrlLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TzqURLLabel::setOpener([this](const QString& address) { opened.push_back(address); });
    }
    void TearDown() override { TzqURLLabel::setOpener({}); }

    QStringList opened;
};

TEST_F(UrlLabelTest, NewLabelIsBlueUnderlinedWithHandCursorAndWww)
{
    TzqURLLabel label;
    EXPECT_EQ(label.protocol(), ipWWW);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(label.font().underline());
    EXPECT_FALSE(label.font().bold());
    EXPECT_FALSE(label.font().italic());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(UrlLabelTest, AddressIsPrefixAndCaptionUnlessTheCaptionHasIt)
{
    struct Case {
        TInternetProtocol protocol;
        QString caption;
        QString address;
    };
    const std::vector<Case> cases = {
        {ipWWW, "example.ru", "http://example.ru"},
        {ipWWW, "http://example.ru", "http://example.ru"},
        {ipWWW, "HTTP://example.ru", "http://HTTP://example.ru"},  // case-sensitive
        {ipWWW, " http://example.ru", "http:// http://example.ru"},  // only at the first character
        {ipWWW, "https://example.ru", "http://https://example.ru"},
        {ipWWW, "", "http://"},
        {ipMail, "pupil@school.ru", "mailto:pupil@school.ru"},
        {ipMail, "mailto:pupil@school.ru", "mailto:pupil@school.ru"},
        {ipFTP, "ftp.school.ru/pub", "ftp://ftp.school.ru/pub"},
        {ipFILE, "/home/pupil/a.txt", "file:/home/pupil/a.txt"},
        {ipFILE, "file:/tmp", "file:/tmp"},
    };
    EXPECT_EQ(ProtocolPrefix(ipMail), "mailto:");
    EXPECT_EQ(ProtocolPrefix(ipWWW), "http://");
    EXPECT_EQ(ProtocolPrefix(ipFTP), "ftp://");
    EXPECT_EQ(ProtocolPrefix(ipFILE), "file:");
    for (const Case& c : cases) {
        EXPECT_EQ(LabelAddress(c.protocol, c.caption), c.address) << c.caption.toStdString();
        TzqURLLabel label(c.caption);
        label.setProtocol(c.protocol);
        opened.clear();
        label.click();
        EXPECT_EQ(opened, QStringList{c.address}) << c.caption.toStdString();
    }
}

TEST_F(UrlLabelTest, MouseClickRaisesClickedThenOpens)
{
    TzqURLLabel label(QStringLiteral("example.ru"));
    label.resize(150, 20);
    label.show();
    QStringList order;
    QObject::connect(&label, &TzqURLLabel::clicked, [&] { order << QStringLiteral("clicked:") + opened.join(','); });
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(order, QStringList{"clicked:"});
    EXPECT_EQ(opened, QStringList{"http://example.ru"});
    // A right click, or a press that ends outside the label, opens nothing.
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UrlLabelTest, DisabledLabelDoesNothing)
{
    TzqURLLabel label(QStringLiteral("example.ru"));
    label.resize(150, 20);
    label.show();
    label.setEnabled(false);
    QSignalSpy clicked(&label, &TzqURLLabel::clicked);
    label.click();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UrlLabelTest, CaptionIsNeverTakenAsMarkup)
{
    TzqURLLabel label(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    label.click();
    EXPECT_EQ(opened, QStringList{"http://<b>x</b>"});
}

// ---------------------------------------------------------------------------------------
// The help window

QString WriteHelp(const QTemporaryDir& dir, int paragraphs)
{
    QString html = QStringLiteral("<h2>Справочный текст</h2><p>версия 1.0</p>");
    for (int i = 0; i < paragraphs; ++i)
        html += QStringLiteral("<p>Абзац %1</p>").arg(i);
    const QString path = dir.filePath(QStringLiteral("help.html"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    return path;
}

TEST(HelpFormTest, LoadsTheTextOnceAsRichText)
{
    QTemporaryDir dir;
    const QString path = WriteHelp(dir, 3);
    THelpForm form(QStringLiteral("Заголовок окна"), nullptr, path);
    EXPECT_EQ(form.objectName(), "HelpForm");
    EXPECT_EQ(form.windowTitle(), "Заголовок окна");
    auto* viewer = form.findChild<TzqHideRichEdit*>(QStringLiteral("zqHideRichEdit1"));
    ASSERT_EQ(viewer, form.zqHideRichEdit1);
    EXPECT_TRUE(viewer->isReadOnly());
    EXPECT_EQ(viewer->cursorWidth(), 0);
    EXPECT_FALSE(viewer->singleLine());
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("Справочный текст\nверсия 1.0\nАбзац 0")));
    EXPECT_FALSE(viewer->toPlainText().contains('<'));
    // Loaded at construction only: a changed file shows up in a new window, not this one.
    QFile::remove(path);
    form.show();
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Абзац 2")));
}

TEST(HelpFormTest, MissingResourceLeavesAnEmptyWindow)
{
    THelpForm form(kRleHelpCaption, nullptr, QStringLiteral(":/no/such/help"));
    EXPECT_TRUE(form.zqHideRichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(form.windowTitle(), kRleHelpCaption);
}

TEST(HelpFormTest, ViewerFillsTheWindowOfTheDesignedSize)
{
    THelpForm form(kHuffmanHelpCaption, nullptr, QStringLiteral(":/no/such/help"));
    form.show();
    // The designed outer size 772 × 496, less the frame and title bar it was drawn with.
    EXPECT_EQ(form.size(), QSize(764, 469));
    EXPECT_EQ(form.zqHideRichEdit1->geometry(), form.rect());
    EXPECT_EQ(form.zqHideRichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(HelpFormTest, KeepsItsScrollPositionBetweenShowings)
{
    QTemporaryDir dir;
    THelpForm form(kRleHelpCaption, nullptr, WriteHelp(dir, 200));
    QScrollBar* bar = form.zqHideRichEdit1->verticalScrollBar();
    int seenFirst = -1;
    int seenSecond = -1;
    OnNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, &form);
        SendKey(form.zqHideRichEdit1, Qt::Key_PageDown);
        SendKey(form.zqHideRichEdit1, Qt::Key_Down, Qt::NoModifier, 3);
        seenFirst = bar->value();
        SendKey(&form, Qt::Key_Escape);  // closes it as the user would
    });
    form.exec();
    ASSERT_GT(seenFirst, 0);
    EXPECT_FALSE(form.isVisible());
    OnNextModal([&](QWidget*) {
        seenSecond = bar->value();
        form.close();
    });
    form.exec();
    EXPECT_EQ(seenSecond, seenFirst);
}

TEST(HelpFormTest, RleHelpCoversItsTopics)
{
    THelpForm form(kRleHelpCaption);  // the ":/RHELP" of rle linked into this test
    const QString text = form.zqHideRichEdit1->toPlainText();
    const QStringList lines = text.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Тренажер для изучения алгоритма сжатия RLE"));
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("версия 1.0"));
    for (const char* topic : {"без потерь", "больше 127", "меньше 128", "84 41 01 42", "F4", "Ctrl+A", "Insert",
                              "F5", "F2", ".rle", "photo.jpg.rle2", "RLE1.0", "F3", "неверный формат",
                              "окно сохранения", "F1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
}

// ---------------------------------------------------------------------------------------
// The dialog interface

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsEveryCall)
{
    ScriptedDialogs dialogs;
    dialogs.expectOpenFile(QStringLiteral("/tmp/a.txt"));
    dialogs.expectSaveFile(QString());  // cancel
    FileDialogOptions open;
    open.title = QStringLiteral("Открыть файл для упаковки");
    FileDialogOptions save;
    save.title = QStringLiteral("Сохранить упакованный файл");
    EXPECT_EQ(dialogs.openFileName(nullptr, open), "/tmp/a.txt");
    dialogs.warning(nullptr, QStringLiteral("Файл занят"));
    EXPECT_EQ(dialogs.saveFileName(nullptr, save), QString());
    dialogs.information(nullptr, QStringLiteral("Готово"));
    dialogs.error(nullptr, QStringLiteral("Плохо"));
    dialogs.plainMessage(nullptr, QStringLiteral("Ошибка!"));

    ASSERT_EQ(dialogs.calls().size(), 6u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.calls()[0].options.title, open.title);
    EXPECT_EQ(dialogs.calls()[2].kind, DialogKind::SaveFile);
    EXPECT_EQ(dialogs.texts(DialogKind::OpenFile), QStringList{open.title});
    EXPECT_EQ(dialogs.texts(DialogKind::Warning), QStringList{"Файл занят"});
    EXPECT_EQ(dialogs.texts(DialogKind::Information), QStringList{"Готово"});
    EXPECT_EQ(dialogs.texts(DialogKind::Error), QStringList{"Плохо"});
    EXPECT_EQ(dialogs.texts(DialogKind::Plain), QStringList{"Ошибка!"});
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
    EXPECT_EQ(dialogs.pendingReplies(), 0);
}

TEST(ScriptedDialogsTest, UnexpectedFileDialogIsReportedAndCancelled)
{
    ScriptedDialogs dialogs;
    QStringList reported;
    dialogs.onUnexpected = [&](const QString& what) { reported << what; };
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить распакованный файл");
    EXPECT_EQ(dialogs.saveFileName(nullptr, options), QString());  // nothing queued
    dialogs.expectOpenFile(QStringLiteral("/tmp/x"));
    EXPECT_EQ(dialogs.saveFileName(nullptr, options), QString());  // wrong kind queued
    EXPECT_EQ(dialogs.unexpected().size(), 2);
    EXPECT_EQ(reported, dialogs.unexpected());
    EXPECT_TRUE(reported.first().contains(options.title));
    EXPECT_EQ(dialogs.pendingReplies(), 1);
}

TEST(RunCommandTest, ShowsWhatEndedTheCommand)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        bool finished;
        QString shown;  // empty: no error box
    };
    const std::vector<Case> cases = {
        {"finished", [] {}, true, QString()},
        {"core error", [] { throw CoreError("Выбранный файл имеет неверный формат."); }, false,
         QStringLiteral("Выбранный файл имеет неверный формат.")},
        {"out of memory", [] { throw std::bad_alloc(); }, false, QString::fromUtf8(kOutOfMemoryMessage)},
        {"other exception", [] { throw std::length_error("vector"); }, false,
         QStringLiteral("Внутренняя ошибка программы: vector")},
        {"not an exception class", [] { throw 42; }, false, QStringLiteral("Внутренняя ошибка программы.")},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(RunCommand(nullptr, dialogs, c.command), c.finished) << c.name;
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(dialogs.calls().empty()) << c.name;
        } else {
            EXPECT_EQ(dialogs.texts(DialogKind::Error), QStringList{c.shown}) << c.name;
            EXPECT_EQ(dialogs.calls().size(), 1u) << c.name;
        }
    }
}

TEST(QtUserDialogsTest, NameFiltersKeepTheirTextAndMatchLikeTheirPatterns)
{
    struct Case {
        FileDialogFilter filter;
        QString qt;
    };
    const std::vector<Case> cases = {
        {{"RLE-файлы (*.rle)", "*.rle"}, "RLE-файлы (*.rle)"},
        {{"Сжатые по Хаффману (*.huf*)", "*.huf*"}, "Сжатые по Хаффману (*.huf*)"},
        // Every file, names without a point included.
        {{"Все файлы (*.*)", "*.*"}, "Все файлы (*)"},
        {{"Сжатые методом LZW (*.lzw)", "*.lzw*"}, "Сжатые методом LZW (*.lzw*)"},
        {{"Тексты", "*.txt;*.text"}, "Тексты (*.txt *.text)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilter(c.filter), c.qt) << c.filter.description.toStdString();
}

TEST(QtUserDialogsTest, MessageBoxesHaveOneOkButtonTheirIconAndPlainText)
{
    struct Case {
        std::function<void(UserDialogs&, const QString&)> show;
        QMessageBox::Icon icon;
        QString title;
    };
    QApplication::setApplicationDisplayName(QStringLiteral("rle"));
    const std::vector<Case> cases = {
        {[](UserDialogs& d, const QString& t) { d.warning(nullptr, t); }, QMessageBox::Warning, kWarningTitle},
        {[](UserDialogs& d, const QString& t) { d.information(nullptr, t); }, QMessageBox::Information,
         kInformationTitle},
        {[](UserDialogs& d, const QString& t) { d.error(nullptr, t); }, QMessageBox::Critical, kErrorTitle},
        {[](UserDialogs& d, const QString& t) { d.plainMessage(nullptr, t); }, QMessageBox::NoIcon, "rle"},
    };
    QtUserDialogs dialogs;
    for (const Case& c : cases) {
        QMessageBox* seen = nullptr;
        QString text;
        QString title;
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Question;
        Qt::TextFormat format = Qt::AutoText;
        OnNextModal([&](QWidget* modal) {
            seen = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(seen, nullptr);
            text = seen->text();
            title = seen->windowTitle();
            buttons = static_cast<int>(seen->buttons().size());
            icon = seen->icon();
            format = seen->textFormat();
            seen->button(QMessageBox::Ok)->click();
        });
        c.show(dialogs, QStringLiteral("Файл \"<a>.txt\" существует.\r\nВторая строка"));
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(text, QStringLiteral("Файл \"<a>.txt\" существует.\nВторая строка"));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(buttons, 1);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

TEST(QtUserDialogsTest, SaveDialogAsksInRussianBeforeAnExistingFileIsChosen)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("taken.rle"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить упакованный файл");
    options.filters = {{"RLE-файлы (*.rle)", "*.rle"}, {"Все файлы (*.*)", "*.*"}};
    options.defaultSuffix = QStringLiteral("rle");
    options.folder = dir.path();
    options.overwritePrompt = true;
    QtUserDialogs dialogs;

    struct Answer {
        QString button;    // the answer to the overwrite question
        QString returned;  // what saveFileName gives
    };
    for (const Answer& answer : {Answer{"Нет", QString()}, Answer{"Да", existing}}) {
        QStringList seen;
        OnNextModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(fileDialog, nullptr);
            seen << fileDialog->windowTitle();
            // Typed as the user would: selectFile() leaves the name field alone once it has
            // the focus, which depends on how soon the dialog is activated.
            auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameEdit, nullptr);
            nameEdit->setText(QStringLiteral("taken"));  // the default suffix completes it
            OnNextModal([&](QWidget* question) {
                auto* box = qobject_cast<QMessageBox*>(question);
                ASSERT_NE(box, nullptr);
                seen << box->text();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == answer.button) {
                        if (answer.button == QStringLiteral("Нет")) {
                            // Refused: the dialog comes back with the name; this time cancel.
                            OnNextModal([&](QWidget* again) {
                                auto* dialogAgain = qobject_cast<QFileDialog*>(again);
                                ASSERT_NE(dialogAgain, nullptr);
                                seen << dialogAgain->selectedFiles().value(0);
                                dialogAgain->reject();
                            });
                        }
                        button->click();
                        return;
                    }
                ADD_FAILURE() << "no button " << answer.button.toStdString();
            });
            static_cast<QDialog*>(fileDialog)->accept();  // as the Save button does
        });
        EXPECT_EQ(dialogs.saveFileName(nullptr, options), answer.returned);
        ASSERT_GE(seen.size(), 2);
        EXPECT_EQ(seen[0], options.title);
        EXPECT_EQ(seen[1], QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                               .arg(QDir::toNativeSeparators(existing)));
        if (answer.button == QStringLiteral("Нет")) {
            ASSERT_EQ(seen.size(), 3);
            EXPECT_EQ(seen[2], existing);
        }
    }
}

TEST(QtUserDialogsTest, DialogsStartInTheProgramsFolderWhenWritable)
{
    const QString folder = DefaultDialogFolder();
    const QFileInfo own(QCoreApplication::applicationDirPath());
    EXPECT_EQ(folder, own.isWritable() ? own.absoluteFilePath() : QDir::homePath());
}

// Qt's own texts in Russian for one test, as the programs have them all the time.
class QtInRussian {
public:
    QtInRussian() : translator_(InstallQtTranslations(*QCoreApplication::instance())) {}
    ~QtInRussian()
    {
        if (translator_) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }
    bool installed() const { return translator_ != nullptr; }

private:
    QTranslator* translator_;
};

QString CancelButtonText()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

TEST(QtTranslationsTest, QtsOwnTextsSpeakRussian)
{
    {
        QtInRussian russian;
        ASSERT_TRUE(russian.installed()) << "qtbase_ru.qm is missing: install qt6-translations-l10n";
        EXPECT_EQ(CancelButtonText(), QStringLiteral("Отмена"));

        // What the file dialog shows: its columns, the computer among the places, a folder's
        // type (which Qt's catalogue lacks), and the message for a name that is not there.
        QFileSystemModel model;
        const QStringList columns = {QStringLiteral("Имя"), QStringLiteral("Размер"), QStringLiteral("Тип"),
                                     QStringLiteral("Дата изменения")};
        for (int column = 0; column < columns.size(); ++column)
            EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), columns[column]) << column;
        EXPECT_EQ(model.myComputer().toString(), QStringLiteral("Компьютер"));
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                  QStringLiteral("Папка"));
        EXPECT_TRUE(QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the correct "
                                                               "file name was given.")
                        .contains(QStringLiteral("Файл не найден")));
    }
    // Gone with the translator: the texts above came from it.
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
}

TEST(QtUserDialogsTest, FileDialogShowsItsColumnsAndPlacesWhole)
{
    QtInRussian russian;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    {
        QFile file(dir.filePath(QStringLiteral("текст.rle")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1023 * 1024 + 1000, 'A'));  // the widest size text, "1023.98 KiB"
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Открыть файл для упаковки");
    options.folder = dir.path();
    options.fileMustExist = true;
    QtUserDialogs dialogs;

    bool checked = false;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(places, nullptr);
        // The folder is read on a thread of Qt's: wait for both entries.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }));
        QApplication::processEvents();

        // Each column is at least as wide as its texts need, and all of them fit side by side,
        // even on the offscreen platform's small screen (800 × 600).
        const QAbstractItemView* rows = list;  // the widths the texts need, as Qt measures them
        QHeaderView* header = list->header();
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            EXPECT_GE(header->sectionSize(column), rows->sizeHintForColumn(column)) << column;
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
            total += header->sectionSize(column);
        }
        EXPECT_LE(total, list->viewport()->width());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
        checked = true;
        dialog->reject();
    });
    EXPECT_TRUE(dialogs.openFileName(nullptr, options).isEmpty());
    EXPECT_TRUE(checked);
}

}  // namespace

// rle's text and packed bytes linked through the last pack: selections in the text, in the
// hex view and in the code line driven through the widgets' API and the mouse and read back
// through the marks, the marks kept across a switch of the code line's notation, and the link
// switched off by an edit of the bytes (told in the status line) and by typing in the text.
#include "rle/ui/main_form.h"

#include "common/ui/cp1251_memo.h"
#include "common/ui/link_mark.h"
#include "common/ui/zq_hide_memo.h"
#include "rle/ui/hex_editor.h"
#include "tests/support/shown_form.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

class PackLinkWindowTest : public ShownFormTest<TMainForm> {
protected:
    TCp1251Memo* text() { return form_->findChild<TCp1251Memo*>(QStringLiteral("Memo")); }
    HexEditor* bytes() { return form_->findChild<HexEditor*>(QStringLiteral("HexEditor")); }
    TzqHideMemo* codeLine() { return form_->findChild<TzqHideMemo*>(QStringLiteral("BinMemo")); }

    void SelectText(int from, int to)
    {
        QTextCursor cursor = text()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text()->setTextCursor(cursor);
    }
    // Selects bytes [from, to) as Shift+arrows do; to == from + 0 puts the caret on from.
    void SelectBytes(int from, int to)
    {
        bytes()->setCaretPosition(from);
        for (int i = from; i < to; ++i)
            QTest::keyClick(bytes(), Qt::Key_Right, Qt::ShiftModifier);
    }
    QString TextMark()
    {
        const LinkSpan mark = MemoLinkMark(text());
        return text()->memoText().mid(mark.From, mark.To - mark.From);
    }
    LinkSpan BytesMark() { return {bytes()->linkMarkStart(), bytes()->linkMarkEnd()}; }
    QString CodeLineMark()
    {
        return codeLine()->toPlainText().mid(codeLine()->linkMarkStart(), codeLine()->linkMarkEnd() - codeLine()->linkMarkStart());
    }
    // Selects the code line's characters [from, to), as a drag does.
    void SelectCodeLine(int from, int to) { codeLine()->setSelection(from, to - from); }
    // A click on the left edge of the code line's character at position: the gap before it.
    void ClickCodeLine(int position)
    {
        const QRect cell = codeLine()->characterRect(position);
        QTest::mouseClick(codeLine()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.left() + 1, cell.center().y()));
    }
    void SetNotation(bool hex)
    {
        QTest::mouseClick(form_->findChild<QToolButton*>(hex ? QStringLiteral("HexBtn") : QStringLiteral("BinBtn")),
                          Qt::LeftButton);
    }
    // What the code line shows of the link: the marked numbers, and the selected ones after
    // a bar (empty both when nothing).
    QString CodeLineShown() { return CodeLineMark() + QLatin1Char('|') + codeLine()->selectedText(); }
};

TEST_F(PackLinkWindowTest, RunsAndLiteralBlocksBothWays)
{
    // ABCAAAD packs to 03 41 42 43 83 41 01 44.
    struct Case {
        const char* what;
        int textFrom, textTo;
        LinkSpan marked;
        QString numbers;
        int bytesFrom, bytesTo;  // equal: the caret alone
        QString letters;
    };
    const Case cases[] = {
        {"a literal byte", 1, 2, {2, 3}, "42", 2, 3, "B"},
        {"a run", 4, 5, {4, 6}, "83 41", 5, 5, "AAA"},
        {"a literal block's control byte", 0, 3, {1, 4}, "41 42 43", 0, 0, "ABC"},
        {"across blocks", 2, 7, {3, 8}, "43 83 41 01 44", 3, 5, "CAAA"},
    };
    for (const Case& c : cases) {
        text()->loadText(QStringLiteral("ABCAAAD"));
        form_->PackBtnClick();
        EXPECT_TRUE(BytesMark().Empty()) << c.what << ": nothing marked at rest";
        SelectText(c.textFrom, c.textTo);
        EXPECT_EQ(BytesMark(), c.marked) << c.what;
        EXPECT_EQ(CodeLineMark(), c.numbers) << c.what;
        SelectBytes(c.bytesFrom, c.bytesTo);
        EXPECT_EQ(TextMark(), c.letters) << c.what;
    }
}

TEST_F(PackLinkWindowTest, NumbersOfTheCodeLineLightTheirCharactersAndBytes)
{
    // ABCAAAD packs to 03 41 42 43 83 41 01 44; in binary each number is eight digits.
    struct Case {
        const char* what;
        bool hex;
        int from, to;  // the code line's characters selected; equal: a click on the one at from
        QString letters;
        LinkSpan bytes;
    };
    const Case cases[] = {
        {"a literal byte", true, 3, 5, "A", {1, 2}},
        {"a literal block's control byte", true, 0, 2, "ABC", {0, 1}},
        {"a run's control byte", true, 12, 14, "AAA", {4, 5}},
        {"a run's byte", true, 15, 17, "AAA", {5, 6}},
        {"digits of two numbers", true, 1, 4, "ABC", {0, 2}},
        {"a space alone", true, 2, 3, "", {}},
        {"the whole line", true, 0, 23, "ABCAAAD", {0, 8}},
        {"across blocks from a space", true, 8, 19, "CAAAD", {3, 7}},
        {"a binary number", false, 9, 17, "A", {1, 2}},
        {"part of a binary number", false, 30, 32, "C", {3, 4}},
        {"a click on a control byte", true, 19, 19, "D", {6, 7}},
        {"a click on the last digit", true, 22, 22, "D", {7, 8}},
        {"a click on a space", true, 14, 14, "AAA", {4, 5}},
        {"a click on a binary number", false, 60, 60, "D", {6, 7}},
    };
    text()->loadText(QStringLiteral("ABCAAAD"));
    form_->PackBtnClick();
    for (const Case& c : cases) {
        SetNotation(c.hex);
        if (c.from == c.to)
            ClickCodeLine(c.from);
        else
            SelectCodeLine(c.from, c.to);
        EXPECT_EQ(TextMark(), c.letters) << c.what;
        EXPECT_EQ(BytesMark(), c.bytes) << c.what;
        EXPECT_TRUE(CodeLineMark().isEmpty()) << c.what << ": the code line's own selection shows";
    }
}

TEST_F(PackLinkWindowTest, SwitchingTheNotationKeepsTheLinkedNumbers)
{
    // ABCAAAD packs to 03 41 42 43 83 41 01 44.
    struct Case {
        const char* what;
        std::function<void()> select;
        QString hexShown;     // marked numbers|selected numbers
        QString binaryShown;
        QString letters;  // the text's mark, and the hex view's
        LinkSpan bytes;
    };
    const Case cases[] = {
        {"characters selected", [this] { SelectText(4, 5); }, "83 41|",
         "10000011 01000001|", "", {4, 6}},
        {"bytes selected", [this] { SelectBytes(1, 3); }, "41 42|", "01000001 01000010|", "AB", {}},
        {"numbers selected", [this] { SelectCodeLine(9, 14); }, "|43 83",
         "|01000011 10000011", "CAAA", {3, 5}},
        {"a number clicked", [this] { ClickCodeLine(21); }, "|", "|", "D", {7, 8}},
    };
    for (const Case& c : cases) {
        text()->loadText(QStringLiteral("ABCAAAD"));
        SetNotation(true);
        form_->PackBtnClick();
        c.select();
        EXPECT_EQ(CodeLineShown(), c.hexShown) << c.what;
        SetNotation(false);
        EXPECT_EQ(CodeLineShown(), c.binaryShown) << c.what;
        EXPECT_EQ(TextMark(), c.letters) << c.what;
        EXPECT_EQ(BytesMark(), c.bytes) << c.what;
        SetNotation(true);
        EXPECT_EQ(CodeLineShown(), c.hexShown) << c.what;
        EXPECT_EQ(TextMark(), c.letters) << c.what;
        EXPECT_EQ(BytesMark(), c.bytes) << c.what;
    }
}

TEST_F(PackLinkWindowTest, EditsSwitchTheLinkOff)
{
    struct Case {
        const char* what;
        bool byBytes;
    };
    const Case cases[] = {{"an edit of the packed bytes", true}, {"typing in the text", false}};
    for (const Case& c : cases) {
        text()->loadText(QStringLiteral("AA\nBB"));
        form_->PackBtnClick();
        SelectText(2, 3);  // the line break: the literal block's 0D 0A
        ASSERT_EQ(BytesMark(), (LinkSpan{3, 5})) << c.what;
        if (c.byBytes) {
            bytes()->setCaretPosition(0);
            QTest::keyClicks(bytes(), QStringLiteral("86"));
        } else {
            QTest::keyClick(text(), Qt::Key_End);
            QTest::keyClicks(text(), QStringLiteral("C"));
        }
        EXPECT_TRUE(BytesMark().Empty()) << c.what;
        SelectText(0, 1);
        EXPECT_TRUE(BytesMark().Empty()) << c.what;
        SelectBytes(0, 2);
        EXPECT_TRUE(MemoLinkMark(text()).Empty()) << c.what;
        const QString status = form_->findChild<QLabel*>(QStringLiteral("LinkLabel"))->text();
        EXPECT_EQ(status == QStringLiteral("связь снята: байты изменены"), c.byBytes) << c.what << ": " << status.toStdString();
        // The next pack links again, and the status line no longer tells of an edit.
        form_->PackBtnClick();
        SelectText(3, 4);
        EXPECT_FALSE(BytesMark().Empty()) << c.what;
        EXPECT_TRUE(form_->findChild<QLabel*>(QStringLiteral("LinkLabel"))->text().isEmpty()) << c.what;
        text()->loadText(QString());
    }
}

}  // namespace

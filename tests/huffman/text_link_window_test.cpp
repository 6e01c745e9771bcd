// The main window's two memos linked through the last pack: selections driven through the
// widgets' API, the marks read back through the memos' accessors, by each method, across a
// line break, and switched off by typing in the text.
#include "huffman/ui/main_form.h"

#include "common/ui/cp1251_memo.h"
#include "common/ui/link_mark.h"
#include "common/ui/zq_hide_memo.h"
#include "tests/support/shown_form.h"

#include <QComboBox>
#include <QTest>

namespace {

class TextLinkWindowTest : public ShownFormTest<TMainForm> {
protected:
    TCp1251Memo* text() { return form_->findChild<TCp1251Memo*>(QStringLiteral("FromMemo")); }
    TzqHideMemo* codes() { return form_->findChild<TzqHideMemo*>(QStringLiteral("PackedMemo")); }

    void Pack(const QString& source, int method)
    {
        text()->loadText(source);
        form_->findChild<QComboBox*>(QStringLiteral("MethodCB"))->setCurrentIndex(method);
        form_->PackBtnClick();
    }
    void SelectText(int from, int to)
    {
        QTextCursor cursor = text()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text()->setTextCursor(cursor);
    }
    QString CodesMark() { return codes()->toPlainText().mid(codes()->linkMarkStart(), codes()->linkMarkEnd() - codes()->linkMarkStart()); }
    QString TextMark()
    {
        const LinkSpan mark = MemoLinkMark(text());
        return text()->memoText().mid(mark.From, mark.To - mark.From);
    }
};

TEST_F(TextLinkWindowTest, SelectionsMarkTheOtherMemoByEachMethod)
{
    struct Case {
        const char* what;
        QString source;
        int method;
        int textFrom, textTo;
        QString codes;
        int codesFrom, codesLength;  // a length of 0 is a click
        QString letters;
    };
    const Case cases[] = {
        {"Huffman", "abracadabra", 0, 1, 3, "01.000", 5, 3, "r"},
        {"Huffman, a click on a dot's left", "abracadabra", 0, 0, 1, "1", 4, 0, "b"},
        {"Shannon-Fano", "abracadabra", 1, 4, 5, "1110", 0, 4, "ab"},
        // 0000.0001.0010.0000.0011.0000.0100.0101.0111: the last code stands for RA.
        {"LZW, one code for two letters", "ABRACADABRA", 2, 10, 11, "0111", 40, 1, "RA"},
        // Codes a 0 or so: the line break's CR and LF codes light the one character.
        {"Huffman across a line break", "ab\nab", 0, 2, 3, QString(), 0, 0, "a"},
    };
    for (const Case& c : cases) {
        Pack(c.source, c.method);
        EXPECT_EQ(codes()->linkMarkEnd(), codes()->linkMarkStart()) << c.what << ": nothing marked at rest";
        EXPECT_TRUE(MemoLinkMark(text()).Empty()) << c.what;
        SelectText(c.textFrom, c.textTo);
        if (!c.codes.isEmpty())
            EXPECT_EQ(CodesMark(), c.codes) << c.what;
        else
            EXPECT_GT(codes()->linkMarkEnd(), codes()->linkMarkStart()) << c.what;
        codes()->setSelection(c.codesFrom, c.codesLength);
        if (c.codesLength == 0) {
            // A click: the viewer keeps its empty selection, so the release is what counts.
            QTest::mouseClick(codes()->viewport(), Qt::LeftButton, {}, codes()->characterRect(c.codesFrom).center());
        }
        EXPECT_EQ(TextMark(), c.letters) << c.what;
    }
}

TEST_F(TextLinkWindowTest, LineBreakCodesLightTheOneCharacter)
{
    Pack(QStringLiteral("ab\nab"), 0);
    // Select the whole coding of the line break: its CR's and LF's codes.
    SelectText(2, 3);
    const qsizetype from = codes()->linkMarkStart();
    const qsizetype to = codes()->linkMarkEnd();
    ASSERT_LT(from, to);
    EXPECT_EQ(codes()->toPlainText().mid(from, to - from).count(QLatin1Char('.')), 1);
    for (qsizetype at = from; at < to; ++at) {
        codes()->setSelection(at, 1);
        const LinkSpan mark = MemoLinkMark(text());
        if (codes()->toPlainText().at(at) == QLatin1Char('.'))
            EXPECT_TRUE(mark.Empty()) << at;
        else
            EXPECT_EQ(mark, (LinkSpan{2, 3})) << at;
    }
}

TEST_F(TextLinkWindowTest, TypingSwitchesTheLinkOffUntilTheNextPack)
{
    Pack(QStringLiteral("abracadabra"), 0);
    SelectText(0, 2);
    ASSERT_EQ(CodesMark(), QStringLiteral("1.01"));
    QTest::keyClick(text(), Qt::Key_End);
    QTest::keyClicks(text(), QStringLiteral("x"));
    EXPECT_EQ(codes()->linkMarkEnd(), codes()->linkMarkStart());
    SelectText(0, 2);
    EXPECT_EQ(codes()->linkMarkEnd(), codes()->linkMarkStart());
    codes()->setSelection(0, 3);
    EXPECT_TRUE(MemoLinkMark(text()).Empty());
    form_->PackBtnClick();
    SelectText(1, 3);  // b and r of the new text's codes
    EXPECT_EQ(CodesMark().count(QLatin1Char('.')), 1);
}

}  // namespace

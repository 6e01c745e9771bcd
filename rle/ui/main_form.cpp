#include "main_form.h"

#include "hex_editor.h"
#include "common/ui/cp1251_memo.h"

#include "common/text/cp1251.h"
#include "common/text/ratio.h"
#include "common/ui/form_parts.h"
#include "common/ui/help_form.h"
#include "common/ui/text_marks.h"
#include "common/ui/command_runner.h"
#include "common/ui/user_dialogs.h"
#include "common/ui/viewer_support.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "common/version.h"
#include "rle/core/rle_coder.h"
#include "rle/core/rle_link.h"
#include "rle/ui/pack_link_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <array>

const QString TMainForm::kCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Алгоритм сжатия RLE"));

TMainForm::TMainForm(UserDialogs* dialogs, QWidget* parent)
    : QWidget(parent),
      ownDialogs_(dialogs != nullptr ? nullptr : std::make_unique<QtUserDialogs>()),
      dialogs_(dialogs != nullptr ? *dialogs : *ownDialogs_)
{
    Runner = new CommandRunner(this, dialogs_);
    CreateControls();
    CreateFileDialogs();
    ConnectHandlers();
    FormCreate();
    // Function keys are seen on their release before the focused control gets it.
    qApp->installEventFilter(this);
    Zoom::Instance().AddWindow(this, [this](double) { FitMinimumSize(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::ConnectHandlers()
{
    connect(PackBtn, &QToolButton::clicked, this, &TMainForm::PackBtnClick);
    connect(UnpackBtn, &QToolButton::clicked, this, &TMainForm::UnpackBtnClick);
    connect(BinBtn, &QToolButton::clicked, this, &TMainForm::BinBtnClick);
    connect(HexBtn, &QToolButton::clicked, this, &TMainForm::BinBtnClick);
    connect(HelpBtn, &QToolButton::clicked, this, &TMainForm::HelpBtnClick);
    connect(OpenBtn1, &QToolButton::clicked, this, &TMainForm::OpenBtn1Click);
    connect(OpenBtn2, &QToolButton::clicked, this, &TMainForm::OpenBtn2Click);
    connect(Memo, &QPlainTextEdit::textChanged, this, &TMainForm::MemoChange);
    // The marks of an unpacking show what it changed; an edit of the text ends that.
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { ShowTextMarks(Memo, {}); });
    connect(BinMemo, &TzqHideMemo::textChanged, this, &TMainForm::MemoChange);
    connect(HexEditor, &::HexEditor::keyDown, this, &TMainForm::HexEditorKeyDown);
    connect(HexEditor, &::HexEditor::keyUp, this, &TMainForm::HexEditorKeyUp);
    connect(HexEditor, &::HexEditor::insertModeChanged, this, &TMainForm::ShowEditMode);
    Link = new TPackLinkView(Memo, HexEditor, BinMemo, HexBtn, this);
    connect(Link, &TPackLinkView::linkChanged, this, &TMainForm::ShowLinkState);
}

void TMainForm::FormCreate()
{
    const QString version = QStringLiteral(ZQ_VERSION);
    if (!version.isEmpty())
        setWindowTitle(tr("%1. Версия %2").arg(tr(kCaption.toUtf8().constData()), version));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!Runner->interceptClose(event))
        QWidget::closeEvent(event);
}

void TMainForm::FormShow()
{
    Memo->setFocus();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown by the program, not restored from the task bar: a restore keeps the focus.
    if (!event->spontaneous())
        FormShow();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (IsWindowKeyRelease(this, watched, event))
        FormKeyUp(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void TMainForm::FormKeyUp(QKeyEvent* Key)
{
    // A held key repeats its press, not its command: the command runs on the real release.
    if (Key->isAutoRepeat())
        return;
    const int key = Key->key();
    if (key == Qt::Key_F1)
        HelpBtnClick();
    if (key == Qt::Key_F2)
        OpenBtn1Click();
    if (key == Qt::Key_F3)
        OpenBtn2Click();
    if (key == Qt::Key_F4)
        PackBtnClick();
    if (key == Qt::Key_F5)
        UnpackBtnClick();
}

void TMainForm::PackBtnClick()
{
    Runner->run([this] {
        const RleBytes text = MemoTextToBytes(MemoText());
        RleBytes stream = text;
        RLEEncode({}, stream);
        HexEditor->setData(stream);
        // What the next unpacking is laid against: the packed bytes, edited or not, unpack
        // into this text or one whose changes are marked.
        lastPackedText_ = MemoText();
        ShowTextMarks(Memo, {});
        Link->Follow(RLEBlockLink(text, stream));
        ShowSizes(2);
        // The new code line changes BinMemo, whose change refreshes the first status line too.
        ShowCodes(stream);
    });
}

void TMainForm::UnpackBtnClick()
{
    Runner->run([this] {
        RleBytes stream = HexEditor->data();
        RleBytes noName;  // empty: the bytes are blocks without a header
        RLEDecode(stream, noName);
        const QString text = BytesToMemoText(stream);
        if (text != MemoText())
            Memo->loadText(text);
        ShowTextMarks(Memo, DifferingMarks(lastPackedText_.toStdU16String(), text.toStdU16String()));
    });
}

void TMainForm::BinBtnClick()
{
    Runner->run([this] { ShowCodes(HexEditor->data()); });
}

void TMainForm::MemoChange()
{
    ShowSizes(1);
}

void TMainForm::HexEditorKeyDown(QKeyEvent* Key)
{
    // The A key whatever the layout (a Russian one reports the letter Ф on it).
    if (!IsCtrlA(Key) || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const std::uint8_t appended = 0xFF;
    HexEditor->appendBytes(std::span<const std::uint8_t>(&appended, 1));
    ShowSizes(2);
}

void TMainForm::HexEditorKeyUp(QKeyEvent* /*Key*/)
{
    ShowSizes(2);
}

void TMainForm::HelpBtnClick()
{
    Runner->run([this] {
        if (HelpForm == nullptr)
            HelpForm = new THelpForm(kRleHelpCaption, this);
        // Closing only hides the window: the next showing finds the text where it was left.
        HelpForm->exec();
    });
}

QString TMainForm::MemoText() const
{
    // Not toPlainText(): it turns no-break spaces (byte A0) into plain spaces.
    QString text = Memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::int64_t TMainForm::MemoByteCount() const
{
    return static_cast<std::int64_t>(MemoTextToBytes(MemoText()).size());
}

void TMainForm::ShowSizes(int Which)
{
    if (Which == 1) {
        StatusBar1->setText(PluralCountText(MemoByteCount()));
    } else if (Which == 2) {
        StatusBar2->setText(PackedSizeText(MemoByteCount(), HexEditor->dataSize()));
    }
}

QString TMainForm::PackedSizeText(std::int64_t textBytes, std::int64_t packed)
{
    QString line = PluralCountText(packed);
    if (packed > 0)
        line += tr(" (коэффициент сжатия = %1)").arg(RatioText(static_cast<double>(textBytes), static_cast<double>(packed)));
    return line;
}

void TMainForm::ShowLinkState()
{
    // Why the text and the bytes no longer light each other up.
    LinkLabel->setText(Link->OffByEdit() ? LinkOffText() : QString());
    LinkLabel->setToolTip(Link->OffByEdit()
                              ? tr("Подсветка связи текста и упакованных байтов вернётся после новой упаковки (F4)")
                              : QString());
}

QString TMainForm::LinkOffText()
{
    return tr("связь снята: байты изменены");
}

void TMainForm::ShowEditMode()
{
    EditModeLabel->setText(EditModeText(HexEditor->insertMode()));
}

QString TMainForm::EditModeText(bool insertMode)
{
    return insertMode ? tr("Вставка") : tr("Замена");
}

void TMainForm::ShowCodes(std::span<const std::uint8_t> Stream)
{
    // The viewer shows the line from its start and signals a change after every rewrite,
    // an empty line included, which refreshes the first status line.
    BinMemo->setPlainText(CodeLineText(Stream, HexBtn->isChecked()));
}

QString TMainForm::ByteToBin(std::uint8_t b)
{
    QString digits(8, QLatin1Char('0'));
    for (int bit = 0; bit < 8; ++bit) {
        if ((b >> (7 - bit)) & 1)
            digits[bit] = QLatin1Char('1');
    }
    return digits;
}

QString TMainForm::CodeLineText(std::span<const std::uint8_t> bytes, bool hex)
{
    // Each byte's digits are looked up, and the line is written in place: a megabyte of
    // packed data is millions of characters.
    struct Digits {
        std::array<std::array<char16_t, 8>, 256> text{};
        int width = 0;
    };
    static const Digits hexDigits = [] {
        Digits d;
        d.width = 2;
        for (int b = 0; b < 256; ++b) {
            const QString s = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            for (int i = 0; i < 2; ++i)
                d.text[b][i] = s.at(i).unicode();
        }
        return d;
    }();
    static const Digits binDigits = [] {
        Digits d;
        d.width = 8;
        for (int b = 0; b < 256; ++b) {
            const QString s = ByteToBin(static_cast<std::uint8_t>(b));
            for (int i = 0; i < 8; ++i)
                d.text[b][i] = s.at(i).unicode();
        }
        return d;
    }();

    if (bytes.empty())
        return QString();
    const Digits& digits = hex ? hexDigits : binDigits;
    const qsizetype step = digits.width + 1;
    QString line(static_cast<qsizetype>(bytes.size()) * step - 1, QLatin1Char(' '));
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    for (const std::uint8_t b : bytes) {
        std::copy_n(digits.text[b].data(), digits.width, out);
        out += step;
    }
    return line;
}

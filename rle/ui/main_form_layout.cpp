// Building the controls of TMainForm: the panels nest and dock as in the designed window,
// and the window starts at the client area of its designed size. Resizing grows the
// right-hand side (the hex view first) while the text pane and the code line keep their
// sizes; both splitters move.
#include "main_form.h"

#include "hex_editor.h"
#include "main_form_icons.h"
#include "common/ui/command_runner.h"
#include "common/ui/cp1251_memo.h"

#include "common/text/ratio.h"
#include "common/ui/designed_size.h"
#include "common/ui/footer_progress.h"
#include "common/ui/form_parts.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zq_url_label.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum class Bevel { None, Raised };

QFrame* MakePanel(QWidget* parent, const char* name, Bevel bevel)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    if (bevel == Bevel::Raised) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
    } else {
        panel->setFrameStyle(QFrame::NoFrame);
    }
    return panel;
}

// A docked panel's children sit inside its bevel.
int BevelMargin(const QFrame* panel) { return panel->frameStyle() == QFrame::NoFrame ? 0 : 1; }

QVBoxLayout* Column(QFrame* panel)
{
    auto* layout = new QVBoxLayout(panel);
    const int m = BevelMargin(panel);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout* Row(QFrame* panel)
{
    auto* layout = new QHBoxLayout(panel);
    const int m = BevelMargin(panel);
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(0);
    return layout;
}


QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QRect& geometry, TButtonPicture picture,
                             const QString& hint, bool flat)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setIcon(DrawnIcon(picture));
    button->setToolTip(hint);
    button->setAutoRaise(flat);
    // Speed buttons never take the keyboard focus away from the text or the hex view.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A status line that may hold a field at its right end, its own text kept clear of the field.
// The room is the line's right contents margin, which QFrame sets back to its frame's width
// whenever it is polished or given another parent or style, and which follows the field as the
// layout or the zoom moves or widens it: it is set again after each of these.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent) : QLabel(parent) {}

    void keepClearOf(QWidget* field)
    {
        field_ = field;
        field->installEventFilter(this);
        keepClear();
    }

protected:
    bool event(QEvent* event) override
    {
        const bool done = QLabel::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange
            || event->type() == QEvent::StyleChange)
            keepClear();
        return done;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == field_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            keepClear();
        return QLabel::eventFilter(watched, event);
    }

private:
    // The text ends where the field starts; until the field is laid out, its width and the
    // frame's keep the room.
    void keepClear()
    {
        if (field_ == nullptr)
            return;
        const int room = field_->x() > 0 ? width() - field_->x() : field_->width() + frameWidth();
        setContentsMargins(0, 0, room, 0);
    }

    QWidget* field_ = nullptr;
};

QLabel* MakeStatusBar(QWidget* parent, const char* name)
{
    auto* bar = new StatusLine(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setTextFormat(Qt::PlainText);
    bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->setFixedHeight(19);
    bar->setIndent(3);
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return bar;
}

// A small field at the right end of a status line, wide enough for the longest of its
// texts; the line's own text stays clear of it.
QLabel* MakeStatusField(QLabel* bar, const char* name, const QStringList& texts)
{
    auto* field = new QLabel(bar);
    field->setObjectName(QLatin1String(name));
    field->setTextFormat(Qt::PlainText);
    field->setAlignment(Qt::AlignCenter);
    int width = 0;
    for (const QString& text : texts)
        width = std::max(width, field->fontMetrics().horizontalAdvance(text));
    width += 2 * field->fontMetrics().averageCharWidth();
    field->setFixedWidth(width);

    auto* row = new QHBoxLayout(bar);
    const int frame = bar->frameWidth();
    row->setContentsMargins(frame, frame, frame, frame);
    row->addStretch(1);
    row->addWidget(field);
    // The field lies in the margin kept free of the line's text.
    bar->setAttribute(Qt::WA_LayoutOnEntireRect);
    static_cast<StatusLine*>(bar)->keepClearOf(field);
    return field;
}

// Every text of the program runs left to right. Saying so spares Qt a scan of the whole
// text for its direction at every caret move, which on a long line of digits (they have
// no direction of their own) costs as much as laying the line out.
void LeftToRight(QPlainTextEdit* edit)
{
    QTextOption option = edit->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    edit->document()->setDefaultTextOption(option);
}


} // namespace

void TMainForm::CreateControls()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(tr(kCaption.toUtf8().constData()));
    setWindowIcon(DrawnIcon(TButtonPicture::Program));
    resize(DesignedClientSize(751, 519));

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    formLayout->addWidget(Splitter1, 1);

    // Left: the text and its pack command.
    LPanel = MakePanel(Splitter1, "LPanel", Bevel::None);
    auto* left = Column(LPanel);

    Panel2 = MakePanel(LPanel, "Panel2", Bevel::Raised);
    Panel2->setFixedHeight(31);
    OpenBtn1 = MakeSpeedButton(Panel2, "OpenBtn1", QRect(4, 4, 189, 27), TButtonPicture::PackFile,
                               tr("Открыть файл для упаковки (F2)"), false);
    OpenBtn1->setText(tr(" Сжать файл    "));
    OpenBtn1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    left->addWidget(Panel2);

    Panel5 = MakePanel(LPanel, "Panel5", Bevel::Raised);
    Panel5->setFixedHeight(27);
    Label2 = MakeLabel(Panel5, "Label2", tr("Сжать текст с помощью алгоритма RLE"), QPoint(8, 5));
    left->addWidget(Panel5);

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(0);
    Memo = new TCp1251Memo(LPanel);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFont(CodeFont());
    Memo->setTabChangesFocus(true);
    LeftToRight(Memo);
    textRow->addWidget(Memo, 1);
    Panel1 = MakePanel(LPanel, "Panel1", Bevel::Raised);
    Panel1->setFixedWidth(32);
    PackBtn = MakeSpeedButton(Panel1, "PackBtn", QRect(3, 1, 25, 26), TButtonPicture::PackText,
                              tr("Упаковать текст (F4)"), true);
    textRow->addWidget(Panel1);
    left->addLayout(textRow, 1);

    StatusBar1 = MakeStatusBar(LPanel, "StatusBar1");
    LinkLabel = MakeStatusField(StatusBar1, "LinkLabel", {LinkOffText()});
    left->addWidget(StatusBar1);

    // Right: the packed bytes, their code line and the unpack command.
    RPanel = MakePanel(Splitter1, "RPanel", Bevel::None);
    auto* right = Column(RPanel);

    Panel8 = MakePanel(RPanel, "Panel8", Bevel::Raised);
    Panel8->setFixedHeight(31);
    OpenBtn2 = MakeSpeedButton(Panel8, "OpenBtn2", QRect(4, 4, 189, 27), TButtonPicture::UnpackFile,
                               tr("Открыть файл для распаковки (F3)"), false);
    OpenBtn2->setText(tr(" Распаковать файл   "));
    OpenBtn2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* topRight = Row(Panel8);
    topRight->addStretch(1);
    Panel6 = MakePanel(Panel8, "Panel6", Bevel::Raised);
    Panel6->setFixedWidth(32);
    HelpBtn = MakeSpeedButton(Panel6, "HelpBtn", QRect(4, 2, 25, 25), TButtonPicture::Help,
                              tr("Справка"), true);
    topRight->addWidget(Panel6);
    right->addWidget(Panel8);

    Panel11 = MakePanel(RPanel, "Panel11", Bevel::Raised);
    Panel11->setFixedHeight(27);
    Label4 = MakeLabel(Panel11, "Label4", tr("Распаковать данные с помощью алгоритма RLE"),
                       QPoint(8, 5));
    right->addWidget(Panel11);

    Splitter2 = new QSplitter(Qt::Vertical, RPanel);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(3);
    right->addWidget(Splitter2, 1);

    // The upper pane of Splitter2: Panel7 with the unpack button to the left of the hex view.
    auto* hexPane = new QWidget(Splitter2);
    auto* hexRow = new QHBoxLayout(hexPane);
    hexRow->setContentsMargins(0, 0, 0, 0);
    hexRow->setSpacing(0);
    Panel7 = MakePanel(hexPane, "Panel7", Bevel::Raised);
    Panel7->setFixedWidth(32);
    UnpackBtn = MakeSpeedButton(Panel7, "UnpackBtn", QRect(4, 1, 25, 26), TButtonPicture::UnpackText,
                                tr("Распаковать данные (F5)"), true);
    hexRow->addWidget(Panel7);
    HexEditor = new ::HexEditor(hexPane);
    HexEditor->setObjectName(QStringLiteral("HexEditor"));
    HexEditor->setFont(CodeFont());
    hexRow->addWidget(HexEditor, 1);

    Panel4 = MakePanel(Splitter2, "Panel4", Bevel::Raised);
    auto* codeRow = Row(Panel4);
    Panel10 = MakePanel(Panel4, "Panel10", Bevel::Raised);
    Panel10->setFixedWidth(32);
    BinBtn = MakeSpeedButton(Panel10, "BinBtn", QRect(4, 4, 25, 26), TButtonPicture::Binary,
                             tr("В двоичную систему"), false);
    HexBtn = MakeSpeedButton(Panel10, "HexBtn", QRect(4, 33, 25, 26), TButtonPicture::Hex,
                             tr("В шестнадцатеричную систему"), false);
    BinBtn->setCheckable(true);
    HexBtn->setCheckable(true);
    HexBtn->setChecked(true);
    NotationGroup = new QButtonGroup(this);
    NotationGroup->setObjectName(QStringLiteral("NotationGroup"));
    NotationGroup->setExclusive(true);
    NotationGroup->addButton(BinBtn);
    NotationGroup->addButton(HexBtn);
    codeRow->addWidget(Panel10);

    // The code line: millions of characters of one line, wrapped between its numbers.
    BinMemo = new TzqHideMemo(Panel4);
    BinMemo->setObjectName(QStringLiteral("BinMemo"));
    BinMemo->setFont(CodeFont());
    // A scroll bar that is always there keeps the rows as wide, and so the wrapping the same,
    // whether the line overflows the pane or not.
    BinMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    codeRow->addWidget(BinMemo, 1);

    Splitter2->addWidget(hexPane);
    Splitter2->addWidget(Panel4);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);

    StatusBar2 = MakeStatusBar(RPanel, "StatusBar2");
    EditModeLabel = MakeStatusField(StatusBar2, "EditModeLabel", {EditModeText(true), EditModeText(false)});
    EditModeLabel->setToolTip(tr("Ввод в шестнадцатеричном редакторе: вставка или замена байтов (клавиша Insert)"));
    EditModeLabel->setText(EditModeText(HexEditor->insertMode()));
    right->addWidget(StatusBar2);

    Splitter1->addWidget(LPanel);
    Splitter1->addWidget(RPanel);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    // Footer: the credit line on the left, the link on the right.
    Panel3 = MakePanel(this, "Panel3", Bevel::None);
    Panel3->setFixedHeight(28);
    Label6 = MakeLabel(Panel3, "Label6", tr("Учебная программа по информатике"), QPoint(8, 6));
    QPalette black = Label6->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label6->setPalette(black);
    auto* footer = Row(Panel3);
    footer->addStretch(1);
    Panel9 = MakePanel(Panel3, "Panel9", Bevel::None);
    Panel9->setFixedWidth(160);
    footer->addWidget(Panel9);
    zqURLLabel2 = new TzqURLLabel(QStringLiteral("www.example.org/zqpack"), Panel9);
    zqURLLabel2->setObjectName(QStringLiteral("zqURLLabel2"));
    zqURLLabel2->setProtocol(ipWWW);
    zqURLLabel2->setToolTip(tr("Сайт автора"));
    zqURLLabel2->move(5, 4);
    zqURLLabel2->adjustSize();
    FileProgressBar = new QProgressBar(Panel3);
    FileProgressBar->setObjectName(QStringLiteral("FileProgressBar"));
    FileProgressBar->setRange(0, 100);
    FileProgressBar->setTextVisible(false);
    CancelBtn = new QToolButton(Panel3);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setText(QStringLiteral("✕"));
    CancelBtn->setToolTip(tr("Прервать (Esc)"));
    CancelBtn->setAutoRaise(true);
    CancelBtn->setFocusPolicy(Qt::NoFocus);
    new FooterProgress(Runner, Panel3, Label6, zqURLLabel2, FileProgressBar, CancelBtn,
                                        QRect(300, 7, 236, 16));
    formLayout->addWidget(Panel3);

    // Designed sizes: the text pane 348 wide, the code line's panel 129 high.
    const int clientHeight = height() - Panel3->height();
    const int splitter2Height = clientHeight - Panel8->height() - Panel11->height() - StatusBar2->height();
    Splitter1->setSizes({348, width() - 348 - Splitter1->handleWidth()});
    Splitter2->setSizes({splitter2Height - 129 - Splitter2->handleWidth(), 129});

    Splitter1->setChildrenCollapsible(false);
    Splitter2->setChildrenCollapsible(false);
    FitMinimumSize();

    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TMainForm::FitMinimumSize()
{
    // The least size at which every control shows whole, wherever the splitters stand: each
    // pane holds its buttons and captions (placed, not laid out, so their room is set here)
    // and keeps a few pixels for its text or bytes; the footer holds its texts apart, with the
    // progress bar between them.
    const int kLeastView = Zoom::Scaled(40);  // the least width or height of a text or byte view
    const auto rightOf = [](const QWidget* w) { return w->x() + w->width() + Zoom::Scaled(4); };
    // A status line holds its text beside its field for a text of up to 999 bytes, packed at
    // any ratio RLE reaches (64 at most). Longer counts are cut at the field at the least
    // width, which stays narrow enough for 200 % on a screen 1280 pixels wide.
    const auto statusWidth = [](const QLabel* bar, const QLabel* field, const QString& widest) {
        return bar->indent() + bar->fontMetrics().horizontalAdvance(widest) + field->minimumWidth()
               + bar->layout()->contentsMargins().right();
    };
    const int leftStatus = statusWidth(StatusBar1, LinkLabel, PluralCountText(999));
    const int rightStatus = statusWidth(StatusBar2, EditModeLabel, PackedSizeText(999 * 64, 999));
    LPanel->setMinimumSize(std::max({rightOf(OpenBtn1), rightOf(Label2), kLeastView + Panel1->width(), leftStatus}),
                           Panel2->height() + Panel5->height() + std::max(kLeastView, PackBtn->y() + PackBtn->height() + Zoom::Scaled(2))
                               + StatusBar1->height());
    Panel7->parentWidget()->setMinimumHeight(UnpackBtn->y() + UnpackBtn->height() + Zoom::Scaled(2));
    // The code line's panel: its bevel and its row's margins (rounded up apart by the zoom)
    // around the buttons' panel, which ends with the lower button.
    const QMargins codeRow = Panel4->layout()->contentsMargins();
    Panel4->setMinimumHeight(HexBtn->y() + HexBtn->height() + 2 * Panel4->frameWidth() + codeRow.top() + codeRow.bottom());
    RPanel->setMinimumWidth(std::max({rightOf(OpenBtn2) + Panel6->width(), rightOf(Label4),
                                      kLeastView + Panel7->width(), kLeastView + Panel10->width(), rightStatus}));
    const int leastHeight = std::max(LPanel->minimumHeight(),
                                     Panel8->height() + Panel11->height() + Panel7->parentWidget()->minimumHeight()
                                         + Splitter2->handleWidth() + Panel4->minimumHeight() + StatusBar2->height());
    setMinimumSize(std::max(LPanel->minimumWidth() + Splitter1->handleWidth() + RPanel->minimumWidth(),
                            Panel3->findChild<FooterProgress*>()->leastWidth()),
                   leastHeight + Panel3->height());
}

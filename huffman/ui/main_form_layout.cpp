// Building the controls of TMainForm: the panels dock to the edges of their parents as in the
// designed window, the designed sizes are the initial sizes, and the controls inside a panel
// sit at their designed places.
#include "main_form.h"

#include "common/ui/cp1251_memo.h"
#include "common/ui/dock_layout.h"
#include "common/ui/footer_progress.h"
#include "common/ui/form_parts.h"
#include "common/ui/svg_icon.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zq_url_label.h"
#include "huffman/ui/shown_byte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

#include <algorithm>

namespace {

enum class Bevel { None, Raised, Lowered, Flat };

QFrame* MakePanel(QWidget* parent, const char* name, Bevel bevel = Bevel::None)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    switch (bevel) {
    case Bevel::None:
        panel->setFrameStyle(QFrame::NoFrame);
        break;
    case Bevel::Raised:
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Lowered:
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case Bevel::Flat:
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    }
    return panel;
}

// A panel that shows a caption at its left, vertically centred.
QLabel* MakeCaptionPanel(QWidget* parent, const char* name, const QString& caption, Bevel bevel)
{
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(QLatin1String(name));
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setFrameStyle(bevel == Bevel::Flat ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return panel;
}


QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QRect& geometry, const char* picture,
                             const QString& hint, bool flat)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setIcon(SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture))));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(hint);
    button->setAutoRaise(flat);
    // Speed buttons never take the keyboard focus away from the text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* MakeFileButton(QWidget* parent, const char* name, int x, const QString& caption,
                            const char* picture, const QString& hint)
{
    QToolButton* button = MakeSpeedButton(parent, name, QRect(x, 3, 168, 27), picture, hint, false);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->hide();
    return box;
}

// Shows the control bytes of dictionary entries (a line break, a tab) by their
// numbers, "‹13›‹10›", as the steps and the tree write them, instead of breaking the item's line;
// the item's text keeps the bytes themselves.
class ControlPicturesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // The bytes themselves: the base class would have turned a line feed into a line
        // separator already.
        if (value.userType() == QMetaType::QString)
            return ShownControlBytes(value.toString());
        return QStyledItemDelegate::displayText(value, locale);
    }
};


} // namespace

void TMainForm::CreateControls()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(tr(kCaption.toUtf8().constData()));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/huffman.svg")));
    resize(kDesignedSize);
    setMinimumSize(kMinimumSize);
    formLayout_ = new DockLayout(this);

    // The top: the method, its LZW options, the file commands and the help.
    TopPanel = MakePanel(this, "TopPanel");
    formLayout_->addDocked(TopPanel, DockLayout::Top, 63);
    topLayout_ = new DockLayout(TopPanel);
    Label2 = MakeLabel(TopPanel, "Label2", tr("Метод сжатия"), QPoint(4, 7));
    MethodCB = new QComboBox(TopPanel);
    MethodCB->setObjectName(QStringLiteral("MethodCB"));
    MethodCB->setGeometry(103, 3, 139, 24);
    MethodCB->addItems({tr("Хаффмана"), tr("Шеннона-Фано"), QStringLiteral("LZW")});
    VarLengthCB = MakeCheckBox(TopPanel, "VarLengthCB", tr("С переменной длиной кода"),
                               QRect(261, 7, 229, 17));
    Sym256CB = MakeCheckBox(TopPanel, "Sym256CB", tr("256 символов"), QRect(469, 7, 112, 17));
    // The first box is wider than its caption: the second one, placed over its empty end, must
    // get the clicks there.
    VarLengthCB->setFixedWidth(std::min(229, VarLengthCB->sizeHint().width()));
    Sym256CB->setFixedWidth(std::min(112, Sym256CB->sizeHint().width()));
    FilePanel = MakePanel(TopPanel, "FilePanel");
    topLayout_->addDocked(FilePanel, DockLayout::Bottom, 32);
    OpenBtn1 = MakeFileButton(FilePanel, "OpenBtn1", 7, tr("  Сжать файл   "), "pack_file",
                              tr("Открыть файл для упаковки (F2)"));
    OpenBtn2 = MakeFileButton(FilePanel, "OpenBtn2", 183, tr("Распаковать файл"), "unpack_file",
                              tr("Открыть файл для распаковки (F3)"));
    AnalyzeBtn = MakeFileButton(FilePanel, "AnalyzeBtn", 360, tr("  Анализ файла  "), "analyze_file",
                                tr("Открыть файл для анализа (F5)"));
    Panel8 = MakePanel(TopPanel, "Panel8");
    topLayout_->addDocked(Panel8, DockLayout::Right, 36);
    HelpBtn = MakeSpeedButton(Panel8, "HelpBtn", QRect(4, 2, 25, 25), "help", tr("Справка"), true);

    // The footer: the credit line, the progress of file work, the link.
    PanelBottom = MakePanel(this, "PanelBottom");
    formLayout_->addDocked(PanelBottom, DockLayout::Bottom, 28);
    auto* bottomLayout = new DockLayout(PanelBottom);
    Label6x = MakeLabel(PanelBottom, "Label6x", tr("Учебная программа по информатике"), QPoint(8, 6));
    QPalette black = Label6x->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label6x->setPalette(black);
    Panel9x = MakePanel(PanelBottom, "Panel9x");
    bottomLayout->addDocked(Panel9x, DockLayout::Right, 160);
    zqURLLabel2 = new TzqURLLabel(QStringLiteral("www.example.org/zqpack"), Panel9x);
    zqURLLabel2->setObjectName(QStringLiteral("zqURLLabel2"));
    zqURLLabel2->setProtocol(ipWWW);
    zqURLLabel2->setToolTip(tr("Сайт автора"));
    zqURLLabel2->move(5, 4);
    zqURLLabel2->adjustSize();
    ProgressBar1 = new QProgressBar(PanelBottom);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    CancelBtn = new QToolButton(PanelBottom);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setText(QStringLiteral("✕"));
    CancelBtn->setToolTip(tr("Прервать (Esc)"));
    CancelBtn->setAutoRaise(true);
    CancelBtn->setFocusPolicy(Qt::NoFocus);
    // Placed and shown by the footer's progress, which the footer owns.
    new FooterProgress(Runner, PanelBottom, Label6x, zqURLLabel2, ProgressBar1, CancelBtn, QRect(212, 7, 236, 16));

    // The left column: the text above, the packed bit string and the figures below.
    PanelLeftMiddle = MakePanel(this, "PanelLeftMiddle");
    formLayout_->addDocked(PanelLeftMiddle, DockLayout::Left, 460);
    leftLayout_ = new DockLayout(PanelLeftMiddle);

    PanelLeftUp = MakePanel(PanelLeftMiddle, "PanelLeftUp");
    leftLayout_->addDocked(PanelLeftUp, DockLayout::Top, 160);
    leftUpLayout_ = new DockLayout(PanelLeftUp);
    Panel6 = MakeCaptionPanel(PanelLeftUp, "Panel6", tr("   Текст для кодирования:"), Bevel::None);
    leftUpLayout_->addDocked(Panel6, DockLayout::Top, 25);
    FromStatusBar = new QLabel(PanelLeftUp);
    FromStatusBar->setObjectName(QStringLiteral("FromStatusBar"));
    FromStatusBar->setTextFormat(Qt::PlainText);
    FromStatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FromStatusBar->setIndent(3);
    leftUpLayout_->addDocked(FromStatusBar, DockLayout::Bottom, 19);
    FromMemo = new TCp1251Memo(PanelLeftUp);
    FromMemo->setObjectName(QStringLiteral("FromMemo"));
    FromMemo->setFont(CodeFont());
    FromMemo->setTabChangesFocus(true);
    FromMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    leftUpLayout_->addDocked(FromMemo, DockLayout::Client);

    Splitter1 = new DockSplitter(leftLayout_, PanelLeftUp, PanelLeftMiddle);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setLeastExtents([this] { return LeftUpLeast(); }, [this] { return LeftDownLeast(); });
    leftLayout_->addDocked(Splitter1, DockLayout::Top, 3);

    PanelLeftDown = MakePanel(PanelLeftMiddle, "PanelLeftDown");
    leftLayout_->addDocked(PanelLeftDown, DockLayout::Client);
    leftDownLayout_ = new DockLayout(PanelLeftDown);
    Panel7 = MakePanel(PanelLeftDown, "Panel7");
    leftDownLayout_->addDocked(Panel7, DockLayout::Top, 36);
    PackBtn = MakeSpeedButton(Panel7, "PackBtn", QRect(5, 5, 26, 26), "pack_text",
                              tr("Упаковать текст (F4)"), true);
    Label1 = MakeLabel(Panel7, "Label1", tr("Упакованный текст в виде строки битов:"), QPoint(39, 10));
    TreeBtn = MakeSpeedButton(Panel7, "TreeBtn", QRect(0, 6, 24, 24), "tree", tr("Дерево кодов (F6)"), true);
    StepsBtn = MakeSpeedButton(Panel7, "StepsBtn", QRect(0, 6, 24, 24), "steps", tr("Шаг за шагом (F7)"), true);
    CompareBtn = MakeSpeedButton(Panel7, "CompareBtn", QRect(0, 6, 24, 24), "compare",
                                 tr("Сравнение методов (F8)"), true);
    FanoBtn = MakeSpeedButton(Panel7, "FanoBtn", QRect(0, 6, 24, 24), "fano", tr("Практикум по префиксным кодам (F9)"), true);
    BitErrorBtn = MakeSpeedButton(Panel7, "BitErrorBtn", QRect(0, 6, 24, 24), "bit_error", tr("Ошибка в бите (F10)"), true);
    StatusPanel = MakePanel(PanelLeftDown, "StatusPanel", Bevel::Lowered);
    leftDownLayout_->addDocked(StatusPanel, DockLayout::Bottom, 81);
    ResLabel = MakeLabel(StatusPanel, "ResLabel", QString(), QPoint(5, 5));
    BitsLabel = MakeLabel(StatusPanel, "BitsLabel", QString(), QPoint(5, 23));
    RatioLabel = MakeLabel(StatusPanel, "RatioLabel", QString(), QPoint(5, 41));
    MaxRatioLabel = MakeLabel(StatusPanel, "MaxRatioLabel", QString(), QPoint(5, 59));
    PackedMemo = new TzqHideMemo(PanelLeftDown);
    PackedMemo->setObjectName(QStringLiteral("PackedMemo"));
    PackedMemo->setFont(CodeFont());
    PackedMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    leftDownLayout_->addDocked(PackedMemo, DockLayout::Client);

    Splitter2 = new DockSplitter(formLayout_, PanelLeftMiddle, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    formLayout_->addDocked(Splitter2, DockLayout::Left, 10);
    Splitter2->setLeastExtents([this] { return LeftColumnLeast(); },
                               [this] { return RightPartLeast() - formLayout_->extent(Splitter2); });

    // The right part: the code table or the LZW dictionary.
    Panel1 = MakePanel(this, "Panel1");
    formLayout_->addDocked(Panel1, DockLayout::Client);
    auto* rightLayout = new DockLayout(Panel1);
    Panel2 = MakeCaptionPanel(Panel1, "Panel2", tr("   Коды символов"), Bevel::Flat);
    rightLayout->addDocked(Panel2, DockLayout::Top, 25);
    CodesLB = new TCodeListBox(Panel1);
    CodesLB->setObjectName(QStringLiteral("CodesLB"));
    CodesLB->setFont(CodeFont());
    CodesLB->setItemDelegate(new ControlPicturesDelegate(CodesLB));
    rightLayout->addDocked(CodesLB, DockLayout::Client);

    PlaceViewButtons();

    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TMainForm::PlaceViewButtons()
{
    // Panel7 is as wide as the left column (also before Qt has placed the panels).
    const int width = formLayout_->extent(PanelLeftMiddle);
    const int least = Label1->x() + Label1->sizeHint().width() + Zoom::Scaled(4);
    // Five buttons 24 wide, 1 apart, 3 from the right edge; where the column is too narrow for
    // that beside the caption (near the window's least width) they shrink, and below 17 wide
    // they close up, down to 14 wide, so that all stay whole and clear of Label1 within the
    // window's least width. All of it at the zoom's scale.
    const int edge = Zoom::Scaled(3);
    const int full = Zoom::Scaled(24);
    const int room = width - edge - least;
    const int gap = room >= 5 * Zoom::Scaled(17) + 4 * Zoom::Scaled(1) ? Zoom::Scaled(1) : 0;
    const int side = std::clamp((room - 4 * gap) / 5, Zoom::Scaled(14), full);
    int x = std::max(least, width - edge - 5 * side - 4 * gap);
    for (QToolButton* button : {TreeBtn, StepsBtn, CompareBtn, FanoBtn, BitErrorBtn}) {
        button->setGeometry(x, Zoom::Scaled(6) + (full - side) / 2, side, side);
        x += side + gap;
    }
}

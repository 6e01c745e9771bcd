/*
 * Runs the window that draws a code tree, shows a message when there is none, marks nodes in it
 * and saves it as a picture. ShowPackedTree stores the tree of the last pack, and ShowFinishedTree
 * draws it from there; ShowForest puts a half-built forest into the same view without touching the
 * stored tree, so the finished one can be brought back. TreeView owns whatever is drawn, and node
 * numbers given to the highlighting methods refer to that forest. Showing another forest therefore
 * has to come before marking nodes in it.
 */
#include "tree_form.h"

#include "common/core/core_error.h"
#include "common/files/file_messages.h"
#include "common/files/whole_file.h"
#include "common/text/counted_text.h"
#include "common/ui/file_command_flow.h"
#include "common/ui/run_command.h"
#include "common/ui/svg_icon.h"
#include "common/ui/user_dialogs.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/tree_view.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A PNG wider or higher than this is drawn smaller: a picture of 256 leaves at full size
// would need hundreds of megabytes.
constexpr double kLargestPng = 12000;
// A worksheet prints a picture some 2000 pixels across a page: a small tree is drawn that wide,
// enlarged at most this many times, and never smaller than the view shows it.
constexpr double kPrintWidth = 2000;
constexpr double kMostEnlarged = 4;

QToolButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    // The buttons take no focus, so after a click the keyboard stays with the tree, which is also
    // the window's focus proxy.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

const CountForms kLeaves = {QT_TRANSLATE_N_NOOP("TTreeForm", "%1 лист"), QT_TRANSLATE_N_NOOP("TTreeForm", "%1 листа"),
                            QT_TRANSLATE_N_NOOP("TTreeForm", "%1 листьев")};
const CountForms kTrees = {QT_TRANSLATE_N_NOOP("TTreeForm", "%1 дерево"), QT_TRANSLATE_N_NOOP("TTreeForm", "%1 дерева"),
                           QT_TRANSLATE_N_NOOP("TTreeForm", "%1 деревьев")};

bool IsBit(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('1'); }

std::vector<std::uint8_t> Bytes(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            reinterpret_cast<const std::uint8_t*>(data.constData()) + data.size()};
}

} // namespace

// Returns the whole codes that a selection touches, even when it covers only part of them. In
// "01.110.0" the selection 4..8 starts inside the second code and gives "110" and "0". At most
// limit codes are returned.
std::vector<std::string> CodesUnder(QStringView dotted, qsizetype start, qsizetype end, std::size_t limit)
{
    const qsizetype n = dotted.size();
    // The order matters: end is clamped from the already corrected start, so a reversed range
    // shrinks to a caret and the bounds given to clamp stay in order.
    start = std::clamp<qsizetype>(start, 0, n);
    end = std::clamp<qsizetype>(end, start, n);
    // The caret becomes a range of one digit. In "01.110" a caret at 2 stands before the dot, so
    // the digit to its left is taken and the result is "01"; between two dots, or in an empty
    // string, there is no code.
    if (start == end) {
        // A caret: the code it stands in, or the one it ends.
        if (start < n && IsBit(dotted[start]))
            end = start + 1;
        else if (start > 0 && IsBit(dotted[start - 1]))
            end = start--;
        else
            return {};
    }
    // Here start < end <= n, so the first character can be read. The walk back finds where a code
    // entered in the middle begins.
    qsizetype i = start;
    if (IsBit(dotted[i]))
        while (i > 0 && IsBit(dotted[i - 1]))
            --i;
    std::vector<std::string> codes;
    while (i < end && codes.size() < limit) {
        if (!IsBit(dotted[i])) {
            ++i;
            continue;
        }
        // Runs to the end of the code and not of the selection, so the last code is never cut
        // short. Having passed end also finishes the outer loop.
        std::string code;
        for (; i < n && IsBit(dotted[i]); ++i)
            code.push_back(static_cast<char>(dotted[i].unicode()));
        codes.push_back(std::move(code));
    }
    return codes;
}

TTreeForm::TTreeForm(UserDialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(tr("Дерево кодов"));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/tree.svg")));
    resize(720, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    CaptionLabel = new QLabel(this);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->setWordWrap(true);
    bar->addWidget(CaptionLabel, 1);
    FitBtn = MakeButton(this, "FitBtn", tr("По размеру окна"), tr("Дерево целиком (Ctrl+0)"));
    ZoomInBtn = MakeButton(this, "ZoomInBtn", QStringLiteral("+"), tr("Крупнее (Ctrl+плюс, Ctrl+колесо)"));
    ZoomOutBtn = MakeButton(this, "ZoomOutBtn", QStringLiteral("−"), tr("Мельче (Ctrl+минус, Ctrl+колесо)"));
    SaveBtn = MakeButton(this, "SaveBtn", tr("Сохранить рисунок…"), tr("Сохранить рисунок дерева в файл PNG или SVG"));
    for (QToolButton* button : {FitBtn, ZoomInBtn, ZoomOutBtn, SaveBtn})
        bar->addWidget(button);
    layout->addLayout(bar);
    HintLabel = new QLabel(tr("Дерево большое: чтобы прочитать подписи, увеличьте рисунок (Ctrl+колесо "
                              "мыши над нужным местом или Ctrl+плюс) и прокрутите его."),
                           this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setTextFormat(Qt::PlainText);
    HintLabel->setWordWrap(true);
    HintLabel->hide();
    layout->addWidget(HintLabel);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    MessageLabel = new QLabel(Pages);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    MessageLabel->setMargin(20);
    TreeView = new TTreeView(Pages);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    Pages->addWidget(MessageLabel);
    Pages->addWidget(TreeView);
    layout->addWidget(Pages, 1);

    connect(FitBtn, &QToolButton::clicked, TreeView, &TTreeView::fitToWindow);
    connect(ZoomInBtn, &QToolButton::clicked, TreeView, &TTreeView::zoomIn);
    connect(ZoomOutBtn, &QToolButton::clicked, TreeView, &TTreeView::zoomOut);
    connect(SaveBtn, &QToolButton::clicked, this, &TTreeForm::SaveBtnClick);
    connect(TreeView, &TTreeView::leafClicked, this, &TTreeForm::LeafClicked);
    // The hint depends on both the zoom and the page: it must not appear over a message, where
    // there are no labels to read.
    connect(TreeView, &TTreeView::zoomChanged, this, [this] {
        HintLabel->setVisible(Pages->currentWidget() == TreeView && !TreeView->labelsShown());
    });
    setFocusProxy(TreeView);
    // Comes last because it writes to the labels, pages and buttons made above. The window thus
    // opens with the message that no tree has been built.
    ShowPackedTree(kMethodHuffman, ShownForest{});
}

// Remembers the pack and shows it at once. For LZW any tree passed in is dropped, which also
// leaves HighlightCodes with nothing to walk.
void TTreeForm::ShowPackedTree(std::uint8_t method, const ShownForest& tree)
{
    method_ = method;
    finished_ = method == kMethodLZW ? ShownForest{} : tree;
    ShowFinishedTree();
}

void TTreeForm::ShowFinishedTree()
{
    showingFinished_ = true;
    // Tested before the empty tree: LZW has an empty forest too and would otherwise be told that
    // its tree is not built yet.
    if (method_ == kMethodLZW) {
        ShowMessage(tr("У метода LZW нет дерева кодов: его коды — номера строк словаря, и все коды одной "
                       "длины (или длина растёт вместе со словарём).\n\nКак LZW читает текст и пополняет словарь, "
                       "показывает окно «Шаг за шагом» (F7 в главном окне)."));
        return;
    }
    if (finished_.Roots.empty()) {
        ShowMessage(tr("Дерево кодов пока не построено: наберите текст в главном окне и "
                       "упакуйте его (F4) методом Хаффмана или Шеннона-Фано."));
        return;
    }
    std::int32_t leaves = 0;
    // Nodes holds inner nodes as well, so its size would be too large: a tree of 4 leaves has 7
    // nodes when every inner node has two children.
    for (const ShownNode& node : finished_.Nodes)
        leaves += node.IsLeaf() ? 1 : 0;
    const QString method = method_ == kMethodHuffman ? tr("Хаффмана") : tr("Шеннона-Фано");
    CaptionLabel->setText(tr("Дерево кодов по методу %1, %2. В узле — вес (сколько раз "
                             "встречаются символы под ним); в листе — символ, число повторений и код.")
                              .arg(method, CountedText("TTreeForm", kLeaves, leaves)));
    // The page is switched before the forest is set, because the zoomChanged handler looks at the
    // current page to decide about the hint.
    Pages->setCurrentWidget(TreeView);
    // The leading :: picks the free function; inside the class the name alone would find the
    // member that returns the view's codes.
    TreeView->setForest(finished_, ::ShownCodes(finished_, finished_.Roots.front()));
    EnablePictureButtons(true);
}

void TTreeForm::ShowForest(const ShownForest& forest)
{
    // Turns HighlightCodes off: codes cannot be followed from one root while the forest is still
    // in pieces.
    showingFinished_ = false;
    if (forest.Roots.empty()) {
        ShowMessage(tr("Дерево пока пусто."));
        return;
    }
    CaptionLabel->setText(tr("Дерево в процессе построения: пока %1. Коды станут известны, "
                             "когда дерево будет достроено.")
                              .arg(CountedText("TTreeForm", kTrees, static_cast<std::int64_t>(forest.Roots.size()))));
    Pages->setCurrentWidget(TreeView);
    TreeView->setForest(forest, {});
    EnablePictureButtons(true);
}

// Puts the window into its state without a picture. The view is emptied as well as hidden, so
// ShownTree() returns no nodes and a highlight request finds nothing.
void TTreeForm::ShowMessage(const QString& text)
{
    TreeView->setForest(ShownForest{}, {});
    MessageLabel->setText(text);
    CaptionLabel->clear();
    Pages->setCurrentWidget(MessageLabel);
    // Hidden directly, since the handler that normally controls the hint runs only when the zoom
    // changes.
    HintLabel->hide();
    EnablePictureButtons(false);
}

void TTreeForm::EnablePictureButtons(bool enabled)
{
    for (QToolButton* button : {FitBtn, ZoomInBtn, ZoomOutBtn, SaveBtn})
        button->setEnabled(enabled);
}

// Marks the path from a byte's leaf up to the root of its tree, which works in a half-built forest
// too. A negative byte, or one that has no leaf, gives an empty path and so clears the marks.
void TTreeForm::HighlightSymbol(int byte)
{
    const ShownForest& forest = TreeView->forest();
    std::vector<std::int32_t> path;
    if (byte >= 0) {
        for (std::size_t i = 0; i < forest.Nodes.size(); ++i) {
            const ShownNode& node = forest.Nodes[i];
            // The cast is needed where char is signed: the byte 200 would be stored as -56 and
            // never equal the int 200.
            if (node.IsLeaf() && node.Symbols.size() == 1 && static_cast<std::uint8_t>(node.Symbols[0]) == byte) {
                // Parents is indexed like Nodes, and a root's parent is negative, which ends the
                // climb.
                for (auto at = static_cast<std::int32_t>(i); at >= 0;
                     at = TreeView->layout().Parents[static_cast<std::size_t>(at)])
                    path.push_back(at);
                break;
            }
        }
    }
    TreeView->setHighlighted(std::move(path));
}

// Follows each code down from the root and marks the nodes it passes. Codes "0" and "10" give the
// root and its left child, then the root, its right child and that one's left child, so shared
// nodes come in the list more than once. When no finished tree is shown, the present marks are
// left alone.
void TTreeForm::HighlightCodes(const std::vector<std::string>& codes)
{
    if (!showingFinished_ || finished_.Roots.empty())
        return;
    const ShownForest& tree = TreeView->forest();
    std::vector<std::int32_t> nodes;
    for (const std::string& code : codes) {
        std::int32_t at = tree.Roots.front();
        nodes.push_back(at);
        for (const char bit : code) {
            const ShownNode& node = tree.Nodes[static_cast<std::size_t>(at)];
            // A lone leaf is its own code "0"; a code that goes on past a leaf stops there.
            if (node.IsLeaf())
                break;
            const std::int32_t next = bit == '0' ? node.Left : node.Right;
            // A code with no branch to follow keeps the part of its path already found.
            if (next < 0)
                break;
            at = next;
            nodes.push_back(at);
        }
    }
    TreeView->setHighlighted(std::move(nodes));
}

// Node numbers that the shown forest does not have are dropped, since they may have been meant for
// a larger one. With an empty forest all of them go.
void TTreeForm::HighlightNodes(std::vector<std::int32_t> nodes)
{
    const auto count = static_cast<std::int32_t>(TreeView->forest().Nodes.size());
    std::erase_if(nodes, [count](std::int32_t node) { return node < 0 || node >= count; });
    TreeView->setHighlighted(std::move(nodes));
}

const ShownForest& TTreeForm::ShownTree() const { return TreeView->forest(); }

const std::vector<std::string>& TTreeForm::ShownCodes() const { return TreeView->codes(); }

std::vector<std::int32_t> TTreeForm::HighlightedNodes() const { return TreeView->highlighted(); }

QString TTreeForm::Message() const
{
    // The page decides, not the label: MessageLabel keeps its last text after a tree has replaced
    // it.
    return Pages->currentWidget() == MessageLabel ? MessageLabel->text() : QString();
}

void TTreeForm::LeafClicked(std::int32_t node)
{
    const ShownNode& leaf = TreeView->forest().Nodes[static_cast<std::size_t>(node)];
    // A node that stands for several symbols, or for none, has no single byte to report, so the
    // click sends no signal.
    if (leaf.Symbols.size() == 1)
        emit symbolClicked(static_cast<std::uint8_t>(leaf.Symbols[0]));
}

void TTreeForm::SavePicture(const QString& path, ExistingTarget existing) const
{
    const QSizeF size = TreeView->pictureSize();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setTitle(windowTitle());
        svg.setDescription(CaptionLabel->text());
        QPainter painter(&svg);
        TreeView->paintPicture(painter);
    } else {
        const double scale = PngScale(size, TreeView->zoom());
        // Sides are rounded up so that a fraction of a pixel at the edge is not cut off: 300.2
        // becomes 301.
        QImage image(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)),
                     QImage::Format_RGB32);
        // A picture that memory cannot hold is never saved as an empty file.
        if (image.isNull())
            throw CoreError(tr("Не удалось нарисовать рисунок для файла %1: не хватило памяти. Сохраните рисунок "
                               "в формате SVG.")
                                .arg(QuotedName(QDir::toNativeSeparators(path)))
                                .toStdString());
        // A new QImage holds undefined pixels, so the background has to be painted first.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved; drawing must be finished
            // by then.
            QPainter painter(&image);
            TreeView->paintPicture(painter, scale);
        }
        if (!image.save(&buffer, "PNG"))
            throw CoreError(tr("Не удалось записать рисунок в формате PNG для файла %1.")
                                .arg(QuotedName(QDir::toNativeSeparators(path)))
                                .toStdString());
    }
    // By now the SVG painter and generator are gone with their block, so their closing output is
    // already in the buffer.
    buffer.close();
    SaveWholeFile(path, Bytes(encoded), existing);
}

// Takes the largest of full size, the view's zoom and the print scale, then applies the size
// limit, which overrides them all. At zoom 1, a picture 500 by 300 is drawn 4 times larger, 2000
// pixels wide; one 200 wide stops at 4 times, 800 pixels; one 40000 wide is reduced to 0.3, 12000
// pixels.
double TTreeForm::PngScale(QSizeF picture, double zoom)
{
    const double largest = std::max(picture.width(), picture.height());
    // An empty picture has no side to divide by, so it keeps the scale 1.
    if (largest <= 0)
        return 1;
    const double print = picture.width() > 0 ? std::min(kPrintWidth / picture.width(), kMostEnlarged) : 1;
    return std::min({std::max({1.0, zoom, print}), kLargestPng / largest});
}

void TTreeForm::SaveBtnClick()
{
    FileDialogOptions options;
    options.title = tr("Сохранить рисунок дерева");
    options.filters = {{tr("Рисунок PNG (*.png)"), QStringLiteral("*.png")},
                       {tr("Рисунок SVG (*.svg)"), QStringLiteral("*.svg")}};
    // SavePicture goes by the name's ending alone, so the default suffix here and its fallback to
    // PNG should stay in step.
    options.defaultSuffix = QStringLiteral("png");
    options.fileName = tr("дерево.png");
    options.overwritePrompt = true;
    options.refuseReadOnly = true;
    // As the file commands save: a folder, a device or a FIFO is refused, only what the user
    // agreed to is replaced, and a failure is shown.
    RunCommand(this, dialogs_, [&] {
        FileCommandFlow(this, dialogs_, nullptr)
            .save(
                options,
                [](const QString& target) {
                    return tr("Файл %1 существует. Выберите другое имя для рисунка.")
                        .arg(QuotedName(QDir::toNativeSeparators(target)));
                },
                [this](const WriteTarget& target) { SavePicture(target.path, target.existing); });
    });
}

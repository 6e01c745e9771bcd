#pragma once
// TMainForm: huffman's only working window. The user chooses a method (Huffman,
// Shannon-Fano or LZW), types a text in FromMemo and packs it; the packed bit string appears
// in PackedMemo, the code table or the LZW dictionary in CodesLB, and the figures of the
// result in the labels of StatusPanel. The file commands and the help open from here.
//
// The window keeps the coders' tables (State) for the whole run: every pack rebuilds what it
// uses and leaves it, and the lists and labels show what the last pack left. Every control is
// a public member whose objectName is its member name. The layout docks panels to the edges
// of their parents; resizing keeps the right part's width and the ratio of the two memos.

#include "huffman/core/huffman_state.h"
#include "huffman/core/shown_tree.h"

#include "huffman/ui/code_list_box.h"

#include "common/ui/designed_size.h"
#include "common/ui/user_dialogs.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CommandRunner;
class DockLayout;
class QCloseEvent;
class DockSplitter;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QShowEvent;
class QToolButton;
class TCp1251Memo;
class THelpForm;
class TTextLinkView;
class TViewWindows;
class TzqHideMemo;
class TzqURLLabel;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // dialogs: what the commands talk to the user through (the real dialogs when null).
    explicit TMainForm(UserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The designed caption; FormCreate appends ". Версия " and the program's version.
    static const QString kCaption;
    // The designed client area (outer 623 x 500) and the least the window can be made (outer
    // 542 x 318).
    static constexpr QSize kDesignedSize = DesignedClientSize(623, 500);
    static constexpr QSize kMinimumSize = DesignedClientSize(542, 318);

    // Controls, nested as in the window: TopPanel above, PanelBottom below, the left column
    // PanelLeftMiddle, Splitter2, and Panel1 (the code list) filling the rest.
    QFrame* TopPanel = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* MethodCB = nullptr;
    QCheckBox* VarLengthCB = nullptr;
    QCheckBox* Sym256CB = nullptr;
    QFrame* FilePanel = nullptr;
    QToolButton* OpenBtn1 = nullptr;
    QToolButton* OpenBtn2 = nullptr;
    QToolButton* AnalyzeBtn = nullptr;
    QFrame* Panel8 = nullptr;
    QToolButton* HelpBtn = nullptr;

    QFrame* PanelBottom = nullptr;
    QLabel* Label6x = nullptr;
    QFrame* Panel9x = nullptr;
    TzqURLLabel* zqURLLabel2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // Beside the progress bar while a file job runs: stops it (as Esc does).
    QToolButton* CancelBtn = nullptr;

    QFrame* PanelLeftMiddle = nullptr;
    QFrame* PanelLeftUp = nullptr;
    QLabel* Panel6 = nullptr;  // a panel showing a caption
    TCp1251Memo* FromMemo = nullptr;
    QLabel* FromStatusBar = nullptr;
    DockSplitter* Splitter1 = nullptr;
    QFrame* PanelLeftDown = nullptr;
    QFrame* Panel7 = nullptr;
    QToolButton* PackBtn = nullptr;
    QLabel* Label1 = nullptr;
    // The teaching views, at the right end of Panel7 (moving with its width): the code tree,
    // the coding step by step, the methods compared, the prefix-code workshop, the one-bit
    // error.
    QToolButton* TreeBtn = nullptr;
    QToolButton* StepsBtn = nullptr;
    QToolButton* CompareBtn = nullptr;
    QToolButton* FanoBtn = nullptr;
    QToolButton* BitErrorBtn = nullptr;
    TzqHideMemo* PackedMemo = nullptr;
    QFrame* StatusPanel = nullptr;
    QLabel* ResLabel = nullptr;
    QLabel* BitsLabel = nullptr;
    QLabel* RatioLabel = nullptr;
    QLabel* MaxRatioLabel = nullptr;

    DockSplitter* Splitter2 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;  // a panel showing a caption
    TCodeListBox* CodesLB = nullptr;

    // The file dialogs. Each starts where the last file was chosen in any dialog of the
    // program (UserDialogs keeps that; the first time the program's folder).
    FileDialogOptions OpenDialog1;  // a file to compress or to analyse
    FileDialogOptions OpenDialog2;  // a packed file to decompress
    FileDialogOptions SaveDialog1;  // another name for the packed file
    FileDialogOptions SaveDialog2;  // another name for the restored file

    // The help window, shown modally over this window. The program creates it right after
    // this window; HelpBtnClick creates it if nobody did.
    THelpForm* HelpForm = nullptr;
    // The teaching views: windows of their own beside this one, opened, followed and closed
    // by this object.
    TViewWindows* Views = nullptr;
    // Marks in either memo what a selection in the other stands for, after each pack.
    TTextLinkView* Link = nullptr;

    // The coders' tables, kept between commands. A file job uses them on its worker thread
    // while every other command is refused.
    HuffmanState State;
    // Runs every command, one at a time; file work on a worker thread.
    CommandRunner* Runner = nullptr;

    // FromMemo's height ÷ PackedMemo's, kept by resizing; set at creation and by Splitter1.
    double MemoHeightRatio = 0;
    // The window's (inner) width less the left column's; set at creation and by Splitter2.
    int RightPartWidth = 0;

    // Handlers.
    void FormCreate();
    void FormShow();
    // F1..F10 on their release, whatever control of this window or of a view has the focus; the
    // key still reaches it.
    void FormKeyUp(QKeyEvent* Key);
    void FormResize();
    void MethodCBChange();
    void PackBtnClick();
    void FromMemoChange();
    // Ctrl+A (the A key whatever the layout, other modifiers allowed) selects all of a memo.
    // Returns whether it did.
    bool FromMemoKeyDown(QWidget* Sender, QKeyEvent* Key);
    void HelpBtnClick();
    // Open (or bring forward) the code tree and the comparison of the methods, showing what
    // the last pack computed.
    void TreeBtnClick();
    void CompareBtnClick();
    // Opens (or brings forward) the step-by-step view of the last pack. While it shows, the
    // tree view draws the forest of its current step, and the bit string selects the code of
    // its current LZW row.
    void StepsBtnClick();
    // Opens (or brings forward) the prefix-code workshop.
    void FanoBtnClick();
    // Opens (or brings forward) the one-bit error experiment on the last pack.
    void BitErrorBtnClick();
    // Ties the code list and the bit string to the tree: the chosen symbol, or the codes under
    // the selection of the bit string, light their paths (a clicked leaf chooses its symbol).
    void CodesLBChange();
    void PackedMemoSelectionChange();
    void Splitter1Moved();
    void Splitter2Moved();
    // Compresses a chosen file by the chosen method beside it; a taken name is reported and
    // another asked for.
    void OpenBtn1Click();
    // Decompresses a chosen packed file beside it under the name it stores (its last
    // component), by the kind its magic names; a taken name is reported and another asked for.
    void OpenBtn2Click();
    // Reports how far a chosen file could be compressed by byte-wise coding.
    void AnalyzeBtnClick();
    // While a file job runs the other commands are disabled (the progress bar and the cancel
    // button show).
    void ShowBusy(bool Busy);

    // What a pack shows.
    void ShowCodeList();
    // Codes Text by the code table into PackedMemo, writes the four labels and checks the
    // restored tree (throws CoreError after showing both codings when they differ).
    void ShowPackResult(std::span<const std::uint8_t> Text);
    void ShowLZWResult(std::span<const std::uint8_t> Stream);
    void ShowDictionary(std::int32_t Width);
    // Hands the views what a pack by method computed for Text (the code tree is read from
    // State before anything else can change it).
    void FollowPack(std::span<const std::uint8_t> Text, int Method);

    // The text of FromMemo as the coders see it: Windows-1251, line breaks CR LF.
    std::vector<std::uint8_t> FromMemoBytes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateFileDialogs();
    void ConnectHandlers();
    // The method of the method box: kMethodHuffman, kMethodShannonFano or kMethodLZW.
    std::uint8_t ChosenMethod() const;
    // Heights of the left column and of the two memos as the docking gives them (also
    // before Qt has placed the panels).
    int LeftColumnHeight() const;
    int FromMemoHeight() const;
    int PackedMemoHeight() const;
    // Keeps the view buttons at Panel7's right end, never over Label1.
    void PlaceViewButtons();
    // The least the splitters and resizing leave each part, so that every control shows
    // whole: the left column holds Label1 with the view buttons and the figures; the right
    // part (Splitter2 included) the caption of the list; each memo a row.
    int LeftColumnLeast() const;
    int RightPartLeast() const;
    int LeftUpLeast() const;
    int LeftDownLeast() const;
    // The window's least size: the designed one, or wider where both parts' least widths or
    // the LZW options beside the method need more.
    void FitMinimumSize();
    // The left column's width as resizing sets it: the window's width less RightPartWidth,
    // within the least widths of both parts.
    void FitLeftColumn();

    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs& dialogs_;
    DockLayout* formLayout_ = nullptr;
    DockLayout* topLayout_ = nullptr;
    DockLayout* leftLayout_ = nullptr;  // PanelLeftMiddle's
    DockLayout* leftUpLayout_ = nullptr;
    DockLayout* leftDownLayout_ = nullptr;
    bool created_ = false;
    QPointer<QWidget> focusBeforeJob_;
};

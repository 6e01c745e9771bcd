#pragma once
// TMainForm: rle's only working window. The user types a text in Memo and packs it; the
// packed bytes appear in HexEditor (editable) and, as one line of hexadecimal or binary
// numbers, in BinMemo; the status lines show the sizes and the compression ratio; the
// packed bytes, edited or not, unpack back into Memo.
//
// The window keeps no data of its own beyond its file dialogs' settings: the text
// is what Memo holds, the packed bytes are what HexEditor holds, and the notation of the
// code line is whichever of HexBtn and BinBtn is down. Every control is a public member
// whose objectName is its member name. The two file commands pack and unpack whole files
// (main_form_files.cpp) and never touch the text, the packed bytes or the status lines.

#include "common/ui/user_dialogs.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>

class HexEditor;
class CommandRunner;
class QButtonGroup;
class QCloseEvent;
class QProgressBar;
class QEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QShowEvent;
class QSplitter;
class QToolButton;
class TCp1251Memo;
class THelpForm;
class TPackLinkView;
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

    // Controls, nested as in the window: LPanel | Splitter1 | RPanel above the footer Panel3.
    QSplitter* Splitter1 = nullptr;
    QFrame* LPanel = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* OpenBtn1 = nullptr;
    QFrame* Panel5 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* PackBtn = nullptr;
    TCp1251Memo* Memo = nullptr;
    QLabel* StatusBar1 = nullptr;
    // At the right end of StatusBar1: tells that an edit of the packed bytes switched the link
    // of the text and the bytes off (empty otherwise).
    QLabel* LinkLabel = nullptr;

    QFrame* RPanel = nullptr;
    QFrame* Panel8 = nullptr;
    QToolButton* OpenBtn2 = nullptr;
    QFrame* Panel6 = nullptr;
    QToolButton* HelpBtn = nullptr;
    QFrame* Panel11 = nullptr;
    QLabel* Label4 = nullptr;
    QSplitter* Splitter2 = nullptr;  // HexEditor (with Panel7 beside it) above Panel4
    QFrame* Panel7 = nullptr;
    QToolButton* UnpackBtn = nullptr;
    ::HexEditor* HexEditor = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel10 = nullptr;
    QToolButton* BinBtn = nullptr;
    QToolButton* HexBtn = nullptr;
    QButtonGroup* NotationGroup = nullptr;  // BinBtn and HexBtn: exactly one is down
    TzqHideMemo* BinMemo = nullptr;
    QLabel* StatusBar2 = nullptr;
    // At the right end of StatusBar2: whether typing in HexEditor inserts or overwrites.
    QLabel* EditModeLabel = nullptr;

    QFrame* Panel3 = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* Panel9 = nullptr;
    TzqURLLabel* zqURLLabel2 = nullptr;
    // Shown in the footer while a file is packed or unpacked.
    QProgressBar* FileProgressBar = nullptr;
    // Beside the progress bar while a file job runs: stops it (as Esc does).
    QToolButton* CancelBtn = nullptr;

    // Marks in the text what selected packed bytes stand for, and the other way, after a pack.
    TPackLinkView* Link = nullptr;

    // Runs every command, one at a time; file work on a worker thread.
    CommandRunner* Runner = nullptr;

    // The file dialogs: what each shows and enforces. Each starts where the last file was
    // chosen in any of them (UserDialogs keeps that; the first time the program's folder).
    // SaveDialog2 proposes the name last chosen in it.
    FileDialogOptions OpenDialog1;  // a file to pack
    FileDialogOptions OpenDialog2;  // a packed file to unpack
    FileDialogOptions SaveDialog1;  // another name for the packed file when its name is taken
    FileDialogOptions SaveDialog2;  // another name for the unpacked file when its name is taken

    // The help window, shown modally over this window. The program creates it right after
    // this window (with this window as its parent); HelpBtnClick creates it if nobody did.
    THelpForm* HelpForm = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    // F1..F5 on their release, whatever the shift state; the key still reaches the control.
    void FormKeyUp(QKeyEvent* Key);
    void PackBtnClick();
    void UnpackBtnClick();
    void BinBtnClick();
    void MemoChange();
    // Exactly Ctrl+A (the A key whatever the layout, no other modifier) appends a byte FF.
    void HexEditorKeyDown(QKeyEvent* Key);
    void HexEditorKeyUp(QKeyEvent* Key);
    void HelpBtnClick();
    // Packs a chosen file into a packed file beside it; a taken name is reported and another
    // asked for. The memo, the hex view and the status lines stay as they are.
    void OpenBtn1Click();
    // Unpacks a chosen packed file beside it under the name its header stores (its last
    // component); a taken name is reported and another asked for.
    void OpenBtn2Click();

    // Routines.
    // 1: StatusBar1 shows the memo's length in bytes. 2: StatusBar2 shows the number of
    // packed bytes and, when there are any, the ratio of the two. Other values: nothing.
    void ShowSizes(int Which);
    // StatusBar2's text for packed bytes of a text of textBytes: the count, and the ratio when
    // there are bytes.
    static QString PackedSizeText(std::int64_t textBytes, std::int64_t packed);
    // Rewrites the code line: the bytes as two hexadecimal digits (HexBtn down) or eight
    // binary digits each, one space between them.
    void ShowCodes(std::span<const std::uint8_t> Stream);
    // LinkLabel follows the link: LinkOffText() while an edit of the bytes keeps it off.
    void ShowLinkState();
    static QString LinkOffText();
    // EditModeLabel follows HexEditor's mode: "Вставка" or "Замена".
    void ShowEditMode();
    static QString EditModeText(bool insertMode);
    // The eight binary digits of b, most significant first: 5 -> "00000101".
    static QString ByteToBin(std::uint8_t b);
    // The code line of bytes: hexadecimal or binary numbers joined by single spaces.
    static QString CodeLineText(std::span<const std::uint8_t> bytes, bool hex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateFileDialogs();
    void ConnectHandlers();
    // The least size at which every control shows whole, at the zoom's scale.
    void FitMinimumSize();
    // The memo's text exactly as it holds it, lines separated by "\n".
    QString MemoText() const;
    // The length of the memo's text in bytes: Windows-1251, line breaks as CR LF.
    std::int64_t MemoByteCount() const;

    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs& dialogs_;
    // The text of the last packing: unpacking marks the characters that differ from it.
    QString lastPackedText_;
};

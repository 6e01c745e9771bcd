#pragma once
// The batch mode of the huffman executable: the file commands without a window, for scripts.
//
//   huffman compress [--method huffman|shannon-fano|lzw] [--all-bytes] FILE [-o OUT] [--force]
//   huffman decompress FILE [-o OUT] [--force]
//   huffman analyse FILE
//   huffman --help | --version
//   --lang ru|en anywhere before "--": the language of the texts
//
// Results go to out, errors and warnings to err, in the texts of the window's commands.
// An existing output is replaced only with --force.

#include <QStringList>
#include <QTextStream>

#include "common/text/interface_language.h"

enum BatchExitCode : int {
    kBatchSuccess = 0,
    kBatchFailed = 1,      // an error: nothing was written
    kBatchUsage = 2,       // the command line was not understood; nothing was done
    kBatchDecodeError = 3, // decompressed, but the data ended inside a code ("Ошибка!");
                           // the restored bytes were saved all the same
};

// True when arguments (the program's name first) ask for the batch mode rather than the
// window: anything but a sound --lang.
bool WantsBatchMode(const QStringList& arguments);

// Runs one command line (the program's name first) and returns the exit status; without
// --lang the texts are in fallback, and the language before the call is restored after it.
// Needs a QCoreApplication. Never throws.
int RunHuffmanBatch(const QStringList& arguments, QTextStream& out, QTextStream& err,
                    InterfaceLanguage fallback = InterfaceLanguage::Russian);

// The usage text printed by --help.
QString HuffmanBatchUsage();

#pragma once
// rle without its window: packing and unpacking files from a command line.
//
//   rle pack FILE [-o OUT] [--force]     FILE -> FILE.rle (numbered when FILE is packed)
//   rle unpack FILE [-o OUT] [--force]   FILE.rle -> the name its header records, beside it
//   rle --help | --version
//   --lang ru|en anywhere before "--": the language of the texts
//
// Output names follow the window's rules. An existing file is never replaced unless
// --force is given: the command prints the window's name-taken warning and fails, writing
// nothing. Results go to stdout with the window's texts (lines joined by "\n"), errors to
// stderr. Exit status: 0 done, 1 failed (file, data or taken name), 2 wrong usage.

#include <QStringList>
#include <QTextStream>

#include "common/text/interface_language.h"

// Runs the batch mode on the process's arguments and console, in the language --lang asks
// for, else the user's (SystemLanguage). Needs no display: it creates a QCoreApplication
// when no application object exists yet.
int RunRleBatch(int argc, char** argv);

// The same with the arguments (program name first) and the console streams given; without
// --lang the texts are in fallback. The language before the call is restored after it.
// REQUIRES: a QCoreApplication (or QApplication) exists.
int RunRleBatch(const QStringList& arguments, QTextStream& out, QTextStream& err,
                InterfaceLanguage fallback = InterfaceLanguage::Russian);

#pragma once
// `huffman fano`: the prefix-code workshop's tasks from the command line, for teachers who
// prepare answer keys.
//
//   huffman fano [--reverse] [--codes "А=01,Б=100"] [--letters "АБВГД"] --check
//   huffman fano [--reverse] [--codes …] [--letters …] --shortest LETTER
//   huffman fano [--reverse] [--codes …] [--letters …] --message TEXT
//   huffman fano [--reverse] [--codes …] [--letters …] --sum
//   huffman fano [--codes …] --decode BITS
//
// The explanation, then "Ответ: X" as the last line of out. Exit 0 with an answer (also "нет"
// and 0 decodings), 1 when the task has no answer (the reason on err), 2 for a usage error.

#include <QStringList>
#include <QTextStream>

// arguments: what follows the word "fano". Texts in the interface language in use.
int RunFanoBatch(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage lines of the command, for the batch mode's --help.
QString FanoBatchUsage();

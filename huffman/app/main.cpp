// huffman: a teaching program for Huffman, Shannon-Fano and LZW coding. With a command on
// its command line it runs headless for scripts (see batch.h).
#include "huffman/app/batch.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("huffman"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunHuffmanBatch(QCoreApplication::arguments(), out, err);
}

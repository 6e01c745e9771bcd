/*
 * Stands between Qt's paths and texts and the coders, which take standard strings and bytes: it
 * names packed files, compresses bytes in memory and words the analysis of a file. The caller
 * passes in the HuffmanState, and its tables keep what the last command left.
 */
#include "huffman/app/huffman_file_commands.h"

#include "common/text/ratio.h"
#include "common/text/stored_name.h"
#include "common/files/whole_file.h"
#include "huffman/core/analysis.h"
#include "huffman/core/container.h"
#include "huffman/core/file_names.h"
#include "huffman/core/prefix_codes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

QString PackedHuffmanName(const QString& chosenPath, std::uint8_t method)
{
    return QString::fromStdString(PackedFileName(chosenPath.toStdString(), method));
}

// source is taken by value and moved on, so a caller that moves its buffer in avoids a copy.
HuffmanBytes CompressBytes(HuffmanState& state, HuffmanBytes source, const QString& bareName, std::uint8_t method,
                           bool allBytes, const ProgressCallback& progress)
{
    const std::vector<std::uint8_t> name = StoredNameBytes(bareName);
    MemoryStream stream{std::move(source), 0};
    // The codes are built from the source bytes, so this must come before WritePackedFile puts the
    // packed file in their place.
    if (method == kMethodHuffman || method == kMethodShannonFano)
        BuildCodes(state.Prefix, stream.bytes, method);
    state.Prefix.CurrentMethod = method;
    WritePackedFile(state, stream, name, method, allBytes, progress);
    // A member of a local is not moved implicitly on return; without std::move the whole result
    // would be copied.
    return std::move(stream.bytes);
}

QStringList AnalyseFile(HuffmanState& state, const QString& path, int methodIndex)
{
    // Only the counts matter: the file passes through a small buffer, never held whole.
    FilePieces pieces(path);
    const FileAnalysis analysis = AnalyzeData(state.Prefix, ByteCounts::Of(pieces), methodIndex);
    const auto lines = AnalysisReportLines(analysis, QFileInfo(path).fileName().toStdString(),
                                           QLocale().decimalPoint().toStdString());
    QStringList out;
    for (const std::string& line : lines)
        out.append(QString::fromStdString(line));
    return out;
}

QString CompressedNameTakenText(const QString& packedPath)
{
    return QStringLiteral("Файл ") + QuotedName(QDir::toNativeSeparators(packedPath)) +
           QStringLiteral(" существует. Выберите другое имя файла.");
}

/*
 * Thin calls over the huffman core and the file jobs: packing runs wholly in memory through one
 * stream, while naming and analysis only convert types and pass the work on. Failures come through
 * from the functions called, as nothing here catches them.
 */
#include "huffman/files/huffman_file_commands.h"

#include "huffman/files/huffman_file_jobs.h"

#include "common/text/ratio.h"
#include "common/text/stored_name.h"
#include "common/files/whole_file.h"
#include "huffman/core/analysis.h"
#include "huffman/core/container.h"
#include "huffman/core/file_names.h"
#include "huffman/core/prefix_codes.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

QString PackedHuffmanName(const QString& chosenPath, std::uint8_t method)
{
    return QString::fromStdString(PackedFileName(chosenPath.toStdString(), method));
}

HuffmanBytes CompressBytes(HuffmanState& state, HuffmanBytes source, const QString& bareName, std::uint8_t method,
                           bool allBytes, const ProgressCallback& progress)
{
    const std::vector<std::uint8_t> name = StoredNameBytes(bareName);
    MemoryStream stream{std::move(source), 0};
    // LZW skips this, having no prefix codes; for the other two the codes must describe these very
    // bytes before WritePackedFile uses them.
    if (method == kMethodHuffman || method == kMethodShannonFano)
        BuildCodes(state.Prefix, stream.bytes, method);
    state.Prefix.CurrentMethod = method;
    WritePackedFile(state, stream, name, method, allBytes, progress);
    // A member of a local is not moved implicitly: without std::move the whole packed file would
    // be copied.
    return std::move(stream.bytes);
}

QStringList AnalyseFile(HuffmanState& state, const QString& path, int methodIndex)
{
    return AnalyseFileWithProgress(state, path, methodIndex);
}

QString CompressedNameTakenText(const QString& packedPath)
{
    return QCoreApplication::translate("HuffmanFileCommands", "Файл %1 существует. Выберите другое имя файла.")
        .arg(QuotedName(QDir::toNativeSeparators(packedPath)));
}

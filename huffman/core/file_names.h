#pragma once
// Names of packed files: the name proposed for a compressed file, and the check of a name
// before it is stored in a packed file's header.
//
// Paths and names here are byte strings (UTF-8 paths from the Qt layer, stored names in
// whatever encoding common/text/stored_name.h chose); only '/' and '.' are looked at, and
// neither occurs inside a UTF-8 multi-byte sequence.

#include "common/core/translate.h"
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ".huf", ".shf" or ".lzw" for kMethodHuffman, kMethodShannonFano and kMethodLZW; any other
// index counts as LZW, as the method box's last item does.
std::string_view MethodExtension(std::uint8_t method);

// The name under which compressing the file at sourcePath by method saves its packed file,
// in the same folder. With X the method's extension and E the source's extension (from the
// last '.' of its last path component, dot included; empty when there is none), compared
// case-sensitively on E's first four characters:
//   - they differ from X:            X is appended         (report.doc -> report.doc.huf,
//                                                           data -> data.huf, a.HUF -> a.HUF.huf)
//   - E is exactly X:                E becomes X + "2"     (a.huf -> a.huf2)
//   - E is X followed by more:       the rest read as a whole decimal number k gives X + (k + 1)
//                                    (a.huf9 -> a.huf10, a.huf0 -> a.huf1); a rest that is no
//                                    32-bit number, or a k below 0, gives X + "2"
//                                    (a.hufx -> a.huf2, a.huf-3 -> a.huf2).
std::string PackedFileName(std::string_view sourcePath, std::uint8_t method);

// Message for a name that a packed file's header cannot hold.
inline constexpr const char* kNameNotStorableMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Имя файла нельзя записать в заголовок упакованного файла: оно пустое, длиннее 255 байтов "
    "или содержит нулевой байт.");

// True when name can stand in a header: 1 to 255 bytes, none of them 0 (the 0 byte ends it).
bool IsStorableName(std::span<const std::uint8_t> name);

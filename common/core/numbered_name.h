#pragma once
// The name a packed file gets beside its source, shared by both programs' extensions.

#include <string>
#include <string_view>

// The name under which a file at sourcePath is saved packed with the extension ext (".rle",
// ".huf"), in the same folder. Paths are byte strings (UTF-8); only '/' (and '\\' on Windows)
// and '.' are looked at, and neither occurs inside a UTF-8 multi-byte sequence. With E the
// source's extension (from the last '.' of its last path component, dot included; empty when
// there is none), compared case-sensitively on E's first characters:
//   - E does not start with ext:   ext is appended        (report.doc -> report.doc.huf,
//                                                           data -> data.huf, a.HUF -> a.HUF.huf)
//   - E is exactly ext:            E becomes ext + "2"    (a.huf -> a.huf2)
//   - E is ext followed by more:   the rest read as a whole decimal number k (an optional
//                                  sign) gives ext + (k + 1) (a.huf9 -> a.huf10, a.huf0 ->
//                                  a.huf1); a rest that is no 32-bit number, or a k below 0,
//                                  gives ext + "2" (a.hufx -> a.huf2, a.huf-3 -> a.huf2).
std::string NumberedPackedName(std::string_view sourcePath, std::string_view ext);

#pragma once
// Files read and written whole, with the Russian errors the user is shown.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// The largest file a command takes: sizes are signed 32-bit values.
inline constexpr std::int64_t kMaxWholeFileSize = 0x7FFFFFFF;

// The whole content of the file at path.
// FAILS with CoreError: "Не могу открыть файл PATH" when it cannot be opened (missing, a
// folder, no access); a message naming its size when it holds 2 GiB or more, before anything
// is read; "Не могу прочитать файл PATH" when reading fails midway.
std::vector<std::uint8_t> ReadWholeFile(const QString& path);

// Creates or replaces the file at path with bytes, all or nothing: the bytes go to a
// temporary file beside it that is renamed into place at the end (QSaveFile).
// REQUIRES: the caller has made sure that replacing an existing file is wanted.
// FAILS with CoreError "Не могу создать файл PATH"; no file is created or changed then.
void SaveWholeFile(const QString& path, std::span<const std::uint8_t> bytes);

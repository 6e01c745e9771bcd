#pragma once
// Progress reports of file work, and the way to stop it.

#include "common/core/core_error.h"

#include <cstdint>
#include <functional>

// Called with the work done so far and the whole work, in the routine's own units (bytes
// read), in coarse steps. Returns true to go on; false asks the routine to stop: it then
// throws CoreError of kind Cancelled (kFileWorkStoppedMessage) at once and leaves nothing
// written. An empty function reports nothing and never stops. The same contract as the
// coders' ProgressCallback, so one hook serves both.
using FileProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

inline constexpr const char* kFileWorkStoppedMessage = kCancelledMessage;

// Reports through progress, and throws the Cancelled CoreError when it asks to stop.
void ReportFileProgress(const FileProgress& progress, std::int64_t done, std::int64_t total);

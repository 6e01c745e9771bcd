/*
 * Turns a callback's false answer into an exception that unwinds the caller's work.
 */
#include "common/core/file_progress.h"

#include "common/core/core_error.h"

void ReportFileProgress(const FileProgress& progress, std::int64_t done, std::int64_t total)
{
    if (progress && !progress(done, total))
        throw CoreError(CoreErrorKind::Cancelled, kFileWorkStoppedMessage);
}

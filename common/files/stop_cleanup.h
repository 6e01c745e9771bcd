#pragma once
// What a stopped process leaves behind. A file being written has no name until it is complete
// (O_TMPFILE); where the file system cannot do that, its temporary name is registered here and
// removed by handlers of SIGINT, SIGTERM, SIGHUP and SIGXFSZ, which then stop the process by
// the same signal with its former action, so that the caller sees the usual status (130 in a
// shell after Ctrl+C). SIGKILL cannot be handled: a registered name then stays.

// Registers a temporary file's name (the bytes the system knows it by) for removal when the
// process is stopped by one of those signals; installs the handlers on first use. Returns a
// slot to pass to ForgetOnStop, or -1 when every slot is taken (then the name is not removed by
// a signal: at most 16 files are written at once). Thread-safe.
int RemoveOnStop(const char* nativePath);

// Stops removing what the slot holds (the file was renamed or removed). Thread-safe.
void ForgetOnStop(int slot);

// Test hooks, read once from the environment, so that tests can stop the real programs at
// exact places of their writers:
//   ZQ_TEST_STOP_AT=PLACE:SIGNAL  raises SIGNAL (a number) when the writer reaches PLACE, one of
//                                 "first-byte", "midway", "before-commit", "after-commit";
//   ZQ_TEST_NO_TMPFILE=1          writes through a named temporary file, as on a file system
//                                 without O_TMPFILE.
void StopHereForTests(const char* place);
bool NamedTemporaryFilesForTests();

// Running untrusted parsing work in a child process, so that a library that
// crashes, loops or overruns on damaged input costs only that child. The
// child sends its answer through a pipe; the parent keeps it only when the
// child finished in time and said so.
#pragma once

#include <cstddef>
#include <cstdint>

// What the child runs: writes its answer with OsWriteAll to output and
// returns its exit code (0 for success). Standard output and error are
// silenced in the child.
using OsIsolatedWork = int (*)(void* context, int output);
// Takes each piece of the answer as it arrives; false when it cannot keep
// it (no memory), which stops the child.
using OsIsolatedSink = bool (*)(void* sinkContext, const uint8_t* data, size_t size);

enum OsIsolatedStatus {
  eIsolatedDone,       // the child exited; exitCode holds its code
  eIsolatedFailed,     // no child could be started, it crashed, stalled or said too much
  eIsolatedRefused,    // the sink could not keep the answer
};

struct OsIsolatedResult {
  OsIsolatedStatus status;
  int exitCode;
};

// Hands at most limit bytes to the sink within allowedMs milliseconds.
OsIsolatedResult OsRunIsolated(OsIsolatedWork work, void* context, uint64_t limit, int64_t allowedMs,
                               OsIsolatedSink sink, void* sinkContext);
// Writes all bytes to a pipe; false when the pipe refused them.
bool OsWriteAll(int output, const void* data, size_t size);

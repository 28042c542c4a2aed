// CSaveFileStream: the stream every per-user save is written through. The
// bytes go to a temporary file beside the save; only Commit, called once
// the whole save has been written, flushes them to disk and renames them
// over the old save. Closing without a commit, a failed write, a crash or
// a kill leaves the old save as it was.
#pragma once

#include "engine/core/DataStream.h"
#include "platform/os/DurableFile.h"

class CSaveFileStream : public CFileStream {
 public:
  explicit CSaveFileStream(const char16_t* path);  // write only
  ~CSaveFileStream() override;

  // eCannotWrite when the temporary file cannot be created.
  Result Open() override;
  // Drops what was written unless it was committed.
  Result Close() override;
  // eCannotWrite when the save could not be put in place; the old save then stays.
  Result Commit();

 private:
  OsDurableFile m_Durable;
};

// Replacing a file so that a crash or a kill at any moment leaves either
// the old file or the whole new one: the bytes go to a temporary file
// beside the target, created for its owner only; committing flushes it to
// disk and renames it over the target, then flushes the folder.
#pragma once

#include <cstdio>
#include <string>

struct OsDurableFile {
  std::FILE* m_File = nullptr;  // the temporary file, open for writing
  std::string m_Temp;           // its path: the target's with ".tmp" added
  std::string m_Target;
};

// Opens the temporary file beside the engine name target (a leftover of an
// interrupted save is truncated, a link there is refused); mode 0600.
bool OsDurableBegin(const char16_t* target, OsDurableFile* file);
// Flushes, syncs and closes the temporary file, renames it over the target
// and syncs the folder. False when any step failed; the target is then the
// old file (or the new one when only the folder sync failed) and the
// temporary file is gone.
bool OsDurableCommit(OsDurableFile* file);
// Closes and removes the temporary file; the target stays as it was.
void OsDurableAbandon(OsDurableFile* file);

// Writes a resource archive (".pak") in the format the engine's lookup
// reads: entries {u32 data size, u32 name length, scrambled name, data},
// with the same name key. Because a lookup matches every stored name that
// begins with the wanted one, a name that begins another entry's name (in
// any letter case) would hide it or be hidden, and is refused.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CPackWriter {
 public:
  CPackWriter() = default;
  ~CPackWriter();
  CPackWriter(const CPackWriter&) = delete;
  CPackWriter& operator=(const CPackWriter&) = delete;

  // Creates the archive file; eCannotWrite when it cannot be created.
  Result Open(const char16_t* path);
  // Opens the archive closed last for more entries after its own, keeping
  // the names it holds; eCannotWrite when it cannot be opened.
  Result Reopen();
  // Appends one entry. eFailed (nothing written) for an empty name, a name
  // over kMaxPath bytes, or one that begins another entry's name or is
  // begun by one; eCannotWrite when the file refuses the bytes.
  Result Add(const char* name, const void* data, u32 size);
  // Appends a disk file as one entry: eCannotRead when it cannot be read
  // whole (or is 4 GiB or more), otherwise as Add.
  Result AddFile(const char* name, const char16_t* path);
  // Closes the archive; the first write failure since Open, else eOK.
  Result Close();
  // The names of the entries written, in archive order.
  const std::vector<std::string>& GetNames() const { return m_Names; }

 private:
  Result CheckName(const char* name, size_t* length) const;
  Result WriteHeader(const char* name, u32 nameLength, u32 size);
  void Remember(const char* name, size_t length);

  std::FILE* m_File = nullptr;
  Result m_WriteResult = eOK;          // first failure while writing
  std::set<std::string> m_FoldedNames;  // names written, folded to lower case
  std::vector<std::string> m_Names;     // names written, as given
  std::u16string m_Path;                // the archive's path
};

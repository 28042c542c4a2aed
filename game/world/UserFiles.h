// Where each user's options and profiles live: the application-data folder
// ($APPDATA when set, else $XDG_DATA_HOME, else ~/.local/share), then the
// collection and application folders (created 0700 on first use), and in
// them "<application>.v2.<name>". A file of the older name
// "<application>.<name>" is moved to the new name when it is first read;
// the move never replaces a file that already has the new name.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

// The collection and application folder names of the per-user files
// ("Zyk Voyage" and the application name); both must be set.
struct UserFolder {
  const char16_t* m_Collection;
  const char16_t* m_Application;
};

inline constexpr char16_t kCollectionName[] = u"Zyk Voyage";

// The base folder with its trailing separator; eFailed when none can be named.
Result GetAppDataPath(char16_t* out, size_t capacity);
// Creates base + collection, then its application folder; an existing
// folder is no failure, any other failure is eFailed.
Result CreateUserFolders(const char16_t* base, const char16_t* collection, const char16_t* application);
// The path of the per-user file name into out (kMaxPath units). The folders
// are created first; for reading, a file of the older name is moved to the
// new one. eFailed when a folder cannot be made or the path does not fit;
// no file is touched then.
Result GetUserFilePath(const UserFolder& folder, const char16_t* name, bool forWriting, char16_t* out);

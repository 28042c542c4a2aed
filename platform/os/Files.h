// Files and folders with 16-bit names. Names use "\" as the engine writes
// them; it becomes "/" here, the one place where names reach the file
// system. A relative name resolves against the folder that holds the
// executable, so the data folder is always found beside the program.
#pragma once

#include <cstdio>
#include <string>

#include <cstddef>
#include <cstdint>

// The file-system path for an engine name.
std::string OsNativePath(const char16_t* name);
// The folder holding the running executable, with a trailing "/".
const std::string& OsExecutableFolder();

// fopen with an engine name; mode as for fopen ("rb", "wb", "r+b", "at").
std::FILE* OsFileOpen(const char16_t* name, const char* mode);
bool OsFileExists(const char16_t* name);

// Reads up to size bytes at offset of an open file, without moving its
// position or using its buffer: the count read (fewer at the end of the
// file), or -1 for an error.
long long OsReadAt(std::FILE* file, uint64_t offset, void* buffer, size_t size);
// Creates one folder with mode 0700; an existing folder is no failure.
bool OsCreateDirectory(const char16_t* name);
// Renames a file; never replaces an existing destination.
bool OsMoveFile(const char16_t* from, const char16_t* to);
bool OsDeleteFile(const char16_t* name);

// The user's application-data folder: $APPDATA when set, else
// $XDG_DATA_HOME, else ~/.local/share; written with a trailing "\".
// False when no folder can be named or it does not fit.
bool OsUserDataFolder(char16_t* out, size_t cap);

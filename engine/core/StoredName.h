// Naming rules for resources that remember where they came from (textures,
// shaders, meshes), and the guard that keeps names read from data files
// inside the data folder when they become paths.
#pragma once

#include "engine/core/Types.h"

struct SharedInfos;

// The name a resource stores for a path: the path without its first
// m_FileNameSkip characters, or only its file-name part when that value is
// -1. Points into path; never null for a non-null path.
const char16_t* StoredNameOf(const SharedInfos* shared, const char16_t* path);

// The part after the last backslash, else after the last slash.
const char16_t* FileNamePart(const char16_t* path);

// True when a name from a data file may be joined to a folder: not empty,
// not absolute (no leading separator, no drive), no ".." component.
bool IsSafeRelativeName(const char16_t* name);

// Allocates a copy of s with new[] (null for null or out of memory).
char16_t* DuplicateWide(const char16_t* s);

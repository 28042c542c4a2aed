// What the engine services reach of the world that created them: the audio
// engine through SharedInfos, and the game's data files through the world's
// resource streams. The managed world fills a ResourceAccess for each
// service that reads files; tests fill their own.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CAudioEngine;
class CDataStream;

// The audio engine of the world that shared belongs to, or null.
CAudioEngine* GetAudioEngine(const SharedInfos* shared);

// Opens a data file from the world's data-file source; where 2 searches
// only the external archive when one is open. Null when it is missing.
using OpenResourceStreamFn = CDataStream* (*)(void* owner, const char16_t* name, i32 where);

struct ResourceAccess {
  u32 m_DataSource = 0;                   // EResourceSource of the data files
  OpenResourceStreamFn pfOpen = nullptr;  // null: no file can be opened
  void* m_pOwner = nullptr;               // handed back to pfOpen
};

// The name a data file is opened by: folder + name as given for the
// built-in table and the archive, with the data path in front for plain
// files. False (out cut) when it does not fit.
bool FormResourceName(const SharedInfos* shared, const ResourceAccess& files, const char16_t* folder,
                      const char16_t* name, char16_t* out, u32 capacity);
// Null when there is no opener or the file is missing.
CDataStream* OpenResource(const ResourceAccess& files, const char16_t* name, i32 where);
// The same; a missing file is logged (switched off) as
// "# <operation> failed! "<name>" is missing !!!".
CDataStream* OpenServiceFile(const SharedInfos* shared, const ResourceAccess& files, const char16_t* name, i32 where,
                             const char16_t* operation);
// Closes and deletes a stream of OpenResource; null is allowed.
void CloseResource(CDataStream* stream);

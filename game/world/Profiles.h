// CProfiles: the player profiles of the game world, one file per slot and
// saved game mode in the per-user folder ("profile_normal_full_0.sav"
// ...), each holding the slot's record, its per-level play times and, for a
// game to resume, the world state and the blocks of the hint, the toolbar,
// the timer, the tooltips and the levels. The virgin profile of the
// construction gives a new game its start. The game world owns one and
// calls it; it works on the world's GameData through its CProfileHost.
//
// A load takes a profile as a whole or not at all: a file for another
// construction, or one that ends or fails anywhere, leaves the record, the
// world state and every block as they were. Every save replaces its file
// as a whole (CSaveFileStream), so a failed or interrupted save leaves the
// old file.
#pragma once

#include "engine/core/Result.h"
#include "game/world/GameData.h"
#include "game/world/ProfileHost.h"
#include "game/world/UserFiles.h"

struct SharedInfos;
class CDataStream;

inline constexpr u16 kProfileVersion = 79;
inline constexpr u32 kProfileRecordBytes = 31;
inline constexpr u32 kPlayTimeBytes = 6;

// "profile_<normal|timed>_full_<slot>.sav" into out (kMaxPath units);
// eFailed for the bonus mode, which has no file, or a slot beyond 2.
Result FormatProfileFileName(i32 mode, i32 slot, char16_t* out);

class CProfiles {
 public:
  CProfiles(SharedInfos* shared, GameData* data, CProfileHost* host, const UserFolder& folder);

  // Start-up: every record gets a table of never-played level times and
  // never-played current and best times; then the files of the normal and
  // the timed mode of each slot are read without the world state.
  Result PrepareProfiles();

  // The profile body in the order of the file. eFailed on a failed write or
  // block (the tooltips' state blocks too), or a record without its table.
  Result SaveProfile(CDataStream* stream, const ProfileEntry* record);
  // Step by step as the file goes; see the note above. full: also the
  // world state and the blocks, when the record is used or virgin is set.
  Result LoadProfile(CDataStream* stream, ProfileEntry* record, bool full, bool virgin);

  // The slot's file of a mode read into its record (an older name moved
  // first); eFailed when missing or refused.
  Result LoadProfileFile(i32 mode, i32 slot, bool full);
  // The slot's record saved to its file; the bonus mode writes nothing (eOK).
  Result SaveProfileFile(i32 mode, i32 slot);
  // As SaveProfileFile, but nothing (eOK) while bonus play runs.
  Result SaveProfileSlot(i32 slot, i32 mode);
  // The slot's file made empty, its name cleared when asked, its record
  // reset and its help flags cleared.
  Result EraseProfileSlot(i32 mode, i32 slot, bool clearName);
  // The virgin profile "%s_profile.full.raw" of the game's data, through
  // the managed world's construction-file opener.
  Result OnLoadVirginProfile(i32 mode, i32 slot);
  // The same from a stream placed after the construction header: a full
  // load into a scratch record, whose times then go to the record (mode,
  // slot), its stamp-valid flag kept. The record changes only on success.
  Result LoadVirginProfile(CDataStream* stream, i32 mode, i32 slot);
  // One frame of play: the frame factor added to the record's current time
  // and to the current level's time.
  void AddPlayTime(i32 mode, i32 slot);

 private:
  // The blocks after the world state: hint, toolbar, the timer's progress,
  // then the progress of each saved tooltip and level.
  Result SaveObjectBlocks(CDataStream* stream);
  Result LoadObjectBlocks(CDataStream* stream);
  Result SaveTooltipStates(CDataStream* stream);
  Result LoadTooltipStates(CDataStream* stream);
  Result LoadBlocks(CDataStream* stream, i32 currentLevel);
  // Every block a load may change, written so that a refused load can put
  // it back: the saved blocks, then every level's and tooltip's state.
  Result CaptureBlocks(CDataStream* stream);
  Result RestoreBlocks(CDataStream* stream);
  bool IsStateValid(const ProfileWorldState& state);
  void CommitWorldState(const ProfileWorldState& state);

  SharedInfos* m_pSharedInfos;
  GameData* m_pData;
  CProfileHost* m_pHost;
  UserFolder m_Folder;
};

// The field reads and writes of the level files and saved blocks: one
// field of its width at a time, and the 10-byte text record (i32 id, u8
// repeat, i32 spare, u8 shown). Each is false on a short read or a failed
// write.
#pragma once

#include "engine/core/DataStream.h"
#include "game/world/LevelTypes.h"

inline bool GetField(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
inline bool PutField(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

inline bool ReadTextRef(CDataStream* s, TextRef* t) {
  return GetField(s, &t->m_Id, 4) && GetField(s, &t->m_bRepeat, 1) && GetField(s, &t->m_Spare, 4) &&
         GetField(s, &t->m_bShown, 1);
}

inline bool WriteTextRef(CDataStream* s, const TextRef& t) {
  return PutField(s, &t.m_Id, 4) && PutField(s, &t.m_bRepeat, 1) && PutField(s, &t.m_Spare, 4) &&
         PutField(s, &t.m_bShown, 1);
}

// Field-by-field reading of the mini-games' level file parts and saved
// states from a stream, and the matching writes into a byte block. Every
// value is little-endian and read on its own, never as a copy of a struct.
// The first failure sticks: every later read fails too and GetResult says
// why, so a reader checks once at the end of a record.
#pragma once

#include <utility>
#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/Allocate.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;

class CFieldReader {
 public:
  explicit CFieldReader(CDataStream* stream) : m_pStream(stream) {}

  bool U8(u8* out);
  bool U16(u16* out);
  bool I16(i16* out);
  bool U32(u32* out);
  bool I32(i32* out);
  bool F32(f32* out);
  bool Bytes(void* out, u32 size);
  // A file name of kMaxPath bytes; refused when no terminating zero lies
  // within them.
  bool Name(char* out);

  // count elements, each read by readOne (reader, element) -> bool. The
  // array grows only as elements arrive, so a count from the file never
  // allocates more than the stream holds.
  template <typename T, typename ReadOne>
  bool Array(std::vector<T>* out, u32 count, ReadOne readOne) {
    out->clear();
    for (u32 i = 0; i < count; ++i) {
      T element{};
      if (!readOne(*this, &element)) return false;
      if (Failed(VectorAppend(*out, element))) return Fail(eOutOfMemory);
    }
    return Ok();
  }

  // count params of a level file part, each read by readOne and refused
  // unless validate (params) succeeds.
  template <typename T, typename ReadOne, typename Validate>
  bool Params(std::vector<T>* out, u32 count, ReadOne readOne, Validate validate) {
    return Array(out, count, [&](CFieldReader& r, T* p) { return readOne(r, p) && (Succeeded(validate(*p)) || r.Fail()); });
  }

  // What was read goes to out only when every read succeeded.
  template <typename T>
  Result Finish(T&& value, T* out) {
    if (!Ok()) return m_Result;
    *out = std::move(value);
    return eOK;
  }

  // Marks the record refused (a value out of range); always false.
  bool Fail(Result why = eFailed);
  bool Ok() const { return Succeeded(m_Result); }
  Result GetResult() const { return m_Result; }

 private:
  bool Raw(u8* out, u32 size);

  CDataStream* m_pStream;  // not owned
  Result m_Result = eOK;
};

// The writes of the same fields.
inline void PutU8(CByteWriter* w, u8 v) { w->Bytes(&v, 1); }
inline void PutU16(CByteWriter* w, u16 v) { w->U16(v); }
inline void PutI16(CByteWriter* w, i16 v) { w->U16(static_cast<u16>(v)); }
inline void PutU32(CByteWriter* w, u32 v) { w->U32(v); }
inline void PutI32(CByteWriter* w, i32 v) { w->U32(static_cast<u32>(v)); }
inline void PutF32(CByteWriter* w, f32 v) { w->F32(v); }
inline void PutName(CByteWriter* w, const char* name) { w->Bytes(name, kMaxPath); }

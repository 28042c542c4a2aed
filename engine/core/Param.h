// Parameter files: read-only views of an INI-style 8-bit text, queried by
// section, key and a default written at the call site. CParamStatic reads a
// text it does not own; CParamPacker and CParamFile load theirs from an
// archive entry or a disk file and free it with themselves.
#pragma once

#include <memory>

#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

// One line of a parameter text is copied into a buffer of this many units;
// a line keeps at most kParamMaxLine characters, the rest of it is dropped.
inline constexpr u32 kParamLineSize = 4096;
inline constexpr u32 kParamMaxLine = 4094;

class CParam : public CObjectBase {
 public:
  CParam(const CParam&) = delete;
  CParam& operator=(const CParam&) = delete;
  ~CParam() override = default;

  // The typed readers return the default when the key is missing or its
  // value is empty.
  virtual bool ReadBool(const char16_t* section, const char16_t* key, bool def) const = 0;
  virtual u8 ReadUChar(const char16_t* section, const char16_t* key, u8 def) const = 0;
  virtual u16 ReadUShort(const char16_t* section, const char16_t* key, u16 def) const = 0;
  virtual i32 ReadInt(const char16_t* section, const char16_t* key, i32 def) const = 0;
  virtual f32 ReadFloat(const char16_t* section, const char16_t* key, f32 def) const = 0;
  virtual f64 ReadDouble(const char16_t* section, const char16_t* key, f64 def) const = 0;
  // Found: the value (also an empty one), eOK. Missing: the default (empty
  // when null), eFailed. At most outSize - 1 units, always terminated.
  virtual Result ReadString(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* out,
                            u32 outSize) const = 0;
  // Found with a non-empty value: prefix + value, eOK. Otherwise prefix +
  // default, eFailed; with no default out is left as it was. Cut to fit.
  virtual Result ReadPath(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* out,
                          u32 outSize, const char16_t* prefix) const = 0;

  // No parameter file can be written: each returns eFailed and changes nothing.
  virtual Result WriteBool(const char16_t* section, const char16_t* key, bool value);
  virtual Result WriteUChar(const char16_t* section, const char16_t* key, u8 value);
  virtual Result WriteUShort(const char16_t* section, const char16_t* key, u16 value);
  virtual Result WriteInt(const char16_t* section, const char16_t* key, i32 value);
  virtual Result WriteFloat(const char16_t* section, const char16_t* key, f32 value);
  virtual Result WriteDouble(const char16_t* section, const char16_t* key, f64 value);
  virtual Result WriteString(const char16_t* section, const char16_t* key, const char16_t* value);

  const u8* Text() const { return m_pText; }
  u32 Length() const { return m_Length; }  // 0: every read gives its default

 protected:
  CParam() = default;

  const u8* m_pText = nullptr;  // 8-bit characters, not necessarily terminated
  u32 m_Length = 0;             // bytes
};

// Reads a text already in memory (a built-in text, a built-in resource);
// the text is neither copied nor owned and must outlive the reader.
class CParamStatic : public CParam {
 public:
  CParamStatic(const void* text, u32 length);

  bool ReadBool(const char16_t* section, const char16_t* key, bool def) const override;
  u8 ReadUChar(const char16_t* section, const char16_t* key, u8 def) const override;
  u16 ReadUShort(const char16_t* section, const char16_t* key, u16 def) const override;
  i32 ReadInt(const char16_t* section, const char16_t* key, i32 def) const override;
  f32 ReadFloat(const char16_t* section, const char16_t* key, f32 def) const override;
  f64 ReadDouble(const char16_t* section, const char16_t* key, f64 def) const override;
  Result ReadString(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* out,
                    u32 outSize) const override;
  Result ReadPath(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* out, u32 outSize,
                  const char16_t* prefix) const override;

  // Looks the key up in the first section of that name. Found: line holds
  // the key's line (kParamLineSize units, cut to kParamMaxLine characters)
  // and position the index in line where the value starts.
  virtual bool Find(const u8* text, u32 length, const char16_t* section, const char16_t* key, u32* position,
                    char16_t* line) const;

 protected:
  CParamStatic() = default;  // for the variants that load their own text

 private:
  // The value of the key, pointing into line; null when not found.
  const char16_t* FindValue(const char16_t* section, const char16_t* key, char16_t* line) const;
  // The number a found, non-empty value holds; false sends the caller to its default.
  bool ReadInteger(const char16_t* section, const char16_t* key, i32* out) const;
  bool ReadReal(const char16_t* section, const char16_t* key, f64* out) const;
};

// Reads an archive entry, loaded whole when the reader is made. The length
// stays 0 when the entry is missing, empty, larger than what the archive
// still holds, or cannot be read whole.
class CParamPacker : public CParamStatic {
 public:
  CParamPacker(const char16_t* entryName, PackerLookup lookup, PackerEntry* packer);

 private:
  std::unique_ptr<u8[]> m_pBuffer;  // the entry's bytes
};

// Reads a disk file, loaded whole when the reader is made. The length stays
// 0 when the file cannot be opened, is empty or cannot be read whole.
class CParamFile : public CParamStatic {
 public:
  explicit CParamFile(const char16_t* path);

 private:
  std::unique_ptr<u8[]> m_pBuffer;  // the file's bytes
};

#include "engine/core/Param.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <new>

#include "engine/core/WideString.h"
#include "platform/os/Files.h"
#include "platform/os/Locale.h"

namespace {

// Only this many characters of a value take part in a number.
constexpr size_t kIntegerChars = 19;
constexpr size_t kRealChars = 259;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(u8 c) { return c == 0 || c == '\n' || c == '\r'; }
// The white space that the C library's number parsers skip.
bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// "[" SECTION "]", blanks and tabs ignored anywhere and a "[" inside the
// brackets skipped like a blank; whatever follows the "]" does not matter.
bool IsSectionHeader(const char16_t* line, u32 count, const char16_t* section) {
  const size_t nameLength = WStrLen(section);
  if (count <= 2 || count < nameLength) return false;
  u32 i = 0;
  while (i < count && IsBlank(line[i])) ++i;
  if (i == count || line[i] != u'[') return false;
  ++i;
  auto skip = [&] {
    while (i < count && (IsBlank(line[i]) || line[i] == u'[')) ++i;
  };
  for (size_t k = 0; k < nameLength; ++k) {
    skip();
    if (i == count || line[i] != section[k]) return false;
    ++i;
  }
  skip();
  return i < count && line[i] == u']';
}

// KEY "=" VALUE, blanks and tabs ignored anywhere before the "=" (also
// inside the key); a "/" or ";" there makes the line a comment. The whole
// key and nothing else must come before the "=". position: the index of
// the value's first character, after the blanks and tabs that lead it.
bool IsKeyLine(const char16_t* line, u32 count, const char16_t* key, u32* position) {
  const size_t keyLength = WStrLen(key);
  size_t matched = 0;
  for (u32 i = 0; i < count; ++i) {
    const char16_t c = line[i];
    if (IsBlank(c)) continue;
    if (c == u'/' || c == u';') return false;
    if (c == u'=') {
      if (matched != keyLength) return false;
      u32 v = i + 1;
      while (v < count && IsBlank(line[v])) ++v;
      *position = v;
      return true;
    }
    if (matched == keyLength || c != key[matched]) return false;
    ++matched;
  }
  return false;
}

// A decimal integer as the C library's atol reads it (with a 32-bit long):
// white space, a sign, digits up to the first other character; a number out
// of range saturates.
i32 ParseInteger(const char16_t* value) {
  constexpr i64 kLimit = i64{1} << 31;
  const size_t n = std::min(WStrLen(value), kIntegerChars);
  size_t i = 0;
  while (i < n && IsSpace(value[i])) ++i;
  bool negative = false;
  if (i < n && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
  i64 magnitude = 0;
  for (; i < n && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    magnitude = std::min(magnitude * 10 + (value[i] - u'0'), kLimit);
  }
  if (negative) return static_cast<i32>(-magnitude);
  return static_cast<i32>(std::min(magnitude, kLimit - 1));
}


// A floating-point number as the C library's atof reads it, each character
// cut to its low byte.
f64 ParseReal(const char16_t* value) {
  char narrow[kRealChars + 1];
  size_t n = 0;
  for (; n < kRealChars && value[n]; ++n) narrow[n] = static_cast<char>(value[n] & 0xFF);
  narrow[n] = 0;
  // Numbers in the text are written with a ".", whatever the user's locale.
  const locale_t locale = OsCLocale();
  return locale ? strtod_l(narrow, nullptr, locale) : std::strtod(narrow, nullptr);
}

// Reads size bytes from the file's current position into a new buffer. A
// size larger than what the file still holds is refused before anything is
// allocated, so a corrupt size cannot ask for gigabytes.
bool LoadBytes(std::FILE* file, u32 size, std::unique_ptr<u8[]>* out) {
  if (size == 0) return false;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return false;
  if (static_cast<u64>(end - here) < size) return false;
  std::unique_ptr<u8[]> bytes(new (std::nothrow) u8[size]);
  if (!bytes || std::fread(bytes.get(), 1, size, file) != size) return false;
  *out = std::move(bytes);
  return true;
}

}  // namespace

Result CParam::WriteBool(const char16_t*, const char16_t*, bool) { return eFailed; }
Result CParam::WriteUChar(const char16_t*, const char16_t*, u8) { return eFailed; }
Result CParam::WriteUShort(const char16_t*, const char16_t*, u16) { return eFailed; }
Result CParam::WriteInt(const char16_t*, const char16_t*, i32) { return eFailed; }
Result CParam::WriteFloat(const char16_t*, const char16_t*, f32) { return eFailed; }
Result CParam::WriteDouble(const char16_t*, const char16_t*, f64) { return eFailed; }
Result CParam::WriteString(const char16_t*, const char16_t*, const char16_t*) { return eFailed; }

CParamStatic::CParamStatic(const void* text, u32 length) {
  m_pText = static_cast<const u8*>(text);
  m_Length = text ? length : 0;
}

bool CParamStatic::Find(const u8* text, u32 length, const char16_t* section, const char16_t* key, u32* position,
                        char16_t* line) const {
  if (!text || !section || !key || !position || !line) return false;
  bool inSection = false;
  u32 start = 0;
  while (start < length) {
    u32 end = start;
    while (end < length && !IsLineEnd(text[end])) ++end;
    if (end == length) return false;  // a last line without its line end is never examined
    // A line longer than the buffer is cut; the scan goes on after its real end.
    const u32 count = std::min(end - start, kParamMaxLine);
    for (u32 i = 0; i < count; ++i) line[i] = text[start + i];
    line[count] = 0;
    start = end + 1;
    if (count == 0) continue;  // an empty line, or the LF of a CR LF pair
    if (!inSection) {
      inSection = IsSectionHeader(line, count, section);
      continue;
    }
    if (line[0] == u'[') return false;  // the next section begins: only the first of a name is searched
    if (IsKeyLine(line, count, key, position)) return true;
  }
  return false;
}

const char16_t* CParamStatic::FindValue(const char16_t* section, const char16_t* key, char16_t* line) const {
  u32 position = 0;
  if (!Find(m_pText, m_Length, section, key, &position, line)) return nullptr;
  return line + position;
}

bool CParamStatic::ReadInteger(const char16_t* section, const char16_t* key, i32* out) const {
  char16_t line[kParamLineSize];
  const char16_t* value = FindValue(section, key, line);
  if (!value || !*value) return false;
  *out = ParseInteger(value);
  return true;
}

bool CParamStatic::ReadReal(const char16_t* section, const char16_t* key, f64* out) const {
  char16_t line[kParamLineSize];
  const char16_t* value = FindValue(section, key, line);
  if (!value || !*value) return false;
  *out = ParseReal(value);
  return true;
}

bool CParamStatic::ReadBool(const char16_t* section, const char16_t* key, bool def) const {
  i32 value = 0;
  return ReadInteger(section, key, &value) ? value != 0 : def;
}

u8 CParamStatic::ReadUChar(const char16_t* section, const char16_t* key, u8 def) const {
  i32 value = 0;
  return ReadInteger(section, key, &value) ? static_cast<u8>(value) : def;
}

u16 CParamStatic::ReadUShort(const char16_t* section, const char16_t* key, u16 def) const {
  i32 value = 0;
  return ReadInteger(section, key, &value) ? static_cast<u16>(value) : def;
}

i32 CParamStatic::ReadInt(const char16_t* section, const char16_t* key, i32 def) const {
  i32 value = 0;
  return ReadInteger(section, key, &value) ? value : def;
}

f32 CParamStatic::ReadFloat(const char16_t* section, const char16_t* key, f32 def) const {
  f64 value = 0.0;
  return ReadReal(section, key, &value) ? static_cast<f32>(value) : def;
}

f64 CParamStatic::ReadDouble(const char16_t* section, const char16_t* key, f64 def) const {
  f64 value = 0.0;
  return ReadReal(section, key, &value) ? value : def;
}

Result CParamStatic::ReadString(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* out,
                                u32 outSize) const {
  char16_t line[kParamLineSize];
  const char16_t* value = FindValue(section, key, line);
  WStrCopy(out, outSize, value ? value : def);
  return value ? eOK : eFailed;
}

Result CParamStatic::ReadPath(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* out,
                              u32 outSize, const char16_t* prefix) const {
  char16_t line[kParamLineSize];
  const char16_t* value = FindValue(section, key, line);
  const bool found = value && *value;
  const char16_t* name = found ? value : def;
  if (!name || !*name) return eFailed;
  WStrCopy(out, outSize, prefix);
  WStrCat(out, outSize, name);
  return found ? eOK : eFailed;
}

CParamPacker::CParamPacker(const char16_t* entryName, PackerLookup lookup, PackerEntry* packer) {
  if (!entryName || !lookup || !packer) return;
  if (Failed(lookup(entryName, packer)) || !packer->m_File) return;
  // The lookup left the archive at the entry's first data byte.
  if (!LoadBytes(packer->m_File, packer->m_EntrySize, &m_pBuffer)) return;
  m_pText = m_pBuffer.get();
  m_Length = packer->m_EntrySize;
}

CParamFile::CParamFile(const char16_t* path) {
  if (!path) return;
  std::FILE* file = OsFileOpen(path, "rb");
  if (!file) return;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size > 0 && static_cast<u64>(size) <= UINT32_MAX && std::fseek(file, 0, SEEK_SET) == 0 &&
      LoadBytes(file, static_cast<u32>(size), &m_pBuffer)) {
    m_pText = m_pBuffer.get();
    m_Length = static_cast<u32>(size);
  }
  std::fclose(file);
}

/*
 * Reads and writes the options file and the profile name records it contains. LoadOptionsFile
 * opens the file, lets ReadOptions check the version and marker and fill the values, and then
 * settles the web password, which has a store of its own. SaveOptionsFile goes the other way,
 * password store first, options after. The fields have no tags, so ReadFields and WriteOptions
 * must keep the same order and sizes.
 */
#include "game/world/Options.h"

#include <cmath>

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Utility.h"
#include "engine/core/WideString.h"
#include "game/world/SaveFileStream.h"
#include "game/world/WebPassword.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

f32 ClampVolume(f32 v) {
  if (!(v >= 0.0f)) return 0.0f;  // a non-number too
  return v > 1.0f ? 1.0f : v;
}

// count stored units into a buffer of count + 1, terminated, then inverted back.
bool ReadInverted(CDataStream* s, char16_t* out, u32 count) {
  for (u32 i = 0; i <= count; ++i) out[i] = 0;
  if (!s->Read(out, 2, count)) return false;
  out[count] = 0;
  InvertStringBits(out);
  return true;
}

// The text copied into a zero-filled scratch buffer, inverted there, and
// its count units written.
bool WriteInverted(CDataStream* s, const char16_t* text, u32 count) {
  // The scratch is sized for the e-mail, so count must not exceed kWebEmailUnits. The zero fill
  // gives the units after the text a fixed value.
  char16_t scratch[kWebEmailUnits + 1] = {};
  WStrCopy(scratch, count + 1, text);
  InvertStringBits(scratch);
  return s->Write(scratch, 2, count);
}

// Reads the fields after the version and the marker, storing each at once.
bool ReadFields(CDataStream* s, OptionValues* values, GameData* data, char16_t* oldPassword) {
  u8 byte = 0;
  i32 language = 0;
  f32 volume = 0.0f;
  if (!Get(s, &values->m_Fullscreen, 1) || !Get(s, &language, 4)) return false;
  // Values outside the range go to its nearer end: -3 becomes 0, and anything above kLastLanguage
  // becomes kLastLanguage.
  values->m_Language = language < 0 ? 0 : language > kLastLanguage ? kLastLanguage : language;
  if (!Get(s, &byte, 1)) return false;
  // A slot number above kNoProfileSlot is read as no slot.
  data->m_ProfileSlot = byte > kNoProfileSlot ? kNoProfileSlot : byte;
  if (!Get(s, &volume, 4)) return false;
  values->m_MusicVolume = ClampVolume(volume);
  if (!Get(s, &volume, 4)) return false;
  values->m_SoundVolume = ClampVolume(volume);
  if (!Get(s, &byte, 1)) return false;
  values->m_Brightness = byte;
  for (auto& name : data->m_ProfileNames) {
    if (Failed(ReadProfileName(name, s))) return false;
  }
  if (!Get(s, &data->m_bWebRegistered, 1)) return false;
  if (!ReadInverted(s, data->m_WebLogin, kWebLoginUnits)) return false;
  if (!ReadInverted(s, oldPassword, kWebLoginUnits)) return false;
  return ReadInverted(s, data->m_WebEmail, kWebEmailUnits);
}

}  // namespace

OptionValues DefaultOptionValues(u8 fullscreen) {
  return {fullscreen, kSystemLanguage, 1.0f, 1.0f, -1};
}

Result ReadProfileName(char16_t* name, CDataStream* stream) {
  u8 marker = 0;
  if (!Get(stream, &marker, 1) || marker != kOptionsMarker) return eFailed;
  // Read into a local buffer first, so a failed read leaves the caller's name unchanged.
  char16_t units[kProfileNameUnits];
  if (!stream->Read(units, 2, kProfileNameUnits)) return eFailed;
  // The last unit is forced to zero, so a record without a terminator is cut to kProfileNameUnits
  // - 1 units.
  units[kProfileNameUnits - 1] = 0;
  for (u32 i = 0; i < kProfileNameUnits; ++i) name[i] = units[i];
  return eOK;
}

Result WriteProfileName(const char16_t* name, CDataStream* stream) {
  // Zero-filled because the whole buffer is written whatever the name's length, which keeps the
  // records the same size.
  char16_t units[kProfileNameUnits] = {};
  WStrCopy(units, name);
  return Put(stream, &kOptionsMarker, 1) && stream->Write(units, 2, kProfileNameUnits) ? eOK : eFailed;
}

Result ReadOptions(CDataStream* stream, OptionValues* values, GameData* data, char16_t* oldPassword) {
  // Cleared before any check, so the caller can test the first unit even after a failure.
  oldPassword[0] = 0;
  u16 version = 0;
  u8 marker = 0;
  // A wrong version or marker is refused before any option is stored; just the profile slot is
  // brought into range.
  if (!stream || !Get(stream, &version, 2) || version != kOptionsVersion || !Get(stream, &marker, 1) ||
      marker != kOptionsMarker) {
    if (data->m_ProfileSlot > kNoProfileSlot) data->m_ProfileSlot = kNoProfileSlot;
    return eFailed;
  }
  // A file that ends early fails here with the fields before the cut already replaced and the
  // later ones as the caller set them.
  return ReadFields(stream, values, data, oldPassword) ? eOK : eFailed;
}

Result WriteOptions(CDataStream* s, const OptionValues& values, const GameData& data) {
  // One byte is stored, so the default of -1 is written as 255.
  const u8 brightness = static_cast<u8>(values.m_Brightness & 0xFF);
  // The old password field is written as zeros to keep its place in the layout. SaveOptionsFile
  // hands the password itself to WriteWebPassword.
  const char16_t noPassword[kWebLoginUnits] = {};
  bool ok = Put(s, &kOptionsVersion, 2) && Put(s, &kOptionsMarker, 1) && Put(s, &values.m_Fullscreen, 1) &&
            Put(s, &values.m_Language, 4) && Put(s, &data.m_ProfileSlot, 1) && Put(s, &values.m_MusicVolume, 4) &&
            Put(s, &values.m_SoundVolume, 4) && Put(s, &brightness, 1);
  for (const auto& name : data.m_ProfileNames) ok = ok && Succeeded(WriteProfileName(name, s));
  ok = ok && Put(s, &data.m_bWebRegistered, 1) && WriteInverted(s, data.m_WebLogin, kWebLoginUnits) &&
       s->Write(noPassword, 2, kWebLoginUnits) && WriteInverted(s, data.m_WebEmail, kWebEmailUnits);
  return ok ? eOK : eFailed;
}

Result LoadOptionsFile(const UserFolder& folder, OptionValues* values, GameData* data) {
  char16_t path[kMaxPath];
  if (Failed(GetUserFilePath(folder, kOptionsFileName, false, path))) {
    if (data->m_ProfileSlot > kNoProfileSlot) data->m_ProfileSlot = kNoProfileSlot;
    return eFailed;
  }
  CFileStream stream(eStreamRead, path);
  if (Failed(stream.Open())) {
    if (data->m_ProfileSlot > kNoProfileSlot) data->m_ProfileSlot = kNoProfileSlot;
    return eFailed;
  }
  char16_t oldPassword[kWebLoginUnits + 1];
  const Result result = ReadOptions(&stream, values, data, oldPassword);
  stream.Close();
  char16_t stored[kWebLoginUnits + 1];
  // The store wins over a password found in the options file, which is used if the store cannot be
  // read. With neither, m_WebPassword stays as it was.
  if (Succeeded(ReadWebPassword(folder, stored)))
    WStrCopy(data->m_WebPassword, stored);
  else if (oldPassword[0])
    WStrCopy(data->m_WebPassword, oldPassword);
  // The result is that of the options alone; a password store that cannot be read does not fail
  // the load.
  return result;
}

Result SaveOptionsFile(const UserFolder& folder, const OptionValues& values, const GameData& data) {
  char16_t path[kMaxPath];
  if (Failed(GetUserFilePath(folder, kOptionsFileName, true, path))) return eFailed;
  // The store first: options.sav no longer holds an older password once replaced.
  const Result stored = WriteWebPassword(folder, data.m_WebPassword);
  // Stopping here leaves the options file untouched, so an older password in it is not lost when
  // the store fails.
  if (Failed(stored)) return stored;
  CSaveFileStream stream(path);
  if (Failed(stream.Open())) return eCannotWrite;
  if (Failed(WriteOptions(&stream, values, data))) return eFailed;
  // Commit is reached after all the fields are written; a failed write returns before it.
  return stream.Commit();
}

void SetDataPrefix(GameData* data, const char16_t* platformName) {
  // A platform name of "abc" gives "_raw.full.abc/".
  Format(data->m_DataPrefix, u"_raw.%s.%s/", u"full", platformName);
}

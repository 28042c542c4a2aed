// options.sav, the player's settings (326 bytes, little-endian): full
// screen, language, profile slot, volumes, brightness, the three profile
// names and the web-scoring account. Loading runs before the window opens
// and stores each field as soon as it is read; saving replaces the file as
// a whole. The account's password lives in its own store (WebPassword.h):
// the file's password field is written as zeros, and a password found
// there in the older bit-inverted form is taken over by the next save.
#pragma once

#include "engine/core/Result.h"
#include "game/world/GameData.h"
#include "game/world/UserFiles.h"

class CDataStream;

inline constexpr u16 kOptionsVersion = 12;
inline constexpr u8 kOptionsMarker = 2;       // the byte after the version, and before each name
inline constexpr u32 kOptionsFileSize = 326;
inline constexpr char16_t kOptionsFileName[] = u"options.sav";
inline constexpr i32 kLastLanguage = 11;
inline constexpr i32 kSystemLanguage = 12;    // no language chosen

// The option values the world keeps until the managers they belong to exist.
struct OptionValues {
  u8 m_Fullscreen;     // into SharedInfos::m_Fullscreen
  i32 m_Language;      // 0 to 11; 12 = system default
  f32 m_MusicVolume;   // 0 to 1
  f32 m_SoundVolume;   // 0 to 1
  i16 m_Brightness;    // 0 to 255; -1 = not set
};

// The defaults before any file is read: the given full-screen choice,
// language 12, volumes 1.0, brightness -1.
OptionValues DefaultOptionValues(u8 fullscreen);

// Reads a whole file from its first byte. Missing version 12 or marker:
// eFailed, nothing stored but a profile slot cut to at most 3. Otherwise
// each field is stored, clamped, as it is read (language 0 to 11, slot at
// most 3, volumes 0 to 1 with a non-number as 0); a short read stops with
// eFailed and keeps what was stored. A password in the older form is
// inverted back into oldPassword (kWebLoginUnits + 1 units; empty when
// the field is zero); m_WebPassword is not touched.
Result ReadOptions(CDataStream* stream, OptionValues* values, GameData* data, char16_t* oldPassword);
// Writes the 326 bytes; the password field as zeros.
Result WriteOptions(CDataStream* stream, const OptionValues& values, const GameData& data);

// A name of options.sav: the byte 2, then 32 units; the last unit read is
// always made the terminator.
Result ReadProfileName(char16_t* name, CDataStream* stream);
Result WriteProfileName(const char16_t* name, CDataStream* stream);

// The per-user options.sav read (an older name is moved first) into values
// and data, then the password from its store, or from the file's older
// form when the store holds none. Results as ReadOptions; eFailed when the
// folders cannot be made or the file is missing.
Result LoadOptionsFile(const UserFolder& folder, OptionValues* values, GameData* data);
// The password into its store, then options.sav replaced as a whole.
// eFailed when the folders cannot be made, eCannotWrite when the file
// cannot be created or put in place, eFailed on a short write; the old
// file stays in every failure.
Result SaveOptionsFile(const UserFolder& folder, const OptionValues& values, const GameData& data);

// m_DataPrefix := "_raw.full.<platform>/".
void SetDataPrefix(GameData* data, const char16_t* platformName);

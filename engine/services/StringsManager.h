// The game's texts in the current language: one table of wide strings by
// number, the language's own entries followed by the entries common to all
// languages, read from two string files. It also holds the symbol table
// that maps characters into the glyph space of a charset font (Remap) and
// back (Unmap), and the two sets of characters a line must not break
// beside. Created and owned by the managed world; the game world loads
// the symbols, detects the languages and loads one.
#pragma once

#include <memory>

#include "engine/core/ComponentBase.h"
#include "engine/services/Languages.h"
#include "engine/services/ServiceAccess.h"

// The font mode in which texts are symbol indices of a charset font.
inline constexpr i32 kCharsetFontMode = 2;

class CStringsManager : public CComponentBase {
 public:
  explicit CStringsManager(SharedInfos* shared);  // the system language, nothing loaded
  ~CStringsManager() override;

  // Load does nothing; Unload frees the text and the offsets.
  Result Unload() override;

  // Marks each language whose file and common file both exist, then keeps
  // the stored language if it is available, else takes the system
  // language, else the first available one. Always 0.
  Result DetectLanguages(i32 mode, const char16_t* dir);
  // Loads the language's file and the common file (language 12: the stored
  // one). eFailed for a missing or malformed file or a language outside
  // 0 to 12; a failed switch keeps the previous tables and language.
  Result OnRawLanguage(i32 mode, const char16_t* dir, i32 language);
  // Mode 2: the 257 symbols of the symbol file; otherwise the built-in table.
  Result OnRawSymbols(i32 mode, const char16_t* dir);
  // The two no-break sets, through Remap in mode 2. Always 0.
  Result SetWordWrapSets(i32 mode);
  // In place, up to the terminating NUL: each character becomes its
  // symbol; a character above 256 has none and becomes the symbol of a space.
  void Remap(char16_t* text) const;
  // In place: a character found in the symbol table (first match) becomes
  // the built-in table's character of that entry; others stay.
  void Unmap(char16_t* text) const;
  // Entry index, or "MISSING STRING !!!" outside the table.
  const char16_t* GetString(i32 index) const;
  // Entry index of the language's own entries, or "MISSING GAME STRING !!!".
  const char16_t* GetGameString(i32 index) const;

  // How the string files are found; set by the creator.
  ResourceAccess m_Files;

  std::unique_ptr<char16_t[]> m_pText;  // merged text, terminated
  // Merged offsets: 32-bit, so common entries may start past 65,535
  // characters of merged text.
  std::unique_ptr<u32[]> m_pOffsets;
  u32 m_Count = 0;        // language entries followed by common entries
  u32 m_CommonCount = 0;  // entries from the common file
  i32 m_Language;         // 0 to 11
  u8 m_Available[kLanguageCount] = {};
  u8 m_AvailableCount = 0;
  char16_t m_Symbols[kSymbolCount] = {};  // entry c: the symbol of character c
  char16_t m_NoBreakAfter[2] = {};        // a line does not break after these
  char16_t m_NoBreakBefore[13] = {};      // nor before these

 private:
  // The language file (common false) or the common file of a language.
  bool FormLanguageName(i32 mode, const char16_t* dir, i32 language, bool common, char16_t* out, u32 capacity) const;
};

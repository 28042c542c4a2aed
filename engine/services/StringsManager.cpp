/*
 * Merges a language's string file and its common file into one text with one offset table, which
 * GetString and GetGameString index. DetectLanguages chooses m_Language by trying to open both
 * files of each language, and OnRawLanguage can then load that choice. For charset fonts,
 * OnRawSymbols fills the symbol table that Remap, Unmap and SetWordWrapSets use, so it has to run
 * before them.
 */
#include "engine/services/StringsManager.h"

#include <algorithm>
#include <new>

#include "engine/core/Format.h"
#include "engine/core/SharedInfos.h"
#include "engine/services/RawTextFile.h"

namespace {

constexpr i32 kWhereExternalFirst = 2;  // string files: only the external archive when one is open
constexpr i32 kWhereAnywhere = 0;
constexpr const char16_t* kMissingString = u"MISSING STRING !!!";
constexpr const char16_t* kMissingGameString = u"MISSING GAME STRING !!!";
constexpr const char16_t kNoBreakAfter[] = u"\u00AB";
constexpr const char16_t kNoBreakBefore[] = u"!?:;,.\"')]}\u00BB";

const char16_t* Extension(i32 mode) { return mode == kCharsetFontMode ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw"; }

}  // namespace

CStringsManager::CStringsManager(SharedInfos* shared)
    : CComponentBase(shared), m_Language(GetSystemLanguageIndex()) {}

CStringsManager::~CStringsManager() = default;

Result CStringsManager::Unload() {
  m_pText.reset();
  m_pOffsets.reset();
  m_Count = m_CommonCount = 0;
  return eOK;
}

// In mode 2 the common file is named "_strings.", the language code, then
// ".commons.utf8.indexed.ucs2.raw"; the language's own file lacks ".commons". False when either
// step does not fit its buffer.
bool CStringsManager::FormLanguageName(i32 mode, const char16_t* dir, i32 language, bool common, char16_t* out,
                                       u32 capacity) const {
  char16_t file[kMaxPath];
  return Format(file, u"_strings.%s%s%s", LanguageCode(language), common ? u".commons" : u"", Extension(mode)) &&
         FormResourceName(m_pSharedInfos, m_Files, dir, file, out, capacity);
}

Result CStringsManager::DetectLanguages(i32 mode, const char16_t* dir) {
  m_AvailableCount = 0;
  for (i32 i = 0; i < kLanguageCount; ++i) {
    m_Available[i] = 0;
    char16_t name[kMaxPath], commonName[kMaxPath];
    if (!FormLanguageName(mode, dir, i, false, name, kMaxPath) ||
        !FormLanguageName(mode, dir, i, true, commonName, kMaxPath))
      continue;
    // Opening is the test for existence; nothing is read, and both streams are closed again below,
    // null or not.
    CDataStream* own = OpenResource(m_Files, name, kWhereExternalFirst);
    CDataStream* common = OpenResource(m_Files, commonName, kWhereExternalFirst);
    if (own && common) {
      m_Available[i] = 1;
      ++m_AvailableCount;
    }
    CloseResource(own);
    CloseResource(common);
  }
  // The range test comes first because m_Language is used as an index right after it.
  const bool stored = m_Language >= 0 && m_Language < kLanguageCount && m_Available[m_Language];
  if (!stored) {
    const i32 system = GetSystemLanguageIndex();
    // Stays the system language when no language at all is available.
    m_Language = system;
    if (!m_Available[system])
      for (i32 i = 0; i < kLanguageCount; ++i)
        if (m_Available[i]) {
          m_Language = i;
          break;
        }
  }
  return eOK;
}

Result CStringsManager::OnRawLanguage(i32 mode, const char16_t* dir, i32 language) {
  if (language < 0 || language > kKeepLanguage) return eFailed;
  const i32 target = language == kKeepLanguage ? m_Language : language;
  // Checks the stored language too, which kKeepLanguage brings in without a range test.
  if (target < 0 || target >= kLanguageCount) return eFailed;

  char16_t name[kMaxPath];
  // Both files are read into locals, so any failure before the moves at the end leaves the current
  // language usable.
  RawTextTable own, common;
  for (bool isCommon : {false, true})
    if (!FormLanguageName(mode, dir, target, isCommon, name, kMaxPath) ||
        Failed(ReadRawTextResource(m_pSharedInfos, m_Files, name, kWhereExternalFirst, u"CStringsManager::OnRawLanguage",
                                   isCommon ? &common : &own)))
      return eFailed;

  // The common text follows the language text, so its offsets move by the
  // language text's length.
  const u64 ownLength = own.m_TextLength, commonLength = common.m_TextLength;
  const u64 textLength = ownLength + commonLength;
  const u64 count = static_cast<u64>(own.m_EntryCount) + common.m_EntryCount;
  // The limit leaves room for the terminator and keeps every merged offset within 32 bits.
  if (textLength >= 0xFFFFFFFFu || count > 0xFFFFFFFFu) return eFailed;
  std::unique_ptr<char16_t[]> text;
  std::unique_ptr<u32[]> offsets;
  // When both files are empty the arrays stay null and the count is 0, so every lookup returns its
  // missing text.
  if (textLength && count) {
    text.reset(new (std::nothrow) char16_t[textLength + 1]);
    offsets.reset(new (std::nothrow) u32[count]);
    if (!text || !offsets) return eOutOfMemory;
    if (ownLength) std::copy(own.m_pText.get(), own.m_pText.get() + ownLength, text.get());
    if (commonLength) std::copy(common.m_pText.get(), common.m_pText.get() + commonLength, text.get() + ownLength);
    text[textLength] = 0;
    for (u32 i = 0; i < own.m_EntryCount; ++i) offsets[i] = own.m_pOffsets[i];
    // With 300 own entries and 1000 own characters, common entry 5 at offset 20 becomes entry 305
    // at offset 1020.
    for (u32 i = 0; i < common.m_EntryCount; ++i)
      offsets[own.m_EntryCount + i] = static_cast<u32>(ownLength + common.m_pOffsets[i]);
  }

  m_pText = std::move(text);
  m_pOffsets = std::move(offsets);
  m_Count = static_cast<u32>(count);
  m_CommonCount = common.m_EntryCount;
  m_Language = target;
  return eOK;
}

Result CStringsManager::OnRawSymbols(i32 mode, const char16_t* dir) {
  if (mode != kCharsetFontMode) {
    for (u32 c = 0; c < kSymbolCount; ++c) m_Symbols[c] = BuiltinSymbol(c);
    return eOK;
  }
  char16_t name[kMaxPath];
  if (!FormResourceName(m_pSharedInfos, m_Files, dir, u"_symbols.utf8.indexed.ucs2.raw", name, kMaxPath))
    return eFailed;
  CDataStream* stream = OpenServiceFile(m_pSharedInfos, m_Files, name, kWhereAnywhere, u"CStringsManager::OnRawSymbols");
  if (!stream) return eFailed;
  RawTextHeader header;
  std::unique_ptr<char16_t[]> symbols;
  // The text must hold exactly one symbol per character code. The offsets after it are not read,
  // because symbols are looked up by code, not by entry.
  if (ReadRawTextHeader(stream, &header) && header.m_TextLength == kSymbolCount)
    symbols = ReadRawTextUnits(stream, kSymbolCount);
  CloseResource(stream);
  if (!symbols) return eFailed;
  // The table changes only after a complete read; a failure keeps the earlier symbols.
  std::copy(symbols.get(), symbols.get() + kSymbolCount, m_Symbols);
  return eOK;
}

Result CStringsManager::SetWordWrapSets(i32 mode) {
  // The copied ranges include the terminating NUL, so the sets fill their arrays of 2 and 13
  // exactly. Changing a set means resizing its array.
  std::copy(std::begin(kNoBreakAfter), std::end(kNoBreakAfter), m_NoBreakAfter);
  std::copy(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), m_NoBreakBefore);
  // Needs the symbols loaded: the table starts as zeros, and Remap through it would turn the sets
  // into empty strings.
  if (mode == kCharsetFontMode) {
    Remap(m_NoBreakAfter);
    Remap(m_NoBreakBefore);
  }
  return eOK;
}

void CStringsManager::Remap(char16_t* text) const {
  if (!text) return;
  // 'A' becomes entry 65, while U+20AC lies past the table and takes entry 32, the space.
  for (; *text; ++text) *text = *text < kSymbolCount ? m_Symbols[*text] : m_Symbols[u' '];
}

// Not a full inverse of Remap: characters that shared a symbol, such as those replaced by the
// space's, all come back as the first entry holding it.
void CStringsManager::Unmap(char16_t* text) const {
  if (!text) return;
  for (; *text; ++text) {
    const char16_t* found = std::find(m_Symbols, m_Symbols + kSymbolCount, *text);
    if (found != m_Symbols + kSymbolCount) *text = BuiltinSymbol(static_cast<u32>(found - m_Symbols));
  }
}

const char16_t* CStringsManager::GetString(i32 index) const {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (index < 0 || static_cast<u32>(index) >= m_Count || !m_pText) return kMissingString;
  return m_pText.get() + m_pOffsets[index];
}

const char16_t* CStringsManager::GetGameString(i32 index) const {
  // Own entries come first, so with 310 entries of which 10 are common, 0 to 299 are valid here.
  if (index < 0 || static_cast<u32>(index) >= m_Count - m_CommonCount || !m_pText) return kMissingGameString;
  return m_pText.get() + m_pOffsets[index];
}

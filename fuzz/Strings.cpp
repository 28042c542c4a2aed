// libFuzzer harness of the string-file reader: the input is read as a
// language file beside a valid common file, as a common file beside a valid
// language file, and as the symbol file of a charset font; every entry of
// what loads is then read and mapped through the symbols.
#include <cstddef>
#include <cstdint>
#include <new>
#include <map>
#include <string>

#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "engine/services/StringsManager.h"
#include "tools/RawTextWriter.h"

namespace {

std::map<std::u16string, std::string> g_Files;

CDataStream* OpenFile(void*, const char16_t* name, i32) {
  const auto it = g_Files.find(name);
  if (it == g_Files.end()) return nullptr;
  const std::string& bytes = it->second;
  auto* stream = new (std::nothrow) CMemoryStream(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
  if (!stream || Failed(stream->Open())) {
    delete stream;
    return nullptr;
  }
  return stream;
}

void ReadEverything(CStringsManager& strings) {
  for (u32 i = 0; i <= strings.m_Count; ++i) {
    const char16_t* text = strings.GetString(static_cast<i32>(i));
    std::u16string copy(text);
    strings.Remap(copy.data());
    strings.Unmap(copy.data());
    strings.GetGameString(static_cast<i32>(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SharedInfos* shared = new SharedInfos();
  std::string valid;
  BuildRawTextFile({u"one", u"two"}, &valid);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::u16string own = u"strings/_strings.en.utf8.ucs2.raw";
  const std::u16string common = u"strings/_strings.en.commons.utf8.ucs2.raw";
  const std::u16string symbols = u"strings/_symbols.utf8.indexed.ucs2.raw";

  for (int round = 0; round < 2; ++round) {
    g_Files.clear();
    g_Files[own] = round == 0 ? input : valid;
    g_Files[common] = round == 0 ? valid : input;
    CStringsManager strings(shared);
    strings.m_Files = {eResPacker, OpenFile, nullptr};
    strings.OnRawSymbols(0, u"strings/");
    strings.DetectLanguages(0, u"strings/");
    strings.OnRawLanguage(0, u"strings/", 0);
    ReadEverything(strings);
  }

  g_Files.clear();
  g_Files[symbols] = input;
  CStringsManager charset(shared);
  charset.m_Files = {eResPacker, OpenFile, nullptr};
  if (Succeeded(charset.OnRawSymbols(kCharsetFontMode, u"strings/"))) {
    charset.SetWordWrapSets(kCharsetFontMode);
    std::u16string text = u"Hello, world | 100% $ #";
    charset.Remap(text.data());
    charset.Unmap(text.data());
  }
  return 0;
}

// The resource archive: an archive file opened and indexed, a few names
// looked up (the game's own and names the input itself stores), and each
// entry found read whole through a packer stream, as the loaders do.
#include <cstdint>
#include <vector>

#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "fuzz/FuzzSupport.h"

namespace {

void ReadEntry(PackerEntry* packer, const char16_t* name) {
  if (Failed(FindPackerEntry(name, packer))) return;
  CPackerStream stream(eStreamRead, &packer->m_File);
  if (Failed(stream.Open())) return;
  // The archive's index has checked the size against the file.
  std::vector<u8> bytes(packer->m_EntrySize);
  stream.Read(bytes.data(), 1, static_cast<u32>(bytes.size()));
  stream.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = FuzzScratchFile("archive.pak", data, size);
  PackerEntry packer;
  if (Succeeded(OpenPacker(&packer, path.c_str(), 0))) {
    for (const char16_t* name : {u"textures/blank.png", u"fonts/EFFLB.TTF", u"t", u""}) ReadEntry(&packer, name);
    // Every stored name, by its first bytes, and the first name whole.
    const PackerIndex& index = packer.m_Index;
    for (size_t i = 0; i < index.m_Entries.size() && i < 16; ++i) {
      const PackerIndexEntry& e = index.m_Entries[i];
      char16_t name[kMaxPath + 1] = {};
      for (u32 k = 0; k < e.m_NameLength; ++k) name[k] = static_cast<u8>(index.m_Names[e.m_NameOffset + k]);
      ReadEntry(&packer, name);
    }
  }
  ClosePacker(&packer);
  return 0;
}

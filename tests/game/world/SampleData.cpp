/*
 * Gives the tests one shared copy of the built sample game and lets them read its pack or make
 * altered copies of it. The copy is made on first use and stays in place for later calls, so tests
 * should change only what CopySample writes. Altering an entry means reading the whole pack and
 * writing a new one.
 */
#include "tests/game/world/SampleData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Packer.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/BuiltSample.h"
#include "tests/fixtures/TempFolder.h"
#include "tools/PackWriter.h"

namespace world_test {
namespace {

struct Entry {
  std::string name, data;
};

u32 Le32(const std::string& b, size_t at) {
  // Bytes go through u8 so that values from 0x80 up are not sign-extended; the top one is widened
  // to u32 before its shift.
  return static_cast<u8>(b[at]) | static_cast<u8>(b[at + 1]) << 8 | static_cast<u8>(b[at + 2]) << 16 |
         static_cast<u32>(static_cast<u8>(b[at + 3])) << 24;
}

std::vector<Entry> ReadArchive(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Entry> entries;
  // An entry is data size, name length, scrambled name, data. With a 5-byte name and 10 bytes of
  // data, the next one starts 8 + 5 + 10 = 23 bytes on.
  for (size_t at = 0; at + 8 <= b.size();) {
    const u32 size = Le32(b, at), length = Le32(b, at + 4);
    std::string name = b.substr(at + 8, length);
    ScramblePackerName(reinterpret_cast<u8*>(name.data()), length);
    entries.push_back({name, b.substr(at + 8 + length, size)});
    at += 8 + length + size;
  }
  return entries;
}

}  // namespace

const std::filesystem::path& SampleFolder() {
  static TempFolder folder;
  static bool written = false;
  if (!written) {
    EXPECT_TRUE(CopyBuiltSample(folder.Path() + "sample"));
    written = true;
  }
  static const std::filesystem::path sample = folder.Path() + "sample";
  return sample;
}

std::vector<std::string> SampleEntries() {
  std::vector<std::string> names;
  for (const Entry& e : ReadArchive(SampleFolder() / "Tracer_full_Win32.pak")) names.push_back(e.name);
  return names;
}

// Without a replacement, leaveOut is dropped, be it a loose file or a pack entry. With one, only a
// pack entry changes.
void CopySample(const std::filesystem::path& folder, const std::string& leaveOut, const std::string* replacement) {
  std::filesystem::create_directories(folder);
  for (const auto& item : std::filesystem::recursive_directory_iterator(SampleFolder())) {
    const auto relative = std::filesystem::relative(item.path(), SampleFolder());
    if (relative == "Tracer_full_Win32.pak" || (relative.string() == leaveOut && !replacement)) continue;
    if (item.is_directory()) {
      std::filesystem::create_directories(folder / relative);
    } else {
      // Throws if the target exists, so folder must not already hold these files.
      std::filesystem::copy_file(item.path(), folder / relative);
    }
  }
  CPackWriter pack;
  ASSERT_EQ(pack.Open(Utf8ToUtf16((folder / "Tracer_full_Win32.pak").string().c_str()).c_str()), eOK);
  for (const Entry& e : ReadArchive(SampleFolder() / "Tracer_full_Win32.pak"))
    if (e.name != leaveOut || replacement) {
      const std::string& bytes = e.name == leaveOut ? *replacement : e.data;
      ASSERT_EQ(pack.Add(e.name.c_str(), bytes.data(), static_cast<u32>(bytes.size())), eOK);
    }
  ASSERT_EQ(pack.Close(), eOK);
}

}  // namespace world_test

namespace world_test {

// An unknown name gives an empty string, just like an entry without data.
std::string SampleEntry(const std::string& name) {
  for (const Entry& e : ReadArchive(SampleFolder() / "Tracer_full_Win32.pak"))
    if (e.name == name) return e.data;
  return {};
}

}  // namespace world_test

// tracer-pack ARCHIVE FOLDER: packs every file under FOLDER into ARCHIVE,
// each named by its path relative to FOLDER with "/" separators, in sorted
// order. Names are stored as 8-bit characters, so a name must be Latin-1.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/Utf.h"
#include "tools/PackWriter.h"

namespace fs = std::filesystem;

namespace {

// The archive name of a file: its relative path, one byte per unit.
bool ArchiveName(const fs::path& relative, std::string* name) {
  const std::u16string wide = Utf8ToUtf16(relative.generic_string().c_str());
  name->clear();
  for (const char16_t c : wide) {
    if (c > 0xFF) return false;
    name->push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tracer-pack ARCHIVE FOLDER\n");
    return 2;
  }
  std::error_code ec;
  const fs::path archive = fs::absolute(argv[1], ec);
  const fs::path folder = fs::absolute(argv[2], ec);
  if (ec || !fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "tracer-pack: %s is not a folder\n", argv[2]);
    return 1;
  }

  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    if (fs::equivalent(it->path(), archive, fileEc)) continue;  // never pack the archive into itself
    files.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "tracer-pack: cannot list %s\n", argv[2]);
    return 1;
  }
  std::sort(files.begin(), files.end());

  CPackWriter writer;
  // A half-written archive would be read as a shorter one: remove it.
  const auto fail = [&] {
    writer.Close();
    std::error_code removeEc;
    fs::remove(archive, removeEc);
    return 1;
  };
  if (Failed(writer.Open(Utf8ToUtf16(archive.c_str()).c_str()))) {
    std::fprintf(stderr, "tracer-pack: cannot create %s\n", argv[1]);
    return 1;
  }
  for (const fs::path& file : files) {
    std::string name;
    const fs::path relative = file.lexically_relative(folder);
    if (!ArchiveName(relative, &name)) {
      std::fprintf(stderr, "tracer-pack: %s: name is not Latin-1\n", relative.c_str());
      return fail();
    }
    const Result r = writer.AddFile(name.c_str(), Utf8ToUtf16(file.c_str()).c_str());
    if (Failed(r)) {
      std::fprintf(stderr, "tracer-pack: %s: %s\n", name.c_str(),
                   r == eCannotRead    ? "cannot be read"
                   : r == eCannotWrite ? "cannot be written"
                                       : "name too long, or it begins or extends another name");
      return fail();
    }
  }
  if (Failed(writer.Close())) {
    std::fprintf(stderr, "tracer-pack: cannot write %s\n", argv[1]);
    return fail();
  }
  std::printf("%zu files packed into %s\n", files.size(), argv[1]);
  return 0;
}

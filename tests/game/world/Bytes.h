// The byte builders of the file tests: little-endian bytes in the order
// they are put, a stream over them, a stream that collects what a writer
// puts, and a per-user folder of the test's own.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/ClickableElement.h"
#include "engine/core/DataStream.h"
#include "tests/fixtures/TempFolder.h"

namespace world_test {

// Little-endian bytes in the order they are put.
struct Bytes {
  std::string b;
  template <typename T>
  Bytes& Put(T v) {
    char c[sizeof(T)];
    std::memcpy(c, &v, sizeof(T));
    b.append(c, sizeof(T));
    return *this;
  }
  Bytes& Raw(const std::string& s) {
    b += s;
    return *this;
  }
  Bytes& Zeros(size_t n) {
    b.append(n, '\0');
    return *this;
  }
  // An element description: reference size, count word, items of kind
  // kinds[i] with flags, then the item indexes.
  Bytes& Element(const std::vector<u32>& kinds, u32 flags = eItemVisible | eItemActive) {
    Put<f32>(1024).Put<f32>(768).Put<u32>(0).Put<u32>(static_cast<u32>(kinds.size()));
    for (u32 kind : kinds) {
      Put<u8>(0).Put<u32>(kind).Put<u32>(flags).Put<u32>(0);
      for (int k = 0; k < 7; ++k) Put<u32>(0);  // centre, class words
      Put<u16>(0).Put<f32>(0).Put<f32>(0).Put<u8>(0).Put<u8>(0);
    }
    for (size_t i = 0; i < kinds.size(); ++i) Put<u16>(static_cast<u16>(i));
    return *this;
  }
  Bytes& Text(i32 id, u8 repeat = 0, i32 spare = 0, u8 shown = 0) {
    return Put(id).Put(repeat).Put(spare).Put(shown);
  }
};

// A stream over its own copy of a byte string.
struct ByteStream {
  explicit ByteStream(std::string bytes)
      : copy(std::move(bytes)), stream(eStreamRead, copy.data(), static_cast<u32>(copy.size())) {
    opened = Succeeded(stream.Open());
  }
  std::string copy;
  CMemoryStream stream;
  bool opened = false;
};

// Collects what a writer puts.
class CollectStream : public CDataStream {
 public:
  CollectStream() : CDataStream(eStreamWrite) {}
  Result Open() override { return eOK; }
  Result Close() override { return eOK; }
  bool Write(const void* buffer, u32 elementSize, u32 count) override {
    m_Bytes.append(static_cast<const char*>(buffer), size_t{elementSize} * count);
    return true;
  }
  std::string m_Bytes;
};

// The per-user folder of a test: $APPDATA points into a fresh temporary
// folder for as long as the fixture lives.
struct UserFolderScope {
  UserFolderScope();
  ~UserFolderScope();
  // The path of a per-user file "Tracer.v2.<name>" (or the older name).
  std::string UserFile(const std::string& name, bool older = false) const;

  TempFolder tmp;
  std::string previous;
  bool hadPrevious = false;
};

}  // namespace world_test

// The hint's saved block from a profile: CHint::LoadState over the bytes,
// with the counts and charge of a loaded hint. A block it takes must leave
// the count within the maximum and the clock within the charge, and must
// save back as it was read once brought into range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Hint.h"

namespace {

// Collects what SaveState writes.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SharedInfos shared{};
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  CHint hint(&shared);
  hint.m_MaxCount = 9;
  hint.m_StartCount = 9;
  hint.m_ChargeTime = 300.0f;
  if (Failed(hint.LoadState(&stream))) return 0;
  if (hint.m_Count > hint.m_MaxCount || !(hint.m_Clock >= 0.0f && hint.m_Clock <= hint.m_ChargeTime)) std::abort();
  hint.UpdateCharge();
  if (hint.m_Frame > kHintFullFrame) std::abort();

  CollectStream first, second;
  CHint again(&shared);
  again.m_MaxCount = 9;
  again.m_ChargeTime = 300.0f;
  if (Failed(hint.SaveState(&first))) std::abort();
  CMemoryStream saved(eStreamRead, first.m_Bytes.data(), static_cast<u32>(first.m_Bytes.size()));
  if (Failed(saved.Open()) || Failed(again.LoadState(&saved)) || Failed(again.SaveState(&second)) ||
      first.m_Bytes != second.m_Bytes)
    std::abort();
  return 0;
}

// The menu dialog's file: the construction header, then the frame border,
// the click sound and the 101 string indices, read as the game world's
// start-up reads it. A file that reads is then laid out in every dialog,
// so that every item's text is fetched through the indices it gave.
#include <cstddef>
#include <cstdint>

#include "engine/3d/NineSliceFrame.h"
#include "engine/core/DataStream.h"
#include "engine/core/RawHeader.h"
#include "fuzz/MenuFuzzHost.h"

namespace {

// The menu with its frames and buttons made without pictures.
class FuzzMenu : public CMenuDialog {
 public:
  using CMenuDialog::CMenuDialog;
  bool MakeParts() {
    m_pLabelFrame = new (std::nothrow) CNineSliceFrame(m_pSharedInfos);
    m_pButtonFrame = new (std::nothrow) CNineSliceFrame(m_pSharedInfos);
    return m_pLabelFrame && m_pButtonFrame && Succeeded(m_pLabelFrame->Create(nullptr)) &&
           Succeeded(m_pButtonFrame->Create(nullptr)) && Succeeded(CreateNavButtons(eMenuQuads));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  menu_fuzz::Env& env = menu_fuzz::World();
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  if (ReadRawHeader(&stream, kRawFileVersion, "Tracer") == eRawHeaderOK) {
    FuzzMenu menu(env.shared, &env.host);
    env.host.m_pMenu = &menu;
    if (Succeeded(menu.ReadRaw(&stream)) && menu.MakeParts()) {
      menu.LoadSounds();
      for (i32 dialog = 0; dialog <= 34; ++dialog) {
        menu.Open(dialog);
        menu.Update();
        menu.Render();
      }
    }
    menu.Unload();
    env.host.m_pMenu = nullptr;
  }
  stream.Close();
  return 0;
}

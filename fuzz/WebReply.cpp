// The web scoring's replies: the first byte chooses the exchange (a
// registration, or a batch of the three finished records), the rest is the
// server's reply, handed to the client's callback during each request as
// the network engine does. Every reply is followed as the menu dialog
// follows it, a few frames of its web-scoring steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/MenuFuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  menu_fuzz::Env& env = menu_fuzz::World();
  CMenuDialog menu(env.shared, &env.host);
  CWebScoring web(env.shared, &env.host);
  env.host.m_pMenu = &menu;
  env.host.m_pWeb = &web;
  for (auto& mode : env.host.m_Records)
    for (MenuRecord& r : mode) r.m_bScoreSent = 0;
  env.host.m_Flags[eMenuWebRegistered] = false;
  if (Succeeded(web.Load())) {
    env.network.m_pClient->m_Reply.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
      menu.StartSendingScores();
    } else {
      menu.SetEmail(u"a@b.c");
    }
    for (int frame = 0; frame < 12; ++frame) menu.Render();
    web.HasScoresToSend();
  }
  web.Unload();
  env.host.m_pMenu = nullptr;
  env.host.m_pWeb = nullptr;
  return 0;
}

// What the menu harnesses share: a managed world over the null renderer
// with a strings manager of a few entries and an external parameter text
// holding the signing letters, a game host of plain values (three
// finished story records of two played levels, seven levels of which four
// are mini-games), and a network engine whose one HTTP client answers every
// request with the bytes the harness gives it. Made once per process.
#pragma once

#include <cstring>
#include <new>
#include <string>

#include "engine/3d/NullEngine.h"
#include "engine/core/Math3D.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/network/NetworkEngine.h"
#include "engine/services/Languages.h"
#include "engine/services/StringsManager.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/interface/WebScoring.h"
#include "tests/fixtures/TestWorld.h"

namespace menu_fuzz {

// An HTTP client that hands every request the harness's reply.
class FuzzClient : public CNetworkClientHTTP {
 public:
  using CNetworkClientHTTP::CNetworkClientHTTP;
  // The reply is delivered inside this call: by the time eOK comes back, the callback has already
  // run. A null address fails without calling it, and an empty m_Reply still calls it, with length
  // 0.
  Result Request(const char16_t* url) override {
    if (!url) return eFailed;
    if (m_pfReplyCallback) m_pfReplyCallback(m_Reply.data(), static_cast<int>(m_Reply.size()), m_pUserData);
    return eOK;
  }
  std::string m_Reply;
};

class FuzzNetwork : public CNetworkEngine {
 public:
  using CNetworkEngine::CNetworkEngine;
  // The one client is shared, so each call replaces the callback and user data of the call before,
  // and a reply goes to the latest caller only. If the allocation fails the result is null, and
  // the next call tries again.
  CNetworkClientHTTP* CreateClientHTTP(HttpReplyCallback callback, void* userData) override {
    if (!m_pClient) m_pClient = new (std::nothrow) FuzzClient(m_pSharedInfos);
    if (m_pClient) {
      m_pClient->m_pfReplyCallback = callback;
      m_pClient->m_pUserData = userData;
    }
    return m_pClient;
  }
  // Nothing is freed or cleared here. The client keeps its last callback and user data until
  // CreateClientHTTP is called again.
  Result ReleaseClientHTTP(CNetworkClientHTTP*) override { return eOK; }
  FuzzClient* m_pClient = nullptr;  // kept for the process
};

class FuzzHost : public CMenuHost {
 public:
  // All nine records, for each of three modes and three slots, start out the same.
  FuzzHost() {
    for (auto& mode : m_Records)
      for (MenuRecord& r : mode) r = MenuRecord{1, 1, 0, 1, 2011, 6, 29, 8, 5, 3, {45, 1, 0}, {45, 1, 0}};
  }
  TextDrawFunction GetTextDrawFunction() override { return nullptr; }
  void* GetTextUserData() override { return nullptr; }
  bool GetFlag(EMenuFlag flag) override { return flag < eMenuFlagCount && m_Flags[flag]; }
  void SetFlag(EMenuFlag flag, bool value) override {
    if (flag < eMenuFlagCount) m_Flags[flag] = value;
  }
  // The pointer leads into the stored string, so it holds only until SetText changes the same
  // entry. An index past the last text gives an empty string.
  const char16_t* GetText(EMenuText text) override { return text < eMenuTextCount ? m_Texts[text].c_str() : u""; }
  void SetText(EMenuText text, const char16_t* value) override {
    // Null is stored as an empty string, and a longer text is cut to 259 units, which leaves room
    // for a terminator in a 260-unit buffer.
    if (text < eMenuTextCount) m_Texts[text] = std::u16string(value ? value : u"").substr(0, 259);
  }
  i32 GetProfileSlot() override { return m_Slot; }
  // A slot outside 0 to 2 selects slot 0 instead of being ignored, so GetProfileSlot stays a valid
  // index: 3 and -1 both give 0.
  void SetProfileSlot(i32 slot) override { m_Slot = slot >= 0 && slot < 3 ? slot : 0; }
  i32 GetGameMode() override { return 0; }
  const char16_t* GetProfileName(i32 slot) override { return slot >= 0 && slot < 3 ? m_Names[slot].c_str() : u""; }
  void SetProfileName(i32 slot, const char16_t* name) override {
    if (slot >= 0 && slot < 3) m_Names[slot] = std::u16string(name ? name : u"").substr(0, 31);
  }
  bool GetRecord(i32 mode, i32 slot, MenuRecord* out) override {
    // A refused mode or slot leaves *out as it was.
    if (mode < 0 || mode > 2 || slot < 0 || slot > 2) return false;
    *out = m_Records[mode][slot];
    return true;
  }
  void PutRecord(i32 mode, i32 slot, const MenuRecord& record) override {
    if (mode >= 0 && mode <= 2 && slot >= 0 && slot <= 2) m_Records[mode][slot] = record;
  }
  u32 GetLevelCount() override { return 7; }
  // The time is written even for a level that is refused, so out must not be null. Level 2 gives
  // 60 and level 0 gives 0.
  bool GetLevelTime(i32, i32, u32 level, MenuPlayTime* out) override {
    *out = {30.0f * static_cast<f32>(level), 1, 0};
    return level < 7;
  }
  // Odd levels share the kind 0x4001, while the even ones each get their own: levels 0, 2, 4 and 6
  // give 0x4002, 0x4003, 0x4004 and 0x4005. Any level past 6 gives 0.
  u32 GetLevelKind(u32 level) override { return level < 7 ? (level % 2 ? 0x4001u : 0x4002u + level / 2) : 0; }
  i32 GetModeVersion(i32) override { return 1; }
  i32 GetBuildNumber() override { return 1; }
  const CParam* GetMoreGamesParam() override { return nullptr; }
  void GetMoreGamesTextSize(f32* w, f32* h) override { *w = *h = 20; }
  CMenuDialog* GetMenuDialog() override { return m_pMenu; }
  CWebScoring* GetWebScoring() override { return m_pWeb; }
  CPopupTextHost* GetPopupTextHost() override { return nullptr; }
  // The actions from here on have no effect, and those with a result report success, so a harness
  // can go on with the same menu after any of them.
  void RenderBackgroundDarken(u32) override {}
  void QuitToMenu() override {}
  void ResumePlay() override {}
  void OpenHelp(i32) override {}
  void RequestOpenUrl(const char16_t*) override {}
  void OpenUrlAndQuit() override {}
  void RequestLanguage(i32) override {}
  void EraseProfileSlot(i32, i32, bool) override {}
  void SetMusicVolume(f32, bool) override {}
  void SetSoundVolume(f32) override {}
  Result SwitchFullscreen() override { return eOK; }
  Result SaveProfileSlot(i32, i32) override { return eOK; }
  Result PlayBonusLevel(i32) override { return eOK; }

  bool m_Flags[eMenuFlagCount] = {};
  std::u16string m_Texts[eMenuTextCount] = {u"ann", u"p w", u"a@b.c", u"https://site.test/", u"https://scores.test/ws",
                                            u"", u"", u"_raw.full.Win32/"};
  i32 m_Slot = 0;
  std::u16string m_Names[3];
  MenuRecord m_Records[3][3];
  // Neither pointer is owned: the host does not delete them, and both getters give null until they
  // are set from outside.
  CMenuDialog* m_pMenu = nullptr;
  CWebScoring* m_pWeb = nullptr;
};

// Members are initialised in the order they are declared, so world must stay first: shared is
// taken from it, and engine, network and strings are built on shared.
struct Env {
  CTestWorld world;
  SharedInfos* shared = world.m_pSharedInfos;
  C3DMath math;
  C3DEngineNull engine{shared};
  FuzzNetwork network{shared};
  CStringsManager* strings = new CStringsManager(shared);
  FuzzHost host;
  const char* externalText = "[WEB_SCORING]\r\nSIGNING_TEXT = Fzz\r\n";

  Env() {
    shared->m_pMath = &math;
    shared->m_VirtualWidth = 1024;
    shared->m_VirtualHeight = 768;
    shared->m_FrameFactor = 1.0;
    // The world is given the addresses of members of this Env, so an Env must stay where it was
    // made and not be copied or moved.
    world.m_p3DEngine = &engine;
    world.m_pNetworkEngine = &network;
    world.m_PlatformIndex = 0;
    world.m_MenuTextStyle = world.m_GameTextStyle = {20, 20, 0xFFFFFFFFu};
    world.m_pExternalParam = new CParamStatic(externalText, static_cast<u32>(std::strlen(externalText)));
    // Eight strings "s0" to "s7" and the built-in symbols.
    static const char16_t kText[] = u"s0\0s1\0s2\0s3\0s4\0s5\0s6\0s7";
    // The array counts in 16-bit units: eight strings of two letters and a terminator make 24
    // units, or 48 bytes, and the last terminator is the one the literal adds itself.
    strings->m_pText.reset(new char16_t[sizeof kText / 2]);
    std::memcpy(strings->m_pText.get(), kText, sizeof kText);
    strings->m_pOffsets.reset(new u32[8]);
    // Every string takes three units with its terminator, so string 5 starts at unit 15. A text of
    // another length in kText would break this rule.
    for (u32 i = 0; i < 8; ++i) strings->m_pOffsets[i] = 3 * i;
    strings->m_Count = 8;
    for (u32 c = 0; c < kSymbolCount; ++c) strings->m_Symbols[c] = BuiltinSymbol(c);
    world.m_pStringsManager = strings;
  }
};

// Made once and kept for the process, as libFuzzer runs one input after another.
inline Env& World() {
  // What one input changes in the host, such as flags, texts or records, is still there for the
  // next, so a harness that needs a known start must set it itself.
  static Env* env = new Env();
  return *env;
}

}  // namespace menu_fuzz

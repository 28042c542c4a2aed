// A managed world for the menu tests: it is also the menus' game host,
// over plain values the test sets (flags, texts, slot, mode, profile names
// and records, level times and kinds), recording every action the menus
// ask for. It runs the null renderer with meshes that log their draws, a
// font whose every character is as wide as the x scale, a strings table
// where string i reads "S<i>", the built-in main text and an archive with
// every picture the menus load. A frame is the world's own: messages go in
// through OnMessage, and Run draws the menu dialog.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Container.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/WideString.h"
#include "engine/services/Brightness.h"
#include "engine/services/Languages.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "game/interface/IconGrid.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/interface/PopupTextHost.h"
#include "game/interface/WebScoring.h"
#include "platform/win/Messages.h"
#include "tests/game/interface/InterfaceFixture.h"
#include "tests/game/interface/UiFixture.h"

namespace menu_test {

using ui_test::StringStream;
using ui_test::UiFont;
using ui_test::UiRecordingEngine;

inline constexpr f32 kMenuText = 20;  // menu and game text: a character is 20 wide and 20 high
// The largest finite float, with 255 in both other fields. Records start with it in their two time
// fields, and GetLevelTime hands it out for a level the test gave no time.
inline constexpr MenuPlayTime kNever = {3.40282347e38f, 255, 255};

// An audio engine that makes no sounds: the menus see an audio module.
class CSilentAudio : public CAudioEngine {
 public:
  using CAudioEngine::CAudioEngine;

 protected:
  CSound* NewSound(u32, u32) override { return nullptr; }
};

struct HostText {
  std::u16string text;
  std::string u8;
};

// One object answers both host interfaces, so whatever a menu reads or writes through its host
// lands in the fields the test sees. The menu, web and page pointers are borrowed: their owner
// must set them back to null before the object dies. Only the more-games parameters are owned
// here.
class CMenuWorld : public CTestWorld, public CMenuHost, public CPopupTextHost {
 public:
  // The nine records start with zero in the first ten fields and kNever in the last two. Texts not
  // set here start empty, flags start false.
  CMenuWorld() {
    for (auto& mode : m_Records)
      for (MenuRecord& r : mode) r = MenuRecord{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNever, kNever};
    m_Texts[eMenuServerUrl] = u"https://scores.test/ws";
    m_Texts[eMenuMainWebSiteUrl] = u"https://www.tracer.test/";
    m_Texts[eMenuDataPrefix] = u"_raw.full.Win32/";
  }

  // The world's frame draws the page when one is shown, else the menu dialog.
  void Render() override {
    // A shown page takes the whole frame, and the world then leaves the menu's own Update and
    // Render uncalled. Update runs before Render, so an action a click asks for is logged before
    // whatever that frame draws.
    if (m_pPage) {
      m_PageResult = m_pPage->Update();
      m_pPage->Render();
    } else if (m_pMenu) {
      m_pMenu->Update();
      m_pMenu->Render();
    }
  }

  // --- CMenuHost ---
  TextDrawFunction GetTextDrawFunction() override { return m_pfText; }
  // RecordText casts this pointer straight back to CMenuWorld, so it must be passed as a
  // CMenuWorld pointer. With several base classes, the address of one base could differ and the
  // cast from void would not correct it.
  void* GetTextUserData() override { return this; }
  bool GetFlag(EMenuFlag flag) override { return m_Flags[flag]; }
  void SetFlag(EMenuFlag flag, bool value) override { m_Flags[flag] = value; }
  // The pointer reaches into the stored string, so it holds only until the next SetText of the
  // same text.
  const char16_t* GetText(EMenuText text) override { return m_Texts[text].c_str(); }
  void SetText(EMenuText text, const char16_t* value) override {
    // Longest length of each text in UTF-16 units, in the order of EMenuText: 15 characters given
    // to the text with value 0 keep the first 12. A new enum value without an entry here would get
    // limit 0 and always be stored empty. The value must not be null.
    const size_t limits[eMenuTextCount] = {12, 12, 32, 259, 259, 259, 259, 259};
    m_Texts[text] = std::u16string(value).substr(0, limits[text]);
  }
  i32 GetProfileSlot() override { return m_Slot; }
  void SetProfileSlot(i32 slot) override { m_Slot = slot; }
  i32 GetGameMode() override { return m_Mode; }
  const char16_t* GetProfileName(i32 slot) override { return m_Names[slot].c_str(); }
  void SetProfileName(i32 slot, const char16_t* name) override { m_Names[slot] = name; }
  bool GetRecord(i32 mode, i32 slot, MenuRecord* out) override {
    // A mode or slot outside 0 to 2 leaves out untouched. The world's starting mode is 3, so a
    // test that never sets m_Mode gets no record for the current mode.
    if (mode < 0 || mode > 2 || slot < 0 || slot > 2) return false;
    *out = m_Records[mode][slot];
    return true;
  }
  // Indexes directly, without the range check of GetRecord: mode and slot must both be 0 to 2.
  void PutRecord(i32 mode, i32 slot, const MenuRecord& record) override { m_Records[mode][slot] = record; }
  // The number of levels is simply the length of m_LevelKinds, so a test adds levels by filling
  // that list, even when it only cares about times.
  u32 GetLevelCount() override { return static_cast<u32>(m_LevelKinds.size()); }
  bool GetLevelTime(i32 mode, i32 slot, u32 level, MenuPlayTime* out) override {
    if (mode < 0 || mode > 2 || slot < 0 || slot > 2) return false;
    // The list of times may be shorter than the list of levels. With 5 levels and 2 times, level 1
    // gives its time, level 3 gives kNever and true, and level 7 gives kNever and false. Only a
    // bad mode or slot leaves out unwritten.
    const auto& times = m_LevelTimes[mode][slot];
    *out = level < times.size() ? times[level] : kNever;
    return level < GetLevelCount();
  }
  u32 GetLevelKind(u32 level) override { return level < m_LevelKinds.size() ? m_LevelKinds[level] : 0; }
  i32 GetModeVersion(i32 mode) override { return mode == 0 ? 3 : mode == 1 ? 7 : 0; }
  i32 GetBuildNumber() override { return 42; }
  const CParam* GetMoreGamesParam() override { return m_pMoreGames.get(); }
  void GetMoreGamesTextSize(f32* w, f32* h) override { *w = *h = kMenuText; }
  CMenuDialog* GetMenuDialog() override { return m_pMenu; }
  CWebScoring* GetWebScoring() override { return m_pWeb; }
  CPopupTextHost* GetPopupTextHost() override { return this; }
  void RenderBackgroundDarken(u32 alpha) override { Log("darken " + std::to_string(alpha)); }
  void QuitToMenu() override { Log("quit to menu"); }
  void ResumePlay() override { Log("resume"); }
  void OpenHelp(i32 tutorial) override { Log("help " + std::to_string(tutorial)); }
  void RequestOpenUrl(const char16_t* url) override { Log("open url " + ui_test::U8(url)); }
  void OpenUrlAndQuit() override { Log("open url and quit"); }
  void RequestLanguage(i32 language) override { Log("language " + std::to_string(language)); }
  // Logs mode before slot, the opposite of SaveProfileSlot: mode 1, slot 2 with the name reads
  // "erase 1 2 name". The records and names held here stay as they are.
  void EraseProfileSlot(i32 mode, i32 slot, bool clearName) override {
    Log("erase " + std::to_string(mode) + " " + std::to_string(slot) + (clearName ? " name" : ""));
  }
  // The managers exist only after AddAudio; with a null manager the request is dropped, and it is
  // not logged either way.
  void SetMusicVolume(f32 volume, bool stop) override {
    if (m_pMusicManager) m_pMusicManager->SetVolume(volume, stop);
  }
  void SetSoundVolume(f32 volume) override {
    if (m_pSoundsManager) m_pSoundsManager->SetVolume(volume);
  }
  // The request is logged whatever the outcome, but the fullscreen setting flips only when
  // m_SwitchResult is a success. A test puts a failure there to see how a menu behaves when the
  // display refuses.
  Result SwitchFullscreen() override {
    Log("switch display");
    if (Succeeded(m_SwitchResult)) m_pSharedInfos->m_Fullscreen = !m_pSharedInfos->m_Fullscreen;
    return m_SwitchResult;
  }
  // Slot comes first here, so slot 2 in mode 1 reads "save 2 1". Nothing is written, and the call
  // always succeeds.
  Result SaveProfileSlot(i32 slot, i32 mode) override {
    Log("save " + std::to_string(slot) + " " + std::to_string(mode));
    return eOK;
  }
  Result PlayBonusLevel(i32 level) override {
    Log("bonus " + std::to_string(level));
    return eOK;
  }

  // --- CPopupTextHost, for the more-games page's description ---
  CVellFont* GetMainFont() override { return m_pFont; }
  i32 GetFontType() override { return m_FontType; }
  u16 GetPopupTextBorder() override { return 200; }
  u16 GetPopupTextStyle() override { return 12; }
  bool AreLabelsLoaded() override { return false; }
  u32 GetLabelCount() override { return 0; }
  bool GetLabel(u32, PopupLabel*) override { return false; }
  void RenderLabel(i32, f32) override {}
  void GetNavigationButtons(f32* next, f32* previous, f32* button) override {
    *next = 944;
    *previous = 90;
    *button = 64;
  }
  void PlayClickSound() override {}
  void LayoutBubble(f32, f32, bool) override {}
  void SetBubblePosition(f32, f32) override {}
  void RenderBubble(u32) override {}
  bool HasBackgroundPicture() override { return false; }
  void RenderBackgroundPicture() override {}

  // Static, because m_pfText holds a plain function pointer; the world comes back through user.
  // The values are copied, so they can be read after the frame is over.
  static void RecordText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style, const char16_t* text,
                         void* user) {
    static_cast<CMenuWorld*>(user)->m_Drawn.push_back(
        {{position[0], position[1], position[2]}, color, {scale[0], scale[1]}, style, text});
  }
  void Log(const std::string& line) { m_Calls.push_back(line); }
  // Empties the log as it returns it, so the next call gives only later actions. Tests take the
  // calls once before a click to drop earlier frames. A click on a page spans two frames, which is
  // why a bonus click reads "darken 255", "bonus 80", "darken 255".
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    out.swap(m_Calls);
    return out;
  }

  bool m_Flags[eMenuFlagCount] = {};
  std::u16string m_Texts[eMenuTextCount];
  i32 m_Slot = 0;
  // Outside the 0 to 2 that GetRecord accepts.
  i32 m_Mode = 3;
  std::u16string m_Names[3];
  MenuRecord m_Records[3][3];
  std::vector<MenuPlayTime> m_LevelTimes[3][3];
  std::vector<u32> m_LevelKinds;
  std::unique_ptr<CParam> m_pMoreGames;
  Result m_SwitchResult = eOK;
  TextDrawFunction m_pfText = RecordText;  // the world's text routine
  CMenuDialog* m_pMenu = nullptr;
  CWebScoring* m_pWeb = nullptr;
  CIconGrid* m_pPage = nullptr;
  i32 m_PageResult = 0;  // what the page's last Update gave back
  // Grows with each frame that draws text, until DrawnTexts clears it.
  std::vector<ui_test::DrawnText> m_Drawn;
  std::vector<std::string> m_Calls;
};

// Every picture the menus and the pages load, under the built-in text's names.
inline std::vector<std::string> MenuPictureNames() {
  std::vector<std::string> names;
  // The nine pieces of the dialog frame, three by three: "up_left" becomes
  // "textures.Desktop/dlg_up_left.png".
  for (const char* piece : {"up_left", "up", "up_right", "left", "body", "right", "bottom_left", "bottom", "bottom_right"})
    names.push_back(std::string("textures.Desktop/dlg_") + piece + ".png");
  for (const char* name :
       {"textures/buttons.slider.png", "textures/buttons.nav.png", "textures/buttons.zyk.png",
        "textures/extended.edition.png", "textures/buttons.profiles.png", "textures/buttons.modes.png",
        "textures/buttons.langs.png", "textures/buttons.social.png", "textures.Desktop/buttons.games.png",
        "textures.Desktop/logo.windows.128x128.png", "textures/logo_editor.png", "textures/logo_graph.png",
        "textures/logo_dev.png"})
    names.push_back(name);
  return names;
}

// The dialog file's body: frame border 16, click sound 0, string index of
// item i = 100 + i.
inline std::string DialogFileBody(f32 border = 16, i16 sound = 0) {
  // Fields are appended one at a time, so no padding slips in: 4 bytes of border, 2 of sound, then
  // 101 indexes of 4 bytes, 410 bytes in all. Item 5 gets index 105, which reads "S105" in the
  // fixture's table.
  std::string b(reinterpret_cast<const char*>(&border), 4);
  b.append(reinterpret_cast<const char*>(&sound), 2);
  for (i32 i = 0; i < 101; ++i) {
    const i32 index = 100 + i;
    b.append(reinterpret_cast<const char*>(&index), 4);
  }
  return b;
}

// The constructor builds everything except audio and the menu; a test adds those with AddAudio and
// LoadMenu, then drives the world with messages and frames. Members die in reverse order of
// declaration, so the world outlives the font, the managers and the menu it points to.
struct MenuFixture : ::testing::Test {
  TempFolder tmp;
  C3DMath math;
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  CMenuWorld world;
  // Read from the world, so it must stay declared after it.
  SharedInfos* s = world.m_pSharedInfos;
  // Owned by the fixture although it is a raw pointer: the destructor releases and then deletes
  // it.
  UiRecordingEngine* engine = nullptr;
  std::unique_ptr<UiFont> font;
  std::unique_ptr<CStringsManager> strings;
  std::unique_ptr<CSoundsManager> sounds;
  std::unique_ptr<CMusicManager> music;
  std::unique_ptr<CBrightnessManager> brightness;
  std::unique_ptr<CSilentAudio> audio;
  std::unique_ptr<CMenuDialog> menu;

  MenuFixture() {
    s->m_pMath = &math;
    // Virtual and real sizes are equal, so a container's position can be sent unscaled as a mouse
    // position.
    s->m_VirtualWidth = s->m_RealWidth = 1024;
    s->m_VirtualHeight = s->m_RealHeight = 768;
    s->m_FrameFactor = 1.0;
    s->m_RenderCount = 1;
    s->m_Orientation = 1;
    s->m_pMainParam = &mainParam;
    s->pfGetResPacker = FindPackerEntry;
    world.m_AppFlags = 0x2002;
    world.m_PlatformIndex = 0;
    WStrCopy(world.m_AppName, u"Tracer");
    engine = new UiRecordingEngine(s);
    world.m_p3DEngine = engine;
    font = std::make_unique<UiFont>(s);
    EXPECT_EQ(font->Create(eFontScreen, 256), eOK);
    const std::string glyphs = ui_test::EvenGlyphFile();
    EXPECT_EQ(font->MakeGlyphDataFromAddress(glyphs.data(), static_cast<u32>(glyphs.size())), eOK);
    world.m_pFont = font.get();
    world.m_FontType = 1;
    world.m_PopupTextBorder = 200;
    world.m_MenuTextStyle = {kMenuText, kMenuText, 0xFFFFFFFFu};
    world.m_GameTextStyle = {kMenuText, kMenuText, 0xFFFFFFFFu};
    strings = std::make_unique<CStringsManager>(s);
    world.m_pStringsManager = strings.get();
    SetStrings(200);
    SetLanguages(12, 0);
    brightness = std::make_unique<CBrightnessManager>(s);
    brightness->m_PlatformIndex = 0;
    // Reports success without touching the display's gamma ramp.
    brightness->pfWriteRamp = [](HWND, const u16*) { return true; };
    world.m_pBrightnessManager = brightness.get();
    OpenArchive(MenuPictureNames());
  }
  ~MenuFixture() override {
    // The menu is unloaded first, while the font, engine and archive are all still there. The
    // world's pointers are then cleared, because the world is destroyed after the objects they
    // name. The font is released before the engine.
    if (menu) menu->Unload();
    menu.reset();
    world.m_pMenu = nullptr;
    world.m_pStringsManager = nullptr;
    world.m_pSoundsManager = nullptr;
    world.m_pMusicManager = nullptr;
    world.m_pBrightnessManager = nullptr;
    world.m_pAudioEngine = nullptr;
    world.m_pFont = nullptr;
    font->Release();
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    ClosePacker(&s->m_Packer);
    s->m_pMath = nullptr;
  }

  // String i reads "S<i>".
  void SetStrings(u32 count) {
    std::u16string text;
    std::vector<u32> offsets;
    for (u32 i = 0; i < count; ++i) {
      // Offsets count characters, not bytes, and include the closing zeros: "S0" is at 0, "S1" at
      // 3 and "S10" at 30.
      offsets.push_back(static_cast<u32>(text.size()));
      const std::string entry = "S" + std::to_string(i);
      text.append(entry.begin(), entry.end());
      text.push_back(0);
    }
    // Replacing the block frees the old one, so a text pointer taken from the table before this
    // call is no longer valid.
    strings->m_pText.reset(new char16_t[text.size() + 1]);
    std::copy(text.begin(), text.end(), strings->m_pText.get());
    strings->m_pText[text.size()] = 0;
    strings->m_pOffsets.reset(new u32[count]);
    std::copy(offsets.begin(), offsets.end(), strings->m_pOffsets.get());
    strings->m_Count = count;
    for (u32 c = 0; c < kSymbolCount; ++c) strings->m_Symbols[c] = BuiltinSymbol(c);
  }
  // The first count languages are available; current is the one in use.
  void SetLanguages(u32 count, i32 current) {
    strings->m_AvailableCount = static_cast<u8>(count);
    for (i32 i = 0; i < kLanguageCount; ++i) strings->m_Available[i] = i < static_cast<i32>(count) ? 1 : 0;
    strings->m_Language = current;
  }
  // An audio module with sound and music managers at full volume.
  void AddAudio() {
    audio = std::make_unique<CSilentAudio>(s);
    world.m_pAudioEngine = audio.get();
    sounds = std::make_unique<CSoundsManager>(s);
    music = std::make_unique<CMusicManager>(s);
    world.m_pSoundsManager = sounds.get();
    world.m_pMusicManager = music.get();
  }

  void OpenArchive(const std::vector<std::string>& names, std::vector<std::pair<std::string, std::string>> extra = {}) {
    // The constructor has already opened an archive, and the file is written again under the same
    // name, so the old one is closed first. Every listed name gets the same 8 x 8 white picture;
    // extra is taken by value because those entries are added to it.
    ClosePacker(&s->m_Packer);
    const std::string png = ui_test::SolidPng(tmp, s, 8, 8, 0xFFFFFFFFu);
    for (const std::string& name : names) extra.push_back({name, png});
    tmp.Write("menu.pak", TestArchive(extra));
    ASSERT_EQ(OpenPacker(&s->m_Packer, tmp.WideFile("menu.pak").c_str(), 0), eOK);
  }

  // The menu dialog read, loaded and showing dialog.
  void LoadMenu(i32 dialog = 0) {
    menu = std::make_unique<CMenuDialog>(s, &world);
    // Set before reading and loading, so GetMenuDialog already answers during both. A failed
    // ASSERT leaves only this method, before Open, and the test itself carries on.
    world.m_pMenu = menu.get();
    StringStream file(DialogFileBody());
    ASSERT_EQ(menu->ReadRaw(&file), eOK);
    ASSERT_EQ(menu->Load(), eOK);
    menu->Open(dialog);
  }

  // --- Input, as the window delivers it ---
  void Send(u32 message, uintptr_t wParam, f32 x, f32 y) {
    // Packed as Windows does for mouse messages, x in the low 16 bits and y in the high 16: x 100,
    // y 50 gives 0x00320064. Fractions are cut off. Neither value may be negative, since such a
    // float has no u32 equivalent.
    const u32 packed = (static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFF);
    WorldMessage m{nullptr, message, wParam, static_cast<intptr_t>(packed)};
    world.OnMessage(&m);
  }
  void Frame() { ASSERT_EQ(world.Run(), eOK); }
  C3DContainer* Item(u32 id) const {
    C3DContainer* items = menu->GetItemContainer();
    return items ? items->FindById(id) : nullptr;
  }
  CVector3 PositionOf(u32 id) const {
    // Returned unchanged when the dialog has no container of that id, so a missing item shows up
    // as -1, -1 instead of a crash.
    CVector3 p{-1, -1, 0};
    if (C3DContainer* c = Item(id)) c->GetPosition(&p);
    return p;
  }
  // Presses and releases the left button on the container of that id, a
  // frame after each.
  void Click(u32 id) {
    C3DContainer* target = Item(id);
    ASSERT_NE(target, nullptr) << "no container " << id << " in dialog " << menu->GetCurrentDialog();
    // The position is read once, before the press, so the release lands on the same point even if
    // the press moves the container.
    CVector3 p;
    target->GetPosition(&p);
    ClickAt(p.x, p.y);
  }
  void ClickAt(f32 x, f32 y) {
    Send(WM_LBUTTONDOWN, 0, x, y);
    Frame();
    Send(WM_LBUTTONUP, 0, x, y);
    Frame();
  }
  void Type(const std::u16string& text) {
    // One message and one frame for each UTF-16 unit, so a character outside the basic plane
    // arrives as two messages.
    for (char16_t c : text) {
      Send(WM_CHAR, c, 0, 0);
      Frame();
    }
  }
  // The texts the world's routine drew in the last frame.
  std::vector<std::string> DrawnTexts() {
    // Runs a frame of its own, so the menu moves on by one frame with each call, and texts of
    // earlier frames are dropped first.
    world.m_Drawn.clear();
    Frame();
    std::vector<std::string> out;
    for (const auto& d : world.m_Drawn) out.push_back(ui_test::U8(d.text.c_str()));
    return out;
  }
};

}  // namespace menu_test

// CMenuDialog: the game's one menu object, a dialog that shows every menu
// screen by dialog id (main menu, pause, profiles, options, languages,
// confirmations, the web-scoring account and its result screens). It reads
// its dialog file, loads its textures and sprite quads, gives the items
// their icons, carries out the clicks, the sliders and the entry lines of
// its dialogs, steps the web-scoring exchanges, and owns the game and link
// buttons that the mini-games and the pages show and the credits screen.
// Actions that belong to the game are left in the result for the world.
#pragma once

#include "game/interface/DialogBase.h"
#include "game/interface/MenuHost.h"

class C3DTexture;

// The textures the menu holds, by slot.
enum EMenuTexture : u32 {
  eTexNavigation = 0,
  eTexCollection,
  eTexEdition,
  eTexProfiles,
  eTexModes,
  eTexLanguages,
  eTexLogoEditor,
  eTexLogoGraph,
  eTexLogoDev,
  eTexPlatform,
  eTexGames,
  eTexSocial,
  eMenuTextureSlots = 43,
};

// The quads of the button mesh (see BuildButtonMeshes).
enum : i32 {
  eQuadWhole = 0,
  eQuadGrid2 = 1,    // 1 to 4: a 2 x 2 grid
  eQuadGrid4 = 5,    // 5 to 20: a 4 x 4 grid
  eQuadBig = 21,     // 21 to 36: the 4 x 4 grid at the big size
  eQuadSmallCorner = 37,
  eQuadSmallClose = 38,
  eQuadCollection = 39,
  eQuadEdition = 40,
  eQuadCredits = 41,
  eQuadPlatform = 42,
  eMenuQuads = 43,
};

// The web-scoring exchanges, stepped once a rendered frame.
enum EWebState : i32 {
  eWebIdle = 0,
  eWebRegister = 1,     // the e-mail was accepted: the waiting screen shows first
  eWebSendUser = 2,
  eWebUserSent = 3,
  eWebBatch = 4,        // the scores were queued: the waiting screen shows first
  eWebSendScore = 5,
  eWebScoreSent = 6,
};

// The game and link buttons, and the answer when none was clicked.
enum : i32 {
  eGameButtonNone = 30,
  eCreditsButtonNone = 101,
  eLinkCollectionCorner = 21,
  eLinkCollection = 22,
  eLinkEdition = 23,
  eLinkCountdown = 24,
  eLinkPlatform = 25,
  eLinkFacebook = 27,
  eLinkTwitter = 28,
};

inline constexpr u32 kPlayTimeUnits = 32;

class CMenuDialog : public CDialogBase {
 public:
  CMenuDialog(SharedInfos* shared, CMenuHost* host);
  ~CMenuDialog() override;

  Result Load() override;
  Result Unload() override;
  // The base drawing, then the frame's click, slider, entry and web step.
  void Render() override;
  // The base part, then the 101 string indices of the item ids.
  Result ReadRaw(CDataStream* stream) override;
  void OnNavClose() override;
  void OnNavNextEx() override;
  void OnNavNext() override;
  void OnNavPrev() override;
  const DialogItem* BuildItems(u32* count) override;
  void SelectNavButtons(C3DContainer* container) override;
  Result GetItemText(const DialogItem& item, char16_t* out, u32 capacity, bool measuring) override;
  i32 GetItemMaxWidth(const DialogItem& item) override;
  i32 GetItemLineCount(const DialogItem& item) override;
  f32 GetVerticalCentre() override;
  CVector3 GetShadowOffset(i32 shadow) override;
  f32 GetSliderValue(const DialogItem& item) override;
  void SetItemIcon(u32 side, const DialogItem& item, C3DObjectContainer* icon) override;
  void SetNavButtonIcon(i32 id, C3DObjectContainer* button) override;

  // Game and link buttons.
  void HideGameButtons();
  void ShowLinkButtons(u32 flags);
  void ShowGameButtons(const i32* ids, u32 count);  // ids 0 to 20
  void UpdateGameButtons();
  void RenderGameButtons();
  i32 GetClickedGameButton();  // 30 when none
  Result LoadGamesButtonsTexture();
  void UnloadGamesButtonsTexture();

  // The credits screen.
  Result LoadCredits();
  void UnloadCredits();
  i32 GetClickedCreditsButton();  // 101 when none
  void RenderCredits();

  // "(hh:mm:ss)" of a record into out (kPlayTimeUnits).
  void FormatPlayTime(const MenuRecord& record, char16_t* out);

  // The commits of the entry lines, each on its text.
  void SetProfileName(const char16_t* text);
  void SetLogin(const char16_t* text);
  void SetPassword(const char16_t* text);
  void SetEmail(const char16_t* text);
  // Queues the finished records and shows the waiting screen of a batch.
  void StartSendingScores();

  EWebState GetWebState() const { return m_WebState; }
  void SetWebState(EWebState state) { m_WebState = state; }
  C3DTexture* GetTexture(u32 slot) const { return slot < eMenuTextureSlots ? m_pTextures[slot] : nullptr; }
  C3DContainer* GetGameButtons() const { return m_pGameButtons; }
  C3DContainer* GetCredits() const { return m_pCredits; }
  CMenuHost* GetHost() const { return m_pHost; }

 private:
  Result ReadSettings();
  Result LoadFrames();
  Result LoadTextures();
  void BuildButtonMeshes();
  Result BuildGameButtons();
  // The item texts' string; "MISSING STRING !!!" when none.
  const char16_t* ItemString(i32 itemId) const;
  void ClearWebRequest();
  // The click of the frame by the click table; true when it was handled.
  bool DispatchClick(u32 id);
  void OnSliders(C3DContainer* pressed);
  void CommitEntry();
  // Stores a committed entry (mapped back to plain characters) and opens the next dialog.
  void StoreEntry(const char16_t* text, EMenuText field, i32 nextDialog);
  void StepWebScoring();
  // The entry line's length and characters of the current dialog; false
  // when it has none.
  bool EntryRules(u32* maxLength, const char16_t** set) const;
  bool IsCharsetFont() const;

  CMenuHost* m_pHost;                          // the game world; not owned
  C3DTexture* m_pTextures[eMenuTextureSlots] = {};
  C3DContainer* m_pGameButtons = nullptr;      // ids 0 to 25, 27, 28
  f32 m_BigHalfWidth = 1.0f;                   // BIG_BUTTON_WIDTH / 2
  C3DContainer* m_pCredits = nullptr;          // null while the credits are not shown
  EWebState m_WebState = eWebIdle;
  f32 m_CreditsHalfSize = 0.5f;                // [LOGOS_CREDITS] CREDITS_BUTTON_SIZE / 2
  f32 m_CollectionHalf[2] = {0.5f, 0.5f};      // COLLECTION_BUTTON_SIZE_WIDTH / _HEIGHT halved
  f32 m_EditionHalf[2] = {0.5f, 0.5f};         // EXTENDED_EDITION_BUTTON_SIZE_* halved
  f32 m_PlatformHalf[2] = {0, 0};              // half the platform logo's size
  f32 m_SliderSoundAt[3] = {-1, -1, -1};       // value at the last click sound, sliders 35 to 37
  DialogItem m_Items[kDialogMaxItems] = {};    // the list BuildItems gives
};

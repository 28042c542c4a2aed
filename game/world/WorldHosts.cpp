// The game world as the host of what it owns: the elements' view of the
// scene, the levels' game host, the profiles' world state and blocks, the
// popups' labels, bubble and background, the toolbar's settings, and the
// world's text drawing.
#include <cstring>

#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/audio/Sound.h"
#include "engine/core/SharedInfos.h"
#include "engine/services/Languages.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "game/interface/Background.h"
#include "game/interface/BubbleText.h"
#include "game/interface/Hint.h"
#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/Stars.h"
#include "game/interface/Toolbar.h"
#include "game/interface/UiServices.h"
#include "game/world/GameLabels.h"
#include "game/world/GameTimer.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"

namespace {

// Answers what levels, elements, popups, profiles and the toolbar ask of the world, mostly by
// passing the call on to a component the world points to. When that component does not exist, a
// query gives a neutral value such as zero or the identity matrix and a command does nothing, so
// callers need no null checks of their own. The profile blocks differ and report failure instead.
// The requested level, the objective, the camera and the click count are the world's own fields;
// GetWorldState copies them out for a profile and SetWorldState puts them back.
constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// The one font type for which RemapText sends text through ServiceRemap; with another type the
// text stays as it is.
constexpr i32 kCharsetFontType = 2;

}  // namespace

// --- Elements -------------------------------------------------------------------------------

void CHiddenObjectsWorld::GetReferenceSize(f32* width, f32* height) {
  *width = m_pData ? m_pData->m_ReferenceSize[0] : 1024.0f;
  *height = m_pData ? m_pData->m_ReferenceSize[1] : 768.0f;
}

// Adds to a running total that ReadGameSettings sets to zero during the load, so only elements
// that report after that step are counted.
void CHiddenObjectsWorld::AddElementItems(u32 count) {
  if (m_pData) m_pData->m_ElementItemTotal += count;
}

// PanCamera keeps both axes within -1 to 1.
void CHiddenObjectsWorld::GetParallax(f32* x, f32* y) {
  *x = m_pData ? m_pData->m_Parallax.x : 0.0f;
  *y = m_pData ? m_pData->m_Parallax.y : 0.0f;
}

// The pointer leads to the live matrix, so a caller sees later changes and must not free it. The
// fallback has static storage, so its address stays valid too.
const CMatrix* CHiddenObjectsWorld::GetSceneMatrix() { return m_pData ? &m_pData->m_matScene : &kIdentity; }
const CMatrix* CHiddenObjectsWorld::GetOverlayMatrix() { return m_pData ? &m_pData->m_matOverlay : &kIdentity; }

// Language 0 stands in until LoadStrings has made the strings manager.
const char16_t* CHiddenObjectsWorld::GetLanguageCode() {
  return LanguageCode(m_pStringsManager ? m_pStringsManager->m_Language : 0);
}

// --- Game flow --------------------------------------------------------------------------------

// A repeated text clears the objective; another text becomes it.
void CHiddenObjectsWorld::SetMessage(const TextRef& text) {
  // The repeat flag is tested first, so it clears the objective even when the text has a valid
  // number. A text numbered -1 without the flag leaves the current objective alone.
  if (text.m_bRepeat) m_ObjectiveMessage = -1;
  else if (text.m_Id != -1) m_ObjectiveMessage = text.m_Id;
  if (m_pToolbar) m_pToolbar->UpdateMenubarButtons();
}

// Only recorded here: the level is entered by the screen states.
void CHiddenObjectsWorld::RequestLevel(i32 level) {
  CLevelBase* current = CurrentLevel();
  // The current level is told it is being left when the target differs or a parameter is pending.
  // With level 4 current and the parameter at -1, a request for 4 skips OnLeave and a request for
  // 5 calls it. The parameter is only read here, so it must be set before this call to count.
  if (current && (level != m_CurrentLevel || m_RequestedParam != -1)) current->OnLeave();
  m_RequestedLevel = level;
}

u32 CHiddenObjectsWorld::GetHintCount() { return m_pHint ? m_pHint->m_Count : 0; }
// A count above the maximum is full as well; without a hint the answer is false.
bool CHiddenObjectsWorld::IsHintCountFull() { return m_pHint && m_pHint->m_Count >= m_pHint->m_MaxCount; }
void CHiddenObjectsWorld::AddHints(u32 count) {
  if (m_pHint) m_pHint->AddHints(static_cast<u16>(count));
}
void CHiddenObjectsWorld::SetHintEnabled(bool enabled) {
  if (m_pHint) m_pHint->SetEnabled(enabled);
}
void CHiddenObjectsWorld::ClearParticles() {
  if (m_pParticules) m_pParticules->Clear();
}

void CHiddenObjectsWorld::OnHintCharged() {
  if (CLevelBase* level = CurrentLevel()) level->OnHintCharged();
}

// --- Sounds -------------------------------------------------------------------------------------

bool CHiddenObjectsWorld::HasAudio() { return m_pAudioEngine != nullptr; }
f32 CHiddenObjectsWorld::GetSoundsVolume() { return m_pSoundsManager ? m_pSoundsManager->m_Volume : 0.0f; }
u32 CHiddenObjectsWorld::GetSoundCount() { return m_pSoundsManager ? m_pSoundsManager->m_Count : 0; }

void CHiddenObjectsWorld::AddSound(u32 sound, bool loop) {
  // The index is compared at its full 32 bits before the cast to 16. Index 65537 is therefore
  // dropped, where a cast first would have turned it into 1.
  if (m_pSoundsManager && sound < m_pSoundsManager->m_Count) m_pSoundsManager->AddSound(static_cast<u16>(sound), loop);
}

bool CHiddenObjectsWorld::IsSoundPlaying(u32 sound) {
  if (!m_pSoundsManager || sound >= m_pSoundsManager->m_Count) return false;
  CSound* s = m_pSoundsManager->m_pSlots[sound].m_pSound;
  // A slot may exist without a sound object or with its sound not loaded, so both are ruled out
  // before the sound itself is asked.
  return s && m_pSoundsManager->m_pSlots[sound].m_State != eSoundNotLoaded && s->IsPlaying();
}

void CHiddenObjectsWorld::PlaySound(u32 sound) {
  if (m_pSoundsManager && sound < m_pSoundsManager->m_Count) m_pSoundsManager->PlaySound(static_cast<u16>(sound));
}

// Stops a loaded sound, then marks its slot as kept. A slot that is not loaded keeps its state, so
// it cannot pass for one that holds a sound.
void CHiddenObjectsWorld::HoldSound(u32 sound) {
  if (!m_pSoundsManager || sound >= m_pSoundsManager->m_Count) return;
  SoundSlot& slot = m_pSoundsManager->m_pSlots[sound];
  if (slot.m_State == eSoundNotLoaded || !slot.m_pSound) return;
  slot.m_pSound->Stop();
  slot.m_State = eSoundKept;
}

void CHiddenObjectsWorld::PlayStarSound() {
  if (m_pStars) m_pStars->PlaySound();
}

void CHiddenObjectsWorld::PlayClickSound() {}

// --- Room of the bars, stars ------------------------------------------------------------------

f32 CHiddenObjectsWorld::GetMenubarWidth() {
  CLevelBase* level = CurrentLevel();
  // A level that hides the bar gives it no width. With no current level the bar counts as shown
  // and its real width is returned.
  if (!m_pToolbar || (level && level->IsMenubarHidden())) return 0.0f;
  return m_pToolbar->GetMenubarWidth();
}

f32 CHiddenObjectsWorld::GetToolbarHeight() {
  CLevelBase* level = CurrentLevel();
  if (!m_pToolbar || (level && level->IsToolbarHidden())) return 0.0f;
  return m_pToolbar->GetBandHeight();
}

void CHiddenObjectsWorld::GetStarMetrics(f32* margin, f32* radius) {
  *margin = m_pStars ? m_pStars->m_HalfWidth : 0.0f;
  *radius = m_pStars ? m_pStars->m_Radius : 0.0f;
}

void CHiddenObjectsWorld::GetToolbarTextSize(f32* width, f32* height) {
  *width = m_pData ? m_pData->m_ToolbarTextSize[0] : 0.0f;
  *height = m_pData ? m_pData->m_ToolbarTextSize[1] : 0.0f;
}

// A collectable star of a level: the stars' quad at the level's matrix
// (turning in the scene, flat on a help page) in its fading colour.
void CHiddenObjectsWorld::DrawStar(const CMatrix& matrix, ColorARGB color, bool) {
  // One mesh serves for each star, so matrix and colour are set before each Render; without that a
  // star would be drawn with the values of the one before it.
  C3DObject* mesh = m_pStars ? m_pStars->m_pMesh : nullptr;
  if (!mesh) return;
  mesh->SetMatrix(&matrix);
  mesh->SetColor(color);
  mesh->Render();
}

// A level's help page text: the help popup's.
void CHiddenObjectsWorld::DrawHelpPopup() {
  if (m_pPopupTuto) m_pPopupTuto->RenderText();
}

void CHiddenObjectsWorld::RemapText(char16_t* text) {
  if (m_FontType == kCharsetFontType) ServiceRemap(m_pSharedInfos, text);
}

// --- Profiles ----------------------------------------------------------------------------------

CClickableElement* CHiddenObjectsWorld::GetTimerElement() { return m_pGameTimer; }

// The values are matched to the state by position, so their order must follow the fields of
// ProfileWorldState. A popup that does not exist is recorded as -1.
void CHiddenObjectsWorld::GetWorldState(ProfileWorldState* state) {
  *state = {m_CurrentLevel,  m_RequestedLevel, m_RequestedParam, m_AbuseClock, m_AbuseCount,
            m_Zoom,          {m_CameraPos.x, m_CameraPos.y},   m_ObjectiveMessage,
            m_pPopupLevel ? m_pPopupLevel->GetStringIndex() : -1,
            m_pPopupInGame ? m_pPopupInGame->GetStringIndex() : -1};
}

void CHiddenObjectsWorld::SetWorldState(const ProfileWorldState& state) {
  m_CurrentLevel = state.m_CurrentLevel;
  // Written directly and not through RequestLevel, so restoring a profile does not call OnLeave on
  // the current level. The popup string numbers in the state are not applied here;
  // SetLevelPopupString and SetInGamePopupString set those texts.
  m_RequestedLevel = state.m_RequestedLevel;
  m_RequestedParam = state.m_RequestedParam;
  m_AbuseClock = state.m_AbuseClock;
  m_AbuseCount = state.m_AbuseCount;
  // Current and target zoom are set together, so no movement towards an earlier target is left
  // over.
  m_Zoom = m_TargetZoom = state.m_Zoom;
  m_CameraPos.x = state.m_CameraPos[0];
  m_CameraPos.y = state.m_CameraPos[1];
  m_ObjectiveMessage = state.m_ObjectiveMessage;
}

void CHiddenObjectsWorld::ClearMessages() {
  for (CPopupText* popup : {m_pPopupWaiting, m_pPopupLevel, m_pPopupInGame, m_pPopupTuto})
    if (popup) popup->Clear();
  // The same value SetMessage writes when it clears the objective.
  m_ObjectiveMessage = -1;
}

void CHiddenObjectsWorld::SetPopupString(CPopupText* popup, i32 index) {
  if (!popup) return;
  // Without a strings manager the popup shows this visible marker. The number goes along with the
  // text because GetWorldState later asks the popup for it.
  const char16_t* text = m_pStringsManager ? m_pStringsManager->GetString(index) : u"MISSING STRING !!!";
  popup->SetText(index, text);
}

void CHiddenObjectsWorld::SetLevelPopupString(i32 index) { SetPopupString(m_pPopupLevel, index); }
void CHiddenObjectsWorld::SetInGamePopupString(i32 index) { SetPopupString(m_pPopupInGame, index); }

// A component that does not exist has no block: the profile is refused,
// never written or read in part.
Result CHiddenObjectsWorld::SaveHintState(CDataStream* stream) { return m_pHint ? m_pHint->SaveState(stream) : eFailed; }
// The second argument is not consulted; the hint reads its block from the stream alone.
Result CHiddenObjectsWorld::LoadHintState(CDataStream* stream, u32) {
  return m_pHint ? m_pHint->LoadState(stream) : eFailed;
}
Result CHiddenObjectsWorld::SaveToolbarState(CDataStream* stream) {
  return m_pToolbar ? m_pToolbar->SaveState(stream) : eFailed;
}
Result CHiddenObjectsWorld::LoadToolbarState(CDataStream* stream, u32) {
  return m_pToolbar ? m_pToolbar->LoadState(stream) : eFailed;
}

// --- Popups ----------------------------------------------------------------------------------

u16 CHiddenObjectsWorld::GetPopupTextStyle() { return m_pData ? m_pData->m_PopupTextStyle : 0; }

bool CHiddenObjectsWorld::AreLabelsLoaded() { return m_pGameLabels && m_pGameLabels->IsLoaded(); }
u32 CHiddenObjectsWorld::GetLabelCount() { return m_pGameLabels ? m_pGameLabels->GetLabelCount() : 0; }

// Copies the label into the caller's record, so no pointer into the labels gets out. On false the
// record is left untouched.
bool CHiddenObjectsWorld::GetLabel(u32 index, PopupLabel* out) {
  const LabelRecord* label = m_pGameLabels ? m_pGameLabels->GetLabel(index) : nullptr;
  if (!label) return false;
  out->m_Width = label->m_Width;
  // Arrays cannot be assigned, hence the byte copy. The size is the destination's, so both anchors
  // must keep the same type and length.
  std::memcpy(out->m_Anchor, label->m_Anchor, sizeof out->m_Anchor);
  out->m_Side = label->m_Side;
  return true;
}

void CHiddenObjectsWorld::RenderLabel(i32 index, f32 progress) {
  if (m_pGameLabels) m_pGameLabels->RenderLabel(index, progress);
}

// The menu dialog's navigation buttons come with the dialogs.
void CHiddenObjectsWorld::GetNavigationButtons(f32* nextX, f32* previousX, f32* buttonWidth) {
  *nextX = *previousX = *buttonWidth = 0.0f;
}

void CHiddenObjectsWorld::LayoutBubble(f32 textWidth, f32 textHeight, bool arrowLeft) {
  if (m_pBubbleText) m_pBubbleText->Layout(textWidth, textHeight, arrowLeft);
}
void CHiddenObjectsWorld::SetBubblePosition(f32 x, f32 y) {
  if (m_pBubbleText) m_pBubbleText->SetPosition(x, y);
}
void CHiddenObjectsWorld::RenderBubble(u32 alpha) {
  if (m_pBubbleText) m_pBubbleText->RenderAlpha(alpha);
}

bool CHiddenObjectsWorld::HasBackgroundPicture() {
  // A texture object with a zero name counts as no picture.
  return m_pBackground && m_pBackground->GetPictureTexture() && m_pBackground->GetPictureTexture()->GetName();
}
void CHiddenObjectsWorld::RenderBackgroundPicture() {
  // Only the last of the four flags is set, so the other layers are left out.
  if (m_pBackground) m_pBackground->RenderLayers(false, false, false, true);
}
void CHiddenObjectsWorld::RenderBackgroundDarken(u32 alpha) {
  if (m_pBackground) m_pBackground->RenderDarken(alpha);
}

// --- Text -----------------------------------------------------------------------------------

// The main font at the position, in the colour and scale, aligned by the style.
void CHiddenObjectsWorld::DrawText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                                   const char16_t* text) {
  // Text asked for before LoadServices has loaded the font is silently skipped.
  if (!m_pFont || !text) return;
  m_pFont->DrawText(text, CVector3{position[0], position[1], position[2]}, style, color, scale[0], scale[1], nullptr,
                    nullptr, 0);
}

void CHiddenObjectsWorld::DrawTextCallback(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                                           const char16_t* text, void* world) {
  // The untyped pointer must have been made from a CHiddenObjectsWorld pointer. The cast adjusts
  // nothing, so a pointer to one of its host interfaces would give a wrong address.
  if (world) static_cast<CHiddenObjectsWorld*>(world)->DrawText(position, color, scale, style, text);
}

// The particles' way into DrawText: LoadEffects registers this function together with the world as
// its data. The result is 0 whether or not something was drawn.
i32 CHiddenObjectsWorld::DrawParticuleText(const CVector3* position, ColorARGB color, const f32* size, u16 fontFlags,
                                           const char16_t* text, void* world) {
  if (!world || !position || !size) return 0;
  const f32 point[3] = {position->x, position->y, position->z};
  static_cast<CHiddenObjectsWorld*>(world)->DrawText(point, color, size, fontFlags, text);
  return 0;
}

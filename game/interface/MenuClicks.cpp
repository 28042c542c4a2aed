// The menu dialog's frame after drawing: a slider dragged, or the click of
// the frame carried out by the click table, the character typed into the
// entry line, and the web-scoring step.
#include <cmath>

#include "engine/3d/Container.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"
#include "engine/services/ServiceAccess.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/UiServices.h"
#include "game/interface/WebScoring.h"
#include "platform/os/Shell.h"
#include "platform/win/Messages.h"

using namespace menu_detail;

namespace {

constexpr f32 kSliderSoundStep = 0.075f;  // a slider clicks again once moved this far

// The id without its icon side bits, as the catalogue's item ids are.
i32 LowByte(u32 id) { return static_cast<i32>(id & 0xFF); }

bool InRange(u32 id, u32 first, u32 last) { return id >= first && id <= last; }

}  // namespace

// Input is handled after the base has drawn the frame. The click goes first and may open another
// dialog, so the entry line's rules are looked up after it, for the dialog that is then current.
void CMenuDialog::Render() {
  CDialogBase::Render();
  SharedInfos* s = m_pSharedInfos;
  bool handled = false;
  if (m_pItems) {
    C3DContainer* pressed = m_pItems->HitTestChildren(s->m_MouseDownPos);
    C3DContainer* under = m_pItems->HitTestChildren(s->m_MousePos);
    // A click counts only when the press and the pointer's present place hit the same child; a hit
    // on the container itself is no item. Pressing one button and letting go over another does
    // nothing.
    const bool same = pressed && pressed == under && pressed != m_pItems;
    if (same && s->m_MouseDown[0]) {
      OnSliders(pressed);
    } else if (same && s->m_MouseReleased[0]) {
      handled = DispatchClick(pressed->GetId());
    }
  }
  u32 length = 0;
  const char16_t* set = nullptr;
  // EditText is called each frame while there is an entry line; the entry is committed only in the
  // frame in which it returns eOK.
  if (m_pEntryText && EntryRules(&length, &set) && EditText(length, set) == eOK) {
    CommitEntry();
    PlaySound();
  }
  StepWebScoring();
  if (handled) PlaySound();
}

void CMenuDialog::OnSliders(C3DContainer* pressed) {
  const i32 id = static_cast<i32>(pressed->GetId());
  if (id < kItemMusicSlider || id > kItemBrightnessSlider) return;
  const bool audio = GetAudioEngine(m_pSharedInfos) != nullptr;
  // Without an audio engine the two volume sliders do not move, while the brightness slider still
  // works.
  if (id != kItemBrightnessSlider && !audio) return;
  const f32 value = SetSliderFromPointer(pressed);
  if (id == kItemMusicSlider) {
    m_pHost->SetMusicVolume(value, true);
  } else if (id == kItemSoundSlider) {
    m_pHost->SetSoundVolume(value);
  } else {
    // The fraction is cut to a whole level, so 0.5 gives 127, and GetSliderValue divides by 255
    // again to place the slider.
    ServiceSetBrightness(m_pSharedInfos, static_cast<u16>(std::trunc(value * 255)));
  }
  // Indexed by the distance from the first slider, so the three slider ids must stay consecutive.
  // The last value changes only with a sound: after one at 0.5, the next comes when the slider
  // passes 0.575 or drops below 0.425.
  f32& last = m_SliderSoundAt[id - kItemMusicSlider];
  if (std::fabs(value - last) > kSliderSoundStep) {
    PlaySound();
    last = value;
  }
}

// Finishing the line by typing takes the same way as the next button, so both obey the same
// checks.
void CMenuDialog::CommitEntry() { OnNavNextEx(); }

// Addresses from the data files open only when they are web addresses;
// anything else is refused before it reaches the world.
bool CMenuDialog::DispatchClick(u32 id) {
  CMenuHost& host = *m_pHost;
  const i32 d = m_CurrentDialog;
  if (InRange(id, 0x2002B, 0x2002D)) {
    // The slot is made current before the dialog opens, because the name entry and the erase
    // question both act on the host's current slot and are not told which one was clicked.
    host.SetProfileSlot(LowByte(id) - kItemSlot0);
    Open(13);
    return true;
  }
  if (InRange(id, 0x8002B, 0x8002D)) {
    host.SetProfileSlot(LowByte(id) - kItemSlot0);
    Open(7);
    return true;
  }
  if (InRange(id, kItemSlot0, kItemSlot2) || InRange(id, 0x1002B, 0x1002D)) {
    const i32 slot = LowByte(id) - kItemSlot0;
    // The dialog is opened again only for a change of slot, to rebuild the items that depend on
    // it.
    if (slot != host.GetProfileSlot()) {
      host.SetProfileSlot(slot);
      Open(d);
    }
    return true;
  }
  if (InRange(id, 0x10008, 0x1000B)) {
    m_nResult = LowByte(id);
    return true;
  }
  if (InRange(id, kItemFirstLanguage, kItemLastLanguage) || InRange(id, 0x1003E, 0x10049) ||
      InRange(id, 0x2003E, 0x20049)) {
    const i32 language = LowByte(id) - kItemFirstLanguage;
    // The language already in use is not requested again; in both cases the player goes back, from
    // dialog 34 to dialog 4.
    if (language != ServiceGetLanguage(m_pSharedInfos)) host.RequestLanguage(language);
    OnNavClose();
    return true;
  }
  switch (id) {
    case 0: Open(2); return true;
    case 1: Open(host.GetFlag(eMenuWebRegistered) ? 20 : 17); return true;
    case 4: Open(6); return true;
    case 5: Open(d == 1 ? 5 : 4); return true;
    case 6: case 8: case 9: case 10: case 11: case 12: case 39: case 40:
      m_nResult = static_cast<i32>(id);
      return true;
    case 7: Open(3); return true;
    case 13: host.QuitToMenu(); return true;
    case 14: host.ResumePlay(); return true;
    case 15: host.OpenHelp(8); return true;
    case 17: {
      const char16_t* url = host.GetText(eMenuMainWebSiteUrl);
      if (!OsIsWebAddress(url)) return false;
      host.RequestOpenUrl(url);
      return true;
    }
    case 18: Open(18); return true;
    // Items 27 to 29 are the prompts of the entry dialogs; a click on one commits the typed text
    // as the next button does.
    case 27: SetLogin(m_EntryBuffer); return true;
    case 28: SetPassword(m_EntryBuffer); return true;
    case 29: SetEmail(m_EntryBuffer); return true;
    case 34: return true;
    case 38: Open(34); return true;
    case 41:
    case 42:
      // PostQuitMessage puts WM_QUIT in the thread's queue and returns, so the lines after it
      // still run. Opening the same dialog again replaces the item that names the screen mode.
      if (Failed(host.SwitchFullscreen())) PostQuitMessage(0);
      Open(d);
      return true;
    case 0x20004:
    case 47:
      Open(13);
      return true;
    case 50: case 0x80008: case 0x80009: case 0x80034: Open(8); return true;
    case 51: case 0x8000A: case 0x8000B: case 0x80035: Open(9); return true;
    case 52: Open(10); return true;
    case 53: Open(11); return true;
    case 0x80010: Open(19); return true;
    case 58: {
      const i32 slot = host.GetProfileSlot();
      MenuRecord record{};
      // One yes item serves seven questions, so the current dialog decides what is carried out.
      // The numbers give the mode: d - 8 and d - 10 are 0 for the story and 1 for the timed game.
      switch (d) {
        case 3: host.OpenUrlAndQuit(); break;
        case 7:
          host.EraseProfileSlot(0, slot, true);
          host.EraseProfileSlot(1, slot, true);
          Open(6);
          break;
        case 8:
        case 9:
          host.EraseProfileSlot(d - 8, slot, false);
          Open(2);
          break;
        case 10:
        case 11:
          if (host.GetRecord(d - 10, slot, &record)) {
            // The record is marked as in use and unfinished with its other fields kept, and must
            // be put back since this is a copy.
            record.m_bUsed = 1;
            record.m_bFinished = 0;
            host.PutRecord(d - 10, slot, record);
          }
          m_nResult = d == 10 ? kItemStoryNew : kItemTimedNew;
          break;
        case 19:
          host.SetFlag(eMenuWebRegistered, false);
          host.SetText(eMenuLogin, u"");
          host.SetText(eMenuPassword, u"");
          host.SetText(eMenuEmail, u"");
          Open(0);
          break;
        default: break;
      }
      return true;
    }
    case 59:
      if (d == 3) host.RequestOpenUrl(u"");
      OnNavClose();
      return true;
    case 60:
      if (d == 17) {
        // The login is kept, so the entry dialog that opens next shows it again, while the
        // password and the e-mail have to be typed anew.
        host.SetText(eMenuPassword, u"");
        host.SetText(eMenuEmail, u"");
        Open(14);
      } else if (d == 18) {
        StartSendingScores();
      }
      return true;
    case 61: OnNavClose(); return true;
    case eNavPrevious: OnNavPrev(); return true;
    case eNavNext: OnNavNext(); return true;
    case eNavNextEx: OnNavNextEx(); return true;
    case eNavClose: OnNavClose(); return true;
    default: return false;
  }
}

// --- The web-scoring step -----------------------------------------------------------------

// Each state that sends is left before its request goes out: the reply is
// handled inside the request and sets the state the exchange goes on from.
void CMenuDialog::StepWebScoring() {
  SharedInfos* s = m_pSharedInfos;
  // Nothing to do while idle or while a reply is awaited; the two sent states are left when the
  // reply is handled or a new exchange starts.
  if (m_WebState == eWebIdle || m_WebState == eWebUserSent || m_WebState == eWebScoreSent) return;
  // The state is kept on this return and on the one for a running request below, so the same step
  // is tried again in a later frame.
  if (ServiceScreenshotAlpha(s) != 0.0f) return;
  CWebScoring* web = m_pHost->GetWebScoring();
  if (!web || !s->m_pWorld || !s->m_pWorld->m_pNetworkEngine) {
    m_WebState = eWebIdle;
    Open(29);
    return;
  }
  if (web->GetRequestKind() != eRequestNone) return;
  switch (m_WebState) {
    case eWebRegister: m_WebState = eWebSendUser; return;
    case eWebSendUser:
      m_WebState = eWebUserSent;
      if (Failed(web->SendSetUser())) {
        m_WebState = eWebIdle;
        Open(29);
      }
      return;
    case eWebBatch: m_WebState = eWebSendScore; return;
    case eWebSendScore:
      m_WebState = eWebScoreSent;
      // An empty queue ends the batch. Otherwise one score goes out per pass.
      if (!web->HasPendingScores()) {
        web->ResetRequest();
        // A record whose request could not be built is a failure, not an
        // empty batch.
        Open(web->QueueFailed() ? 29 : 20);
        if (web->QueueFailed()) m_WebState = eWebIdle;
      } else if (Failed(web->SendNextScore())) {
        m_WebState = eWebIdle;
        Open(29);
      }
      return;
    default: return;
  }
}

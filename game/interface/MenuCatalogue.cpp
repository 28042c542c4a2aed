// What the menu dialog shows for each dialog id: the items it lists, their
// texts, the navigation buttons of each dialog and what those do, and the
// rules of the entry lines.
#include <algorithm>
#include <cmath>

#include "engine/3d/Container.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/core/Format.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"
#include "game/interface/WebScoring.h"

using namespace menu_detail;

namespace {

// The profile name's characters: signs, the digits 0 to 8, the capitals A
// to Y, the small letters and the Latin-1 letters but the division sign.
constexpr char16_t kProfileNameSet[] =
    u" +-*/=<>[](){}#.,;:!$&\"'|_@\u00A1\u00BF"
    u"012345678"
    u"ABCDEFGHIJKLMNOPQRSTUVWXY"
    u"abcdefghijklmnopqrstuvwxyz"
    u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF"
    u"\u00D0\u00D1\u00D2\u00D3\u00D4\u00D5\u00D6\u00D7\u00D8\u00D9\u00DA\u00DB\u00DC\u00DD\u00DE\u00DF"
    u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF"
    u"\u00F0\u00F1\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC\u00FD\u00FE\u00FF";
// The login may hold letters and digits only, without the space that kPasswordSet adds.
constexpr char16_t kLoginSet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char16_t kPasswordSet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
// The at sign and the full stop must stay in this set, since SetEmail refuses a text that lacks
// either of them.
constexpr char16_t kEmailSet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@+-._";

// The last three ids must stay consecutive and in this order: BuildItems takes the prompt of the
// dialog as 27 + (d - kDialogLogin), which gives 27 for the login, 28 for the password and 29 for
// the e-mail.
enum : i32 { kDialogProfileName = 13, kDialogLogin = 14, kDialogPassword = 15, kDialogEmail = 16 };

// Row i of the fixed item table.
DialogItem Template(i32 id) {
  // Each item begins as an ordinary button in the normal state without an icon id; the tests below
  // change only the ids that differ, and BuildItems may then change the copy in its list.
  DialogItem item = {id, -1, eItemButton, eItemNormal, 0, 1, 0, 0.0f};
  if (id == 16 || (id >= 19 && id <= 26) || id == 30 || id == 32 || id == 33 || (id >= 48 && id <= 57))
    item.m_Kind = eItemLabel;
  if (id >= 8 && id <= 11) {
    item.m_Kind = eItemWideButton;
    // These flags are a starting value for the four game buttons. BuildItems adds to them with |=
    // in dialog 2, so a game to be continued ends with 0x110000 | 0x880000 = 0x990000.
    item.m_Flags = 0x110000;
  }
  if (id == 27 || id == 28 || id == 29 || id == 34 || id == 47 || (id >= 75 && id <= 77)) item.m_Kind = eItemTextLine;
  if (id >= kItemMusicSlider && id <= kItemBrightnessSlider) item.m_Kind = eItemSlider;
  // A profile slot starts dimmed; dialogs 2 and 6 put the current slot back to normal.
  if (id >= kItemSlot0 && id <= kItemSlot2) item.m_State = eItemDimmed;
  if (id >= kItemFirstLanguage && id <= kItemLastLanguage) item.m_Columns = 2;
  return item;
}

// The list BuildItems fills.
class ItemList {
 public:
  explicit ItemList(DialogItem* items) : m_pItems(items) {}
  // The pointer is never null, so callers can write through it without a test. Once the array is
  // full it leads to m_Spare, the count stays as it is, and the changes made through it are lost
  // without harm to the list.
  DialogItem* Add(i32 id) {
    if (m_Count >= kDialogMaxItems) return &m_Spare;
    m_pItems[m_Count] = Template(id);
    return &m_pItems[m_Count++];
  }
  // A question and its two answers.
  void AddQuestion(i32 question, i32 yes, i32 no) {
    Add(question);
    Add(yes);
    Add(no);
  }
  u32 Count() const { return m_Count; }

 private:
  // Not owned: this is the dialog's m_Items, with room for kDialogMaxItems entries.
  DialogItem* m_pItems;
  u32 m_Count = 0;
  DialogItem m_Spare{};  // takes what does not fit
};

}  // namespace

// --- Items ------------------------------------------------------------------------------------

const DialogItem* CMenuDialog::BuildItems(u32* count) {
  // The list is made anew from the host's state on each call, in the order in which the items are
  // added. The result is the dialog's own array, so the next call overwrites it. A dialog id
  // without a case gives a count of zero.
  ItemList list(m_Items);
  CMenuHost& host = *m_pHost;
  SharedInfos* s = m_pSharedInfos;
  const i32 slot = host.GetProfileSlot();
  MenuRecord story{}, timed{};
  // Mode 0 is the story and mode 1 the timed game. The two results are kept because the records
  // are trusted below only where GetRecord succeeded.
  const bool hasStory = host.GetRecord(0, slot, &story), hasTimed = host.GetRecord(1, slot, &timed);
  const i32 d = m_CurrentDialog;
  switch (d) {
    case 0: {
      list.Add(0)->m_Flags = eIconLeft;
      if (host.GetFlag(eMenuWebScoring)) {
        DialogItem* web = list.Add(kItemWebScoring);
        // The extra flags go only to a registered player, whose click on this item leads to dialog
        // 20; for the others DispatchClick opens the question of dialog 17.
        if (host.GetFlag(eMenuWebRegistered)) web->m_Flags = 0x440000;
      }
      list.Add(4);
      list.Add(5);
      if (host.GetFlag(eMenuMoreGames)) list.Add(6);
      const CManagedWorld* world = ManagedWorldOf(s);
      // Without a world the platform counts as 0, so item 7, which leads to the question of dialog
      // 3, is still listed.
      const i32 platform = world ? world->m_PlatformIndex : 0;
      if (platform == 0 || platform == 1) list.Add(7);
      break;
    }
    case 1:
      list.Add(14);
      list.Add(15);
      list.Add(5);
      if (host.GetGameMode() == 2) list.Add(kItemBonus);
      list.Add(13);
      break;
    case 2: {
      // Dialog 2 shows the current slot alone. The template dims slots, so the state is set back
      // to normal; with icon id 4, DispatchClick has the matching case 0x20004, which opens the
      // name entry.
      DialogItem* profile = list.Add(kItemSlot0 + slot);
      profile->m_IconId = 4;
      profile->m_Flags = 0x230000;
      profile->m_State = eItemNormal;
      struct Mode {
        const MenuRecord& record;
        bool present;
        i32 newItem, continueItem, finishedIcon;
      };
      // One row for each mode, so that both go through the same choice below: the button for a new
      // game, the one to continue, and the icon id of a finished game.
      const Mode modes[2] = {{story, hasStory, kItemStoryNew, kItemStoryContinue, 52},
                             {timed, hasTimed, kItemTimedNew, kItemTimedContinue, 53}};
      for (u32 m = 0; m < 2; ++m) {
        // The timed game is the second row, so leaving the loop here drops just that row when the
        // time attack is off.
        if (m == 1 && !host.GetFlag(eMenuTimeAttack)) break;
        const Mode& mode = modes[m];
        if (mode.present && mode.record.m_bUsed) {
          // Three cases: a finished game offers a new one under the finished icon id, a game in
          // use offers to continue, and an unused record gets the plain new button. Icon id 52 is
          // 0x34, which DispatchClick answers with dialog 10 when it comes bare and with dialog 8
          // as 0x80034.
          if (mode.record.m_bFinished) {
            DialogItem* item = list.Add(mode.newItem);
            item->m_IconId = mode.finishedIcon;
            item->m_Flags |= 0x40000 | 0x880000;
          } else {
            list.Add(mode.continueItem)->m_Flags |= 0x880000;
          }
        } else {
          list.Add(mode.newItem);
        }
      }
      DialogItem* bonus = list.Add(kItemBonus);
      // A valid stamp in either mode is enough to enable the bonus item, and the timed record
      // counts even while the time attack is not listed. The developer mode enables it without a
      // stamp.
      const bool stamped = (hasStory && story.m_bStampValid) || (hasTimed && timed.m_bStampValid);
      if (!stamped && !host.GetFlag(eMenuDeveloperMode)) bonus->m_State = eItemDisabled;
      break;
    }
    case 3:
      list.AddQuestion(48, 58, 59);
      break;
    case 4:
    case 5:
      list.Add(kItemMusicSlider);
      list.Add(kItemSoundSlider);
      list.Add(kItemBrightnessSlider);
      list.Add(s->m_Fullscreen ? kItemFullscreen : kItemWindowed);
      // Dialog 5 is the version opened from dialog 1. It ends after the sliders and the screen
      // mode, so a language change is offered in dialog 4 only.
      if (d == 5) break;
      if (ServiceGetLanguageCount(s) > 1) list.Add(kItemLanguages);
      list.Add(39);
      if (host.GetFlag(eMenuLegals)) list.Add(40);
      break;
    case 6:
      for (i32 k = 0; k < kMenuSlots; ++k) {
        DialogItem* item = list.Add(kItemSlot0 + k);
        // The flags build up by slot: 0x110000 for each, 0x330000 for the current one. A slot with
        // a used or stamped record in either mode also gets 0x880000, which goes with the click
        // ids from 0x8002B that lead to the erase question of dialog 7.
        item->m_Flags = 0x110000;
        if (k == slot) {
          item->m_Flags |= 0x220000;
          item->m_State = eItemNormal;
        }
        MenuRecord a{}, b{};
        const bool ha = host.GetRecord(0, k, &a), hb = host.GetRecord(1, k, &b);
        if ((ha && (a.m_bUsed || a.m_bStampValid)) || (hb && (b.m_bUsed || b.m_bStampValid))) item->m_Flags |= 0x880000;
      }
      break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
      // The questions follow the dialog ids, so dialog 7 asks item 49 and dialog 11 item 53. The
      // answers are the same two items throughout, and DispatchClick tells the questions apart by
      // the current dialog.
      list.AddQuestion(49 + (d - 7), 58, 59);
      break;
    case 12:
      list.Add(46);
      break;
    case kDialogProfileName:
    case kDialogLogin:
    case kDialogPassword:
    case kDialogEmail:
      // The prompt is a text line of its own above the entry line, so a new entry dialog needs
      // both a prompt id here and a case in EntryRules.
      list.Add(d == kDialogProfileName ? 47 : 27 + (d - kDialogLogin));
      list.Add(kItemEntry);
      break;
    case 17:
    case 18:
      list.AddQuestion(54 + (d - 17), 60, 61);
      break;
    case 19:
      list.AddQuestion(56, 58, 59);
      break;
    case 20: {
      DialogItem* account = list.Add(kItemAccount);
      if (host.GetFlag(eMenuWebRegistered)) account->m_Flags = 0x880000;
      if (host.GetFlag(eMenuExternalLinks)) list.Add(17);
      CWebScoring* web = host.GetWebScoring();
      // Sending needs the network engine, the web-scoring object and at least one score to send;
      // if one is lacking the item stays in the list but is disabled.
      const bool network = s->m_pWorld && s->m_pWorld->m_pNetworkEngine;
      DialogItem* send = list.Add(kItemSendScores);
      if (!network || !web || !web->HasScoresToSend()) send->m_State = eItemDisabled;
      break;
    }
    case 21:
    case 22:
      list.Add(19);
      break;
    case 23:
      list.Add(20);
      break;
    case 24:
      list.Add(25);
      break;
    case 25:
    case 26:
    case 27:
    case 28:
      // The four messages run in step with the dialogs: dialog 25 shows item 21, dialog 28 item
      // 24.
      list.Add(21 + (d - 25));
      break;
    case 29:
      list.Add(26);
      break;
    case 34: {
      const i32 current = ServiceGetLanguage(s);
      u32 shown = 0;
      for (i32 language = 0; language < 12; ++language) {
        if (!ServiceIsLanguageAvailable(s, language)) continue;
        DialogItem* item = list.Add(kItemFirstLanguage + language);
        // The side follows the number of languages shown so far, not the language number, so a
        // missing language leaves no gap: with 0 and 2 available and 1 not, 0 gets 0x110000 and 2
        // gets 0x220000.
        item->m_Flags = shown++ % 2 == 0 ? 0x110000 : 0x220000;
        if (language != current) item->m_State = eItemDimmed;
      }
      break;
    }
    default:
      break;
  }
  *count = list.Count();
  return m_Items;
}

// Dialogs that fall to the default, such as the yes and no questions 7 to 11, get no navigation
// buttons and are left through their items. A button that GetNavButton does not have is skipped.
void CMenuDialog::SelectNavButtons(C3DContainer* container) {
  const i32 d = m_CurrentDialog;
  bool previous = false, next = false, nextEx = false, close = false;
  switch (d) {
    case 2: case 4: case 5: case 18: case 20: case 21: case 22: case 23:
    case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34:
      close = true;
      break;
    case 6: case 12: case 24:
      next = true;
      break;
    case kDialogProfileName: case kDialogLogin:
      close = nextEx = true;
      break;
    case kDialogPassword: case kDialogEmail:
      previous = close = nextEx = true;
      break;
    default:
      break;
  }
  const struct {
    bool shown;
    i32 id;
  } buttons[4] = {{close, eNavClose}, {nextEx, eNavNextEx}, {next, eNavNext}, {previous, eNavPrevious}};
  for (const auto& b : buttons)
    if (b.shown) {
      if (C3DContainer* button = GetNavButton(b.id)) container->AddChild(button, 1);
    }
}

// --- Texts ------------------------------------------------------------------------------------

// A time never played (or damaged past a count of a minute's thirtieths)
// shows as no time at all, in use or not, so the conversions stay defined.
void CMenuDialog::FormatPlayTime(const MenuRecord& record, char16_t* out) {
  // A game in use shows the time it has reached, any other record its best time.
  const MenuPlayTime& t = record.m_bUsed ? record.m_CurrentTime : record.m_BestTime;
  const bool played = std::isfinite(t.m_Ticks) && t.m_Ticks >= 0 && t.m_Ticks < 1.0e6f && t.m_Minutes != 255 &&
                      t.m_Hours != 255;
  i32 seconds = 0, minutes = 0, hours = 0;
  if (played) {
    // Thirty ticks make a second, and a game in use is rounded up by one, which can reach 60 and
    // needs the carry below. With 1799 ticks, 59 minutes and 2 hours: 59 + 1 = 60 seconds, so 0
    // seconds and 60 minutes, so 0 minutes and 3 hours, shown as (03:00:00).
    seconds = static_cast<i32>(t.m_Ticks / 30) + (record.m_bUsed ? 1 : 0);
    minutes = t.m_Minutes;
    hours = t.m_Hours;
  }
  if (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++hours;
  }
  Format(out, kPlayTimeUnits, u"(%02d:%02d:%02d)", hours, minutes, seconds);
  if (IsCharsetFont()) ServiceRemap(m_pSharedInfos, out);
}

// True only in the four entry dialogs, which is how Render knows that typing is to be handled at
// all. On false neither output is written, so callers must not use them.
bool CMenuDialog::EntryRules(u32* maxLength, const char16_t** set) const {
  switch (m_CurrentDialog) {
    case kDialogProfileName: *maxLength = kMenuLoginUnits, *set = kProfileNameSet; return true;
    case kDialogLogin: *maxLength = kMenuLoginUnits, *set = kLoginSet; return true;
    case kDialogPassword: *maxLength = kMenuLoginUnits, *set = kPasswordSet; return true;
    case kDialogEmail: *maxLength = kMenuEmailUnits, *set = kEmailSet; return true;
    default: return false;
  }
}

// The result tells the entry line from other items and is not an error code here: kItemEntry gives
// eOK, the rest eFailed, and the text is written in both cases.
Result CMenuDialog::GetItemText(const DialogItem& item, char16_t* out, u32 capacity, bool measuring) {
  SharedInfos* s = m_pSharedInfos;
  CMenuHost& host = *m_pHost;
  const bool charset = IsCharsetFont();
  // The joined texts below are not remapped as a whole after Format, so the space between their
  // parts has to be fetched as the font's own symbol beforehand.
  const char16_t space = ServiceGetSymbol(s, u' ');
  const i32 id = item.m_ItemId, slot = host.GetProfileSlot();
  auto copyMapped = [&](const char16_t* text) {
    WStrCopy(out, capacity, text);
    if (charset) ServiceRemap(s, out);
  };
  switch (id) {
    case kItemStoryNew:
    case kItemStoryContinue:
    case kItemTimedNew:
    case kItemTimedContinue: {
      MenuRecord record{};
      host.GetRecord(id <= kItemStoryContinue ? 0 : 1, slot, &record);
      char16_t time[kPlayTimeUnits];
      FormatPlayTime(record, time);
      Format(out, capacity, u"%s%c%s", ItemString(id), static_cast<int>(space), time);
      return eFailed;
    }
    case kItemAccount: {
      // Copies, because ServiceRemap works in place and the host's texts must stay in plain
      // characters.
      char16_t login[kMenuLoginUnits + 1], email[kMenuEmailUnits + 1];
      WStrCopy(login, host.GetText(eMenuLogin));
      WStrCopy(email, host.GetText(eMenuEmail));
      if (charset) {
        ServiceRemap(s, login);
        ServiceRemap(s, email);
      }
      Format(out, capacity, u"%s%c%s\n%s", ItemString(id), static_cast<int>(space), login, email);
      return eFailed;
    }
    case kItemEntry: {
      u32 length = 0;
      const char16_t* set = nullptr;
      if (!EntryRules(&length, &set)) {
        out[0] = 0;
        return eOK;
      }
      if (measuring) {
        // While measuring, the text comes from the character set and the room between the previous
        // button (index 3) and the next button (index 2), not from what is stored, so the measure
        // does not depend on the player's text.
        const f32 room = m_Nav[2].m_X - m_Nav[3].m_X - 3 * m_NormalHalfWidth;
        MakeWidestText(out, capacity, m_CurrentDialog == kDialogEmail ? 33 : 13, set, room);
      } else if (m_CurrentDialog == kDialogLogin) {
        copyMapped(host.GetText(eMenuLogin));
      } else if (m_CurrentDialog == kDialogEmail) {
        copyMapped(host.GetText(eMenuEmail));
      } else {
        // The profile name and the password start empty; the login and the e-mail start with what
        // the host has stored.
        out[0] = 0;
      }
      return eOK;
    }
    default:
      break;
  }
  if (id >= kItemSlot0 && id <= kItemSlot2) {
    // A slot without a name of its own falls through to its standard text. SetProfileName keeps to
    // this by not storing a name equal to the standard one.
    const char16_t* name = host.GetProfileName(id - kItemSlot0);
    if (name && *name) {
      copyMapped(name);
      return eFailed;
    }
  }
  WStrCopy(out, capacity, ItemString(id));
  return eFailed;
}

// --- Navigation ---------------------------------------------------------------------------------

void CMenuDialog::ClearWebRequest() {
  const SharedInfos* s = m_pSharedInfos;
  CWebScoring* web = m_pHost->GetWebScoring();
  if (web && s->m_pWorld && s->m_pWorld->m_pNetworkEngine) web->ResetRequest();
}

// Besides the close button, the refusals (items 59 and 61) and a chosen language come through
// here, so this switch decides where each of them leads. Dialogs without a case return to dialog
// 0.
void CMenuDialog::OnNavClose() {
  switch (m_CurrentDialog) {
    case 5: Open(1); return;
    case 7:
    case kDialogProfileName: Open(6); return;
    case 12: Open(2); return;
    case 34: Open(4); return;
    case 21: ClearWebRequest(); Open(20); return;
    case 22:
      ClearWebRequest();
      // Leaving the wait for a registration also ends the exchange: in eWebIdle, StepWebScoring
      // returns at once and sends no user.
      m_WebState = eWebIdle;
      Open(0);
      return;
    case 23:
    case 24:
    case 29: ClearWebRequest(); Open(0); return;
    case 25:
    case 26: {
      ClearWebRequest();
      CWebScoring* web = m_pHost->GetWebScoring();
      // After these two messages the player is taken on to the question about sending scores, but
      // only if there are scores to send.
      Open(web && web->HasScoresToSend() ? 18 : 0);
      return;
    }
    case 27: ClearWebRequest(); Open(kDialogLogin); return;
    case 28: ClearWebRequest(); Open(kDialogEmail); return;
    default: Open(0); return;
  }
}

// Each setter opens the following dialog itself, and only when it accepts the text. A refused
// entry, such as an empty login, therefore leaves the player in the same dialog.
void CMenuDialog::OnNavNextEx() {
  switch (m_CurrentDialog) {
    case kDialogProfileName: SetProfileName(m_EntryBuffer); return;
    case kDialogLogin: SetLogin(m_EntryBuffer); return;
    case kDialogPassword: SetPassword(m_EntryBuffer); return;
    case kDialogEmail: SetEmail(m_EntryBuffer); return;
    default: return;
  }
}

void CMenuDialog::OnNavNext() {
  switch (m_CurrentDialog) {
    case 6: Open(2); return;
    case 12: Open(0); return;
    case 24: ClearWebRequest(); Open(0); return;
    default: return;
  }
}

// Going back does not commit: what was typed in the entry line is not stored.
void CMenuDialog::OnNavPrev() {
  if (m_CurrentDialog == kDialogPassword) Open(kDialogLogin);
  else if (m_CurrentDialog == kDialogEmail) Open(kDialogPassword);
}

// The commits of the menu dialog's entry lines (profile name, login,
// password, e-mail) and the start of a batch of scores.
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/core/WorldModules.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/UiServices.h"
#include "game/interface/WebScoring.h"

using namespace menu_detail;

namespace {

// A developer word unlocks the developer mode; its starred form also makes
// the current record a finished game, which was never played.
constexpr const char16_t* kDeveloperNames[] = {u"pemdrux", u"kolva"};
constexpr const char16_t* kDeveloperFinishNames[] = {u"pemdrux*", u"kolva*"};
constexpr MenuPlayTime kDeveloperFinishTime = {1680.0f, 21, 11};

bool IsOneOf(const char16_t* text, const char16_t* const (&names)[2]) {
  return WStrCmp(text, names[0]) == 0 || WStrCmp(text, names[1]) == 0;
}

}  // namespace

void CMenuDialog::SetProfileName(const char16_t* text) {
  CMenuHost& host = *m_pHost;
  char16_t name[kEntryUnits];
  WStrCopy(name, text ? text : u"");
  if (IsCharsetFont()) ServiceUnmap(m_pSharedInfos, name);
  const char16_t* start = name;
  while (*start == u' ') ++start;
  size_t length = WStrLen(start);
  while (length > 0 && start[length - 1] == u' ') --length;
  char16_t trimmed[kMenuProfileNameUnits];
  WStrCopy(trimmed, kMenuProfileNameUnits, start);
  if (length < kMenuProfileNameUnits) trimmed[length] = 0;
  if (trimmed[0]) {
    const i32 slot = host.GetProfileSlot();
    char16_t standard[kEntryUnits];
    WStrCopy(standard, ItemString(kItemSlot0 + slot));
    if (IsCharsetFont()) ServiceUnmap(m_pSharedInfos, standard);
    if (WStrCmp(trimmed, standard) != 0) host.SetProfileName(slot, trimmed);
    if (IsOneOf(trimmed, kDeveloperNames)) {
      host.SetFlag(eMenuDeveloperMode, true);
      host.SetFlag(eMenuDeveloperProfile, true);
      host.SetFlag(eMenuDeveloperOverlay, true);
    } else if (IsOneOf(trimmed, kDeveloperFinishNames)) {
      host.SetFlag(eMenuDeveloperMode, true);
      host.SetFlag(eMenuDeveloperOverlay, true);
      const i32 mode = host.GetGameMode() == kMenuNoMode ? 0 : host.GetGameMode();
      MenuRecord record{};
      if (host.GetRecord(mode, slot, &record)) {
        record.m_bUsed = record.m_bFinished = record.m_bStampValid = 1;
        record.m_bScoreSent = 0;
        record.m_CurrentTime = kDeveloperFinishTime;
        host.PutRecord(mode, slot, record);
      }
    }
  }
  Open(2);
}

// The login and the password are stored as typed, in plain characters;
// an empty text is not committed.
void CMenuDialog::SetLogin(const char16_t* text) { StoreEntry(text, eMenuLogin, 15); }

void CMenuDialog::SetPassword(const char16_t* text) { StoreEntry(text, eMenuPassword, 16); }

void CMenuDialog::StoreEntry(const char16_t* text, EMenuText field, i32 nextDialog) {
  if (!text || !*text) return;
  char16_t plain[kEntryUnits];
  WStrCopy(plain, text);
  if (IsCharsetFont()) ServiceUnmap(m_pSharedInfos, plain);
  m_pHost->SetText(field, plain);
  Open(nextDialog);
}

// Exactly one at sign, a full stop and five characters at least.
void CMenuDialog::SetEmail(const char16_t* text) {
  if (!text || !*text) return;
  char16_t email[kEntryUnits];
  WStrCopy(email, text);
  if (IsCharsetFont()) ServiceUnmap(m_pSharedInfos, email);
  u32 ats = 0, stops = 0;
  for (const char16_t* p = email; *p; ++p) {
    ats += *p == u'@';
    stops += *p == u'.';
  }
  if (ats != 1 || stops == 0 || WStrLen(email) < 5) return;
  m_pHost->SetText(eMenuEmail, email);
  Open(22);
  m_WebState = eWebRegister;
}

// Without a web-scoring object there is nothing to send: the batch ends on
// the error screen at once.
void CMenuDialog::StartSendingScores() {
  CWebScoring* web = m_pHost->GetWebScoring();
  if (!web) {
    m_WebState = eWebIdle;
    Open(29);
    return;
  }
  const SharedInfos* s = m_pSharedInfos;
  if (s->m_pWorld && s->m_pWorld->m_pNetworkEngine) web->ResetRequest();
  web->QueueScores();
  m_WebState = eWebBatch;
  Open(21);
}

/*
 * Sends the player's account and finished records to the web server and acts on the replies.
 * QueueScores builds one request per unsent record into m_Pending, SendNextScore sends the first,
 * and OnReply marks that record as sent, removes it and has the menu continue until the queue is
 * empty. m_RequestKind tells OnReply what was asked; m_bReplied tells Send that an answer came.
 * Load must have made the HTTP client before anything is sent. The requests contain the password,
 * which is why their buffers are wiped.
 */
#include "game/interface/WebScoring.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/core/WorldModules.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/network/NetworkEngine.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/UiHostB.h"
#include "platform/os/Shell.h"

using namespace menu_detail;

namespace {

constexpr const char16_t* kSection = u"WEB_SCORING";
constexpr i32 kSavedModes = 2;     // story and time attack; bonus play is never reported
constexpr f32 kTicksPerSecond = 30.0f;

// The replies, by their exact bytes: a digit, or "-" and a digit.
enum : i32 { kReplyUnknown = 100 };

// "1" gives 1 and "-2" gives -2; "12", an empty reply or a digit followed by a line break gives
// kReplyUnknown, a value no valid reply can produce.
i32 ReplyCode(const char* data, int length) {
  if (!data) return kReplyUnknown;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (length == 1 && digit(data[0])) return data[0] - '0';
  if (length == 2 && data[0] == '-' && digit(data[1])) return -(data[1] - '0');
  return kReplyUnknown;
}

bool IsPlainHttp(const char16_t* url) {
  const char16_t* scheme = u"http://";
  for (u32 i = 0; scheme[i]; ++i) {
    char16_t c = url[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != scheme[i]) return false;
  }
  return true;
}

}  // namespace

CWebScoring::CWebScoring(SharedInfos* shared, CMenuHost* host) : CComponentBase(shared), m_pHost(host) {}

// Frees the queue only; the HTTP client goes back to the engine in Unload, which has to run before
// this.
CWebScoring::~CWebScoring() { FreePending(); }

int CWebScoring::OnHttpReply(const char* data, int length, void* user) {
  // user is the object that Load handed to CreateClientHTTP.
  if (user) static_cast<CWebScoring*>(user)->OnReply(data, length);
  return 0;
}

// --- Life -------------------------------------------------------------------------------------

Result CWebScoring::Load() {
  SharedInfos* s = m_pSharedInfos;
  CNetworkEngine* network = s->m_pWorld ? s->m_pWorld->m_pNetworkEngine : nullptr;
  if (!network || !m_pHost) return eFailed;
  // A second Load keeps the client and only reads the settings again.
  if (!m_pClient) m_pClient = network->CreateClientHTTP(OnHttpReply, this);
  if (!m_pClient) return eFailed;
  const CParam& external = ExternalParamOf(s);
  char16_t letters[16];
  // The buffer is longer than the three letters needed, so that a longer text is recognised and
  // refused rather than cut to fit.
  external.ReadString(kSection, u"SIGNING_TEXT", u"", letters, 16);
  WStrCopy(m_SigningText, IsSigningText(letters) ? letters : u"");
  m_bAllowPlainHttp = external.ReadBool(kSection, u"ALLOW_PLAIN_HTTP", false);
  return eOK;
}

Result CWebScoring::Unload() {
  SharedInfos* s = m_pSharedInfos;
  CNetworkEngine* network = s->m_pWorld ? s->m_pWorld->m_pNetworkEngine : nullptr;
  if (network && m_pClient) network->ReleaseClientHTTP(m_pClient);
  m_pClient = nullptr;
  FreePending();
  return eOK;
}

void CWebScoring::FreePending() {
  // The list holds the addresses as plain integers, so RemoveCurrent can unlink an entry that the
  // body has already deleted.
  for (uintptr_t v = m_Pending.First(); v; v = m_Pending.RemoveCurrent()) {
    auto* entry = reinterpret_cast<PendingScore*>(v);
    WipeText(entry->m_Url, kSetScoreUnits);
    delete entry;
  }
  m_PendingCount = 0;
}

// --- Sending ----------------------------------------------------------------------------------

// No line written here names the address: it carries the password.
Result CWebScoring::Send(ERequestKind kind, const char16_t* url) {
  const char16_t* log = m_pSharedInfos->m_LogPath;
  // Kind and flag are set before Request, because the reply is expected to arrive through OnReply
  // while Request is still running.
  m_RequestKind = kind;
  m_bReplied = false;
  Result r = eFailed;
  if (!m_pClient || !OsIsWebAddress(url)) {
    WriteLog(log, 0, u"# CWebScoring::Send failed! not a web address\n");
  } else if (IsPlainHttp(url) && !m_bAllowPlainHttp) {
    WriteLog(log, 0, u"# CWebScoring::Send failed! plain http refused\n");
  } else {
    r = m_pClient->Request(url);
    // A request that came back without its reply having been handled left
    // nothing to wait for.
    if (Succeeded(r) && !m_bReplied) r = eFailed;
    if (Failed(r)) WriteLog(log, 0, u"# CWebScoring::Send failed! no reply\n");
  }
  if (Failed(r)) {
    // With no request open, OnReply ignores a reply that comes in late.
    m_RequestKind = eRequestNone;
    return eFailed;
  }
  return eOK;
}

// Writes the part both requests share, up to the password. Nothing is checked here: a piece that
// does not fit shows in Fits, which the callers test before sending.
void CWebScoring::StartRequest(CRequestText* text, const char16_t* action) {
  text->AppendAddress(m_pHost->GetText(eMenuServerUrl));
  text->Append(u"?action=");
  text->Append(action);
  text->Append(u"&login=");
  text->AppendValue(m_pHost->GetText(eMenuLogin));
  text->Append(u"&password=");
  text->AppendValue(m_pHost->GetText(eMenuPassword));
}

// This request carries no signature, so it does not depend on the signing letters.
Result CWebScoring::SendSetUser() {
  m_RequestKind = eRequestSetUser;
  char16_t url[kSetUserUnits];
  CRequestText text(url, kSetUserUnits);
  StartRequest(&text, u"set_user");
  text.Append(u"&email=");
  text.AppendValue(m_pHost->GetText(eMenuEmail));
  Result r = eFailed;
  if (text.Fits()) {
    r = Send(eRequestSetUser, url);
  } else {
    // Send resets the kind after its own failures, but it was not reached here.
    m_RequestKind = eRequestNone;
    WriteLog(m_pSharedInfos->m_LogPath, 0, u"# CWebScoring::SendSetUser failed! the request does not fit\n");
  }
  // Runs whether or not the request was sent, as the buffer holds the password in both cases.
  WipeText(url, kSetUserUnits);
  return r;
}

const PendingScore* CWebScoring::FirstPending() { return reinterpret_cast<const PendingScore*>(m_Pending.First()); }

// The entry stays at the head of the queue; OnReply removes it. After a send that brought no
// reply, the same score can therefore be tried again.
Result CWebScoring::SendNextScore() {
  const PendingScore* entry = FirstPending();
  if (!entry) return eFailed;
  return Send(eRequestSetScore, entry->m_Url);
}

// Slot and mode are copied out before the entry is deleted; either pointer may be null, and an
// empty queue leaves both values as they were.
void CWebScoring::PopScore(u8* slot, u8* mode) {
  const uintptr_t v = m_Pending.First();
  if (!v) return;
  auto* entry = reinterpret_cast<PendingScore*>(v);
  if (slot) *slot = entry->m_Slot;
  if (mode) *mode = entry->m_Mode;
  m_Pending.RemoveCurrent();
  --m_PendingCount;
  WipeText(entry->m_Url, kSetScoreUnits);
  delete entry;
}

// --- Records ------------------------------------------------------------------------------------

// Ticks are counted within a minute, so a time of no minute's thirtieths
// (never played, negative, damaged) has no score; neither has one whose
// whole seconds leave the range of the request's numbers.
bool CWebScoring::LevelSeconds(i32 mode, i32 slot, u32 level, i32* seconds) {
  MenuPlayTime t{};
  if (!m_pHost->GetLevelTime(mode, slot, level, &t)) return false;
  // These tests come before the cast below, since converting a NaN or a float beyond the 64-bit
  // range to an integer is undefined.
  if (!std::isfinite(t.m_Ticks) || t.m_Ticks < 0 || t.m_Ticks >= 1.0e9f || t.m_Hours == 255) return false;
  // 1 hour, 2 minutes and 450 ticks give 15 + 120 + 3600 = 3735 seconds; a part of a second is cut
  // off. The sum is made in 64 bits so that the range test sees the true total.
  const i64 total = static_cast<i64>(t.m_Ticks / kTicksPerSecond) + 60 * i64{t.m_Minutes} + 3600 * i64{t.m_Hours};
  if (total > INT32_MAX) return false;
  *seconds = static_cast<i32>(total);
  return true;
}

bool CWebScoring::IsRecordToSend(i32 mode, i32 slot) {
  if (mode < 0 || mode >= kSavedModes) return false;
  MenuRecord record{};
  if (!m_pHost->GetRecord(mode, slot, &record) || !record.m_bFinished || record.m_bScoreSent) return false;
  const u32 levels = m_pHost->GetLevelCount();
  for (u32 level = 0; level < levels; ++level) {
    i32 seconds = 0;
    // One level without a valid time holds back the whole record, because the request lists a
    // score for every level.
    if (!LevelSeconds(mode, slot, level, &seconds)) return false;
  }
  return true;
}

bool CWebScoring::HasScoresToSend() {
  for (i32 mode = 0; mode < kSavedModes; ++mode)
    for (i32 slot = 0; slot < kMenuSlots; ++slot)
      if (IsRecordToSend(mode, slot)) return true;
  return false;
}

Result CWebScoring::ComputeCrc(const char16_t* url, char16_t* out) {
  return ComputeSignature(m_SigningText, url, out) ? eOK : eFailed;
}

// Once the record is accepted, buffer ends up either with the complete signed request or wiped.
// Callers must not use it after eFailed.
Result CWebScoring::BuildSetScoreUrl(i32 slot, i32 mode, char16_t* buffer, u32 capacity) {
  MenuRecord record{};
  // IsRecordToSend keeps its copy of the record to itself, so it is fetched again here for the
  // date stamp.
  if (!IsRecordToSend(mode, slot) || !m_pHost->GetRecord(mode, slot, &record)) return eFailed;
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  CRequestText text(buffer, capacity);
  StartRequest(&text, u"set_score");
  text.Append(u"&plateforme=");
  text.AppendValue(PlatformKeyOf(m_pSharedInfos));
  text.Append(u"&jeu=");
  text.AppendValue(world ? world->m_AppName : u"");
  text.Append(u"&version=");
  text.AppendNumber(m_pHost->GetModeVersion(mode));
  const u32 levels = m_pHost->GetLevelCount();
  for (u32 level = 0; level < levels && text.Fits(); ++level) {
    i32 seconds = 0;
    // The result needs no test: IsRecordToSend has already found a valid time for each level.
    LevelSeconds(mode, slot, level, &seconds);
    text.Append(u"&score");
    // Levels count from 0 here and from 1 in the request, so level 0 becomes score1.
    text.AppendNumber(static_cast<i32>(level + 1));
    text.Append(u"=");
    text.AppendNumber(seconds);
  }
  // A loop of its own, since the request lists all scores before the first mode.
  for (u32 level = 0; level < levels && text.Fits(); ++level) {
    text.Append(u"&mode");
    text.AppendNumber(static_cast<i32>(level + 1));
    text.Append(mode == 0 ? u"=story" : u"=timeattack");
  }
  char16_t date[32];
  // The fields are padded with zeros to a fixed width: month 3 is written as 03.
  Format(date, u"&date=%04d-%02d-%02d_%02d%02d%02d", record.m_StampYear, record.m_StampMonth, record.m_StampDay,
         record.m_StampHour, record.m_StampMinute, record.m_StampSecond);
  text.Append(date);
  char16_t signature[kSignatureUnits];
  // The signature covers the text as it stands now, so it must be computed after the last
  // parameter and before "&crc=" is added.
  if (!text.Fits() || Failed(ComputeCrc(text.Text(), signature))) {
    WipeText(buffer, capacity);
    return eFailed;
  }
  text.Append(u"&crc=");
  text.Append(signature);
  // "&crc=" and the 32 digits take 37 more characters, so the room is tested once more.
  if (text.Fits()) return eOK;
  WipeText(buffer, capacity);
  return eFailed;
}

// Bonus play is never reported: only the story and the time attack are
// walked.
Result CWebScoring::QueueScores() {
  // Starting from an empty queue keeps a record from being queued twice.
  FreePending();
  m_bQueueFailed = false;
  for (i32 mode = 0; mode < kSavedModes; ++mode) {
    for (i32 slot = 0; slot < kMenuSlots; ++slot) {
      if (!IsRecordToSend(mode, slot)) continue;
      auto* entry = new (std::nothrow) PendingScore{};
      if (!entry || Failed(BuildSetScoreUrl(slot, mode, entry->m_Url, kSetScoreUnits)) ||
          Failed(m_Pending.AddTail(reinterpret_cast<uintptr_t>(entry)))) {
        // entry is null or not in the list at this point, and delete accepts null. The loop goes
        // on, so one bad record does not stop the others.
        delete entry;
        m_bQueueFailed = true;
        continue;
      }
      // The list stores only the address, so the fields can be filled in after the entry was
      // added.
      entry->m_Slot = static_cast<u8>(slot);
      entry->m_Mode = static_cast<u8>(mode);
      ++m_PendingCount;
    }
  }
  if (m_bQueueFailed) WriteLog(m_pSharedInfos->m_LogPath, 0, u"# CWebScoring::QueueScores failed! a record is left out\n");
  // eFailed means that at least one record was left out; the others are queued and can be sent.
  // With nothing to send the result is eOK.
  return m_bQueueFailed ? eFailed : eOK;
}

// --- Replies ------------------------------------------------------------------------------------

void CWebScoring::OnReply(const char* data, int length) {
  // Set ahead of the early return, so Send counts the reply even when there is no menu to act on
  // it.
  m_bReplied = true;
  CMenuDialog* menu = m_pHost ? m_pHost->GetMenuDialog() : nullptr;
  if (!menu || m_RequestKind == eRequestNone) return;
  const i32 code = ReplyCode(data, length);
  // Done before a dialog opens or the next score starts, so that it cannot overwrite a state set
  // by those calls.
  menu->SetWebState(eWebIdle);
  if (m_RequestKind == eRequestSetUser) {
    // Codes 1 and 2 both count as registered and differ only in the dialog shown.
    if (code == 1 || code == 2) m_pHost->SetFlag(eMenuWebRegistered, true);
    switch (code) {
      case 1: menu->Open(25); return;
      case 2: menu->Open(26); return;
      case -1: menu->Open(27); return;
      case -2: menu->Open(28); return;
      default: menu->Open(29); return;
    }
  }
  if ((code == 1 || code == 2) && HasPendingScores()) {
    u8 slot = 0, mode = 0;
    // Removed first, so that HasPendingScores below asks about the remaining scores only. The
    // entry also tells which record the reply belongs to.
    PopScore(&slot, &mode);
    MenuRecord record{};
    // The record is read afresh and written back with only the sent flag changed; that flag makes
    // IsRecordToSend pass it over from now on.
    if (m_pHost->GetRecord(mode, slot, &record)) {
      record.m_bScoreSent = 1;
      m_pHost->PutRecord(mode, slot, record);
    }
    // Saved after each accepted score and before the next is started, so a later failure does not
    // lose the mark.
    m_pHost->SaveProfileSlot(slot, mode);
    if (HasPendingScores()) {
      menu->StartSendingScores();
    } else {
      menu->Open(23);
    }
    return;
  }
  // A refused score is dropped from the queue and sending stops here. Its record is not marked as
  // sent, so the next QueueScores takes it up again.
  menu->Open(code == -1 || code == -2 || code == -3 ? 24 : 29);
  PopScore(nullptr, nullptr);
}

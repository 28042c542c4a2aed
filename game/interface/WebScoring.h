// CWebScoring: registers a player account on the score server and uploads
// the per-level play times of finished games, one HTTP GET at a time
// through the network engine's client, each answered by a one-line reply
// that ends on one of the menu dialog's result screens. The game world
// creates it when a network module runs and web scoring is allowed, and
// keeps it for its whole life; the menu dialog drives the exchanges.
//
// Settings of [WEB_SCORING] in the external parameter file, read by Load:
// SIGNING_TEXT (the three letters the scores are signed with; without
// them no score can be sent) and ALLOW_PLAIN_HTTP (0: a request, which
// always carries the password, goes only to an https server; 1 lets a
// local test server be reached over plain http). The server address is the
// game data's; kWebScoringDefaultServerUrl is its default.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/List.h"
#include "engine/core/Types.h"
#include "game/interface/WebRequest.h"

class CMenuHost;
class CNetworkClientHTTP;

// The default of the game data's server address (the world's call site).
inline constexpr const char16_t* kWebScoringDefaultServerUrl = u"https://scores.tracer.example/webscoring";

enum ERequestKind : i32 {
  eRequestNone = 0,
  eRequestSetUser = 1,
  eRequestSetScore = 2,
};

inline constexpr u32 kSetUserUnits = kMaxPath;  // a set_user request, with its terminator
inline constexpr u32 kSetScoreUnits = 4096;     // a set_score request, with its terminator

// One queued set_score request and the record it reports.
struct PendingScore {
  char16_t m_Url[kSetScoreUnits];
  u8 m_Slot;  // 0 to 2
  u8 m_Mode;  // 0 story, 1 time attack
};

class CWebScoring : public CComponentBase {
 public:
  CWebScoring(SharedInfos* shared, CMenuHost* host);
  ~CWebScoring() override;  // frees the pending entries

  // The HTTP client and the settings; eFailed without a network engine or client.
  Result Load() override;
  // Gives the client back and frees every pending entry. 0.
  Result Unload() override;

  // The client's reply callback: OnReply of the object given as user data.
  static int OnHttpReply(const char* data, int length, void* user);
  void ResetRequest() { m_RequestKind = eRequestNone; }
  Result SendSetUser();
  // A record of the story or time attack of any slot is finished, not sent
  // and has a time for every level.
  bool HasScoresToSend();
  // Rebuilds the pending list from the records; eFailed when a record's
  // request could not be built (the others are queued).
  Result QueueScores();
  Result SendNextScore();
  // Removes the first entry, reporting its slot and mode through the
  // non-null outputs; nothing when the list is empty.
  void PopScore(u8* slot, u8* mode);
  // The set_score request of one record into buffer; eFailed (nothing to
  // send) when it does not fit, cannot be signed or the record has no score.
  Result BuildSetScoreUrl(i32 slot, i32 mode, char16_t* buffer, u32 capacity);
  // The signature of a request into out (kSignatureUnits).
  Result ComputeCrc(const char16_t* url, char16_t* out);
  void OnReply(const char* data, int length);

  ERequestKind GetRequestKind() const { return m_RequestKind; }
  bool HasPendingScores() const { return m_PendingCount > 0; }
  u32 GetPendingCount() const { return m_PendingCount; }
  bool QueueFailed() const { return m_bQueueFailed; }
  CNetworkClientHTTP* GetClient() const { return m_pClient; }
  // The first pending entry, or null.
  const PendingScore* FirstPending();

 private:
  // The record can be reported: story or time attack, finished, not sent,
  // and every level has a played time of whole seconds that fit.
  bool IsRecordToSend(i32 mode, i32 slot);
  bool LevelSeconds(i32 mode, i32 slot, u32 level, i32* seconds);
  // Sends one request of that kind; the reply has been handled when it
  // returns 0. Refused: any address but http and https, and http unless
  // plain http is allowed.
  Result Send(ERequestKind kind, const char16_t* url);
  void FreePending();
  // The server address, the action and the account of every request.
  void StartRequest(CRequestText* text, const char16_t* action);

  CMenuHost* m_pHost;                      // the game world; not owned
  CNetworkClientHTTP* m_pClient = nullptr; // the network engine's; null before Load
  ERequestKind m_RequestKind = eRequestNone;
  CList m_Pending;                         // PendingScore*, in sending order; owned
  u32 m_PendingCount = 0;
  bool m_bQueueFailed = false;             // the last QueueScores left a record out
  bool m_bReplied = false;                 // the last request's reply was handled
  bool m_bAllowPlainHttp = false;          // [WEB_SCORING] ALLOW_PLAIN_HTTP
  char16_t m_SigningText[kSigningLetters + 1] = {};  // [WEB_SCORING] SIGNING_TEXT
};

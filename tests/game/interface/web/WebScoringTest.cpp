// The web scoring against servers the tests start on 127.0.0.1: over https
// with a certificate made here and trusted alone, and over plain http where
// the test setting allows it. Registrations and batches run as the menu
// dialog runs them, one step a frame.
#include "game/interface/WebScoring.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/modules/network/NetworkClientHTTPOS.h"
#include "engine/modules/network/NetworkEngineOS.h"
#include "platform/inet/Inet.h"
#include "tests/fixtures/LocalHttpServer.h"
#include "tests/game/interface/MenuFixture.h"
#include "tests/game/interface/web/LocalHttpsServer.h"

namespace {

using namespace menu_test;

// SetExternal writes them into SIGNING_TEXT, and the tests put them in front of the URL when they
// work out the expected crc.
constexpr const char* kLetters = "Qzv";  // the test's signing letters

// Computed with OpenSSL directly, so the expected signature does not come from the code under
// test. Each byte gives its high digit first: 0x4F becomes "4f", and the 16 bytes of a digest
// become 32 digits.
std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 0xF]};
  return out;
}

// The request target of a recorded head: "GET <target> HTTP/1.1".
std::string Target(const std::string& head) {
  // For "GET /ws?a=1 HTTP/1.1" the first space is at 3, so start is 4; the next space is at 11,
  // which leaves the 7 characters "/ws?a=1".
  const size_t start = head.find(' ') + 1;
  return head.substr(start, head.find(' ', start) - start);
}

// Answers in turn from a list that the test fills; "1" once it is empty.
class Replies {
 public:
  // Replaces what is left of an earlier list. The lock is needed because the test thread fills the
  // list while a server thread takes from it.
  void Set(std::vector<std::string> bodies) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Bodies.assign(bodies.begin(), bodies.end());
  }
  std::string Next() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Bodies.empty()) return LocalHttpServer::Reply(200, "1");
    std::string body = m_Bodies.front();
    m_Bodies.pop_front();
    // "500" and "stall" are orders to the server and not bodies: the first gives an error status,
    // the second a connection that is never answered.
    if (body == "500") return LocalHttpServer::Reply(500, "server trouble");
    if (body == "stall") return LocalHttpServer::kStall;
    return LocalHttpServer::Reply(200, body);
  }

 private:
  std::mutex m_Lock;
  std::deque<std::string> m_Bodies;
};

struct WebScoringTest : MenuFixture {
  // Declared before web, so web is destroyed first and its network engine outlives it.
  CNetworkEngineOS network{s};
  std::unique_ptr<CWebScoring> web;
  // A member and not a local, because the CParamStatic made from it is given a pointer to these
  // characters.
  std::string external;
  // The responders hold this by reference. The servers are locals of the tests, so their threads
  // have ended before the fixture goes.
  Replies replies;

  void SetUp() override {
    // A proxy set in the environment could take the requests away from the loopback servers.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    ASSERT_TRUE(MakeCertificate(tmp.Path(), "server")) << "the openssl tool makes the test's certificate";
    // Makes this one certificate the trusted one. The setting lies outside the fixture, so
    // TearDown takes it back.
    InetSetCaFile(tmp.File("server.pem").c_str());
    world.m_pNetworkEngine = &network;
    world.m_Flags[eMenuWebScoring] = true;
    world.m_Texts[eMenuLogin] = u"ann";
    // The space shows that values are encoded: requests must carry it as p%20w.
    world.m_Texts[eMenuPassword] = u"p w";
    // web is still null here, so SetExternal only puts the settings in place; the Load further
    // down is the first to read them.
    SetExternal(false);
    LoadMenu(0);
    web = std::make_unique<CWebScoring>(s, &world);
    world.m_pWeb = web.get();
    ASSERT_EQ(web->Load(), eOK);
    // The cast relies on CNetworkEngineOS making clients of this class. The limits are short so
    // that the silent server's test ends well within its five seconds.
    static_cast<CNetworkClientHTTPOS*>(web->GetClient())->SetTimeouts(1000, 1500);
  }
  void TearDown() override {
    InetSetCaFile(nullptr);
    // web may be null when an ASSERT ended SetUp early, as TearDown runs even then. The world
    // belongs to the base fixture and outlives web and network, so its pointers to them are
    // cleared.
    if (web) web->Unload();
    world.m_pWeb = nullptr;
    world.m_pNetworkEngine = nullptr;
  }
  void SetExternal(bool plainHttp) {
    external = std::string("[WEB_SCORING]\r\nSIGNING_TEXT = ") + kLetters + "\r\nALLOW_PLAIN_HTTP = " +
               (plainHttp ? "1" : "0") + "\r\n";
    delete world.m_pExternalParam;
    world.m_pExternalParam = new CParamStatic(external.data(), static_cast<u32>(external.size()));
    // The scoring takes its settings in Load, so a change made later counts only after another
    // Load.
    if (web) web->Load();
  }
  void SetServer(const std::string& url) { world.m_Texts[eMenuServerUrl] = std::u16string(url.begin(), url.end()); }

  // A finished record of two levels, stamped 29 June 2011 08:05:03.
  void FinishRecord(i32 mode, i32 slot, std::vector<MenuPlayTime> times = {{45, 1, 0}, {0, 0, 1}}) {
    // One kind for each time keeps the number of levels and of times equal. The kinds are shared
    // by all records, so a call with another number of times changes the level count for the
    // earlier ones too.
    world.m_LevelKinds.assign(times.size(), 0x4001);
    MenuRecord& r = world.m_Records[mode][slot];
    r.m_bUsed = r.m_bFinished = r.m_bStampValid = 1;
    // Cleared so that a record used by an earlier case counts as unsent again.
    r.m_bScoreSent = 0;
    r.m_StampYear = 2011, r.m_StampMonth = 6, r.m_StampDay = 29;
    r.m_StampHour = 8, r.m_StampMinute = 5, r.m_StampSecond = 3;
    world.m_LevelTimes[mode][slot] = times;
  }

  // The e-mail typed and committed, then frames until the exchange rests.
  void Register() {
    world.m_Texts[eMenuEmail].clear();  // the entry line starts with the stored e-mail
    menu->Open(16);
    Type(u"a@b.c");
    Click(eNavNextEx);
    // One step of the exchange runs in a frame. The limit of four lets a stuck exchange fail the
    // checks that follow and not hang the test.
    for (int i = 0; i < 4 && menu->GetWebState() != eWebIdle; ++i) Frame();
  }
  // The batch started as the send-scores offer starts it, then frames until it rests.
  void SendBatch() {
    menu->Open(18);
    Click(60);
    // eWebScoreSent counts as rest as well, since a batch can stop there and wait for the player's
    // click. Twelve frames cover the longest batch here.
    for (int i = 0; i < 12 && menu->GetWebState() != eWebIdle && menu->GetWebState() != eWebScoreSent; ++i) Frame();
  }
};

// --- The request ---------------------------------------------------------------------------

TEST_F(WebScoringTest, ExampleRequestCarriesItsScoresDateAndAnIndependentSignature) {
  FinishRecord(0, 1);
  FinishRecord(1, 2);
  struct Case {
    // The slot differs from the mode in both cases, so mixing them up would show: FinishRecord
    // takes the mode first, BuildSetScoreUrl the slot.
    i32 mode, slot;
    const char* mode1;
    const char* version;
  } cases[] = {{0, 1, "story", "3"}, {1, 2, "timeattack", "7"}};
  for (const Case& c : cases) {
    char16_t url[kSetScoreUnits];
    ASSERT_EQ(web->BuildSetScoreUrl(c.slot, c.mode, url, kSetScoreUnits), eOK);
    // Times are sent in whole seconds at 30 ticks to the second. {45, 1, 0} is 1.5 seconds cut to
    // 1 plus one minute, so 61; {0, 0, 1} is one hour, so 3600. The parts of the date are padded
    // with zeros to two digits.
    const std::string signedPart = std::string("https://scores.test/ws?action=set_score&login=ann&password=p%20w") +
                                   "&plateforme=WIN32&jeu=Tracer&version=" + c.version +
                                   "&score1=61&score2=3600&mode1=" + c.mode1 + "&mode2=" + c.mode1 +
                                   "&date=2011-06-29_080503";
    // The signature covers the letters followed by the whole URL up to "&crc=", address included.
    EXPECT_EQ(ui_test::U8(url), signedPart + "&crc=" + Md5Hex(kLetters + signedPart));
  }
  // Values are encoded; the signature stays 32 lower-case digits.
  world.m_Texts[eMenuLogin] = u"a&b=c?";
  char16_t url[kSetScoreUnits];
  ASSERT_EQ(web->BuildSetScoreUrl(1, 0, url, kSetScoreUnits), eOK);
  const std::string text = ui_test::U8(url);
  EXPECT_NE(text.find("login=a%26b%3Dc%3F&"), std::string::npos) << text;
  // The 5 steps over "&crc=" itself.
  const std::string crc = text.substr(text.find("&crc=") + 5);
  EXPECT_EQ(crc.size(), 32u);
  EXPECT_EQ(crc.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Hashed over the text as it stands in the URL, so the signature must be made after the values
  // are encoded.
  EXPECT_EQ(crc, Md5Hex(kLetters + text.substr(0, text.find("&crc="))));
}

TEST_F(WebScoringTest, OnlyFinishedUnsentRecordsOfStoryAndTimeAttackWithEveryLevelPlayedAreSent) {
  struct Case {
    const char* what;
    i32 mode;
    bool finished, sent;
    // The time of the second level. The first is always a played one, so this alone decides
    // whether the whole game counts as played.
    MenuPlayTime second;
    bool toSend;
  } cases[] = {
      {"a finished story", 0, true, false, {0, 0, 1}, true},
      {"a finished time attack", 1, true, false, {0, 0, 1}, true},
      {"already sent", 0, true, true, {0, 0, 1}, false},
      {"not finished", 0, false, false, {0, 0, 1}, false},
      {"bonus play", 2, true, false, {0, 0, 1}, false},
      {"a level never played", 0, true, false, kNever, false},
      {"damaged ticks", 1, true, false, {-30, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Records finished by the case before would be offered as well, so those of all modes are
    // reset first.
    for (auto& mode : world.m_Records)
      for (MenuRecord& r : mode) r.m_bFinished = 0;
    FinishRecord(c.mode, 0, {{45, 1, 0}, c.second});
    // Set after FinishRecord, which marks the record finished and unsent whatever the case wants.
    world.m_Records[c.mode][0].m_bFinished = c.finished;
    world.m_Records[c.mode][0].m_bScoreSent = c.sent;
    EXPECT_EQ(web->HasScoresToSend(), c.toSend);
    EXPECT_EQ(web->QueueScores(), eOK);
    // The count is 1 again in the second case, so QueueScores builds its queue anew and does not
    // add to the old one. Having nothing to send is no failure: it still returns eOK.
    EXPECT_EQ(web->GetPendingCount(), c.toSend ? 1u : 0u);
  }
  // The developer's finished game was never played: nothing to send.
  for (auto& mode : world.m_Records)
    for (MenuRecord& r : mode) r.m_bFinished = 0;
  world.m_LevelKinds.assign(2, 0x4001);
  // Two levels but no times at all, which must count as not played even once the typed line has
  // marked the record finished.
  world.m_LevelTimes[0][0].clear();
  world.m_Mode = 0;
  menu->Open(13);
  Type(u"kolva*\r");
  EXPECT_EQ(world.m_Records[0][0].m_bFinished, 1);
  EXPECT_FALSE(web->HasScoresToSend());
  EXPECT_EQ(web->QueueScores(), eOK);
  EXPECT_EQ(web->GetPendingCount(), 0u);
}

// --- Registration ------------------------------------------------------------------------------

TEST_F(WebScoringTest, RegistrationRepliesOverHttpsEndOnTheirScreens) {
  LocalHttpsServer server(tmp.File("server.pem"), tmp.File("server.key"),
                          [&](const std::string&) { return replies.Next(); });
  ASSERT_TRUE(server.Ready());
  SetServer(server.Url("/ws"));
  struct Case {
    const char* reply;
    i32 dialog;
    // Replies must match exactly: "1" registers, "1\n" does not. "2" registers too but ends on a
    // screen of its own, and anything unknown, empty or an error status ends on 29.
    bool registered;
  } cases[] = {{"1", 25, true},   {"2", 26, true},   {"-1", 27, false}, {"-2", 28, false}, {"-3", 29, false},
               {"1\n", 29, false}, {"", 29, false},  {"500", 29, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("reply \"") + c.reply + "\"");
    // A case that registers leaves the flag set, so it is cleared for the next one to prove
    // itself.
    world.m_Flags[eMenuWebRegistered] = false;
    replies.Set({c.reply});
    Register();
    EXPECT_EQ(menu->GetCurrentDialog(), c.dialog);
    EXPECT_EQ(world.m_Flags[eMenuWebRegistered], c.registered);
    EXPECT_EQ(menu->GetWebState(), eWebIdle);
    EXPECT_EQ(web->GetRequestKind(), eRequestSetUser) << "kept until the result screen closes";
    Click(eNavClose);
    EXPECT_EQ(web->GetRequestKind(), eRequestNone);
  }
  const std::vector<std::string> heads = server.Requests();
  // One request for each case, so a refusal or an error status is not tried again.
  ASSERT_EQ(heads.size(), std::size(cases));
  EXPECT_EQ(Target(heads[0]), "/ws?action=set_user&login=ann&password=p%20w&email=a%40b.c");
}

TEST_F(WebScoringTest, PlainHttpOnlyWithTheSettingAndAnUntrustedCertificateIsRefused) {
  LocalHttpServer plain([&](const std::string&) { return replies.Next(); });
  SetServer(plain.Url("/ws"));
  // SetUp left ALLOW_PLAIN_HTTP at 0, so this attempt must end before anything reaches the server.
  Register();
  EXPECT_EQ(menu->GetCurrentDialog(), 29) << "the password goes over plain http only when allowed";
  EXPECT_TRUE(plain.Requests().empty());
  // This also loads web again, so the new setting counts for the next registration.
  SetExternal(true);
  replies.Set({"1"});
  Register();
  EXPECT_EQ(menu->GetCurrentDialog(), 25);
  EXPECT_EQ(plain.Requests().size(), 1u);

  // A server whose certificate is not the trusted one is never talked to.
  ASSERT_TRUE(MakeCertificate(tmp.Path(), "other"));
  // Both certificates are made the same way for the same address, so the only difference is which
  // one InetSetCaFile was given.
  LocalHttpsServer stranger(tmp.File("other.pem"), tmp.File("other.key"),
                            [&](const std::string&) { return replies.Next(); });
  ASSERT_TRUE(stranger.Ready());
  SetServer(stranger.Url("/ws"));
  // The registration over plain http set the flag; left alone it would make the check below fail.
  world.m_Flags[eMenuWebRegistered] = false;
  Click(eNavClose);
  Register();
  EXPECT_EQ(menu->GetCurrentDialog(), 29);
  EXPECT_FALSE(world.m_Flags[eMenuWebRegistered]);
  // The handshake fails, so Serve returns before it reads a head and there is none to record.
  EXPECT_TRUE(stranger.Requests().empty());
}

TEST_F(WebScoringTest, SilentServerEndsOnTheErrorScreenWithinTheTimeOut) {
  LocalHttpsServer server(tmp.File("server.pem"), tmp.File("server.key"),
                          [&](const std::string&) { return replies.Next(); });
  ASSERT_TRUE(server.Ready());
  SetServer(server.Url("/ws"));
  replies.Set({"stall"});
  const auto start = std::chrono::steady_clock::now();
  Register();
  const auto waited = std::chrono::steady_clock::now() - start;
  // Far more than the client's own limits, so a slow machine passes, yet a client that waits
  // without end would not.
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(menu->GetCurrentDialog(), 29);
  EXPECT_EQ(menu->GetWebState(), eWebIdle);
  // Unlike an answered registration, which keeps its request until the result screen closes, a
  // timed-out one is dropped at once.
  EXPECT_EQ(web->GetRequestKind(), eRequestNone);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebScoringTest, RequestsThatDoNotFitFailCleanlyAndNothingIsSent) {
  LocalHttpsServer server(tmp.File("server.pem"), tmp.File("server.key"),
                          [&](const std::string&) { return replies.Next(); });
  ASSERT_TRUE(server.Ready());
  // A server address that leaves no room for the set_user request.
  SetServer(server.Url("/" + std::string(200, 'w')));
  Register();
  EXPECT_EQ(menu->GetCurrentDialog(), 29);
  EXPECT_EQ(web->GetRequestKind(), eRequestNone);
  // A set_score request of more levels than its buffer holds.
  SetServer(server.Url("/ws"));
  // Three hundred levels of 61 seconds each: the parts from "&score1=61" to "&score300=61" alone
  // come to 3492 characters, before the modes are added.
  FinishRecord(0, 0, std::vector<MenuPlayTime>(300, MenuPlayTime{30, 1, 0}));
  EXPECT_EQ(web->QueueScores(), eFailed);
  // The failure leaves no half-filled queue behind.
  EXPECT_EQ(web->GetPendingCount(), 0u);
  SendBatch();
  EXPECT_EQ(menu->GetCurrentDialog(), 29);
  EXPECT_TRUE(server.Requests().empty());
}

// --- Batches ---------------------------------------------------------------------------------

TEST_F(WebScoringTest, BatchOfThreeWithTheSecondRefusedAndTheNextBatchSendingTheRest) {
  LocalHttpsServer server(tmp.File("server.pem"), tmp.File("server.key"),
                          [&](const std::string&) { return replies.Next(); });
  ASSERT_TRUE(server.Ready());
  SetServer(server.Url("/ws"));
  // One level a record, with 30, 60 and 90 ticks, so the scores are 1, 2 and 3 and each request
  // can be told by its score.
  for (i32 slot = 0; slot < 3; ++slot) FinishRecord(0, slot, {{30.0f * static_cast<f32>(slot + 1), 0, 0}});
  // The third record would get the default "1" if it were sent; that it stays unsent shows the
  // refusal ended the batch.
  replies.Set({"1", "-1"});
  SendBatch();
  EXPECT_EQ(menu->GetCurrentDialog(), 24);
  EXPECT_EQ(world.m_Records[0][0].m_bScoreSent, 1);
  EXPECT_EQ(world.m_Records[0][1].m_bScoreSent, 0);
  EXPECT_EQ(world.m_Records[0][2].m_bScoreSent, 0);
  // Only the accepted record is saved, by slot and then mode, as soon as its reply has marked it
  // sent.
  EXPECT_EQ(world.TakeCalls(), (std::vector<std::string>{"save 0 0"}));
  Click(eNavNext);
  EXPECT_EQ(menu->GetCurrentDialog(), 0);

  // "2" is a success for a score as well: the record is marked and the batch goes on.
  replies.Set({"2", "1"});
  SendBatch();
  EXPECT_EQ(menu->GetCurrentDialog(), 23);
  for (i32 slot = 0; slot < 3; ++slot) EXPECT_EQ(world.m_Records[0][slot].m_bScoreSent, 1) << slot;
  EXPECT_EQ(world.TakeCalls(), (std::vector<std::string>{"save 1 0", "save 2 0"}));
  const std::vector<std::string> heads = server.Requests();
  ASSERT_EQ(heads.size(), 4u);
  // The refused score 2 opens the second batch, so it is seen twice. The closing & keeps score 1
  // from matching 10 or 11.
  const char* scores[4] = {"&score1=1&", "&score1=2&", "&score1=2&", "&score1=3&"};
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(Target(heads[i]).find(scores[i]), std::string::npos) << Target(heads[i]);
  EXPECT_FALSE(web->HasScoresToSend());

  // With nothing left the batch ends on the send screen again.
  SendBatch();
  EXPECT_EQ(menu->GetCurrentDialog(), 20);
  EXPECT_EQ(server.Requests().size(), 4u);
}

TEST_F(WebScoringTest, UnrecognisedScoreReplyDropsTheEntryAndEndsOnTheErrorScreen) {
  LocalHttpsServer server(tmp.File("server.pem"), tmp.File("server.key"),
                          [&](const std::string&) { return replies.Next(); });
  ASSERT_TRUE(server.Ready());
  SetServer(server.Url("/ws"));
  FinishRecord(1, 0);
  replies.Set({"ok"});
  SendBatch();
  EXPECT_EQ(menu->GetCurrentDialog(), 29);
  // An unknown reply leaves the record unsent, so only the queue entry is lost and not the score.
  EXPECT_EQ(world.m_Records[1][0].m_bScoreSent, 0);
  EXPECT_EQ(web->GetPendingCount(), 0u);
  EXPECT_TRUE(web->HasScoresToSend()) << "offered again by the next batch";
  // Without signing letters no score can be sent at all.
  external = "[WEB_SCORING]\r\nALLOW_PLAIN_HTTP = 0\r\n";
  delete world.m_pExternalParam;
  world.m_pExternalParam = new CParamStatic(external.data(), static_cast<u32>(external.size()));
  // Load accepts settings without letters; the lack shows only when scores are queued.
  ASSERT_EQ(web->Load(), eOK);
  EXPECT_EQ(web->QueueScores(), eFailed);
  SendBatch();
  EXPECT_EQ(menu->GetCurrentDialog(), 29);
  // Still the one request from before, so the failed batch sent nothing.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace

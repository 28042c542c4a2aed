/*
 * Checks who owns the clients and servers that a network engine creates. The engine keeps each
 * kind in a list, deletes an object on its matching release call, and deletes what remains when it
 * is released itself. Further tests cover the base class, which creates nothing, and a world that
 * selects, loads and unloads the engine as a module.
 */
#include <gtest/gtest.h>

#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/modules/network/NetworkEngineOS.h"
#include "engine/modules/network/NetworkModule.h"
#include "engine/modules/network/NetworkPeersOS.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// A callback whose address can be compared; the tests here complete no request that would call it.
int Ignore(const char*, int, void*) { return 0; }

}  // namespace

TEST(NetworkEngine, ListsOwnWhatTheyHoldUntilReleased) {
  SharedInfos shared{};
  CNetworkEngineOS engine(&shared);
  // The constructor alone publishes the device infos, before Load is called.
  EXPECT_EQ(shared.m_pNetworkDeviceInfos, &engine.m_DeviceInfos);
  EXPECT_EQ(engine.Load(nullptr), eOK);
  int user = 0;
  CNetworkClientHTTP* a = engine.CreateClientHTTP(Ignore, &user);
  CNetworkClientHTTP* b = engine.CreateClientHTTP(nullptr, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->m_pfReplyCallback, &Ignore);
  EXPECT_EQ(a->m_pUserData, &user);
  // The lists hold object addresses as integers. The first entry is still a after b was made, so
  // new entries go behind the old ones.
  EXPECT_EQ(engine.m_listNertworkClientHTTP.First(), reinterpret_cast<uintptr_t>(a));
  CNetworkClientTCP* tcp = engine.CreateClientTCP();
  CNetworkServerTCP* tcpServer = engine.CreateServerTCP();
  CNetworkClientUDP* udp = engine.CreateClientUDP();
  CNetworkServerUDP* udpServer = engine.CreateServerUDP();
  ASSERT_TRUE(tcp && tcpServer && udp && udpServer);

  SharedInfos otherShared{};
  CNetworkEngineOS other(&otherShared);
  CNetworkClientHTTP* foreign = other.CreateClientHTTP(nullptr, nullptr);
  // Release searches the engine's own list and reports eOK even when the object is not in it. Only
  // a null pointer gives eFailed, so the result does not tell whether anything was deleted.
  EXPECT_EQ(engine.ReleaseClientHTTP(foreign), eOK);  // not ours: nothing is deleted
  EXPECT_EQ(other.m_listNertworkClientHTTP.First(), reinterpret_cast<uintptr_t>(foreign));
  EXPECT_EQ(engine.ReleaseClientHTTP(nullptr), eFailed);
  EXPECT_EQ(engine.ReleaseClientHTTP(a), eOK);
  EXPECT_EQ(engine.ReleaseClientHTTP(a), eOK);  // a second time finds nothing to delete
  EXPECT_EQ(engine.m_listNertworkClientHTTP.First(), reinterpret_cast<uintptr_t>(b));
  EXPECT_EQ(engine.ReleaseClientUDP(udp), eOK);
  // First gives 0 for an empty list, which no real object address can equal.
  EXPECT_EQ(engine.m_listNertworkClientUDP.First(), 0u);
  EXPECT_EQ(engine.ReleaseServerTCP(nullptr), eFailed);

  // The rest goes with the engine (the leak checker sees what would not).
  EXPECT_EQ(engine.Release(), eOK);
  EXPECT_EQ(engine.m_listNertworkClientHTTP.First(), 0u);
  EXPECT_EQ(engine.m_listNertworkServerUDP.First(), 0u);
}

TEST(NetworkEngine, TheBaseMakesNothing) {
  // Bare adds nothing but the inherited constructor, so the calls below get the base class's own
  // answers: null from the Create methods and eFailed from a release.
  struct Bare : CNetworkEngine {
    using CNetworkEngine::CNetworkEngine;
  } bare(nullptr);
  EXPECT_EQ(bare.CreateClientHTTP(Ignore, nullptr), nullptr);
  EXPECT_EQ(bare.CreateServerUDP(), nullptr);
  EXPECT_EQ(bare.ReleaseClientTCP(nullptr), eFailed);
  CNetworkClientHTTP base(nullptr);
  // The address is well formed, so the failure is the base client's fixed answer.
  EXPECT_EQ(base.Request(u"http://127.0.0.1/"), eFailed);
}

TEST(NetworkEngine, TheWorldLoadsAndReleasesIt) {
  CTestWorld world;
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  SharedInfos* s = world.m_pSharedInfos;
  world.SetParameters(&worldParam, &mainParam, nullptr, nullptr, 0, nullptr, nullptr);
  RegisterCountingRenderer(s, kRendererGL);
  ASSERT_EQ(RegisterNetworkEngineOS(&world), eOK);
  // Selection works on registered modules, so it follows the registration; Load then creates the
  // engine from the selected row.
  ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, kNetworkOS, s), eOK);
  EXPECT_EQ(s->m_SelectedModules[eRowNetwork].m_pDescriptor->m_LongName, std::u16string(u"Default OS Network"));
  ASSERT_EQ(world.Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, u"Data\\", 1024, 768), eOK);
  ASSERT_NE(world.m_pNetworkEngine, nullptr);
  EXPECT_NE(world.m_pNetworkEngine->CreateClientHTTP(Ignore, nullptr), nullptr);  // left for Unload to delete
  EXPECT_EQ(world.Unload(), eOK);
  EXPECT_EQ(world.m_pNetworkEngine, nullptr);
  // The engine published this pointer into itself, so it has to be cleared when Unload deletes the
  // engine.
  EXPECT_EQ(s->m_pNetworkDeviceInfos, nullptr);
}

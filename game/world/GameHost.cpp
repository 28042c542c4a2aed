/*
 * Finds the game host by casting the shared world, falling back to one neutral host, so callers
 * get a usable reference even for null.
 */
#include "game/world/GameHost.h"

#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"

namespace {

CNeutralGameHost g_NeutralHost;

}  // namespace

CGameHost& GameHostOf(const SharedInfos* shared) {
  CGameHost* host = shared ? dynamic_cast<CGameHost*>(shared->m_pWorld) : nullptr;
  return host ? *host : g_NeutralHost;
}

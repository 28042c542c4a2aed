/*
 * Reaches the world's second interface by a run-time cast, without knowing its class.
 */
#include "game/world/TooltipHost.h"

#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"

CTooltipHost* TooltipHostOf(const SharedInfos* shared) {
  return shared ? dynamic_cast<CTooltipHost*>(shared->m_pWorld) : nullptr;
}

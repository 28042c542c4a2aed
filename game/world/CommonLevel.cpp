/*
 * Creates the level with non-throwing new, so short memory gives null.
 */
#include "game/world/CommonLevel.h"

#include <new>

CLevelBase* CreateCommonLevel(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) CCommonLevel(shared, index, host);
}

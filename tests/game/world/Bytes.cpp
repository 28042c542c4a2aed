/*
 * Swaps APPDATA for a temporary folder on construction and puts the earlier state back on
 * destruction.
 */
#include "tests/game/world/Bytes.h"

#include <cstdlib>

namespace world_test {

UserFolderScope::UserFolderScope() {
  // The value is copied before setenv, which may invalidate getenv's pointer; the flag tells an
  // empty variable from an unset one.
  if (const char* v = std::getenv("APPDATA")) {
    previous = v;
    hadPrevious = true;
  }
  setenv("APPDATA", tmp.Path().c_str(), 1);
}

UserFolderScope::~UserFolderScope() {
  if (hadPrevious)
    setenv("APPDATA", previous.c_str(), 1);
  else
    unsetenv("APPDATA");
}

std::string UserFolderScope::UserFile(const std::string& name, bool older) const {
  return tmp.Path() + "Zyk Voyage/Tracer/Tracer." + (older ? "" : "v2.") + name;
}

}  // namespace world_test

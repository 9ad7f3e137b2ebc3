#pragma once
// A reload reads into a fresh copy of its group and swaps it in under the world lock, so that no game
// thread ever sees a half-loaded group or a text being replaced.
#include "world/base/world_lock.h"

#include <utility>

template <class Group> void CommitSettings(Group& live, Group&& fresh)
{
    CsLock guard(WorldLock());
    live = std::move(fresh);
}

#pragma once
// A small object table (2 monsters, 1 summon, 2 users from slot 3) with an account logged in on slot 3 and
// the stored character it chooses: "Nova" of "tester", level 10 at 130,130 of map 0, with an empty inventory.
#include "world/base/config_read.h"
#include "world/wire/links/character_messages.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace character_setup_fixture
{
constexpr int kFirstUser = 3;

inline void AllocateTable()
{
    gConfigread.MonsterCount = 2;
    gConfigread.SummonMonsterCount = 1;
    gConfigread.PlayerCount = 2;
    gConfigread.FirstUserIndex = kFirstUser;
    gConfigread.TotalObjectCount = kFirstUser + 2;
    gConfigread.ServerType = 0;
    gObjAllocateTable();
}

// The account "tester" connected and logged in on the first user slot.
inline void LogInAccount()
{
    ASSERT_EQ(gObjAdd(9, "10.0.0.1", kFirstUser), kFirstUser);
    std::strcpy(gObj[kFirstUser].AccountID, "tester");
    ASSERT_EQ(gObjAcceptAccountAuth(kFirstUser, "tester", 1, 1, "1"), 1);
}

inline std::unique_ptr<StoredCharacterRecord> StoredCharacter()
{
    auto stored = std::make_unique<StoredCharacterRecord>();
    StoredCharacterRecord& s = *stored;
    std::memset(&s, 0, sizeof(s));
    s.h.set(0x06, sizeof(s));
    s.result = 1;
    s.index = kFirstUser;
    std::memcpy(s.AccountID, "tester", 6);
    std::memcpy(s.Name, "Nova", 4);
    s.Class = 0x00;
    s.cLevel = 10;
    s.MapNumber = 0;
    s.MapPosX = 130;
    s.MapPosY = 130;
    s.Life = 50;
    s.MaxLife = 60;
    s.Mana = 20;
    s.MaxMana = 30;
    std::memset(s.Inventory, 0xFF, sizeof(s.Inventory));
    return stored;
}
} // namespace character_setup_fixture

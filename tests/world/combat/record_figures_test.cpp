// The figures of a recalculation stay on the records of a user slot of the object table, and the slot
// reset puts them back to empty.
#include "combat_fixture.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using namespace combattest;

constexpr int kMonsters = 2;
constexpr int kSummons = 1;
constexpr int kPlayers = 2;
constexpr int kFirstUser = kMonsters + kSummons;
constexpr int kUser = kFirstUser + 1;

class RecordFigures : public CombatFixture
{
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        saved_ = {gConfigread.MonsterCount, gConfigread.SummonMonsterCount, gConfigread.PlayerCount,
                  gConfigread.FirstUserIndex, gConfigread.TotalObjectCount};
        gConfigread.MonsterCount = kMonsters;
        gConfigread.SummonMonsterCount = kSummons;
        gConfigread.PlayerCount = kPlayers;
        gConfigread.FirstUserIndex = kFirstUser;
        gConfigread.TotalObjectCount = kFirstUser + kPlayers;
        gServerClosing = 0;
        gObjAllocateTable();
        ASSERT_TRUE(gObjTableAllocated());

        OBJECT_DATA& u = gObj[kUser];
        u.m_Index = kUser;
        u.Type = OBJ_USER;
        u.Connected = PLAYER_PLAYING;
        std::snprintf(u.AccountID, sizeof(u.AccountID), "account");
        std::snprintf(u.Name, sizeof(u.Name), "hero");
        u.Class = 1;
        u.Level = 50;
        u.Strength = 100;
        u.Dexterity = 40;
        u.Vitality = 60;
        u.Energy = 20;
        u.MaxLife = u.Life = 200;
        u.MaxMana = u.Mana = 100;
        u.pInventory[0] = Make(kSword);
    }
    void TearDown() override
    {
        gObjFreeTable();
        gServerClosing = 0;
        gConfigread.MonsterCount = saved_[0];
        gConfigread.SummonMonsterCount = saved_[1];
        gConfigread.PlayerCount = saved_[2];
        gConfigread.FirstUserIndex = saved_[3];
        gConfigread.TotalObjectCount = saved_[4];
    }

    std::array<int32_t, 5> saved_{};
};

TEST_F(RecordFigures, RecalculationByIndexLeavesItsFiguresOnTheSlot)
{
    gObjCalCharacter.Recalculate(kUser);

    // The knight with a sword of the hand-worked table.
    const OBJECT_DATA& u = gObj[kUser];
    EXPECT_EQ(36, u.DamageRightMin);
    EXPECT_EQ(55, u.DamageRightMax);
    EXPECT_EQ(16, u.DamageLeftMin);
    EXPECT_EQ(25, u.DamageLeftMax);
    EXPECT_EQ(22, u.MagicSpeed);
    EXPECT_EQ(682, u.AttackIntervalMs);
    EXPECT_EQ(13, u.DefenseSuccessRatePvM);
    EXPECT_EQ(70, u.AttackRating); // (40 + 100) / 2, no gloves
    EXPECT_EQ(350, u.MaxShield);
    EXPECT_EQ(61, u.MaxBP);
    EXPECT_FLOAT_EQ(3.7f, u.StatManaRecovery);
    EXPECT_EQ(16, u.ElementalAttackMinPvM);
    EXPECT_EQ(335, u.lpUserData->AttackSuccessRatePvM);
    EXPECT_DOUBLE_EQ(310.0, u.lpUserData->AttackSuccessRatePvP);

    // Another user slot and a monster slot are left alone.
    EXPECT_EQ(0, gObj[kFirstUser].DamageRightMin);
    gObj[0].Type = OBJ_MONSTER;
    gObjCalCharacter.Recalculate(0);
    EXPECT_EQ(0, gObj[0].DamageRightMin);
}

TEST_F(RecordFigures, SlotResetEmptiesTheFiguresAndTheSocketList)
{
    gObjCalCharacter.Recalculate(kUser);
    OBJECT_DATA& u = gObj[kUser];
    u.SocketOptionList[0].Kind = 3;
    u.SocketOptionList[43].Kind = 4;
    u.LifeRecoveryAdd = 9;
    u.Item380OptionSums.Value[4] = 200;
    u.MasterEffects.Effect303 = 2.0f;
    u.Pentagram.FlatAttack[0] = 5;
    u.Resistance[6] = 3;
    u.AddResistance[6] = -2;
    u.lpUserData->SetDamage = 7;
    u.lpUserData->SocketSum12 = 4;

    gObjResetRecord(kUser);

    EXPECT_EQ(0, u.DamageRightMin);
    EXPECT_EQ(0, u.MagicSpeed);
    EXPECT_EQ(0, u.DefenseSuccessRatePvM);
    EXPECT_FLOAT_EQ(0.0f, u.StatManaRecovery);
    EXPECT_EQ(0, u.ElementalAttackMinPvM);
    EXPECT_EQ(255, u.SocketOptionList[0].Kind);
    EXPECT_EQ(255, u.SocketOptionList[43].Kind);
    EXPECT_EQ(0, u.LifeRecoveryAdd);
    EXPECT_EQ(0, u.Item380OptionSums.Sum(5));
    EXPECT_FLOAT_EQ(0.0f, u.MasterEffects.Effect303);
    EXPECT_EQ(0, u.Pentagram.FlatAttack[0]);
    EXPECT_EQ(0, u.Resistance[6]);
    EXPECT_EQ(0, u.AddResistance[6]);
    EXPECT_EQ(0, u.lpUserData->AttackSuccessRatePvM);
    EXPECT_EQ(0, u.lpUserData->SetDamage);
    EXPECT_EQ(0, u.lpUserData->SocketSum12);
}
}

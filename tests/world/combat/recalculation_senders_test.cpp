// What a recalculation tells the client: the new maxima, and the trimmed figures when a maximum fell; and the
// experience that ends the user's level.
#include "combat_fixture.h"
#include "world/combat/calc_character.h"
#include "world/base/client_engine.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
using namespace combattest;

using Bytes = std::vector<uint8_t>;

int BE16(const Bytes& f, size_t at)
{
    return (f[at] << 8) | f[at + 1];
}

int32_t LE32(const Bytes& f, size_t at)
{
    const uint32_t value = f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
    return static_cast<int32_t>(value);
}

// The user at slot 1 of a two-slot table, so that the senders reach it.
class RecalculationSenders : public CombatFixture
{
protected:
    static constexpr int kUser = 1;

    void SetUp() override
    {
        CombatFixture::SetUp();
        savedCounts_ = {gConfigread.MonsterCount, gConfigread.SummonMonsterCount, gConfigread.PlayerCount,
                        gConfigread.FirstUserIndex, gConfigread.TotalObjectCount};
        gConfigread.MonsterCount = 1;
        gConfigread.SummonMonsterCount = 0;
        gConfigread.PlayerCount = 1;
        gConfigread.FirstUserIndex = kUser;
        gConfigread.TotalObjectCount = 2;
        gObjAllocateTable();
        ASSERT_NE(nullptr, gObj);
        OBJECT_DATA& u = Slot();
        u.m_Index = kUser;
        u.Type = OBJ_USER;
        u.Connected = PLAYER_PLAYING;
        u.lpUserData = userData_.get();
        u.pInventory = inventory_.data();
        u.Class = 1;
        u.Level = 50;
        u.Strength = 100;
        u.Dexterity = 40;
        u.Vitality = 60;
        u.Energy = 20;
        u.MaxLife = 200;
        u.MaxMana = 100;
        u.Life = 150;
        u.Mana = 80;
        SetClientPacketObserverForTest([this](int index, const uint8_t* frame, int length) {
            if (index == kUser)
                sent_.emplace_back(frame, frame + length);
        });
    }
    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        gObjFreeTable();
        gConfigread.MonsterCount = savedCounts_[0];
        gConfigread.SummonMonsterCount = savedCounts_[1];
        gConfigread.PlayerCount = savedCounts_[2];
        gConfigread.FirstUserIndex = savedCounts_[3];
        gConfigread.TotalObjectCount = savedCounts_[4];
    }

    OBJECT_DATA& Slot() { return gObj[kUser]; }

    // The frames of one head code (and code byte) in the order sent.
    std::vector<Bytes> Frames(uint8_t head, uint8_t code) const
    {
        std::vector<Bytes> out;
        for (const Bytes& f : sent_)
        {
            if (f.size() > 3 && f[0] == 0xC1 && f[2] == head && f[3] == code)
                out.push_back(f);
        }
        return out;
    }
    // Position of the first frame with this head and code (or sub code), -1 when none.
    int FirstAt(uint8_t head, uint8_t code) const
    {
        for (size_t i = 0; i < sent_.size(); ++i)
        {
            if (sent_[i].size() > 3 && sent_[i][2] == head && sent_[i][3] == code)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<Bytes> sent_;
    std::array<int32_t, 5> savedCounts_{};
};

TEST_F(RecalculationSenders, MaximaGoOutFirstThenTheRefreshAndTheWindow)
{
    gObjCalCharacter.Recalculate(kUser, 0);
    const OBJECT_DATA& u = Slot();

    const std::vector<Bytes> refill = Frames(0x26, 0xFE);
    ASSERT_EQ(1u, refill.size());
    const int life = static_cast<int>(u.AddLife + u.MaxLife);
    EXPECT_GT(life, 0);
    EXPECT_EQ(life, LE32(refill[0], 12));
    EXPECT_EQ(life & 0xFFFF, BE16(refill[0], 4));
    EXPECT_EQ(u.MaxShield + u.AddShield, LE32(refill[0], 16));

    const std::vector<Bytes> mana = Frames(0x27, 0xFE);
    ASSERT_EQ(1u, mana.size());
    EXPECT_EQ(static_cast<int>(u.AddMana + u.MaxMana), LE32(mana[0], 8));
    EXPECT_EQ(u.MaxBP + u.AddBP, BE16(mana[0], 6));

    // Nothing fell below the figures held: no trimmed refill.
    EXPECT_TRUE(Frames(0x26, 0xFF).empty());
    EXPECT_TRUE(Frames(0x27, 0xFF).empty());

    const int refillAt = FirstAt(0x26, 0xFE);
    const int manaAt = FirstAt(0x27, 0xFE);
    const int speedsAt = FirstAt(0xEC, 0x30);
    ASSERT_GE(speedsAt, 0);
    EXPECT_LT(refillAt, manaAt);
    EXPECT_LT(manaAt, speedsAt);
}

TEST_F(RecalculationSenders, FiguresAboveTheNewMaximaAreTrimmedAndSent)
{
    OBJECT_DATA& u = Slot();
    u.Life = 5000;
    u.Mana = 5000;
    u.Shield = 50000;
    gObjCalCharacter.Recalculate(kUser, 0);

    EXPECT_EQ(u.AddLife + u.MaxLife, u.Life);
    EXPECT_EQ(u.AddMana + u.MaxMana, u.Mana);
    EXPECT_EQ(u.AddShield + u.MaxShield, u.Shield);

    const std::vector<Bytes> lifeTrim = Frames(0x26, 0xFF);
    ASSERT_EQ(2u, lifeTrim.size()); // the life trim of the set step, then the shield trim
    EXPECT_EQ(static_cast<int>(u.Life), LE32(lifeTrim[0], 12));
    EXPECT_EQ(static_cast<int>(u.Life), LE32(lifeTrim[1], 12));
    EXPECT_EQ(u.Shield, LE32(lifeTrim[1], 16));

    const std::vector<Bytes> manaTrim = Frames(0x27, 0xFF);
    ASSERT_EQ(1u, manaTrim.size());
    EXPECT_EQ(static_cast<int>(u.Mana), LE32(manaTrim[0], 8));
    EXPECT_EQ(u.BP, BE16(manaTrim[0], 6));
}
TEST_F(RecalculationSenders, ExpiredItemsLeaveTheInventoryAndTheClientIsToldOfWornOnes)
{
    OBJECT_DATA& u = Slot();
    std::fill(u.pInventoryMap, u.pInventoryMap + INVENTORY_GRID_BYTES, GRID_FREE);
    CItem expired = Make(kHelm);
    expired.m_Period = 0x03;
    inventory_[2] = expired;
    inventory_[20] = expired;
    gObjInventoryMapUpdate(kUser, 20, GRID_TAKEN);
    ASSERT_NE(GRID_FREE, u.pInventoryMap[20 - INVENTORY_BAG_START]);
    CItem limited = Make(kHelm);
    limited.m_Period = 0x01; // still running
    inventory_[30] = limited;

    gObjCalCharacter.Recalculate(kUser, 0);

    EXPECT_FALSE(inventory_[2].IsItem());
    EXPECT_FALSE(inventory_[20].IsItem());
    EXPECT_EQ(GRID_FREE, u.pInventoryMap[20 - INVENTORY_BAG_START]);
    EXPECT_TRUE(inventory_[30].IsItem());
    const std::vector<Bytes> deleted = Frames(0x28, 2);
    ASSERT_EQ(1u, deleted.size()); // only the worn one, and only once
    EXPECT_EQ(1, deleted[0][4]);
    EXPECT_TRUE(Frames(0x28, 20).empty());
}

TEST_F(RecalculationSenders, NextExperienceFollowsTheLevel)
{
    gObjSetExperienceTable();
    OBJECT_DATA& u = Slot();
    for (int level : {1, 50, 400})
    {
        u.Level = static_cast<int16_t>(level);
        u.NextExp = 0;
        gObjCalCharacter.Recalculate(kUser, 0);
        EXPECT_EQ(gLevelExperience[static_cast<size_t>(level)], u.NextExp) << level;
        EXPECT_GT(u.NextExp, 0u) << level;
    }
}
} // namespace

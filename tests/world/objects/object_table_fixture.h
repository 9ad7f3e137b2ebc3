#pragma once
// A small object table: the slot ranges set from the counts given (monsters, then summons, then users) and
// the table allocated, on the plain world type with no close under way; freed again with both put back.
#include "world/base/config_read.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/close_answer.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/links/storage_save_queue.h"

#include <gtest/gtest.h>

#include <cstring>

// What a test left waiting for a service that never answered: the kept saves, the held log-outs, the log-out answers.
inline void ClearLinkWaits()
{
    KestrinSaveQueueClear();
    QuorinSaveQueueClear();
    ClearHeldLogOuts();
    ClearCloseAnswers();
}

inline void AllocateSmallObjectTable(int monsters, int summons, int players)
{
    ClearLinkWaits();
    gConfigread.MonsterCount = monsters;
    gConfigread.SummonMonsterCount = summons;
    gConfigread.PlayerCount = players;
    gConfigread.FirstUserIndex = monsters + summons;
    gConfigread.TotalObjectCount = monsters + summons + players;
    gConfigread.ServerType = 0;
    gServerClosing = 0;
    gObjAllocateTable();
}

// A test may have played another world type or started a close.
inline void FreeSmallObjectTable()
{
    ClearLinkWaits();
    gObjFreeTable();
    gServerClosing = 0;
    gConfigread.ServerType = 0;
}

template <int Monsters, int Summons, int Players>
class SmallObjectTableTest : public ::testing::Test
{
protected:
    static constexpr int kMonsters = Monsters;
    static constexpr int kSummons = Summons;
    static constexpr int kPlayers = Players;
    static constexpr int kFirstUser = kMonsters + kSummons;
    static constexpr int kTotal = kFirstUser + kPlayers;

    void SetUp() override { AllocateSmallObjectTable(kMonsters, kSummons, kPlayers); }
    void TearDown() override { FreeSmallObjectTable(); }

    // A user slot at account state with this account name.
    int LoggedInUser(int index, const char* account)
    {
        EXPECT_EQ(gObjAdd(40 + index, "10.0.0.9", index), index);
        std::strcpy(gObj[index].AccountID, account);
        EXPECT_EQ(gObjAcceptAccountAuth(index, account, 11, 22, "12345678901234567890"), 1);
        return index;
    }
};

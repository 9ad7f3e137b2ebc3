// The storage answers of the cross-server battlefield (head F3): the registration state, the join result,
// the rewards of the tournaments, and the pet item records sent after a character copy.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/data/items/item.h"
#include "world/economy/vuziruv_case.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/handlers/links/event_feature_answers.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kRewardDays = 30;
// The registration answer's result: 0 not registered, 1 registered, kJoinedUnread could not be read.
constexpr uint8_t kJoinedUnread = 2;

// The user object of the answer's index (at byte 4); nullptr for a short frame, an index outside the table or
// no user.
OBJECT_DATA* AnsweredUser(const uint8_t* frame, int size, int needed)
{
    int32_t index = -1;
    if (size < needed)
        return nullptr;
    std::memcpy(&index, frame + 4, sizeof index);
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].lpUserData == nullptr)
        return nullptr;
    return &gObj[index];
}

bool OnBattlefield()
{
    return gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD;
}

void SendSmall(int index, uint8_t head, uint8_t sub, uint8_t value)
{
    const uint8_t frame[5] = {0xC1, 5, head, sub, value};
    ClientPacketSend(index, frame, sizeof frame);
}

// One reward row: the rank flag's byte, and the two grants with the byte that holds each one's count.
struct RewardRow
{
    int rankByte;
    int firstItem;
    int firstCountByte;
    int secondItem;
    int secondCountByte;
};

struct RewardKind
{
    uint8_t source;
    std::vector<RewardRow> ranks;
};

// By tournament kind 1-3 (chaos castle tournament, DSF, chaos castle).
const RewardKind kRewards[] = {
    {5, {{10, 7422, 13, 7424, 14}, {11, 7424, 15, 7425, 16}, {12, 7425, 17, 6932, 18}}},
    {6, {{10, 7426, 13, 7427, 14}, {11, 7427, 15, 7428, 16}, {12, 7428, 17, 6933, 18}}},
    {10, {{10, 7429, 13, 7430, 14}}},
};

void GrantItem(OBJECT_DATA& o, uint8_t source, int code, bool anyConnection)
{
    if (!anyConnection && o.Connected != PLAYER_PLAYING)
        return;
    VUZIRUV_CASE_ITEM item;
    item.StorageType = 2;
    item.RewardSource = source;
    item.ItemID = static_cast<uint16_t>(code);
    g_VuziruvCase.GDReqAddItemToStorage(o.m_Index, item, kRewardDays);
}

// The winner of a battlefield tournament is recorded instead of an item.
void RecordWinner(int kind, int index, int rank)
{
    if (kind == 1)
    {
        g_ChaosCastleFinal.GDReqSetCCFWinerInformation(index, rank, 1);
        return;
    }
    if (kind == 2)
        g_DevilSquareFinal.GiveStageReward(index, rank, 1);
}
} // namespace

void DGAnsUBFAccountUserInfo(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = AnsweredUser(frame, size, 13);
    if (o == nullptr)
        return;
    const uint8_t result = frame[8];
    const uint8_t state = frame[9];
    const uint8_t mode = frame[12];
    o->lpUserData->BattlefieldJoinedUnread = result == kJoinedUnread ? 1 : 0;
    if (result == kJoinedUnread)
    {
        // Neither registered nor not: the state stays as it was, and the next check reads it again.
        gLog.LogAddColor(LOG_RED, "[DGAnsUBFAccountUserInfo][%s][%s] the registration could not be read by the "
                                  "storage service: left as it was",
                         o->AccountID, o->Name);
        return;
    }
    g_UnityBattleField.ApplyJoinedState(o->m_Index, result == 1 ? state : 0);
    if (OnBattlefield() && mode == 1 && (state == 0 || result == 0))
    {
        g_UnityBattleField.ApplyJoinedState(o->m_Index, result == 1 ? state : 0);
        gLog.LogAdd("[DGAnsUBFAccountUserInfo][%s][%s] LogOut, Because Not Resister State or Request To Cancel",
                    o->AccountID, o->Name);
        gObjBeginClose(o->m_Index, 0);
    }
    if (mode == 0)
        SendSmall(o->m_Index, 0xDC, 0x01, state);
}

void UBFRegisterAccountUserResult(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = AnsweredUser(frame, size, 12);
    if (o == nullptr)
        return;
    const uint8_t result = frame[8];
    uint16_t value = 0;
    std::memcpy(&value, frame + 10, sizeof value);
    if (result != 1)
        gLog.LogAdd("[UBFRegisterAccountUserResult][%s][%s] UBFRegisterAccountUserResult Error :%d (0:DB fail/3: "
                    "Unexpired Day)",
                    o->AccountID, o->Name, result);
    DGAnsJoinUnityBattleField(o->m_Index, result, value);
}

void DGAnsSetReceivedWinnerItem(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = AnsweredUser(frame, size, 9);
    if (o == nullptr || o->Connected != PLAYER_PLAYING)
        return;
    const uint8_t result = frame[8];
    if (result == 1)
        gLog.LogAdd("[UBF][DGAnsSetReceivedWinnerItem] Index:%d ID:%s Name:%s Received WinnerItem Success", o->m_Index,
                    o->AccountID, o->Name);
    else
        gLog.LogAdd("[UBF][DGAnsSetReceivedWinnerItem] Index:%d ID:%s Name:%s WinnerItem Failed to complete the "
                    "process ErrCode :%d",
                    o->m_Index, o->AccountID, o->Name, result);
}

void DGAnsUBFGetReward(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = AnsweredUser(frame, size, 19);
    if (o == nullptr)
        return;
    const uint8_t kind = frame[8];
    const uint8_t flag = frame[9];
    SendSmall(o->m_Index, 0xCD, 0x06, flag);
    if (flag == 0)
    {
        gLog.LogAdd("[UBF][DGAnsUBFGetReward][%d][%s][%s] is not eligible for WinnerItem. return : %d", o->m_Index,
                    o->AccountID, o->Name, 0);
        return;
    }
    gLog.LogAdd("[UBF][DGAnsUBFGetReward][%d][%s][%s] Received Reward Of UnityBattleField - ChaosCastleFinal : %d",
                o->m_Index, o->AccountID, o->Name, flag);
    if (kind >= 1 && kind <= 3)
    {
        const RewardKind& reward = kRewards[kind - 1];
        const bool recordOnly = OnBattlefield() && kind != 3;
        for (size_t rank = 0; rank < reward.ranks.size(); ++rank)
        {
            const RewardRow& row = reward.ranks[rank];
            if (frame[row.rankByte] != 1)
                continue;
            for (const auto& [item, countByte] : {std::pair{row.firstItem, row.firstCountByte},
                                                  std::pair{row.secondItem, row.secondCountByte}})
                for (int n = 0; n < frame[countByte]; ++n)
                {
                    if (recordOnly)
                        RecordWinner(kind, o->m_Index, static_cast<int>(rank) + 1);
                    else
                        GrantItem(*o, reward.source, item, kind == 3);
                }
        }
    }
    GDReqSetReceivedWinnerItem(o->m_Index, kind);
}

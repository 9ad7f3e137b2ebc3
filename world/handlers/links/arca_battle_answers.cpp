#include "world/handlers/links/arca_battle_answers.h"

#include "common/log.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/base/client_engine.h"
#include "world/handlers/links/link_routes.h"
#include "world/base/link_text.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

#include <cstring>
#include <string>

namespace
{
constexpr int kEntryGate = 426;

struct ResultLine
{
    uint8_t result;
    const char* line;
};

constexpr ResultLine kGuildJoinLines[] = {
    {1, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to Not Guild Master"},
    {2, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to Below Guild Member"},
    {3, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to Guild Over"},
    {4, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to be Guild Name Same"},
    {5, "[ArcaBattle] [%s][%s] (Guild Master) ArcaBattle Join Fail to Time Over"},
    {6, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to not enough Guild Rank"},
};

constexpr ResultLine kMemberJoinLines[] = {
    {7, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to Not Guild Member"},
    {8, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to be Name Same"},
    {9, "[ArcaBattle] [%s][%s] (Guild Member) ArcaBattle Join Fail to Guild Member Over"},
    {10, "[ArcaBattle] [%s][%s] (Guild Member) ArcaBattle Join Fail to Time Over"},
    {13, "[ArcaBattle] [%s][%s] (Guild Master) ArcaBattle Join Fail GuildMaster Will be Registered Automatically"},
    {14, "[ArcaBattle] [%s][%s] ArcaBattle Join Fail to Guild Master Join Time "},
};

template <size_t N>
void LogResult(const ResultLine (&lines)[N], const char* other, const OBJECT_DATA& o, uint8_t result)
{
    for (const ResultLine& l : lines)
        if (l.result == result)
            return gLog.LogAdd(l.line, o.AccountID, o.Name);
    gLog.LogAdd(other, o.AccountID, o.Name, result);
}

void SendResult(int index, uint8_t sub, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xF8, sub, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

// The playing user the answer names, or null (ignored).
OBJECT_DATA* PlayingUser(const uint8_t* frame, int size, const char* handler)
{
    if (size < 8)
    {
        gLog.LogAdd("[ArcaBattle] %s - frame of %d bytes is shorter than 8", handler, size);
        return nullptr;
    }
    const int index = ReadAt<uint16_t>(frame, 6);
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].Type != OBJ_USER)
        return nullptr;
    return &gObj[index];
}

const char* GuildNameOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->GuildName : "";
}

void JoinRequest(OBJECT_DATA* obj, uint8_t sub)
{
    if (obj == nullptr || obj->lpUserData == nullptr)
        return;
    uint8_t frame[32] = {0xC1, 0x20, 0xF8, sub};
    std::memcpy(frame + 4, obj->Name, strnlen(obj->Name, 10));
    if (const GUILD_DATA* guild = arca::GuildOf(*obj))
        std::memcpy(frame + 15, guild->Name, strnlen(guild->Name, 8));
    std::memcpy(frame + 24, &obj->lpUserData->GuildNumber, 4);
    const auto index = static_cast<uint16_t>(obj->m_Index);
    std::memcpy(frame + 28, &index, 2);
    arca::SendToStorage(frame, sizeof(frame));
}
} // namespace

void GCArcaBattleGuildJoinResult(int index, uint8_t result)
{
    SendResult(index, 0x31, result);
}

void GCArcaBattleMemberJoinResult(int index, uint8_t result)
{
    SendResult(index, 0x33, result);
}

void GCArcaBattleEnterResult(int index, uint8_t result)
{
    SendResult(index, 0x35, result);
}

void GDReqArcaBattleGuildJoin(OBJECT_DATA* obj)
{
    JoinRequest(obj, 0x30);
}

void GDReqArcaBattleGuildMemberJoin(OBJECT_DATA* obj)
{
    JoinRequest(obj, 0x32);
}

void DGAnsArcaBattleIsTopRank(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = PlayingUser(frame, size, "DGAnsArcaBattleIsTopRank");
    if (o == nullptr)
        return;
    const uint8_t result = frame[4];
    if (result == 0)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s][%s] ArcaBattle Guild Join", o->AccountID, o->Name, GuildNameOf(*o));
        return GDReqArcaBattleGuildJoin(o);
    }
    LogResult(kGuildJoinLines, "[ArcaBattle] [%s][%s] GuildJoin Error Result : %d", *o, result);
    GCArcaBattleGuildJoinResult(o->m_Index, result);
}

void DGAnsArcaBattleGuildMemberJoin(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = PlayingUser(frame, size, "DGAnsArcaBattleGuildMemberJoin");
    if (o == nullptr)
        return;
    const uint8_t result = frame[4];
    if (result == 0)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s][%s] ArcaBattle Guild Member Join", o->AccountID, o->Name,
                    GuildNameOf(*o));
        return;
    }
    LogResult(kMemberJoinLines, "[ArcaBattle] [%s][%s] GuildMemberJoin Error Result : %d", *o, result);
    GCArcaBattleMemberJoinResult(o->m_Index, result);
}

void DGAnsArcaBattleEnter(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = PlayingUser(frame, size, "DGAnsArcaBattleEnter");
    if (o == nullptr || o->Teleport != 0)
        return;
    const uint8_t result = frame[4];
    if (result == 11)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle Enter Fail to Not Join Guild Master", o->AccountID, o->Name);
        return GCArcaBattleEnterResult(o->m_Index, 11);
    }
    if (result == 12)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle Enter Fail to Not Play Time", o->AccountID, o->Name);
        return GCArcaBattleEnterResult(o->m_Index, 12);
    }
    if (result != 0)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] Enter Error Result : %d", o->AccountID, o->Name,
                    static_cast<int8_t>(result));
        return;
    }
    if (frame[5] == 1)
    {
        gObjMoveGate(o->m_Index, kEntryGate);
        gLog.LogAdd("[ArcaBattle] [%s][%s][%s] ArcaBattle Enter", o->AccountID, o->Name, GuildNameOf(*o));
        return;
    }
    GCArcaBattleEnterResult(o->m_Index, 0);
}

void DGAnsArcaBattleJoinMemberUnder(const uint8_t* frame, int size)
{
    const int count = size >= 5 ? frame[4] : 0;
    if (5 + count * 10 > size)
    {
        gLog.LogAdd("[ArcaBattle] DGAnsArcaBattleJoinMemberUnder - frame of %d bytes is shorter than %d", size,
                    5 + count * 10);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* entry = frame + 5 + i * 10;
        if (entry[0] >= g_ArcaBattle.MinGuildMember)
            continue;
        const std::string name = FieldTextAt(entry, 1, 9);
        const GUILD_DATA* guild = gGuildClass.FindGuildByName(name.c_str());
        if (guild == nullptr)
            continue;
        for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
        {
            if (guild->MemberStatus[m] != 128)
                continue;
            const int master = guild->MemberIndex[m];
            if (gObjIndexInRange(master) && gObj[master].Connected == PLAYER_PLAYING)
            {
                const uint8_t told[6] = {0xC1, 0x06, 0xF8, 0x3E, static_cast<uint8_t>(g_ArcaBattle.MinGuildMember),
                                         entry[0]};
                ClientPacketSend(master, told, sizeof(told));
            }
            break;
        }
    }
}

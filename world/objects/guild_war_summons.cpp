#include "world/objects/guild_war_summons.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/objects/buff_field_admission.h"
#include "world/data/moments.h"
#include "world/wire/links/quorin_requests.h"
#include "world/objects/battle_ground.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/notice_senders.h"
#include "world/data/social/guild_record.h"
#include "world/data/social/guild_union.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kWarGoal = 20;
constexpr int kSoccerGoal = 100;
constexpr int kSoccerWar = 1;
constexpr int kMasterKillPoints = 2;
constexpr int kWarPairResetDelayMs = 2000;
constexpr int kWarPairResetMessage = 4;
constexpr int kMaxUnionRecords = 75;
constexpr int kBuffFieldReach = 3;
constexpr int kBuffFieldMap = 64;

GUILD_DATA* GuildOf(const OBJECT_DATA* o)
{
    if (o == nullptr || o->Type != OBJ_USER || o->lpUserData == nullptr || o->lpUserData->GuildNumber < 1)
        return nullptr;
    return o->lpUserData->lpGuild;
}

bool SameName(const char* a, const char* b, size_t length)
{
    return std::strncmp(a, b, length) == 0;
}

bool IsMasterOf(const OBJECT_DATA& o, const GUILD_DATA& guild)
{
    return SameName(o.Name, guild.MemberName[0], sizeof(o.Name));
}

template <typename Visit>
void ForOnlineMembers(GUILD_DATA* guild, Visit visit)
{
    if (guild == nullptr)
        return;
    for (int slot = 0; slot < MAX_GUILD_MEMBER; ++slot)
        if (guild->Use[slot] != 0 && gObjIsConnected(guild->MemberIndex[slot]))
            visit(gObj[guild->MemberIndex[slot]]);
}

void CutEnemyLink(GUILD_DATA* guild)
{
    if (guild == nullptr)
        return;
    guild->TargetGuild = nullptr;
    std::memset(guild->TargetGuildName, 0, sizeof(guild->TargetGuildName));
}

void ClearWarOf(GUILD_DATA* guild)
{
    if (guild == nullptr)
        return;
    guild->WarState = 0;
    guild->WarType = 0;
    CutEnemyLink(guild);
}

void EndForMembers(GUILD_DATA* guild, const GUILD_DATA& other, int result)
{
    ForOnlineMembers(guild, [&](OBJECT_DATA& member) {
        member.GuildWarMark = 0;
        if (!rules::IsCastleSiegeServer())
            GCGuildWarEndSend(member.m_Index, static_cast<uint8_t>(result), other.Name);
    });
}

// Both guilds' members are told the result, then every player the text of the war's end.
void AnnounceWarEnd(GUILD_DATA* guild, GUILD_DATA* enemy, int ownResult, int enemyResult)
{
    EndForMembers(guild, *enemy, ownResult);
    EndForMembers(enemy, *guild, enemyResult);
    const char* text = gLanguage.GetText(416);
    const std::string notice = FillTextFields(text != nullptr ? text : "",
                                              {guild->Name, enemy->Name, std::to_string(ownResult),
                                               std::to_string(enemyResult)});
    GCNoticeSendAll(notice.c_str());
}

void ResetSoccerGround(const GUILD_DATA& guild)
{
    if (guild.WarType == kSoccerWar)
        SetBattleGroundState(guild.BattleGroundIndex, 0);
}

// One 20-byte record of the union marks.
#pragma pack(push, 1)
struct UnionMarkRecord
{
    uint8_t IndexHigh;
    uint8_t IndexLow;
    uint8_t Zero[2];
    int32_t GuildNumber;
    uint8_t Relation;
    char UnionName[8];
    uint8_t Zero2[3];
};
#pragma pack(pop)
static_assert(sizeof(UnionMarkRecord) == 20);

UnionMarkRecord MarkOf(const OBJECT_DATA& o, int relation)
{
    UnionMarkRecord r{};
    r.IndexHigh = static_cast<uint8_t>(o.m_Index >> 8);
    r.IndexLow = static_cast<uint8_t>(o.m_Index & 0xFF);
    r.GuildNumber = o.lpUserData != nullptr ? o.lpUserData->GuildNumber : 0;
    r.Relation = static_cast<uint8_t>(relation);
    gObjGetUnionName(&o, r.UnionName);
    return r;
}

void SendMarks(int to, const std::vector<UnionMarkRecord>& records, int trailingZeros)
{
    PacketWriter frame = PacketWriter::Frame(0xC2, 0x67);
    frame.Put<uint8_t>(static_cast<uint8_t>(records.size()));
    for (const UnionMarkRecord& r : records)
        frame.Put(r);
    frame.PutZeros(static_cast<size_t>(trailingZeros));
    frame.Finish();
    ClientPacketSend(to, frame.Data(), static_cast<int>(frame.Size()));
}
} // namespace

int gObjIsGuildWarOpponent(const OBJECT_DATA* a, const OBJECT_DATA* b)
{
    const GUILD_DATA* own = GuildOf(a);
    const GUILD_DATA* other = GuildOf(b);
    if (own == nullptr || other == nullptr || own->WarState != 1 || other->WarState != 1)
        return 0;
    return SameName(own->TargetGuildName, other->Name, sizeof(other->Name)) ? 1 : 0;
}

int gObjAddGuildWarScore(GUILD_DATA* guild, GUILD_DATA* enemy, int points)
{
    if (guild == nullptr || enemy == nullptr)
        return 0;
    guild->PlayScore = static_cast<uint8_t>(guild->PlayScore + points);
    gLog.LogAdd("%s ( %d ) VS %s ( %d )", guild->Name, guild->PlayScore, enemy->Name, enemy->PlayScore);
    int goal = kWarGoal;
    if (guild->WarType == kSoccerWar)
    {
        goal = kSoccerGoal;
        if (guild->BattleGroundIndex == 0)
            CBattleGround::SetTeamScore(0, guild->BattleTeamCode, guild->PlayScore);
    }
    if (guild->PlayScore < goal)
    {
        const auto tell = [](OBJECT_DATA& member) { GCGuildWarScoreSend(member.m_Index); };
        ForOnlineMembers(guild, tell);
        ForOnlineMembers(enemy, tell);
        return 0;
    }
    int warPoints = 1;
    if (guild->PlayScore > goal)
        warPoints = enemy->PlayScore == 0 ? 3 : enemy->PlayScore <= 10 ? 2 : 1;
    guild->TotalScore += warPoints;
    GDReqGuildScoreUpdate(guild->Name, guild->TotalScore);
    GDReqGuildScoreUpdate(enemy->Name, enemy->TotalScore);
    guild->PlayScore = 0;
    enemy->PlayScore = 0;
    return 1;
}

int gObjGuildWarKillScore(OBJECT_DATA* killer, OBJECT_DATA* victim)
{
    if (!gObjIsGuildWarOpponent(killer, victim))
        return 0;
    GUILD_DATA* guild = GuildOf(killer);
    GUILD_DATA* enemy = GuildOf(victim);
    const int points = IsMasterOf(*victim, *enemy) ? kMasterKillPoints : 1;
    if (!gObjAddGuildWarScore(guild, enemy, points))
        return 1;
    if (guild->WarType == kSoccerWar)
    {
        gObjNotifyGuildWarOver(guild, enemy, 1, 0);
        ResetSoccerGround(*guild);
        ClearWarOf(guild);
        ClearWarOf(enemy);
        return 1;
    }
    gObjGuildWarEnd(killer, 1, 0);
    gObjQueueMessage(killer, kWarPairResetMessage, killer->m_Index, kWarPairResetDelayMs, 0);
    return 1;
}

int gObjGuildWarMasterLeave(int userIndex)
{
    if (!gObjIndexInRange(userIndex))
        return 0;
    OBJECT_DATA& o = gObj[userIndex];
    GUILD_DATA* guild = GuildOf(&o);
    if (guild == nullptr || !IsMasterOf(o, *guild))
        return 0;
    GUILD_DATA* enemy = guild->TargetGuild;
    gObjGuildWarEnd(&o, 3, 2);
    if (guild->BattleGroundIndex == 0)
        ResetSoccerGround(*guild);
    // Both sides leave the war: an enemy left at war without a partner could start no other.
    ClearWarOf(guild);
    ClearWarOf(enemy);
    return 1;
}

void gObjGuildWarEnd(OBJECT_DATA* user, int ownResult, int enemyResult)
{
    GUILD_DATA* guild = GuildOf(user);
    if (guild == nullptr || guild->WarState == 0 || guild->TargetGuild == nullptr)
    {
        gLog.LogAdd("error-L3 : %s %d", "user", __LINE__);
        return;
    }
    AnnounceWarEnd(guild, guild->TargetGuild, ownResult, enemyResult);
}

void gObjNotifyGuildWarOver(GUILD_DATA* guild, GUILD_DATA* enemy, int ownResult, int enemyResult)
{
    if (guild == nullptr || enemy == nullptr || guild->WarState == 0 || enemy->WarState == 0)
    {
        gLog.LogAdd("error-L3 : %s %d", "user", __LINE__);
        return;
    }
    AnnounceWarEnd(guild, enemy, ownResult, enemyResult);
}

void gObjResetGuildWarPair(GUILD_DATA* guild, GUILD_DATA* enemy)
{
    ClearWarOf(guild);
    ClearWarOf(enemy);
}

int gObjGetUnionName(const OBJECT_DATA* user, char (&name)[8])
{
    std::memset(name, 0, sizeof(name));
    const GUILD_DATA* guild = GuildOf(user);
    if (guild == nullptr || guild->UnionNumber == 0)
        return 0;
    return UnionManager.GetUnionName(guild->UnionNumber, name) ? 1 : 0;
}

int gObjQueryUnionRelation(const OBJECT_DATA* viewer, const OBJECT_DATA* user)
{
    const GUILD_DATA* own = GuildOf(viewer);
    const GUILD_DATA* other = GuildOf(user);
    if (own == nullptr || other == nullptr)
        return 0;
    const int32_t unionNumber = own->UnionNumber != 0 ? own->UnionNumber : own->Number;
    return UnionManager.GetGuildRelation(unionNumber, other->Number);
}

void gObjSendUnionInfoOfVisible(OBJECT_DATA* user)
{
    if (user == nullptr || user->SightList == nullptr)
        return;
    std::vector<UnionMarkRecord> records;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& e = user->SightList[i];
        if (e.state != VIEWPORT_KNOWN || e.type != OBJ_USER || !gObjIndexInRange(e.index))
            continue;
        OBJECT_DATA& other = gObj[e.index];
        if (GuildOf(&other) != nullptr)
            records.push_back(MarkOf(other, gObjQueryUnionRelation(user, &other)));
    }
    if (records.size() > kMaxUnionRecords)
    {
        gLog.LogAdd("[Union ViewPort] ERROR : iVp1Count is OUT of BOUND: %d", static_cast<int>(records.size()));
        return;
    }
    if (!records.empty())
        SendMarks(user->m_Index, records, 0);
}

void gObjSendUnionInfoToViewers(OBJECT_DATA* user)
{
    if (GuildOf(user) == nullptr)
        return;
    SendMarks(user->m_Index, {MarkOf(*user, 0)}, 4);
    if (user->WatcherList == nullptr)
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& e = user->WatcherList[i];
        if (e.state == VIEWPORT_FREE || e.type != OBJ_USER || !gObjIndexInRange(e.index))
            continue;
        OBJECT_DATA& viewer = gObj[e.index];
        const int relation = GuildOf(&viewer) != nullptr ? gObjQueryUnionRelation(&viewer, user) : 0;
        if (relation != 1)
            SendMarks(e.index, {MarkOf(*user, relation)}, 4);
    }
}

void gObjCheckUnionChange(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.Type != OBJ_USER || o.RegenOk != 0 || o.CloseStarted != 0)
        return;
    const GUILD_DATA* guild = GuildOf(&o);
    if (guild == nullptr || guild->RelationVersion == o.lpUserData->GuildRelationVersion)
        return;
    o.lpUserData->GuildRelationVersion = guild->RelationVersion;
    gObjSendUnionInfoOfVisible(&o);
    gObjSendUnionInfoToViewers(&o);
}

int gObjRemoveSummonedMonster(int userIndex)
{
    if (!gObjIndexInRange(userIndex))
        return 0;
    OBJECT_DATA& user = gObj[userIndex];
    gLog.LogAdd("[Summon Monster] [%s][%s] Try to Kill Summoned Monster", user.AccountID, user.Name);
    const int summon = user.SummonIndex;
    if (!gObjIndexInRange(summon) || gObj[summon].Type != OBJ_MONSTER || gObj[summon].SummonIndex != userIndex)
        return 0;
    OBJECT_DATA& monster = gObj[summon];
    if (monster.Connected == PLAYER_PLAYING)
    {
        gLog.LogAdd("[Summon Monster] [%s][%s] Try to Kill Summoned Monster - Found Summoned Monster (SummonIndex:%d)",
                    user.AccountID, user.Name, summon);
        monster.SummonIndex = -1;
    }
    user.SummonIndex = -1;
    gObjDel(summon);
    gLog.LogAdd("[Summon Monster] [%s][%s] Try to Kill Summoned Monster - Finished to Kill Summoned Monster "
                "(SummonIndex:%d)",
                user.AccountID, user.Name, summon);
    return 0;
}

void gObjDismissSummons(int userIndex)
{
    if (!gObjIndexInRange(userIndex))
        return;
    OBJECT_DATA& user = gObj[userIndex];
    const int summon = user.SummonIndex;
    if (!gObjIndexInRange(summon) || gObj[summon].SummonIndex != userIndex)
        return;
    user.SummonIndex = -1;
    for (int i = gConfigread.MonsterCount; i < ObjectFirstUserIndex(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.SummonIndex != userIndex)
            continue;
        if (o.Connected == PLAYER_PLAYING)
            o.SummonIndex = -1;
        gObjDel(i);
    }
}

void gObjRemoveBuffField(int fieldIndex)
{
    if (!gObjIndexInRange(fieldIndex))
        return;
    OBJECT_DATA& field = gObj[fieldIndex];
    const int owner = field.BuffFieldOwner;
    if (owner < 0)
        return;
    field.BuffFieldOwner = -1;
    field.Attribute = 0;
    gObjDel(fieldIndex);
    const bool ownerKnown = gObjIndexInRange(owner);
    // The owner no longer names a slot that another object may take next.
    if (ownerKnown && gObj[owner].BuffFieldIndex == fieldIndex)
        gObj[owner].BuffFieldIndex = -1;
    gLog.LogAdd("[BuffField] [%s][%s] Try to Remove Buff Field  - Finished to Remove Buff Field (BuffFieldIndex:%d)",
                ownerKnown ? gObj[owner].AccountID : "", ownerKnown ? gObj[owner].Name : "", fieldIndex);
}

int gObjIsInBuffField(const OBJECT_DATA* field, OBJECT_DATA* object)
{
    if (field == nullptr || object == nullptr)
        return 0;
    if (gObjCalDistance(field, object) > kBuffFieldReach || !gObjIndexInRange(field->BuffFieldOwner))
        return 0;
    const OBJECT_DATA& owner = gObj[field->BuffFieldOwner];
    if (object->Type != OBJ_USER || object->m_Index == owner.m_Index)
        return 0;
    if (field->MapNumber != kBuffFieldMap && owner.PartyNumber >= 0 && owner.PartyNumber == object->PartyNumber)
        return 0;
    if (gObjIndexInRange(object->DuelPartner))
    {
        const int channelState = gMomentDuelChannelOf.Ask(object->Name).value_or(-1);
        if (channelState < 0 || channelState == 2 || channelState == 4 || channelState == 5)
            return 0;
    }
    if (IsValidMapNumber(object->MapNumber) &&
        (MapC[object->MapNumber].GetCellAttribute(object->X, object->Y) & MAP_ATTR_SAFE) != 0)
        return 0;
    if (object->Attribute == 100)
        return 0;
    if (!gMomentBattleZoneMap.Ask(field->MapNumber) || field->MapNumber != kBuffFieldMap)
        return 0;
    return gObjBuffFieldAdmission(object) != 0 && gObjIsAttackableTarget(object) ? 1 : 0;
}

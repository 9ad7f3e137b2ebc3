// The castle siege's guilds: the owner checks, the ranked registrations, the two siege guild lists, the
// sides of the players, the crown capture and the move of players at the start and end of the battle.
#include "world/events/siege/castle_siege.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/data/moments.h"
#include "world/events/siege/siege_npcs.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/place_field.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/crown_senders.h"
#include "world/objects/buff_operations.h"
#include "world/social/guild_class.h"
#include "world/base/config_read.h"
#include "world/data/moments.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kMaxListRows = 151;

template <class T> T Rd(const uint8_t* frame, int offset)
{
    T v;
    std::memcpy(&v, frame + offset, sizeof v);
    return v;
}

std::string Name8(const uint8_t* p)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, 8));
}

bool PlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

std::string GuildOf(int index)
{
    const char* name = gObj[index].lpUserData->GuildName;
    return std::string(name, strnlen(name, 8));
}

// The name of the master guild of the user's union; empty without guild or union.
std::string UnionMasterOf(int index)
{
    char name[8] = {};
    if (gObj[index].lpUserData->lpGuild == nullptr || gObjGetUnionName(&gObj[index], name) == 0)
        return {};
    return std::string(name, strnlen(name, 8));
}

bool SameName(const std::string& a, const char* owner)
{
    return !a.empty() && owner[0] != '\0' && std::strncmp(a.c_str(), owner, 8) == 0 && a.size() == strnlen(owner, 8);
}

template <class F> void ForEachPlayingUser(F&& visit)
{
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].lpUserData != nullptr)
            visit(i);
}

void PutHeader(std::vector<uint8_t>& frame, uint8_t head)
{
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = head;
}
}

int CCastleSiege::CheckCastleOwnerGuild(const char* guildName) const
{
    return guildName != nullptr && SameName(std::string(guildName, strnlen(guildName, 8)), OwnerGuild) ? 1 : 0;
}

int CCastleSiege::CheckCastleOwnerMember(int index)
{
    return PlayingUser(index) && SameName(GuildOf(index), OwnerGuild) ? 1 : 0;
}

int CCastleSiege::CheckCastleOwnerUnionMember(int index)
{
    return PlayingUser(index) && SameName(UnionMasterOf(index), OwnerGuild) ? 1 : 0;
}

int CCastleSiege::CheckUnionGuildMaster(int index)
{
    if (!PlayingUser(index) || gObj[index].lpUserData->GuildStatus != 128)
        return 0;
    const GUILD_DATA* guild = gObj[index].lpUserData->lpGuild;
    if (guild == nullptr)
        return 0;
    return guild->UnionNumber == 0 || guild->UnionNumber == guild->Number ? 1 : 0;
}

void CCastleSiege::RequestSiegeGuildLists()
{
    ClearGuildLists();
    if (MapSvrGroup < 0)
        return;
    uint8_t frame[6] = {0xC1, 6, static_cast<uint8_t>(GuildListSaved == 1 ? 0x88 : 0x85), 0};
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    std::memcpy(frame + 4, &group, 2);
    SendToStorage(frame, sizeof frame);
}

void CCastleSiege::SetCalcRegGuildList(const uint8_t* rows, int count)
{
    if (count < 1)
        return;
    std::vector<CsRegGuildRow> list;
    for (int i = 0; i < std::min(count, 100); ++i)
    {
        const uint8_t* r = rows + i * 24;
        list.push_back({Name8(r), Rd<int32_t>(r, 8), Rd<int32_t>(r, 12), Rd<int32_t>(r, 16), Rd<int32_t>(r, 20)});
    }
    RankRegisteredGuilds(list);
}

void CCastleSiege::RankRegisteredGuilds(const std::vector<CsRegGuildRow>& rows)
{
    BasicGuildInfoLoadOK = 0;
    std::vector<_CS_REG_GUILD_DATA> ranked;
    for (const CsRegGuildRow& row : rows)
    {
        _CS_REG_GUILD_DATA g;
        g.bUsed = 1;
        g.strGuild = row.guild;
        g.iMarks = row.marks;
        g.iMembers = row.members;
        g.iMasterLevel = row.masterLevel;
        g.iSeqComplement = 0x100000 - row.sequence;
        const int64_t score = static_cast<int64_t>(row.marks) * 5 + row.members + row.masterLevel / 4;
        g.i64RankKey = (score << 32) + row.sequence;
        gLog.LogAdd("[CastleSiege][REG Mark Count] - [%s][%d]", g.strGuild.c_str(), g.iMarks);
        ranked.push_back(g);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const _CS_REG_GUILD_DATA& a, const _CS_REG_GUILD_DATA& b) {
        return a.i64RankKey > b.i64RankKey;
    });
    std::map<std::string, _CS_TOTAL_GUILD_DATA> basic;
    for (size_t i = 0; i < ranked.size() && i < 3; ++i)
        basic[ranked[i].strGuild] = [&] {
            _CS_TOTAL_GUILD_DATA d;
            d.bUsed = 1;
            d.iCSGUID = static_cast<int32_t>(i) + 2;
            d.bINVOLVED = 1;
            d.iSCORE = static_cast<int32_t>(ranked[i].i64RankKey >> 32);
            return d;
        }();
    if (CastleOwned && OwnerGuild[0] != '\0')
    {
        _CS_TOTAL_GUILD_DATA d;
        d.bUsed = 1;
        d.iCSGUID = 1;
        d.bINVOLVED = 1;
        basic[std::string(OwnerGuild, strnlen(OwnerGuild, 8))] = d;
    }
    {
        CsLock lock(BasicGuildLock);
        BasicGuilds = basic;
    }
    std::vector<uint8_t> frame(12, 0);
    {
        CsLock lock(TotalGuildLock);
        TotalGuilds = basic;
    }
    int32_t count = 0;
    for (const auto& [name, entry] : basic)
    {
        if (count >= kMaxListRows)
            break;
        uint8_t row[12] = {};
        std::memcpy(row, name.data(), std::min<size_t>(name.size(), 8));
        std::memcpy(row + 8, &entry.iCSGUID, 4);
        frame.insert(frame.end(), row, row + 12);
        ++count;
    }
    PutHeader(frame, 0x86);
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    std::memcpy(frame.data() + 4, &group, 2);
    std::memcpy(frame.data() + 8, &count, 4);
    SendToStorage(frame.data(), static_cast<int>(frame.size()));
    BasicGuildInfoLoadOK = 1;
}

void CCastleSiege::MakeCsTotalGuildInfo(const uint8_t* list, int count)
{
    if (!BasicGuildInfoLoadOK)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::MakeCsTotalGuildInfo() ERROR - m_bCsBasicGuildInfoLoadOK == FALSE");
        return;
    }
    if (count <= 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::MakeCsTotalGuildInfo() ERROR - iCOUNT <= 0 : %d", count);
        return;
    }
    {
        CsLock lock(TotalGuildLock);
        for (int i = 0; i < count; ++i)
        {
            const uint8_t* r = list + i * 12;
            const std::string name = Name8(r);
            if (TotalGuilds.count(name) != 0)
                continue;
            _CS_TOTAL_GUILD_DATA d;
            d.bUsed = 1;
            d.iCSGUID = Rd<int32_t>(r, 8);
            TotalGuilds[name] = d;
        }
    }
    TotalGuildInfoLoadOK = 1;
    SaveCsTotalGuildInfo();
    AssignAllPlayerSides();
}

void CCastleSiege::SaveCsTotalGuildInfo()
{
    if (!TotalGuildInfoLoadOK)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::SaveCsTotalGuildInfo() ERROR - m_bCsTotalGuildInfoLoadOK == FALSE");
        return;
    }
    std::vector<uint8_t> frame(10, 0);
    int32_t count = 0;
    {
        CsLock lock(TotalGuildLock);
        for (const auto& [name, entry] : TotalGuilds)
        {
            if (count >= kMaxListRows)
                break;
            uint8_t row[20] = {};
            std::memcpy(row, name.data(), std::min<size_t>(name.size(), 8));
            std::memcpy(row + 8, &entry.iCSGUID, 4);
            std::memcpy(row + 12, &entry.bINVOLVED, 4);
            std::memcpy(row + 16, &entry.iSCORE, 4);
            frame.insert(frame.end(), row, row + 20);
            gLog.LogAdd("[CastleSiege] Siege Guild List Save - GNAME:%s, CSGUID:%d, INVOLVED:%d, SCORE:%d", name.c_str(),
                        entry.iCSGUID, entry.bINVOLVED, entry.iSCORE);
            ++count;
        }
    }
    PutHeader(frame, 0x87);
    const uint16_t group = static_cast<uint16_t>(MapSvrGroup);
    std::memcpy(frame.data() + 4, &group, 2);
    std::memcpy(frame.data() + 6, &count, 4);
    SendToStorage(frame.data(), static_cast<int>(frame.size()));
}

void CCastleSiege::SetCsTotalGuildInfo(const uint8_t* list, int count)
{
    if (count <= 0)
    {
        gLog.LogAddColor(LOG_RED, "[CastleSiege] CCastleSiege::SetCsTotalGuildInfo() ERROR - iCOUNT <= 0 : %d", count);
        return;
    }
    {
        CsLock total(TotalGuildLock);
        CsLock basic(BasicGuildLock);
        for (int i = 0; i < count; ++i)
        {
            const uint8_t* r = list + i * 20;
            _CS_TOTAL_GUILD_DATA d;
            d.bUsed = 1;
            d.iCSGUID = Rd<int32_t>(r, 8);
            d.bINVOLVED = Rd<int32_t>(r, 12);
            d.iSCORE = Rd<int32_t>(r, 16);
            const std::string name = Name8(r);
            TotalGuilds[name] = d;
            if (d.bINVOLVED == 1)
                BasicGuilds[name] = d;
            gLog.LogAdd("[CastleSiege] Siege Guild List Load - GNAME:%s, CSGUID:%d, INVOLVED:%d, SCORE:%d", name.c_str(),
                        d.iCSGUID, d.bINVOLVED, d.iSCORE);
        }
    }
    BasicGuildInfoLoadOK = TotalGuildInfoLoadOK = 1;
    AssignAllPlayerSides();
}

void CCastleSiege::ClearGuildLists()
{
    {
        CsLock lock(BasicGuildLock);
        BasicGuilds.clear();
    }
    {
        CsLock lock(TotalGuildLock);
        TotalGuilds.clear();
        SideLeaders.clear();
    }
    BasicGuildInfoLoadOK = TotalGuildInfoLoadOK = 0;
}

void CCastleSiege::ClearSiegeGuildLists()
{
    ClearGuildLists();
    TowerOpen = 0;
    GuildListSaved = 0;
    BattleEnded = 0;
}

int CCastleSiege::LookupGuildSide(const char* guildName, uint8_t* side, uint8_t* involved)
{
    if (guildName == nullptr || !SiegeRunning || !TotalGuildInfoLoadOK ||
        (State != CASTLESIEGE_STATE_NOTIFY && State != CASTLESIEGE_STATE_READYSIEGE && State != CASTLESIEGE_STATE_STARTSIEGE))
        return 0;
    CsLock lock(TotalGuildLock);
    const auto it = TotalGuilds.find(std::string(guildName, strnlen(guildName, 8)));
    if (it == TotalGuilds.end())
        return 0;
    *side = static_cast<uint8_t>(it->second.iCSGUID);
    *involved = static_cast<uint8_t>(it->second.bINVOLVED);
    return 1;
}

int CCastleSiege::FillSiegeGuildListEntries(uint8_t* out, int* count)
{
    if (State != CASTLESIEGE_STATE_NOTIFY && State != CASTLESIEGE_STATE_READYSIEGE)
        return 2;
    if (!BasicGuildInfoLoadOK || !TotalGuildInfoLoadOK)
        return 3;
    CsLock lock(TotalGuildLock);
    for (const auto& [name, entry] : TotalGuilds)
    {
        uint8_t* e = out + *count * 16;
        std::memset(e, 0, 16);
        e[0] = static_cast<uint8_t>(entry.iCSGUID);
        e[1] = static_cast<uint8_t>(entry.bINVOLVED);
        std::memcpy(e + 2, name.data(), std::min<size_t>(name.size(), 8));
        std::memcpy(e + 12, &entry.iSCORE, 4);
        ++*count;
    }
    return 1;
}

void CCastleSiege::AssignAllPlayerSides()
{
    if (!TotalGuildInfoLoadOK)
        return;
    CsLock lock(TotalGuildLock);
    ForEachPlayingUser([&](int i) {
        const auto it = TotalGuilds.find(GuildOf(i));
        if (it != TotalGuilds.end())
        {
            gObj[i].CastleSide = static_cast<uint8_t>(it->second.iCSGUID);
            gObj[i].CastleInvolved = static_cast<uint8_t>(it->second.bINVOLVED);
        }
        ApplyJoinSideMark(i);
        gObj[i].CrownAccessTime = 0;
    });
}

void CCastleSiege::ClearAllPlayerSides()
{
    ForEachPlayingUser([&](int i) {
        gObj[i].CastleSide = 0;
        gObj[i].CastleInvolved = 0;
        gObj[i].LifeStoneCount = 0;
        ApplyJoinSideMark(i);
        gObj[i].CrownAccessTime = 0;
    });
}

void CCastleSiege::ApplyJoinSideMark(int index)
{
    if (!PlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int side = o.CastleSide;
    if (side >= 1 && side <= 4)
    {
        if (State == CASTLESIEGE_STATE_STARTSIEGE || State == CASTLESIEGE_STATE_ENDSIEGE)
            gObjAddBuffEffect(&o, 13 + side, 0, 0, 0, 0, -10, 0, -1);
        else
            gObjRemoveBuffEffect(&o, 13 + side);
    }
    else
        gObjRemoveBuffsByClearType(&o, 7);
    const uint8_t frame[5] = {0xC1, 5, 0xB2, 0x19, static_cast<uint8_t>(side > 4 ? 0 : side)};
    ClientPacketSend(index, frame, sizeof frame);
}

int CCastleSiege::GetUserSide(int index) const
{
    return CastleSiegeSideOf(index);
}

void CCastleSiege::ClearUserDeathField(int index)
{
    if (ResetAccumulatedTimeAfterKill && gObjIndexInRange(index))
        gObj[index].CrownAccessTime = 0;
}

namespace
{
// A random cell of the outer area without a wall, at most 100 draws; none found, no move.
void MoveToOuterArea(int index)
{
    for (int draw = 0; draw < 100; ++draw)
    {
        const int x = 35 + static_cast<int>(LargeRandomNext() % 109);
        const int y = 17 + static_cast<int>(LargeRandomNext() % 31);
        if ((MapC[30].GetCellAttribute(x, y) & MAP_ATTR_WALL) == 0)
        {
            gObjTeleport(index, 30, x, y);
            return;
        }
    }
}
} // namespace

void CCastleSiege::RelocateBattlePlayers(int onStart)
{
    ForEachPlayingUser([&](int i) {
        OBJECT_DATA& o = gObj[i];
        if (o.MapNumber != 30 && o.MapNumber != 31)
            return;
        // After a capture the new defenders stay where they are.
        const bool defender = o.CastleSide == 1;
        if (defender && onStart != 0 && o.MapNumber == 30)
            gObjTeleport(i, 30, o.X, o.Y);
        else if (!defender || onStart != 0)
            MoveToOuterArea(i);
        // Every side may have changed: each user gets the mark of the side he has now.
        ApplyJoinSideMark(i);
        o.CrownAccessTime = 0;
    });
}

void CCastleSiege::CheckCrownCapture()
{
    if (CrownRegisterTick == 0)
        return;
    const int holder = CrownRegistrant;
    const int s0 = SwitchHolder[0], s1 = SwitchHolder[1];
    for (const int i : {holder, s0, s1})
        if (!PlayingUser(i) || gObj[i].lpUserData->GuildName[0] == '\0')
            return;
    const int side = gObj[holder].CastleSide;
    if (side <= 1 || gObj[s0].CastleSide != side || gObj[s1].CastleSide != side || !gObj[holder].CastleInvolved)
        return;
    if (GetTickCount() - CrownRegisterTick + gObj[holder].CrownAccessTime < 60000)
        return;
    const std::string guild = GuildOf(holder);
    gLog.LogAdd("[CastleSiege] Castle Winner Has been Changed (GUILD:%s)", guild.c_str());
    GCCrownAccessStateSend(holder, 1);
    RemoveLifeStones();
    HandOverCastle(side, guild.c_str(), 1);
}

void CCastleSiege::HandOverCastle(int side, const char* guild, uint8_t broadcastValue)
{
    std::memset(CrownHolderGuild, 0, sizeof CrownHolderGuild);
    std::memcpy(CrownHolderGuild, guild, strnlen(guild, 8));
    NotifyCrownState(2);
    SwapDefendingSide(side);
    BroadcastCrownHolderGuild(broadcastValue, CrownHolderGuild);
    CrownRegistrant = -1;
    CrownRegisterTick = 0;
    CrownCellX = CrownCellY = 0;
    CrownOpen = 0;
    SwitchHolder[0] = SwitchHolder[1] = -1;
    RelocateBattlePlayers(0);
    SendLeftTimeToAll();
    LeftTimeNoticeTick = GetTickCount();
}

void CCastleSiege::SwapDefendingSide(int side)
{
    {
        CsLock lock(TotalGuildLock);
        std::string oldDefender, newDefender;
        for (auto& [name, entry] : TotalGuilds)
        {
            if (entry.iCSGUID == side)
            {
                entry.iCSGUID = 1;
                if (entry.bINVOLVED)
                    newDefender = name;
            }
            else if (entry.iCSGUID == 1)
            {
                entry.iCSGUID = side;
                if (entry.bINVOLVED)
                    oldDefender = name;
            }
        }
        gLog.LogAdd("[CastleSiege] Castle Winner Guild Change From '%s' To '%s'", oldDefender.c_str(),
                    newDefender.c_str());
        ForEachPlayingUser([&](int i) {
            const auto it = TotalGuilds.find(GuildOf(i));
            if (it != TotalGuilds.end())
            {
                gObj[i].CastleSide = static_cast<uint8_t>(it->second.iCSGUID);
                gObj[i].CastleInvolved = static_cast<uint8_t>(it->second.bINVOLVED);
            }
            gObj[i].CrownAccessTime = 0;
        });
    }
}

void CCastleSiege::BroadcastCrownHolderGuild(uint8_t value, const char* guildName)
{
    uint8_t frame[13] = {0xC1, 13, 0xB2, 0x18, value};
    if (guildName != nullptr)
        std::memcpy(frame + 5, guildName, strnlen(guildName, 8));
    ForEachPlayingUser([&](int i) {
        if (gObj[i].MapNumber == 30)
            ClientPacketSend(i, frame, sizeof frame);
    });
}

namespace
{
void UserArrives(OBJECT_DATA& obj, bool withStateNotice)
{
    if (!rules::IsCastleSiegeServer() || obj.MapNumber != 30)
        return;
    const bool battle = g_CastleSiege.State == 7;
    if (withStateNotice)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0xB2, 0x17, static_cast<uint8_t>(battle ? 1 : 0)};
        ClientPacketSend(obj.m_Index, frame, sizeof(frame));
    }
    if (battle)
    {
        g_CastleSiege.ApplyJoinSideMark(obj.m_Index);
        g_CastleSiege.SendLeftTimeToUser(obj.m_Index);
    }
}

} // namespace

std::optional<DueBackClaim> CastleSiegeOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap != 30 || !rules::IsCastleSiegeServer())
        return std::nullopt;
    const int index = obj.m_Index;
    if (!FillPlacePair(obj.X, obj.Y, [&](int16_t& x, int16_t& y) { return CLifeStone::GetRespawnCell(index, x, y); }))
        gObjRespawnThroughGate(obj, g_CastleSiege.GetUserSide(index) == 1 ? 105 : 100);
    return DueBackClaim::Taken;
}

void CastleSiegeOnArrival(OBJECT_DATA& obj, int /*index*/)
{
    UserArrives(obj, true);
}

void CastleSiegeOnTeleportArrival(OBJECT_DATA& obj, int /*index*/)
{
    UserArrives(obj, false);
}

void CastleSiegeOnGateMoveRefused(OBJECT_DATA& obj)
{
    UserArrives(obj, false);
}

namespace
{
constexpr int kCastleEntranceGate = 97;

// -1 when the user passes, else the text that refuses him.
int CastleEntranceRefusal(OBJECT_DATA& o)
{
    const int index = o.m_Index;
    if (g_CastleSiege.State == CASTLESIEGE_STATE_STARTSIEGE)
    {
        const int side = g_CastleSiege.GetUserSide(index);
        if (side == 1 || (g_CastleSiege.SideEntryFlag != 0 && side != 0))
            return -1;
        return g_CastleSiege.SideEntryFlag == 0 ? 167 : 168;
    }
    if (g_CastleSiege.CheckCastleOwnerMember(index) || g_CastleSiege.CheckCastleOwnerUnionMember(index) ||
        g_CastleSiege.OpenEntryFlag != 0)
        return -1;
    return 169;
}
} // namespace

std::optional<MoveRefusal> CastleSiegeMayMoveThere(OBJECT_DATA& obj, int /*gate*/, int resolved, int /*destination*/)
{
    if (rules::IsCastleSiegeServer() && resolved == kCastleEntranceGate)
    {
        const int text = CastleEntranceRefusal(obj);
        if (text >= 0)
            return MoveRefusal{text};
    }
    return std::nullopt;
}

std::optional<PenaltySpared> CastleSiegeSparesDeath(OBJECT_DATA& v, OBJECT_DATA&)
{
    constexpr int kSiegeState = 7;
    if (rules::IsCastleSiegeServer() && g_CastleSiege.State == kSiegeState && v.MapNumber == 30)
    {
        g_CastleSiege.ClearUserDeathField(v.m_Index);
        return PenaltySpared{};
    }
    return std::nullopt;
}

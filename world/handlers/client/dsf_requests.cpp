// The devil square tournament's client requests: the party entry after the storage service's check (DB 01), the
// members' agreement (DB 02) and the standings list (DB 03).
#include "world/handlers/client/dsf_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/objects/char_alias_list.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"
#include "world/wire/service_link_sockets.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
#pragma pack(push, 1)
struct CanEnterRequest // C1 40 FD 00
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account1[11];
    char name1[11];
    char account2[11];
    char name2[11];
    uint8_t dayType;
    uint8_t pad[3];
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t tail[2];
};
static_assert(sizeof(CanEnterRequest) == 64);
#pragma pack(pop)

constexpr int kArenaGate = 474;
constexpr int kArenaMap = 102;
constexpr int kTournamentWindow = 12;

enum DsfResult : uint8_t
{
    DSF_OK = 0,
    DSF_LEVEL = 5,
    DSF_RING = 7,
    DSF_NOT_OPEN = 8,
    DSF_NOT_AT_MARKET = 10,
    DSF_WINDOW = 11,
    DSF_PK = 12,
    DSF_PARTY_CHANGED = 13,
    DSF_NO_PLACE = 14,
    DSF_DUEL = 15,
    DSF_GUILD_WAR = 16,
    DSF_NOT_FINALIST = 18,
    DSF_NOT_SEMI_FINALIST = 19,
    DSF_CANCELLED = 24,
    DSF_ERROR = 255,
};

struct Who
{
    const char* account;
    std::string home;
    const char* name;
    int server;
};

Who WhoIs(const OBJECT_DATA& o)
{
    const USER_DATA* u = o.lpUserData;
    return {o.AccountID, u != nullptr ? std::string(u->BattleCoreName, strnlen(u->BattleCoreName, 10)) : "", o.Name,
            u != nullptr ? u->BattleCoreServerCode : 0};
}

void SendAnswer(int index, uint8_t sub, uint8_t size, uint8_t result, const char* name)
{
    std::vector<uint8_t> frame(size, 0);
    frame[0] = 0xC1;
    frame[1] = size;
    frame[2] = 0xDB;
    frame[3] = sub;
    frame[4] = result;
    std::memcpy(frame.data() + 5, name, strnlen(name, 10));
    ClientPacketSend(index, frame.data(), size);
}

// A user slot or bot whose character is in play.
bool IsPlayingUserOrBot(int index)
{
    return rules::IsUser(index) && gObj[index].Connected == PLAYER_PLAYING;
}

// The two members' check: the result and the member it stopped at.
uint8_t DSFPartyEnterCheck(int partyNumber, int& failed)
{
    failed = -1;
    const PARTY_DATA* p = gParty.Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return DSF_PARTY_CHANGED;
    for (int slot = 0; slot < 2; ++slot)
    {
        const int member = p->Number[slot];
        if (!gObjIndexInRange(member))
            continue;
        const OBJECT_DATA& o = gObj[member];
        failed = member;
        if (o.PartyNumber != partyNumber)
            return DSF_PARTY_CHANGED;
        if (o.Level + o.mLevel < g_DevilSquareFinal.MinLevel)
            return DSF_LEVEL;
        if (CDevilSquareFinal::IsWearingTransformRing(member))
            return DSF_RING;
        if (o.m_IfState.use != 0 && o.m_IfState.type != kTournamentWindow)
            return DSF_WINDOW;
        if (o.PkLevel > 3)
            return DSF_PK;
        if (gObjIndexInRange(o.DuelPartner))
            return DSF_DUEL;
        if (o.lpUserData != nullptr && o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->WarState != 0)
            return DSF_GUILD_WAR;
    }
    failed = -1;
    return DSF_OK;
}

void ClearRegistration(int partyNumber)
{
    g_DevilSquareFinal.RemoveTeamByParty(partyNumber);
    CDevilSquareFinal::ClearPartyAuthDSF(partyNumber);
}

// Both members' home names and server codes, for the standings of the semi-final and final days.
bool QualifiedPair(const PARTY_DATA& p, int dayType)
{
    char names[2][11] = {};
    uint16_t servers[2] = {};
    for (int slot = 0; slot < 2; ++slot)
    {
        const int member = p.Number[slot];
        if (!gObjIndexInRange(member) || gObj[member].lpUserData == nullptr)
            return false;
        const OBJECT_DATA& o = gObj[member];
        const std::string home = CharAliasListGetName(o.lpUserData->CharAliasList, o.Name);
        std::memcpy(names[slot], home.c_str(), std::min<size_t>(home.size(), 10));
        servers[slot] = static_cast<uint16_t>(CharAliasListGetServerCode(o.lpUserData->CharAliasList, o.Name));
    }
    return dayType == 2 ? g_DevilSquareFinal.IsLeagueQualifiedPair(names[0], names[1], servers[0], servers[1])
                        : g_DevilSquareFinal.IsSemiFinalQualifiedPair(names[0], names[1], servers[0], servers[1]);
}
}

void CGReqDSFEnter(int index)
{
    if (!IsPlayingUserOrBot(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const Who w = WhoIs(o);
    CDevilSquareFinal& dsf = g_DevilSquareFinal;
    const auto refuse = [&](uint8_t result) { SendAnswer(index, 0x01, 17, result, o.Name); };
    if (dsf.Enable == 0 || dsf.State != DSF_STATE_NONE || dsf.DoorsOpen == 0)
        return refuse(DSF_NOT_OPEN);
    const int party = o.PartyNumber;
    if (gParty.GetRorenMarketUserCount(party) != 2)
    {
        gLog.LogAdd("[DSF][CGReqDSFEnter][%s][%s][%s][%d] EnterError : Party User is not in RorenMarket", w.account,
                    w.home.c_str(), w.name, w.server);
        return refuse(DSF_NOT_AT_MARKET);
    }
    if (gParty.GetPartyPkLevel(party) >= 5)
        return refuse(DSF_PK);
    int failed = -1;
    if (const uint8_t result = DSFPartyEnterCheck(party, failed); result != DSF_OK)
    {
        // Both learn who stopped the entry: the requester and the member who failed the check.
        const char* name = gObjIndexInRange(failed) ? gObj[failed].Name : o.Name;
        SendAnswer(index, 0x01, 17, result, name);
        if (gObjIndexInRange(failed) && failed != index)
            SendAnswer(failed, 0x01, 17, result, name);
        return;
    }
    if (dsf.IsUserInTeam(index))
        dsf.RemoveTeamByUser(index);
    const PARTY_DATA* p = gParty.Get(party);
    const int dayType = dsf.DayType;
    if (dayType < 1 || dayType > 3 || p == nullptr)
        return;
    if (dayType > 1 && !QualifiedPair(*p, dayType))
        return refuse(dayType == 2 ? DSF_NOT_SEMI_FINALIST : DSF_NOT_FINALIST);
    const int place = dsf.FindFreeTeam();
    if (place < 0)
        return refuse(DSF_NO_PLACE);
    gLog.LogAdd("[DSF] Party Number %d find Empty Party Slot:%d", party, place);
    if (const uint8_t code = dsf.RegisterTeam(static_cast<uint8_t>(place), static_cast<uint8_t>(dayType), party,
                                              index);
        code != 0)
    {
        gLog.LogAdd("[DSF][CGReqDSFEnter][%s][%s][%s][%d] ERROR code:%d", w.account, w.home.c_str(), w.name, w.server,
                    code);
        return refuse(DSF_ERROR);
    }
    if (!gParty.IsParty(party))
        return refuse(DSF_PARTY_CHANGED);
    for (int slot = 0; slot < 2; ++slot)
        if (IsPlayingUserOrBot(p->Number[slot]))
            SendAnswer(p->Number[slot], 0x01, 17, DSF_OK, o.Name);
    gLog.LogAdd("[DSF][CGReqDSFEnter][%s][%s][%s][%d] Request DSF Enter Success And Ask To Party Member, DSFType : %d",
                w.account, w.home.c_str(), w.name, w.server, dayType);
}

void GDReqCanPartyEnter(int index)
{
    OBJECT_DATA* user = DsfPlayingUser(index);
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    const Who w = WhoIs(o);
    gLog.LogAdd("[DSF][GDReqCanPartyEnter][%s][%s][%s][%d] DSF Enter Request", w.account, w.home.c_str(), w.name,
                w.server);
    if (o.PartyNumber < 0)
        return DsfSendEntryAnswer(index, 1);
    const PARTY_DATA* p = gParty.Get(o.PartyNumber);
    if (p == nullptr || p->Count == 0 || p->Number[0] != index || p->DbNumber[0] != o.DBNumber)
        return DsfSendEntryAnswer(index, 3);
    if (p->Count != 2)
        return DsfSendEntryAnswer(index, 4);
    CanEnterRequest frame{};
    frame.h.set(0xFD, 0x00, sizeof(frame));
    frame.index = index;
    char* accounts[2] = {frame.account1, frame.account2};
    char* names[2] = {frame.name1, frame.name2};
    for (int slot = 0; slot < 2; ++slot)
    {
        const int member = p->Number[slot];
        if (member <= 0 || !gObjIndexInRange(member))
            continue;
        std::memcpy(accounts[slot], gObj[member].AccountID, 10);
        std::memcpy(names[slot], gObj[member].Name, 10);
    }
    frame.dayType = static_cast<uint8_t>(g_DevilSquareFinal.GetTournamentDayType());
    const std::tm now = platform::LocalTime(static_cast<std::time_t>(platform::Now()));
    frame.year = now.tm_year + 1900;
    frame.month = static_cast<uint8_t>(now.tm_mon + 1);
    frame.day = static_cast<uint8_t>(now.tm_mday);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}

void CGReqDSFCanPartyEnter(const uint8_t* /*packet*/, int /*length*/, int index)
{
    GDReqCanPartyEnter(index);
}

void CGReqAcceptEnterDSF(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[DSF] agreement of %d bytes refused (5 expected)", length);
        return;
    }
    if (!IsPlayingUserOrBot(index) || gObj[index].CloseCount >= 0)
        return;
    OBJECT_DATA& o = gObj[index];
    const Who w = WhoIs(o);
    const int party = o.PartyNumber;
    PARTY_DATA* p = gParty.Get(party);
    if (!gParty.IsParty(party) || p == nullptr)
    {
        gLog.LogAdd("[DSF][CGReqAcceptEnterDSF][%s][%s][%s][%d] reqman is not party Error", w.account, w.home.c_str(),
                    w.name, w.server);
        ClearRegistration(party);
        return;
    }
    const auto toBoth = [&](uint8_t result, const char* name) {
        for (int slot = 0; slot < 2; ++slot)
            if (IsPlayingUserOrBot(p->Number[slot]))
                SendAnswer(p->Number[slot], 0x02, 16, result, name);
    };
    if (packet[4] == 1)
    {
        gLog.LogAdd("[DSF][CGReqAcceptEnterDSF][%s][%s][%s][%d] Enter Cancel...", w.account, w.home.c_str(), w.name,
                    w.server);
        ClearRegistration(party);
        return toBoth(DSF_CANCELLED, o.Name);
    }
    gLog.LogAdd("[DSF][CGReqAcceptEnterDSF][%s][%s][%s][%d] Enter OK...", w.account, w.home.c_str(), w.name, w.server);
    int own = -1;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] == index)
            own = slot;
    if (own < 0)
    {
        gLog.LogAdd("[DSF][CGReqAcceptEnterDSF][%s][%s][%s][%d] Internal Error!!!", w.account, w.home.c_str(), w.name,
                    w.server);
        return SendAnswer(index, 0x02, 16, DSF_ERROR, o.Name);
    }
    p->AuthDSF[own] = 1;
    int agreed = 0;
    for (int8_t a : p->AuthDSF)
        agreed += a != 0 ? 1 : 0;
    if (agreed != gParty.GetRorenMarketUserCount(party) || agreed != 2)
    {
        gLog.LogAdd("[DSF[CGReqAcceptEnterDSF][%s][%s][%s][%d] Party Enter Agree AgreeCnt:%d", w.account,
                    w.home.c_str(), w.name, w.server, agreed);
        return;
    }
    int failed = -1;
    if (const uint8_t result = DSFPartyEnterCheck(party, failed); result != DSF_OK)
    {
        toBoth(result, gObjIndexInRange(failed) ? gObj[failed].Name : o.Name);
        ClearRegistration(party);
        return;
    }
    for (int slot = 0; slot < 2; ++slot)
    {
        const int member = p->Number[slot];
        if (!IsPlayingUserOrBot(member))
            continue;
        OBJECT_DATA& m = gObj[member];
        const Who mw = WhoIs(m);
        const int place = g_DevilSquareFinal.FindTeamOfParty(party);
        if (place < 0)
        {
            gLog.LogAdd("[DSF][Find_ExistingPartyInfo][%s][%s][%s][%d] ERROR bReturn:%d, mapnumber:%d, btSlotNum:%d ",
                        mw.account, mw.home.c_str(), mw.name, mw.server, 254, m.MapNumber.Value(), place);
            return;
        }
        gLog.LogAdd("[DSF] Party Number %d find Party Slot:%d", party, place);
        if (g_DevilSquareFinal.Enter_DSF(member, static_cast<uint8_t>(place)) == 1)
        {
            SendAnswer(member, 0x02, 16, DSF_OK, m.Name);
            m.MapNumber = kArenaMap;
            gObjMoveGate(member, kArenaGate);
            gLog.LogAdd("[DSF][CGReqAcceptEnterDSF][%s][%s][%s][%d] Enter DSF - PartyNo:%d, btSlotNum:%d ",
                        mw.account, mw.home.c_str(), mw.name, mw.server, party, place);
            continue;
        }
        g_DevilSquareFinal.RemoveTeamByParty(party);
        gLog.LogAdd("[DSF][CGReqAcceptEnterDSF][%s][%s][%s][%d] Enter Error bReturn:%d, mapnumber:%d, btSlotNum:%d ",
                    mw.account, mw.home.c_str(), mw.name, mw.server, 0, m.MapNumber.Value(), place);
    }
}

void CGReqDSFGoFinalParty(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[DSF] team list request of %d bytes refused (5 expected)", length);
        return;
    }
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || !IsPlayingUserOrBot(index) || gObj[index].CloseCount >= 0)
        return;
    const int type = packet[4];
    int first = 0;
    int last = -1;
    if (type == 2)
        last = DSF_LEAGUE_PAIRS - 1;
    else if (type == 3)
    {
        first = DSF_LEAGUE_PAIRS;
        last = DSF_LEAGUE_PAIRS + DSF_SEMI_FINAL_PAIRS - 1;
    }
    else if (type == 4)
        first = last = DSF_LEAGUE_PAIRS + DSF_SEMI_FINAL_PAIRS;
    std::vector<uint8_t> frame(8, 0);
    int count = 0;
    for (int r = first; r <= last; ++r)
    {
        const DSF_QUALIFIED_PAIR& pair = g_DevilSquareFinal.StandingRecord(r);
        if (pair.Rank == 0)
            continue;
        uint8_t entry[40] = {};
        std::memcpy(entry, &pair, 22);
        entry[26] = pair.Rank;
        entry[27] = pair.Stage;
        std::memcpy(entry + 28, &pair.Points, 4);
        frame.insert(frame.end(), entry, entry + sizeof(entry));
        ++count;
    }
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size() & 0xFF);
    frame[3] = 0xDB;
    frame[4] = 0x03;
    frame[5] = count == 0 ? 100 : 0;
    frame[6] = static_cast<uint8_t>(count);
    frame[7] = static_cast<uint8_t>(type);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
    const Who w = WhoIs(gObj[index]);
    gLog.LogAdd("[DSF][CGReqDSFGoFinalParty][%s][%s][%s][%d] ReqType:%d, ResultCount:%d", w.account, w.home.c_str(),
                w.name, w.server, type, count);
}

void CGReqDSFSchedule(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (IsPlayingUserOrBot(index) && gObj[index].MapNumber == DSF_MARKET_MAP)
        g_DevilSquareFinal.SendScheduleInfo(index);
}

void GDReqGetReward(const uint8_t* /*packet*/, int /*length*/, int index)
{
    g_DevilSquareFinal.GDReqGetReward(index);
}

OBJECT_DATA* DsfPlayingUser(int index)
{
    return IsPlayingUserOrBot(index) ? &gObj[index] : nullptr;
}

void DsfSendEntryAnswer(int index, uint8_t result)
{
    uint8_t frame[17] = {0xC1, 17, 0xDB, 0x01, result};
    std::memcpy(frame + 5, gObj[index].Name, 10);
    ClientPacketSend(index, frame, sizeof(frame));
}

// The NPC talk handlers of the mix windows, the fixed shop, the event and service NPCs and the castle NPCs.
#include "world/handlers/client/npc_talk_handlers.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/data/world_state.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/santa_village.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/crown_senders.h"
#include "world/base/data_text.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/handlers/client/guild_checks.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/gens_system.h"
#include "world/social/new_pvp.h"
#include "world/wire/client/party.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace npc_talk
{
namespace
{
constexpr int kInterfaceShop = 3;
constexpr int kInterfaceGuildCreate = 5;
constexpr int kInterfaceMix = 7;
constexpr int kInterfaceEventChip = 9;
constexpr int kInterfaceWindow = 12;
constexpr int kInterfaceChaosMachine = 13;
constexpr int kSiegeRunning = 7;
constexpr int kInterfaceAttackWeapon = 15;
constexpr int kInterfaceDefenceWeapon = 16;
constexpr int kCrownReach = 3;
constexpr int kCrownGuardian = 283;
constexpr int kCastleMap = 30;
constexpr int kInventoryScan = 204;
constexpr int kDevilSquareOff = 3;

void SendMixTax(const OBJECT_DATA& user)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xB2, 0x1A, 1, static_cast<uint8_t>(g_CastleSiegeSync.GetMixTaxRate(user.m_Index))};
    ClientPacketSend(user.m_Index, frame, sizeof frame);
}

void LogItems(const OBJECT_DATA& user)
{
    gObjLogInventoryItems(&user, 0);
    gObjLogWarehouseItems(&user);
}

// The mix box: its state byte cleared, an inventory transaction and the item logs.
void OpenMixBox(OBJECT_DATA& user)
{
    user.ChaosMixRequested = 0;
    gObjInventoryTransaction(user.m_Index);
    LogItems(user);
}

bool RefusedForShop(const OBJECT_DATA& user, const char* line)
{
    if (user.PersonalShopOpen == 0)
        return false;
    gLog.LogAdd(line, user.AccountID, user.Name);
    GCNoticeSend(gLanguage.GetText(112), user.m_Index, 1);
    return true;
}

bool HasItem(const OBJECT_DATA& user, std::initializer_list<int> codes)
{
    for (int pos = 0; pos < kInventoryScan; ++pos)
        for (const int code : codes)
            if (user.pInventory[pos].IsItem() && user.pInventory[pos].m_Code == code)
                return true;
    return false;
}
} // namespace

bool Playing(const OBJECT_DATA& user)
{
    return gObjIndexInRange(user.m_Index) && user.Connected == PLAYER_PLAYING;
}

void SetInterface(OBJECT_DATA& user, int type)
{
    user.m_IfState.use = 1;
    user.m_IfState.type = static_cast<uint32_t>(type);
}

void SendShortNotice(const OBJECT_DATA& user, int16_t value)
{
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF3, 0x40);
    w.Put<int16_t>(value).Put<uint8_t>(0);
    w.Finish();
    ClientPacketSend(user.m_Index, w.Data(), static_cast<int>(w.Size()));
}

void SendTalkAnswer(const OBJECT_DATA& user, uint8_t window, const uint8_t* extra)
{
    uint8_t frame[11] = {0xC3, 0x0B, 0x30, window};
    if (extra != nullptr)
        std::memcpy(frame + 4, extra, 7);
    ClientPacketSend(user.m_Index, frame, sizeof frame);
}

void NpcSay(const OBJECT_DATA& npc, const OBJECT_DATA& user, int message)
{
    GCChatTargetSend(npc.m_Index, gLanguage.GetText(message), user.m_Index);
}

int ChaosMachine(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (gConfigArdo.EnableChaosMachine == 0 || RefusedForShop(user, "[%s][%s] is Already Opening PShop, ChaosBox Failed"))
        return 1;
    SetInterface(user, kInterfaceChaosMachine);
    SendMixTax(user);
    SendTalkAnswer(user, 0x07, gConfigArdo.DQChaosSuccessRateLevel);
    OpenMixBox(user);
    gLog.LogAdd("[%s][%s] Open Chaos Box", user.AccountID, user.Name);
    return 1;
}

int MixWindow375(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (gConfigArdo.EnableChaosMachine == 0 || RefusedForShop(user, "[%s][%s] is Already Opening PShop, ChaosBox Failed"))
        return 1;
    SetInterface(user, kInterfaceMix);
    SendTalkAnswer(user, 0x15);
    LogItems(user);
    return 1;
}

int MixBoxWindow(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    SetInterface(user, kInterfaceMix);
    OpenMixBox(user);
    SendMixTax(user);
    switch (npc.Class)
    {
    case 453:
        SendTalkAnswer(user, 0x18);
        gLog.LogAdd("[SeedResearcher][%s][%s] Open Chaos Box", user.AccountID, user.Name);
        return 1;
    case 579:
        SendTalkAnswer(user, 0x26);
        gLog.LogAdd("[LuckyItem Master][%s][%s] Open Chaos Box", user.AccountID, user.Name);
        return 0;
    default:
        SendTalkAnswer(user, 0x17);
        return 1;
    }
}

int PentagramMix(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (g_PentagramMixSystem.OpenPentagramMix(user.m_Index))
        user.ChaosMixRequested = 0;
    return 1;
}

int DuelGatekeeper(OBJECT_DATA&, OBJECT_DATA& user)
{
    g_NewPVP.SendChannelList(user.m_Index);
    SetInterface(user, kInterfaceWindow);
    SendTalkAnswer(user, 0x21);
    return 1;
}

int FixedShop(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    const uint8_t answer[6] = {0xC3, 0x06, 0x30, 0x00, 0x27, 0x00};
    ClientPacketSend(user.m_Index, answer, sizeof answer);
    constexpr uint8_t kPositions[5] = {0, 2, 4, 6, 24};
    uint8_t list[71] = {0xC2, 0x00, 71, 0x31, 0, 5};
    for (int i = 0; i < 5; ++i)
    {
        list[6 + 13 * i] = kPositions[i];
        ItemInfoEncodeRaw(list + 7 + 13 * i, 13 * 512 + 71 + i, 0, 0, 0, 0, 1, 0, 0, 0, 0, nullptr, 0);
    }
    ClientPacketSend(user.m_Index, list, sizeof list);
    SetInterface(user, kInterfaceShop);
    // The talk target is an object index: the shop NPC itself, not its class.
    user.TargetNpcNumber = static_cast<int16_t>(npc.m_Index);
    return 1;
}

// The doppelganger's NPCs (540, 723) and its two treasure boxes (541, 542), for a playing user whose close
// countdown has not begun.
namespace
{
bool MayTalkToDoppelganger(const OBJECT_DATA& user)
{
    return Playing(user) && user.CloseCount < 0;
}
}

int DoppelgangerNpc(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (MayTalkToDoppelganger(user))
        g_DoppleganerEvent.PlatformLugardAct(user.m_Index);
    return 1;
}

int DoppelgangerMiddleBox(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (MayTalkToDoppelganger(user))
        g_DoppleganerEvent.MiddleTreasureBoxOpen(npc.m_Index, user.m_Index);
    return 1;
}

int DoppelgangerLastBox(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (MayTalkToDoppelganger(user))
        g_DoppleganerEvent.LastTreasureBoxOpen(npc.m_Index, user.m_Index);
    return 1;
}

int DevilSquareNpc(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (gWorldState.devilSquare.State == kDevilSquareOff)
        return 1;
    if (!HasItem(user, {14 * 512 + 19, 13 * 512 + 46}))
    {
        SendShortNotice(user, 513);
        return 1;
    }
    if (gWorldState.devilSquare.State != 1)
    {
        SendShortNotice(user, 769);
        return 1;
    }
    SendTalkAnswer(user, 0x04);
    SetInterface(user, kInterfaceWindow);
    return 1;
}

int OutlawWarning(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (gWorldState.devilSquare.State != kDevilSquareOff)
        SendShortNotice(user, 1537);
    const int level = user.PartyNumber >= 0 ? gParty.GetPartyPkLevel(user.PartyNumber) : user.PkLevel;
    if (level < 5)
        return 0;
    const PKSettings& pk = gConfigread;
    if (npc.OutlawWarnedUser == user.m_Index && !pk.OutlawWarningSilent && user.PkLevel >= 5)
    {
        NpcSay(npc, user, 34 + platform::rand() % 3);
        npc.OutlawWarnedUser = -1;
        return 1;
    }
    if (user.PkLevel < 4)
        return 0;
    const int kills = user.PkCount;
    int64_t left = kills >= 1 && kills <= 3 ? pk.OutlawTime[kills - 1]
                                            : int64_t{kills - 3} * pk.OutlawTimePerKill + pk.OutlawTime[2];
    if (left != 0)
        left -= user.PkTime;
    GCChatTargetSend(npc.m_Index, FillDataText(gLanguage.GetText(16), left).c_str(), user.m_Index);
    npc.OutlawWarnedUser = user.m_Index;
    return 1;
}

int JewelMixWindow(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (gConfigArdo.EnableChaosMachine == 0)
        return 1;
    SendTalkAnswer(user, 0x09);
    SetInterface(user, kInterfaceWindow);
    LogItems(user);
    return 1;
}

int LuckyCoinNpc(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (gConfigArdo.LuckyCoinEventOn == 0)
        GCNoticeSend("[LuckyCoin] Event Off", user.m_Index, 1);
    else if (Playing(user) && user.m_IfState.use == 0)
        SendTalkAnswer(user, 0x32);
    return 0;
}

int GuildMaster(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (gConfigArdo.GuildCreate == 0)
    {
        NpcSay(npc, user, 403);
        return 1;
    }
    const USER_DATA* u = user.lpUserData;
    const int faction = u != nullptr ? u->GensInfluence : 0;
    if (user.Type != OBJ_USER || (faction != 1 && faction != 2))
    {
        if (faction > 2)
            gLog.LogAdd("[GensSystem] Error [%s][%s] GensInfluence [%d]", user.AccountID, user.Name, faction);
        GCNoticeSend(gLanguage.GetText(404), user.m_Index, 1);
        return 1;
    }
    if (guild_checks::ArcaWarRunning())
    {
        GCNoticeSend(gLanguage.GetText(405), user.m_Index, 1);
        return 1;
    }
    if (u->GuildNumber > 0)
    {
        NpcSay(npc, user, 48);
        return 1;
    }
    if (user.Level < gConfigArdo.GuildCreateLevel || u->Resets < gConfigArdo.GuildCreateReset ||
        user.GrandResets < gConfigArdo.GuildCreateGrandReset)
    {
        NpcSay(npc, user, 49);
        return 1;
    }
    if (user.m_IfState.use == 0)
    {
        const uint8_t frame[3] = {0xC1, 0x03, 0x54};
        ClientPacketSend(user.m_Index, frame, sizeof frame);
        SetInterface(user, kInterfaceGuildCreate);
    }
    return 1;
}

int EventChipNpc(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (npc.MapNumber == 0)
    {
        uint8_t ask[20] = {0xC1, 0x14, 0xBE, 0x01};
        const int32_t index = user.m_Index;
        std::memcpy(ask + 4, &index, 4);
        std::memcpy(ask + 8, user.AccountID, 10);
        wsKestrinLink.SendPacket(ask, sizeof ask);
        user.EventChipNpc = static_cast<int16_t>(npc.m_Index);
    }
    else if (npc.MapNumber == 2)
    {
        const uint8_t frame[16] = {0xC1, 0x10, 0x94, 0x02};
        ClientPacketSend(user.m_Index, frame, sizeof frame);
    }
    else
        return 0;
    SetInterface(user, kInterfaceEventChip);
    return 1;
}

int SantaVillageNpc(OBJECT_DATA&, OBJECT_DATA& user)
{
    if (!Playing(user) || user.lpUserData == nullptr || user.lpUserData->Resets < g_SantaVillage.MinReset)
        return 1;
    uint8_t visit[24] = {0xC1, 0x18, 0xBE, 0x20};
    std::memcpy(visit + 4, user.AccountID, 10);
    const uint16_t server = static_cast<uint16_t>(gConfigread.ServerCode);
    const int32_t index = user.m_Index;
    std::memcpy(visit + 16, &server, 2);
    std::memcpy(visit + 20, &index, 4);
    wsKestrinLink.SendPacket(visit, sizeof visit);
    return 1;
}

int LastManStandingNpc(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    LmsRegistration rules;
    if (!g_LastManStanding.GetRegistration(rules) || !rules.active || npc.MapNumber != rules.map ||
        npc.X != rules.x || npc.Y != rules.y)
        return 0;
    const int index = user.m_Index;
    const auto say = [&](int message, std::initializer_list<std::string_view> values) {
        gObjSendFormattedNotice(index, "%s", FillDataText(gLanguage.GetText(message), values).c_str());
    };
    if (!rules.open)
        return say(395, {}), 0;
    if (g_LastManStanding.IsRegisteredUser(index))
        return say(396, {}), 0;
    if (user.PartyNumber >= 0)
        return say(397, {}), 0;
    const std::string fee = std::to_string(rules.fee);
    if (rules.itemCount > 0)
    {
        const int carried = gObjInventoryCountItem(index, rules.itemCode, -1);
        if (carried < rules.itemCount)
        {
            const char* name = rules.itemCode >= 0 && rules.itemCode < MAX_ITEM_CODE ? ItemAttribute[rules.itemCode].Name : "";
            return say(398, {std::to_string(rules.itemCount), name}), 0;
        }
        // The fee is compared and the room found before anything is taken, so a refused user keeps his items.
        if (user.Money < rules.fee)
            return say(399, {fee}), 0;
        if (!g_LastManStanding.RegisterUser(index))
            return 0;
        int left = rules.itemCount;
        for (int pos = 0; pos < kInventoryScan && left > 0; ++pos)
            if (user.pInventory[pos].IsItem() && user.pInventory[pos].m_Code == rules.itemCode)
            {
                gObjInventoryDeleteItem(index, pos);
                GCInventoryItemDeleteSend(index, static_cast<uint8_t>(pos), 1);
                --left;
            }
    }
    else
    {
        // Without an item fee the Zen is only asked to be there, never taken.
        if (user.Money < rules.fee)
            return say(401, {fee}), 0;
        if (!g_LastManStanding.RegisterUser(index))
            return 0;
        return say(402, {}), 0;
    }
    user.Money -= rules.fee;
    GCMoneySend(index, static_cast<uint32_t>(user.Money));
    say(400, {});
    return 0;
}

// ---- the boss zones ----
int KanturuEntranceNpc(OBJECT_DATA& /*npc*/, OBJECT_DATA& user)
{
    if (!rules::IsCastleSiegeServer())
        CKanturuEntranceNPC::SendEntranceInfo(user.m_Index);
    return 1;
}
// ---- end of the boss zones ----

namespace
{
bool ConnectedUser(int index)
{
    return gObjIndexInRange(index) && gObjIsConnected(index) && gObj[index].lpUserData != nullptr;
}

// Within the reach of a crown or switch in x and in y, either way.
bool WithinReach(const OBJECT_DATA& user, const OBJECT_DATA& npc)
{
    return std::abs(user.X - npc.X) <= kCrownReach && std::abs(user.Y - npc.Y) <= kCrownReach;
}

bool CrownGuardianStands()
{
    for (int i = 0; i < ObjectFirstUserIndex(); ++i)
        if (gObj[i].Class == kCrownGuardian && gObj[i].MapNumber == kCastleMap && gObj[i].Live != 0 &&
            gObj[i].Connected > PLAYER_EMPTY)
            return true;
    return false;
}

// An attacker of the running siege starts registering at the open crown while both switches are held by his side.
void CrownTalk(const OBJECT_DATA& crown, OBJECT_DATA& user)
{
    CCastleSiege& cs = g_CastleSiege;
    const int index = user.m_Index;
    if (user.CastleSide < 2 || user.CastleInvolved == 0 || !WithinReach(user, crown) || cs.CrownOpen != 1 ||
        cs.CheckUnionGuildMaster(index) == 0 || user.lpUserData == nullptr)
        return;
    const char* guild = user.lpUserData->GuildName;
    if (ConnectedUser(cs.CrownRegistrant))
    {
        if (cs.CrownRegistrant != index)
            GCCrownAccessStateSend(index, 3);
        return;
    }
    const int s1 = cs.SwitchHolder[0], s2 = cs.SwitchHolder[1];
    if (!ConnectedUser(s1) || !ConnectedUser(s2))
    {
        gLog.LogAdd("[CastleSiege] [%s][%s] Failed to Register Castle Crown (GUILD:%s)", user.AccountID, user.Name,
                    guild);
        return;
    }
    if (gObj[s1].CastleSide != user.CastleSide || gObj[s2].CastleSide != user.CastleSide)
    {
        GCCrownAccessStateSend(index, 4);
        gLog.LogAdd("[CastleSiege] [%s][%s] Failed to Register Castle Crown (GUILD:%s) (S1:%s/%s)(S2:%s/%s)",
                    user.AccountID, user.Name, guild, gObj[s1].AccountID, gObj[s1].Name, gObj[s2].AccountID,
                    gObj[s2].Name);
        return;
    }
    cs.CrownRegistrant = index;
    cs.CrownCellX = static_cast<uint8_t>(user.X);
    cs.CrownCellY = static_cast<uint8_t>(user.Y);
    cs.CrownRegisterTick = GetTickCount();
    GCCrownAccessStateSend(index, 0);
    cs.BroadcastCrownHolderGuild(0, guild);
    gLog.LogAdd("[CastleSiege] [%s][%s] Start to Register Castle Crown (GUILD:%s)", user.AccountID, user.Name, guild);
}

// An attacker near a switch takes hold of it unless the crown's guardian statue still stands.
void CrownSwitchTalk(const OBJECT_DATA& sw, OBJECT_DATA& user)
{
    CCastleSiege& cs = g_CastleSiege;
    if (user.CastleSide < 2 || !WithinReach(user, sw) || user.lpUserData == nullptr)
        return;
    if (CrownGuardianStands())
    {
        GCNoticeSend(gLanguage.GetText(201), user.m_Index, 1);
        return;
    }
    int& holder = cs.SwitchHolder[sw.Class == 217 ? 0 : 1];
    if (ConnectedUser(holder))
    {
        if (holder != user.m_Index)
            GCCrownSwitchStateSend(user.m_Index, sw.m_Index, holder, 2);
        return;
    }
    holder = user.m_Index;
    GCCrownSwitchStateSend(user.m_Index, sw.m_Index, -1, 1);
    gLog.LogAdd("[CastleSiege] [%s][%s] Start to Push Castle Crown Switch (GUILD:%s) - CS X:%d/Y:%d", user.AccountID,
                user.Name, user.lpUserData->GuildName, sw.X.Value(), sw.Y.Value());
}
} // namespace

int CastleNpc(OBJECT_DATA& npc, OBJECT_DATA& user)
{
    if (!rules::IsCastleSiegeServer())
        return 1;
    const int index = user.m_Index;
    const bool running = gWorldState.castleSiege.State == kSiegeRunning;
    const bool freeInterface = user.m_IfState.use == 0;
    switch (npc.Class)
    {
    case 219: // gate lever
    {
        if (!freeInterface)
            return 1;
        uint8_t result = 0;
        int gate = -1;
        const bool owner = g_CastleSiege.CheckCastleOwnerMember(index) != 0 ||
                           g_CastleSiege.CheckCastleOwnerUnionMember(index) != 0;
        if ((!running && !owner) || (running && user.CastleSide != 1))
            result = 3;
        else if (gObjIndexInRange(npc.CsGateLeverIndex) && gObj[npc.CsGateLeverIndex].Class == 277)
        {
            result = 1;
            gate = npc.CsGateLeverIndex;
        }
        else
            result = 2;
        const uint8_t frame[7] = {0xC1, 0x07, 0xB2, 0x11, result, static_cast<uint8_t>((gate >> 8) & 0xFF),
                                  static_cast<uint8_t>(gate & 0xFF)};
        ClientPacketSend(index, frame, sizeof frame);
        if (result == 1)
            SetInterface(user, kInterfaceWindow);
        return 1;
    }
    case 220: // hunt-zone guard
    {
        if (!Playing(user) || !freeInterface)
            return 1;
        uint8_t frame[20] = {0xC1, 0x14, 0xB9, 0x03};
        frame[4] = g_CastleSiege.CheckCastleOwnerMember(index) != 0 && user.lpUserData != nullptr &&
                           user.lpUserData->GuildStatus == 128
                       ? 3
                       : g_CastleSiege.CheckCastleOwnerUnionMember(index) != 0 ? 2 : 1;
        frame[5] = gWorldState.castleSiege.HuntZoneOpen != 0 ? 1 : 0;
        const int32_t values[3] = {gWorldState.castleSiege.HuntZoneTax, 300000, 10000};
        std::memcpy(frame + 8, values, sizeof values);
        ClientPacketSend(index, frame, sizeof frame);
        return 1;
    }
    case 223: // the castle owner's NPC
    {
        if (!freeInterface)
            return 1;
        if (running)
            return NpcSay(npc, user, 164), 1;
        const int status = user.lpUserData != nullptr ? user.lpUserData->GuildStatus : -1;
        if (g_CastleSiege.CheckCastleOwnerMember(index) == 0 || (status != 128 && status != 64))
            return NpcSay(npc, user, 165), 1;
        SetInterface(user, kInterfaceWindow);
        uint8_t extra[7] = {};
        if (gConfigArdo.EnableChaosMachine != 0)
        {
            user.CastleInvolved = 0;
            SetInterface(user, kInterfaceMix);
            SendMixTax(user);
            OpenMixBox(user);
            gLog.LogAdd("[%s][%s] Open Chaos Box", user.AccountID, user.Name);
            extra[0] = 1;
        }
        SendTalkAnswer(user, 0x0C, extra);
        return 1;
    }
    case 224: // castle guard
        if (!freeInterface)
            return 1;
        if (running)
            return NpcSay(npc, user, 166), 1;
        SendTalkAnswer(user, 0x0D);
        SetInterface(user, kInterfaceWindow);
        return 1;
    case 216:
        if (Playing(user) && running)
            CrownTalk(npc, user);
        return 1;
    case 217:
    case 218:
        if (Playing(user) && running)
            CrownSwitchTalk(npc, user);
        return 1;
    case 221:
    case 222:
    {
        if (!freeInterface)
            return 1;
        npc.SiegeWeaponUser = index;
        npc.SiegeWeaponUserState = 2;
        const uint8_t kind = npc.Class == 221 ? 1 : 2;
        const uint8_t frame[8] = {0xC1, 0x08, 0xB7, 0x00, 0x01, kind, static_cast<uint8_t>((npc.m_Index >> 8) & 0xFF),
                                  static_cast<uint8_t>(npc.m_Index & 0xFF)};
        ClientPacketSend(index, frame, sizeof frame);
        SetInterface(user, npc.Class == 221 ? kInterfaceAttackWeapon : kInterfaceDefenceWeapon);
        return 1;
    }
    default:
        return 1;
    }
}
} // namespace npc_talk

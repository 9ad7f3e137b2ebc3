#include "world/events/world/nixies_lake.h"

#include "world/events/world/boss_zone_common.h"
#include "common/log.h"
#include "platform/ticks.h"
#include "world/events/world/boss_zone_common.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/monsters/monster_actions.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

CNixiesLakeBossZone g_NixiesLakeBossZone;

namespace
{
constexpr int kBossClass = 746;
constexpr int kBossX = 30;
constexpr int kBossY = 218;
constexpr int kGateIn = 531;
constexpr int kGateOut = 522;
constexpr int kEntryItem = ItemCode(14, 390);
constexpr int kStartNotice = 896;
constexpr int kEndNotice = 897;
constexpr uint32_t kInviteMs = 60000;
constexpr int kNearby = 12;
constexpr COLORREF kBlue = RGB(0, 0, 255);

enum : uint8_t
{
    kSubEnterCheck = 0x01,
    kSubConfirm = 0x02,
    kSubInvite = 0x03,
    kSubInviteResult = 0x04,
    kSubTimeOut = 0x09,
};

void SendSub(int index, uint8_t sub)
{
    const uint8_t frame[4] = {0xC1, 4, 0x76, sub};
    ClientPacketSend(index, frame, sizeof frame);
}

void SendSub(int index, uint8_t sub, uint8_t value)
{
    const uint8_t frame[5] = {0xC1, 5, 0x76, sub, value};
    ClientPacketSend(index, frame, sizeof frame);
}

bool InZone(const OBJECT_DATA& o)
{
    return o.MapNumber == NIXIE_MAP && InNixieZoneBox(o.X, o.Y);
}

// The party of two or more the user is in, else null.
const PARTY_DATA* PartyOf(const OBJECT_DATA& o)
{
    if (o.PartyNumber < 0 || !gParty.IsParty(o.PartyNumber))
        return nullptr;
    const PARTY_DATA* p = gParty.Get(o.PartyNumber);
    return p != nullptr && p->Count >= 2 ? p : nullptr;
}

bool IsLeader(const PARTY_DATA& p, const OBJECT_DATA& o)
{
    return p.Number[0] == o.m_Index && p.DbNumber[0] == o.DBNumber;
}

int EntryItemPosition(const OBJECT_DATA& o)
{
    if (o.pInventory == nullptr)
        return -1;
    for (int pos = INVENTORY_BAG_START; pos < INVENTORY_POSITIONS; ++pos)
        if (o.pInventory[pos].IsItem() && o.pInventory[pos].m_Code == kEntryItem)
            return pos;
    return -1;
}

void LogPartyMemberResult(const OBJECT_DATA& o)
{
    gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Applicant is Party Member . [%d][%s]", o.m_Index, o.Name);
}
}

bool InNixieZoneBox(int x, int y)
{
    return kNixieZoneBox.Holds(x, y);
}

CNixiesLakeBossZone::CNixiesLakeBossZone() = default;

void CNixiesLakeBossZone::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[NixieLake] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("NixBossEvent");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_NIXIE_LAKE);
    Duration = event_xml::Int(root, "EventTime");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[NixieLake]");
}

void CNixiesLakeBossZone::Init()
{
    InitFrame(EVENT_SWITCH_NIXIE_LAKE, [this] {
        DeleteEventObject(ObjectIndex);
        ZoneActive = 0;
        ClearZoneMonsters();
        SyncStartTime();
    });
}

void CNixiesLakeBossZone::Run()
{
    if (InviteDue != 0 && static_cast<int32_t>(GetTickCount() - InviteDue) >= 0)
        SendInviteResult(2);
    RunTwoStateTick(*this);
}

void CNixiesLakeBossZone::ProcState_Waiting()
{
    if (SecondsLeft > 0)
        return;
    EventNoticeToAll(kStartNotice);
    State = 2;
    CNixiesLakeBoss::ResetBossRecord();
    SpawnBoss();
    Arm(Duration * 60);
    ZoneActive = 1;
    EntryState = IsAnyUserInZone() ? NIXIE_ENTRY_TAKEN : NIXIE_ENTRY_OPEN;
}

void CNixiesLakeBossZone::ProcState_Running()
{
    if (SecondsLeft > 0)
        return;
    EventNoticeToAll(kEndNotice);
    State = 1;
    if (gObjIndexInRange(ObjectIndex) && gObj[ObjectIndex].Class == kBossClass)
        gObjDel(ObjectIndex);
    ObjectIndex = -1;
    ZoneActive = 0;
    ClearZoneMonsters();
    SyncStartTime();
}

void CNixiesLakeBossZone::SpawnBoss()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    const int index = PutUpEventObject({NIXIE_MAP, kBossX, kBossY, kBossX, kBossY, 255, kBossClass});
    if (index >= 0)
        ObjectIndex = index;
}

void CNixiesLakeBossZone::ClearZoneMonsters()
{
    gObjForEachInPlayInBox(NIXIE_MAP, kNixieZoneBox, 0, ObjectFirstUserIndex(), [](int i) {
        if (gObj[i].Type == OBJ_MONSTER)
            gObjDel(i);
    });
    gLog.LogAdd("[NixiesLake] Clear Monster");
}

int CNixiesLakeBossZone::IsUserInZoneArea(OBJECT_DATA* obj)
{
    return obj != nullptr && ZoneActive == 1 && obj->Type == OBJ_USER && InZone(*obj) ? 1 : 0;
}

bool CNixiesLakeBossZone::IsAnyUserInZone()
{
    bool any = false;
    gObjForEachInPlayInBox(NIXIE_MAP, kNixieZoneBox, ObjectFirstUserIndex(), ObjectTableCount(), [&](int i) {
        if (gObj[i].Type == OBJ_USER)
            any = true;
    });
    return any;
}

void CNixiesLakeBossZone::CheckUsersInZone()
{
    EntryState = IsAnyUserInZone() ? NIXIE_ENTRY_TAKEN : NIXIE_ENTRY_OPEN;
}

void CNixiesLakeBossZone::BossDie(int /*index*/)
{
    CNixiesLakeBoss::ResetBossRecord();
    ZoneActive = 0;
    EntryState = NIXIE_ENTRY_CLOSED;
    ProcState_Running();
}

void CNixiesLakeBossZone::LeaveBossZone()
{
    // Every user calls this once a minute: no walk to ask first whether the walk below would find anyone.
    if (SecondsLeft >= 1)
        return;
    gObjForEachInPlayInBox(NIXIE_MAP, kNixieZoneBox, ObjectFirstUserIndex(), ObjectTableCount(), [](int i) {
        OBJECT_DATA& o = gObj[i];
        if (o.Type != OBJ_USER)
            return;
        gLog.LogAdd("[NixiesLake][LeaveBossZone] 5minute Time Over Boss Die. get out %s", o.Name);
        gObjMoveGate(i, kGateOut);
        SendSub(i, kSubTimeOut);
    });
}

uint8_t CNixiesLakeBossZone::CheckEnter(int index)
{
    const OBJECT_DATA& o = gObj[index];
    if (o.MapNumber != NIXIE_MAP)
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. No NIXIES LAKE MAP [%d][%s][%d]", index, o.Name,
                    o.MapNumber.Value());
        return 255;
    }
    if (MemberCount != 0 && std::find(std::begin(Applicants), std::end(Applicants), index) == std::end(Applicants))
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Other Character Applies for Nixies Boss Zone already [%d][%s]",
                    index, o.Name);
        return 1;
    }
    if (EntryState == NIXIE_ENTRY_CLOSED)
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Don't Regen Nixies Boss yet");
        return 2;
    }
    if (EntryState == NIXIE_ENTRY_TAKEN)
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Preoccupy Nixies Boss Zone");
        return 1;
    }
    if (EntryItemPosition(o) >= 0)
        return 0;
    const PARTY_DATA* party = PartyOf(o);
    if (party == nullptr || IsLeader(*party, o))
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Applicant has no Item . [%d][%s]", index, o.Name);
        return 3;
    }
    gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Party member has no Item . [%d][%s]", index, o.Name);
    return 4;
}

uint8_t CNixiesLakeBossZone::CheckPartyMembers(int leader)
{
    const OBJECT_DATA& l = gObj[leader];
    const PARTY_DATA* party = PartyOf(l);
    if (party == nullptr)
        return 0;
    for (int slot = 1; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int m = party->Number[slot];
        if (!gObjIndexInRange(m))
            continue;
        const uint8_t result = CheckEnter(m);
        const OBJECT_DATA& o = gObj[m];
        if (o.MapNumber != l.MapNumber)
        {
            gLog.LogAddColor(kBlue, "[NixiesLake][EnterBossZone] Fail. Party member don't exist nearby. [%d][%s][%d]",
                             m, o.Name, o.MapNumber.Value());
            return 6;
        }
        if (gObjCalDistance(&l, &o) > kNearby)
        {
            gLog.LogAddColor(kBlue, "[NixiesLake][EnterBossZone] Fail. Party member don't exist nearby. [%d][%s]", m,
                             o.Name);
            return 6;
        }
        if (result != 0)
            return result;
    }
    return 0;
}

void CNixiesLakeBossZone::EnterBossZone(int index)
{
    if (!PlayingObject(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t r = CheckEnter(index);
    if (const PARTY_DATA* party = PartyOf(o))
    {
        if (!IsLeader(*party, o))
        {
            r = 5;
            LogPartyMemberResult(o);
        }
        else if (r == 0)
            r = CheckPartyMembers(index);
    }
    SendSub(index, kSubEnterCheck, r);
}

void CNixiesLakeBossZone::ConfirmEnter(int index)
{
    if (!PlayingObject(index))
        return;
    if (CheckEnter(index) == 1)
        return;
    if (PartyOf(gObj[index]) != nullptr)
    {
        uint8_t answer = 255;
        if (CheckPartyMembers(index) == 0)
        {
            SendInvitations(index);
            answer = 1;
        }
        SendSub(index, kSubConfirm, answer);
        return;
    }
    // A player the gate did not take leaves the zone open to the next.
    if (MoveIntoZone(index))
        EntryState = NIXIE_ENTRY_TAKEN;
}

void CNixiesLakeBossZone::SendInvitations(int leader)
{
    const PARTY_DATA* party = PartyOf(gObj[leader]);
    std::fill(std::begin(Applicants), std::end(Applicants), -1);
    std::fill(std::begin(Answered), std::end(Answered), uint8_t{0});
    Applicants[0] = leader;
    Answered[0] = 1;
    MemberCount = party->Count;
    Accepted = 1;
    InviteDue = GetTickCount() + kInviteMs;
    for (int slot = 1; slot < MAX_PARTY_MEMBERS && party->Number[slot] >= 0; ++slot)
    {
        Applicants[slot] = party->Number[slot];
        SendSub(Applicants[slot], kSubInvite);
    }
}

void CNixiesLakeBossZone::AnswerEnterInvite(const uint8_t* packet, int index)
{
    if (!PlayingObject(index))
        return;
    std::lock_guard<std::mutex> lock(entryLock_);
    if (MemberCount == 0)
        return;
    // Only an invited member answers, and only once; anybody else's answer would decide for the party.
    const auto* slot = std::find(std::begin(Applicants) + 1, std::end(Applicants), index);
    if (slot == std::end(Applicants) || Answered[slot - std::begin(Applicants)] != 0)
    {
        gLog.LogAddColor(LOG_RED, "[NixiesLake][EnterBossZone] Refused an invitation answer from outside it. [%d][%s]",
                         index, gObj[index].Name);
        return;
    }
    Answered[slot - std::begin(Applicants)] = 1;
    if (packet[4] == 1)
    {
        if (++Accepted >= MemberCount)
        {
            EnterParty();
            SendInviteResult(1);
        }
        return;
    }
    SendInviteResult(0);
    gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Reject Invite. %s", gObj[index].Name);
}

void CNixiesLakeBossZone::SendInviteResult(uint8_t result)
{
    for (const int a : Applicants)
        if (PlayingObject(a))
            SendSub(a, kSubInviteResult, result);
    MemberCount = Accepted = 0;
    InviteDue = 0;
    std::fill(std::begin(Applicants), std::end(Applicants), -1);
    std::fill(std::begin(Answered), std::end(Answered), uint8_t{0});
}

void CNixiesLakeBossZone::EnterParty()
{
    const int leader = Applicants[0];
    if (!PlayingObject(leader))
        return;
    const OBJECT_DATA& l = gObj[leader];
    const uint8_t r = CheckEnter(leader);
    if (const PARTY_DATA* party = l.PartyNumber >= 0 && gParty.IsParty(l.PartyNumber) ? gParty.Get(l.PartyNumber)
                                                                                          : nullptr)
    {
        if (!IsLeader(*party, l))
        {
            LogPartyMemberResult(l);
            return;
        }
        if (r != 0)
            return;
        if (!VerifyParty(leader))
        {
            gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Etc . [%d][%s]", leader, l.Name);
            return;
        }
    }
    else if (r != 0)
        return;
    bool moved = false;
    for (int i = 0; i < MemberCount && i < 5; ++i)
        moved = MoveIntoZone(Applicants[i]) || moved;
    if (moved)
        EntryState = NIXIE_ENTRY_TAKEN;
}

bool CNixiesLakeBossZone::VerifyParty(int leader)
{
    const OBJECT_DATA& l = gObj[leader];
    const PARTY_DATA* party = gParty.Get(l.PartyNumber);
    bool same = party->Count == MemberCount;
    for (int slot = 0; same && slot < MAX_PARTY_MEMBERS; ++slot)
        if (party->Number[slot] >= 0 &&
            std::find(std::begin(Applicants), std::end(Applicants), party->Number[slot]) == std::end(Applicants))
            same = false;
    if (!same)
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Change Party Info. ");
        return false;
    }
    for (int i = 1; i < MemberCount && i < 5; ++i)
    {
        const int m = Applicants[i];
        if (!PlayingObject(m))
            return false;
        const OBJECT_DATA& o = gObj[m];
        uint8_t b = CheckEnter(m);
        if (o.MapNumber != l.MapNumber)
        {
            b = 6;
            gLog.LogAddColor(kBlue, "[NixiesLake][EnterBossZone] Fail. Party member don't exist nearby. [%d][%s][%d]",
                             m, o.Name, o.MapNumber.Value());
        }
        else if ((o.X != l.X || o.Y != l.Y) &&
                 static_cast<int>(std::sqrt(static_cast<double>((o.X - l.X) * (o.X - l.X) + (o.Y - l.Y) * (o.Y - l.Y)))) >
                     kNearby)
        {
            b = 6;
            gLog.LogAddColor(kBlue, "[NixiesLake][EnterBossZone] Fail. Party member don't exist nearby. [%d][%s]", m,
                             o.Name);
        }
        if (b != 0)
        {
            gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Etc. [%d][%s][%d]", m, o.Name, b);
            return false;
        }
    }
    return true;
}

bool CNixiesLakeBossZone::MoveIntoZone(int index)
{
    OBJECT_DATA& o = gObj[index];
    uint8_t answer = 255;
    const int pos = EntryItemPosition(o);
    if (pos < 0)
    {
        SendSub(index, kSubConfirm, answer);
        return false;
    }
    if (gObjMoveGate(index, kGateIn) == 0)
    {
        gLog.LogAdd("[NixiesLake][EnterBossZone] Fail. Error gObjMoveGate [%d][%s]", index, o.Name);
        SendSub(index, kSubConfirm, answer);
        return false;
    }
    CItem& item = o.pInventory[pos];
    item.m_Durability -= 1.0f;
    if (item.m_Durability > 0.0f)
        GCItemDurabilityChangeSend(index, static_cast<uint8_t>(pos), static_cast<uint8_t>(item.m_Durability), 0);
    else
    {
        gObjInventoryDeleteItem(index, pos);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(pos), 1);
    }
    gLog.LogAdd("[NixiesLake][EnterBossZone] Success [%d][%s][%d]", index, o.Name, o.Class);
    answer = 0;
    SendSub(index, kSubConfirm, answer);
    return true;
}

void NixiesLakeOnUserSecond(OBJECT_DATA& obj)
{
    constexpr int kBossZoneCheckSeconds = 60;
    ++obj.BossZoneSeconds;
    if (obj.BossZoneSeconds % kBossZoneCheckSeconds == 0 && g_NixiesLakeBossZone.SecondsLeft <= 0)
    {
        obj.BossZoneSeconds = 0;
        g_NixiesLakeBossZone.LeaveBossZone();
    }
}

std::optional<EventSaysYes> NixiesLakeInBossZone(OBJECT_DATA& obj)
{
    return YesWhen(g_NixiesLakeBossZone.IsUserInZoneArea(&obj) == 1);
}

void NixiesLakeOnDeathMessage(MonsterDeathMessage& message)
{
    const OBJECT_DATA& o = message.monster;
    if (o.Class == 747)
    {
        gLog.LogAdd("[NixieLake] BOSS ZONE Remove Restrict Stone");
        CNixiesLakeBoss::RemoveRestrictStone(o.m_Index);
    }
    else if (o.Class == 746)
    {
        gLog.LogAdd("[NixieLake] Boss Monster Die");
        g_NixiesLakeBossZone.BossDie(o.m_Index);
    }
}

void NixiesLakeOnEventMessage(OBJECT_DATA& obj, int code, int sender, int parameter)
{
    if (code == MONSTER_MSG_NIXIE)
        CNixiesLakeBoss::MessageProc(obj.m_Index, sender, parameter);
    else if (code == MONSTER_MSG_NIXIE_DEATH)
        CNixiesLakeBoss::ApplyDebuffInstanceDeath(obj.m_Index, sender);
}

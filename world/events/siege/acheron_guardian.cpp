// The Acheron guardian event: its file, its states from the start time to the channel close, the obelisk of
// the run with the monsters of its element, the reward of the destroyer and the entry request.
#include "world/events/siege/acheron_guardian.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/drops/event_item_bags.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/item.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/wire/item_create.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/user_data.h"
#include "world/data/moments.h"

#include <pugixml.hpp>

#include <cstdio>

CAcheronGuardianEvent g_AcheronGuardianEvent;

namespace
{
constexpr int kObeliskClassBase = 626;
constexpr int kEntryGate = 426;
constexpr int kTownGate = 27;
// Text 584 of the language file names another message here; the destroyer's announcement has its own number.
constexpr int kTextDestroyed = 589;

struct LoadStop
{
};

void Refuse(const char* line)
{
    gLog.MsgBox("%s", line);
    throw LoadStop{};
}

bool Alive(int index)
{
    return gObjIndexInRange(index) && gObj[index].Live != 0;
}
} // namespace

CAcheronGuardianEvent::CAcheronGuardianEvent()
{
    for (auto& g : Groups)
        g.Members.fill(-1);
}

void CAcheronGuardianEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "Error loading %s file (%s)"))
        return;
    const pugi::xml_node root = doc.child("AcheronGuardianEvent");
    Enable = EventSwitchOn(EVENT_SWITCH_ACHERON_GUARDIAN) && event_xml::Flag(root, "Enable") ? 1 : 0;
    Duration = root.attribute("Duration").as_int();
    ChannelClose = root.attribute("ChannelClose").as_int();
    arca::ReadActiveDays(root.child("ActiveDay"), ActiveDay);
    OpenTimes.clear();
    for (const pugi::xml_node row : root.child("Schedule").children("Start"))
        OpenTimes.push_back({row.attribute("Hour").as_int(), row.attribute("Minute").as_int(), 0});
    try
    {
        for (auto& o : Obelisks)
            o = AcheronObelisk{};
        for (const pugi::xml_node row : root.child("ObeliskInformation").children("Obelisk"))
        {
            const int index = row.attribute("Index").as_int();
            if (index < 0 || index >= ACHERON_OBELISKS)
                Refuse("[AcheronGuardian][MonsterGroupRegen] Invalid Obelisk groupNumber");
            AcheronObelisk& o = Obelisks[static_cast<size_t>(index)];
            o.Group = index;
            o.Map = row.attribute("MapNumber").as_int();
            o.X = row.attribute("PosX").as_int();
            o.Y = row.attribute("PosY").as_int();
        }
        for (auto& g : Groups)
        {
            g = AcheronMonsterGroup{};
            g.Members.fill(-1);
        }
        for (const pugi::xml_node row : root.child("MonsterGroupInformation").children("Monster"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ACHERON_GROUPS)
                Refuse("[AcheronGuardian][MonsterGroupRegen] Invalid Monster groupNumber");
            AcheronMonsterGroup& g = Groups[static_cast<size_t>(group)];
            g.Group = group;
            g.Map = row.attribute("MapNumber").as_int();
            g.Count = row.attribute("Count").as_int();
            g.RegenMinutes = row.attribute("RegenTime").as_int();
        }
        for (const pugi::xml_node row : root.child("MonsterGroupSpawn").children("Spawn"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ACHERON_GROUPS)
                Refuse("[AcheronGuardian][MonsterGroupRegen] Invalid Monster groupNumber");
            auto& boxes = Groups[static_cast<size_t>(group)].Boxes;
            if (boxes.size() < ACHERON_GROUP_BOXES)
                boxes.push_back(arca::ReadBox(row));
        }
        for (const pugi::xml_node row : root.child("MonsterGroupMember").children("Monster"))
        {
            const int group = row.attribute("Group").as_int();
            if (group < 0 || group >= ACHERON_GROUPS || Groups[static_cast<size_t>(group)].Boxes.empty())
            {
                gLog.MsgBox("[AcheronGuardianEvent][MonsterGroupRegen] Invalid groupNumber(%d)", group);
                throw LoadStop{};
            }
            auto& kinds = Groups[static_cast<size_t>(group)].Kinds;
            if (kinds.size() >= ACHERON_GROUP_KINDS)
                Refuse("[AcheronGuardianEvent][MonsterGroupRegen] Out of Max MonsterKindIndex");
            kinds.push_back({row.attribute("Index").as_int(), row.attribute("SpawnSeq").as_int(),
                             row.attribute("Element").as_int()});
        }
    }
    catch (const LoadStop&)
    {
    }
}

int CAcheronGuardianEvent::IsActiveToday() const
{
    return arca::ActiveToday(ActiveDay);
}

void CAcheronGuardianEvent::SendPlayFlag(int flag)
{
    const auto group = static_cast<uint16_t>(arca::ServerGroup());
    const uint8_t frame[8] = {0xC1, 0x08, 0xF8, 0xF0, static_cast<uint8_t>(group & 0xFF),
                              static_cast<uint8_t>(group >> 8), static_cast<uint8_t>(flag), 0};
    arca::SendToStorage(frame, sizeof(frame));
}

bool CAcheronGuardianEvent::SecondPassed()
{
    return arca::SecondPassed(Remaining, LastTick);
}

void CAcheronGuardianEvent::Run()
{
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR || Enable == 0)
        return;
    switch (State)
    {
    case 1: return SyncStartTime();
    case 2:
        if (Remaining != -100 && SecondPassed() && Remaining <= 0)
            State = 3;
        return;
    case 3: return ProcState_Start();
    case 4: return ProcState_Playing();
    case 5: return ProcState_ChannelClose();
    case 6: return ProcState_End();
    default: return;
    }
}

void CAcheronGuardianEvent::SyncStartTime()
{
    const int day = platform::LocalNow().tm_wday;
    if (day < 0 || day > 6)
    {
        gLog.LogAdd("[AcheronEvent] Error DayOfWeek -  wDayOfWeek [%d]", day);
        return;
    }
    if (IsActiveToday() != 1 || ObeliskEventsShareToday())
        return;
    if (OpenTimes.empty())
    {
        gLog.LogAdd("[AcheronEvent] No Schedule Time Data - Acheron Event terminated (m_vtArcaBattleOpenTime.empty())");
        return;
    }
    const ArcaOpenTime* next = nullptr;
    const arca::StartFound found = arca::NextStart(OpenTimes, Remaining, next);
    if (found == arca::StartFound::None)
    {
        gLog.LogAdd("[AcheronEvent] No Schedule Time Data - Acheron Event Terminated (bTIME_CHANGED=%d)", 0);
        return;
    }
    if (found == arca::StartFound::PassedToday)
        return;
    LastTick = GetTickCount64();
    State = 2;
    gLog.LogAdd("[AcheronEvent] Sync Start Time. [%lld] min remain (START HOUR:%d, MIN:%d)",
                static_cast<long long>(Remaining / 60000), next->Hour, next->Minute);
}

void CAcheronGuardianEvent::ProcState_Start()
{
    Remaining = static_cast<int64_t>(Duration) * 60000;
    PlayFlag = 1;
    LastTick = GetTickCount64();
    SendPlayFlag(1);
    ChosenGroup = platform::rand() % 3;
    gLog.LogAdd("[AcheronGuardianEvent] Obelisk GroupNum %d", ChosenGroup);
    ShuffleObeliskAttributes();
    CreateObelisk(ChosenGroup);
    MonsterGroupRegen(ChosenGroup, 1, 10);
    const uint64_t now = GetTickCount64();
    for (AcheronMonsterGroup& g : Groups)
        if (g.Group >= 0)
            g.NextRegen = now + static_cast<uint64_t>(g.RegenMinutes) * 60000;
    arca::GroupTextPlain(582);
    State = 4;
}

void CAcheronGuardianEvent::ShuffleObeliskAttributes()
{
    const std::array<int32_t, 5> attributes = arca::ShuffledAttributes();
    for (size_t k = 0; k < attributes.size(); ++k)
    {
        Obelisks[k].Attribute = attributes[k];
        Obelisks[k].MonsterClass = kObeliskClassBase + attributes[k];
    }
}

void CAcheronGuardianEvent::CreateObelisk(int group)
{
    if (group < 0 || group >= ACHERON_OBELISKS)
        return;
    AcheronObelisk& o = Obelisks[static_cast<size_t>(group)];
    const int index = PutUpEventObject({o.Map, o.X, o.Y, o.X, o.Y, 1, o.MonsterClass});
    if (index < 0)
        return;
    OBJECT_DATA& obj = gObj[index];
    obj.Class = static_cast<uint16_t>(o.MonsterClass);
    obj.Live = 1;
    obj.DieRegen = 0;
    obj.RegenOk = 0;
    obj.ElementNumber = o.Attribute;
    o.Object = index;
    gLog.LogAdd("[AcheronGuardianEvent] (%d) Obelisk be created.", index);
}

void CAcheronGuardianEvent::DeleteObelisks()
{
    for (AcheronObelisk& o : Obelisks)
    {
        const int obelisk = o.Object;
        if (!gObjIndexInRange(obelisk))
            continue;
        gObjDel(obelisk);
        gLog.LogAdd("[AcheronGuardianEvent][Obelisk] Delete Monster - %d ", obelisk);
        o.Object = -1;
    }
}

void CAcheronGuardianEvent::MonsterGroupRegen(int group, int spawnSeq, int count)
{
    if (group < 0 || group >= ACHERON_GROUPS)
        return;
    AcheronMonsterGroup& g = Groups[static_cast<size_t>(group)];
    const int n = count == 0 ? g.Count : count;
    if (n < 1 || g.Boxes.empty())
    {
        gLog.LogAdd("[AcheronGuardianEvent][MonsterGroupRegen] Group: %d, MonsterTotCnt: %d", group, n);
        return;
    }
    const int element = ChosenGroup >= 0 && ChosenGroup < ACHERON_OBELISKS
                            ? Obelisks[static_cast<size_t>(ChosenGroup)].Attribute
                            : 0;
    int monsterClass = 0;
    for (const AcheronMemberKind& k : g.Kinds)
        if (k.SpawnSeq == spawnSeq && k.Element == element)
        {
            monsterClass = k.Class;
            break;
        }
    int put = 0;
    for (int i = 0; i < n; ++i)
    {
        if (g.Map == -1 || g.Created + put >= ACHERON_GROUP_MEMBERS)
            break;
        const ArcaBox& box = g.Boxes[static_cast<size_t>(platform::rand()) % g.Boxes.size()];
        int16_t x = static_cast<int16_t>(box.StartX);
        int16_t y = static_cast<int16_t>(box.StartY);
        if (!GetRandomPositionInMapBox(g.Map, box.StartX, box.StartY, box.EndX, box.EndY, x, y))
        {
            gLog.LogAdd("[AcheronGuardianEvent] error : %s %d", "AcheronGuardianEvent.cpp", __LINE__);
            return;
        }
        const int index = PutUpEventObject({g.Map, x, y, x, y, platform::rand() % 8, monsterClass});
        if (index < 0)
        {
            gLog.LogAdd("[AcheronGuardianEvent][MonsterGroupRegen] AddMonster fail!! [GROUP]:%d, [INDEX]:%d", group,
                        monsterClass);
            return;
        }
        gObj[index].ElementNumber = element;
        gObj[index].DieRegen = 0;
        g.Members[static_cast<size_t>(g.Created + put)] = index;
        ++put;
        gLog.LogAdd("[AcheronGuardianEvent][MonsterGroupRegen] Group: %d, MonsterIndex: %d, MapNumber: %d, X: %d, Y: %d",
                    group, monsterClass, g.Map, x, y);
    }
    g.Created += put;
    gLog.LogAdd("[AcheronGuardianEvent][MonsterGroupRegen] Group: %d, MonsterTotCnt: %d", group, g.Created);
}

void CAcheronGuardianEvent::DeleteDeadGroupMonsters(int group)
{
    if (group < 0 || group >= ACHERON_GROUPS)
        return;
    for (HeldObject& member : Groups[static_cast<size_t>(group)].Members)
    {
        const int index = member;
        if (index < 0 || Alive(index))
            continue;
        gObjDel(index);
        gLog.LogAdd("[AcheronGuardianEvent][MonsterGroupRegen] Delete Monster - %d ", index);
        member = -1;
    }
}

void CAcheronGuardianEvent::RegenMonsterGroup()
{
    if (ChosenGroup < 0 || ChosenGroup >= ACHERON_GROUPS)
        return;
    AcheronMonsterGroup& g = Groups[static_cast<size_t>(ChosenGroup)];
    const uint64_t now = GetTickCount64();
    if (g.Group < 0 || now < g.NextRegen)
        return;
    DeleteDeadGroupMonsters(ChosenGroup);
    MonsterGroupRegen(ChosenGroup, 2, 0);
    g.NextRegen = now + static_cast<uint64_t>(g.RegenMinutes) * 60000;
}

void CAcheronGuardianEvent::DeleteAllGroupMonsters()
{
    for (AcheronMonsterGroup& g : Groups)
        for (HeldObject& member : g.Members)
        {
            const int index = member;
            if (index < 0)
                continue;
            gObjDel(index);
            gLog.LogAdd("[AcheronGuardianEvent][MonsterGroupRegen] Delete Monster - %d ", index);
            member = -1;
        }
}

void CAcheronGuardianEvent::ProcState_Playing()
{
    if (!SecondPassed())
        return;
    RegenMonsterGroup();
    if (Remaining > 0)
        return;
    arca::GroupTextPlain(586);
    Remaining = 0;
    DeleteAllGroupMonsters();
    State = 6;
}

void CAcheronGuardianEvent::DestroyObelisk(OBJECT_DATA* destroyer)
{
    if (destroyer == nullptr)
        return;
    gLog.LogAdd("[AcheronGuardianEvent] Destroyed an Obelisk. [%s][%s]", destroyer->AccountID, destroyer->Name);
    CItem item;
    if (g_EventItemsBagManager.MakeItemsForUser(ACHERON_REWARD_BAG, destroyer->m_Index, item) == 0 || !item.IsItem())
    {
        gLog.LogAdd("[AcheronGuardianEvent][%s][%s] Reward Item: NULL", destroyer->AccountID, destroyer->Name);
        return;
    }
    ItemCreate(destroyer->m_Index, destroyer->MapNumber, static_cast<uint8_t>(destroyer->X),
               static_cast<uint8_t>(destroyer->Y), item.m_Code, static_cast<uint8_t>(item.m_Level),
               static_cast<uint8_t>(item.m_Durability), item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
               static_cast<int16_t>(destroyer->m_Index), item.m_Excellent, item.m_SetOption, 0, item.m_Socket,
               item.m_SocketBonus);
    arca::GroupTextWithName(kTextDestroyed, destroyer->Name);
    arca::GroupTextPlain(585);
    State = 6;
}

void CAcheronGuardianEvent::ProcState_End()
{
    NoticePacket notice;
    NoticeMake(notice, 0, gLanguage.GetText(583) != nullptr ? gLanguage.GetText(583) : "");
    arca::SendToPlayingUsers(&notice, notice.size, false);
    DeleteObelisks();
    DeleteAllGroupMonsters();
    PlayFlag = 0;
    SendPlayFlag(0);
    Remaining = static_cast<int64_t>(ChannelClose) * 60000;
    LastTick = GetTickCount64();
    State = 5;
}

void CAcheronGuardianEvent::ProcState_ChannelClose()
{
    if (!SecondPassed())
        return;
    if (CloseWindowSent == 0 && Remaining >= 1 && Remaining <= 10000)
    {
        CloseWindowSent = 1;
        const uint8_t close[4] = {0xC1, 0x04, 0xF8, 0x4D};
        arca::SendToPlayingUsers(close, sizeof(close), false);
        gLog.LogAdd("[AcheronGuardianEvent] Send Close Window Sec[%d]", static_cast<int>(Remaining / 1000));
    }
    if (Remaining > 0)
        return;
    arca::ForEachPlayingUser([](OBJECT_DATA& o) { gObjMoveGate(o.m_Index, kTownGate); });
    for (AcheronObelisk& o : Obelisks)
        o.Object = -1;
    for (AcheronMonsterGroup& g : Groups)
        g.Created = 0;
    PlayFlag = 0;
    CloseWindowSent = 0;
    State = 1;
}

void CAcheronGuardianEvent::EnterEvent(int index)
{
    if (!arca::IsPlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Teleport != 0 || !arca::InSafeZone(o))
        return;
    if (o.lpUserData != nullptr && o.lpUserData->PartyMatchingRegistered != 0)
    {
        uint8_t refused[8] = {0xC1, 0x08, 0xEF, 0x09, 0xFF, 0xFF, 0xFF, 0xFF};
        ClientPacketSend(index, refused, sizeof(refused));
        return;
    }
    if (PlayFlag == 1)
    {
        gLog.LogAdd("[AcheronGuardianEvent] [%s][%s] Acheron Event Enter", o.AccountID, o.Name);
        gObjMoveGate(index, kEntryGate);
        return;
    }
    const uint8_t closed[5] = {0xC1, 0x05, 0xF8, 0x4C, 1};
    ClientPacketSend(index, closed, sizeof(closed));
}

std::optional<PenaltySpared> AcheronGuardianSparesDeath(OBJECT_DATA&, OBJECT_DATA&)
{
    if (g_AcheronGuardianEvent.PlayFlag != 0)
        return PenaltySpared{};
    return std::nullopt;
}

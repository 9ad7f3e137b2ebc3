#include "world/events/world/herd_invasion.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/objects/monster_hit_damage.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/base/data_text.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"

#include <pugixml.hpp>

#include <string>

namespace
{
struct TownBox
{
    int map, x1, y1, x2, y2;
};
constexpr TownBox kTowns[3] = {{0, 66, 44, 191, 197}, {2, 111, 14, 232, 125}, {3, 136, 53, 223, 181}};
constexpr int kPlaceTries = 1000;
constexpr int kSpawnTries = 100;
constexpr int kStartRadius = 3;
constexpr int kTableMinutes = 30;
constexpr int kAdvertiseMinute = 2;
constexpr int kRallyChance = 90;
constexpr int kCalmingBuffs[] = {57, 61, 72, 146, 147};
}

HerdInvasionEvent::HerdInvasionEvent(const HerdInvasionKind& kind, std::array<std::unique_ptr<MonsterHerd>, 3> herds)
    : kind_(kind), herds_(std::move(herds))
{
}

void HerdInvasionEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, (std::string(kind_.tag) + " Info file Load Fail [%s] [%s]").c_str()))
        return;
    {
        CsLock lock(lock_);
        monsters_.clear();
    }
    Schedule.clear();
    Loaded = 0;
    const pugi::xml_node root = doc.child(kind_.root);
    Enable = event_xml::Enabled(root, kind_.eventSwitch);
    const pugi::xml_node time = root.child("Time");
    ToOpen = event_xml::Int(time, "ToOpen");
    PlayDuration = event_xml::Int(time, "PlayDuration");
    ToClose = event_xml::Int(time, "ToClose");
    const pugi::xml_node move = root.child("Move");
    RandomSize = event_xml::Int(move, "RandomSize");
    MinRadius = event_xml::Int(move, "MinRadius");
    MaxRadius = event_xml::Int(move, "MaxRadius");
    // The moves divide by these: a step of at least one cell and a radius range of at least one.
    if (RandomSize < 1 || MaxRadius <= MinRadius)
    {
        gLog.LogAdd("%s Move RandomSize %d, MinRadius %d, MaxRadius %d cannot be used: 15, 3 and 6 taken", kind_.tag,
                    RandomSize, MinRadius, MaxRadius);
        RandomSize = 15;
        MinRadius = 3;
        MaxRadius = 6;
    }
    ReadExtra(root);
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Start"))
        Schedule.emplace_back(event_xml::Int(row, "Hour"), event_xml::Int(row, "Minute"));
    {
        CsLock lock(lock_);
        for (const pugi::xml_node& row : event_xml::Rows(root.child("SpawnSettings"), "Monster"))
            monsters_.push_back({event_xml::Int(row, "Index"), event_xml::Int(row, "Respawn"),
                                 event_xml::Int(row, "AttackFirst")});
    }
    gLog.LogAdd("%s file load!", path.c_str());
    Loaded = 1;
}

void HerdInvasionEvent::EndHerds()
{
    for (auto& herd : herds_)
        herd->End();
    MoveStopped = 0;
}

void HerdInvasionEvent::Init()
{
    if (!EventSwitchOn(kind_.eventSwitch))
        Enable = 0;
    EndHerds();
    State = Enable != 0 ? 1 : 0;
    if (State == 1)
        SyncStartTime();
}

void HerdInvasionEvent::SyncStartTime()
{
    if (Schedule.empty())
    {
        gLog.LogAddColor(255, "%s No Schedule Time Data", kind_.tag);
        return SetState(0);
    }
    const std::tm now = platform::LocalNow();
    const int current = now.tm_hour * 60 + now.tm_min;
    const std::pair<int32_t, int32_t>* today = nullptr;
    const std::pair<int32_t, int32_t>* first = nullptr;
    for (const auto& entry : Schedule)
    {
        const int at = entry.first * 60 + entry.second;
        if (at >= 24 * 60 + 60)
            continue;
        if (at > current && (today == nullptr || at < today->first * 60 + today->second))
            today = &entry;
        if (first == nullptr || at < first->first * 60 + first->second)
            first = &entry;
    }
    if (first == nullptr)
        return SetState(0);
    const auto& chosen = today != nullptr ? *today : *first;
    const int hours = chosen.first - now.tm_hour + (today != nullptr ? 0 : 24);
    RemainMs = ((hours * 60 + chosen.second - now.tm_min) * 60 - now.tm_sec) * 1000;
    LastTick = GetTickCount();
    gLog.LogAdd("%s Sync Start Time. [%d] min remain (START HOUR:%d, MIN:%d)", kind_.tag, RemainMs / 60000,
                chosen.first, chosen.second);
    LastMinute = ToOpen;
}

void HerdInvasionEvent::SetState(int state)
{
    State = state;
    if (state == 0)
        EndHerds();
    else if (state == 1)
    {
        EndHerds();
        if (Enable != 0)
            SyncStartTime();
        else
            SetState(0);
    }
    else if (state == 2)
    {
        RemainMs = PlayDuration * 60000;
        StartHerds();
    }
}

void HerdInvasionEvent::SendState(uint16_t state) const
{
    const uint8_t frame[6] = {0xC1, 0x06, 0x9E, 0, static_cast<uint8_t>(state & 0xFF), static_cast<uint8_t>(state >> 8)};
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER)
            ClientPacketSend(i, frame, sizeof frame);
}

void HerdInvasionEvent::Run()
{
    // While the dated table holds the event its own schedule waits; a run the table started still ends on time.
    if (TableFlag != 0)
    {
        if (State == 2)
            ProcState_Playing();
        return;
    }
    if (Enable == 0)
        return;
    if (State == 1)
        ProcState_Closed();
    else if (State == 2)
        ProcState_Playing();
}

void HerdInvasionEvent::ProcState_Closed()
{
    const uint32_t now = GetTickCount();
    if (now - LastTick >= 1000)
    {
        RemainMs -= static_cast<int32_t>(now - LastTick);
        LastTick = now;
        if (RemainMs <= ToOpen * 60000 && RemainMs >= 1)
        {
            const int minute = RemainMs / 60000;
            if (minute != LastMinute)
            {
                LastMinute = minute;
                if (minute == kAdvertiseMinute)
                {
                    const char* text = gLanguage.GetText(kind_.advertiseText);
                    GCNoticeSendAllType(kind_.advertiseWithNumber ? FillDataText(text, 3).c_str() : text, 0);
                    SendState(0);
                    gLog.LogAdd("%s - Before 3 minutes - Advertise", kind_.tag);
                }
            }
        }
    }
    if (RemainMs > 0)
        return;
    GCNoticeSendAllType(gLanguage.GetText(kind_.startText), 0);
    SendState(1);
    if (Enable != 0)
    {
        State = 2;
        RemainMs = PlayDuration * 60000;
        StartHerds();
    }
    else
    {
        State = 0;
        EndHerds();
    }
    gLog.LogAdd("%s - Event Started", kind_.tag);
}

void HerdInvasionEvent::ProcState_Playing()
{
    const uint32_t now = GetTickCount();
    if (now - LastTick >= 1000)
    {
        RemainMs -= static_cast<int32_t>(now - LastTick);
        LastTick = now;
        if (platform::rand() % 10 == 0)
            MoveHerds();
    }
    if (RemainMs <= ToClose * 60000 && MoveStopped == 0)
        MoveStopped = 1;
    if (RemainMs > 0)
        return;
    if (kind_.endText >= 0)
    {
        GCNoticeSendAllType(gLanguage.GetText(kind_.endText), 0);
        SendState(2);
    }
    if (Enable != 0)
    {
        State = 1;
        EndHerds();
        SyncStartTime();
    }
    else
    {
        State = 0;
        EndHerds();
    }
    gLog.LogAdd("%s - Event Ended", kind_.tag);
}

void HerdInvasionEvent::StartHerds()
{
    if (Loaded == 0)
        return;
    for (size_t i = 0; i < herds_.size(); ++i)
    {
        MonsterHerd& herd = *herds_[i];
        const TownBox& town = kTowns[i];
        int x = 0, y = 0;
        for (int t = 0; t < kPlaceTries; ++t)
        {
            x = town.x1 + platform::rand() % (town.x2 - town.x1);
            y = town.y1 + platform::rand() % (town.y2 - town.y1);
            if (herd.Configure(town.map, kStartRadius, x, y) != 0)
                break;
        }
        CsLock lock(lock_);
        if (monsters_.empty())
        {
            gLog.LogAdd("%s - Error : No Monster Data Exist", kind_.tag);
            continue;
        }
        gLog.LogAdd("%s - Monster Start Position MapNumber:%d, X:%d, Y:%d", kind_.tag, town.map, x, y);
        for (const HerdInvasionMonster& m : monsters_)
            for (int t = 0; t < kSpawnTries; ++t)
                if (herd.SpawnMember(m.Index, m.Respawn, m.AttackFirst) != 0)
                    break;
        herd.Begin();
    }
}

void HerdInvasionEvent::MoveHerds()
{
    if (Enable == 0 || MoveStopped != 0)
        return;
    for (size_t i = 0; i < herds_.size(); ++i)
    {
        MonsterHerd& herd = *herds_[i];
        const TownBox& town = kTowns[i];
        uint8_t cx = 0, cy = 0;
        if (herd.GetCenter(cx, cy) == 0)
            return;
        int nx = cx, ny = cy;
        for (int t = 0; t < kPlaceTries; ++t)
        {
            nx = cx - (platform::rand() % RandomSize) * (platform::rand() % 3 - 1);
            ny = cy - (platform::rand() % RandomSize) * (platform::rand() % 3 - 1);
            if (nx >= town.x1 && nx <= town.x2 && ny >= town.y1 && ny <= town.y2 && herd.IsCellFree(nx, ny) != 0)
                break;
        }
        if (herd.MoveCenter(nx, ny) != 0 && kind_.logsMoves)
            gLog.LogAdd("%s - Monster Herd Move MapNumber:%d, X:%d, Y:%d", kind_.tag, town.map, nx, ny);
        herd.SetRange(MinRadius + platform::rand() % (MaxRadius - MinRadius));
    }
}

void HerdInvasionEvent::StartByTable()
{
    TableFlag = 1;
    EndHerds();
    gLog.LogAdd("%s", kind_.tableLog);
    PlayDuration = kTableMinutes;
    GCNoticeSendAllType(gLanguage.GetText(kind_.startText), 0);
    SendState(1);
    State = 2;
    RemainMs = kTableMinutes * 60000;
    StartHerds();
}

void RallyOnLeaderAttack(MonsterHerd& herd, OBJECT_DATA* member, OBJECT_DATA* target, int leaderClass)
{
    if (member == nullptr || target == nullptr)
        return;
    for (const int buff : kCalmingBuffs)
        if (gObjHasBuffEffect(member, buff))
            return;
    if (member->Type == OBJ_MONSTER && member->Connected == PLAYER_PLAYING && target->Connected == PLAYER_PLAYING &&
        member->Class == leaderClass)
        herd.RallyMembers(member, target->m_Index, kRallyChance);
}

int DropForTopDamager(const OBJECT_DATA& member, int code, uint8_t durability)
{
    const int top = gObjMonsterGetTopHitDamageUser(&member);
    const bool known = gObjIndexInRange(top);
    const int defined = code >= 0 && code < MAX_ITEM_CODE && ItemAttribute[code].Loaded != 0 ? code : -1;
    ItemCreate(known ? top : member.m_Index, member.MapNumber, static_cast<uint8_t>(member.X),
               static_cast<uint8_t>(member.Y), defined, 0, durability, 0, 0, 0, static_cast<int16_t>(known ? top : -1),
               0, 0, 0, nullptr, 0);
    return known ? top : -1;
}

void DropHerdZen(const OBJECT_DATA& member, uint32_t amount)
{
    MapC[member.MapNumber].PlaceMoney(amount, member.X, member.Y);
}

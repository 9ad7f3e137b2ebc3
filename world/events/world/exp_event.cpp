#include "world/events/world/exp_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <algorithm>

CExpEvent g_ExpEvent;

namespace
{
constexpr int kMap = 40;
constexpr int16_t kEventMonsterAttribute = 62;
constexpr int kRandomElement = 6;
constexpr COLORREF kWhite = RGB(255, 255, 255);

const char* StateName(int32_t state)
{
    static const char* const kNames[] = {"BLANK", "EMPTY", "START", "CLEAN"};
    return state >= 0 && state < 4 ? kNames[state] : "UNKNOWN";
}

void Notice(const char* text)
{
    NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", text);
    gLog.LogAdd("[Exp Event] %s", text);
}
}

void CExpEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Exp Event] Info file Load Fail [%s] [%s]"))
        return;
    const pugi::xml_node root = doc.child("ExpEvent");
    Sets.clear();
    Waves.clear();
    Monsters.clear();
    Enable = event_xml::Enabled(root, EVENT_SWITCH_EXP_EVENT);
    ToOpen = event_xml::Int(root, "ToOpen");
    PlayDuration = event_xml::Int(root, "PlayDuration");
    ToClose = event_xml::Int(root, "ToClose");
    AfterCloseTime = event_xml::Int(root, "AfterCloseTime");
    ExpBonus = event_xml::Real(root, "ExpBonus");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Start", "[Exp Event]");
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Group"), "Info"))
        Sets.push_back({event_xml::Int(row, "Index"), event_xml::Int(row, "Rate")});
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Spawn"), "Info"))
        Waves.push_back({event_xml::Int(row, "Index"), event_xml::Int(row, "Group"), event_xml::Int(row, "SpawnMinute")});
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Monster"), "Spawn"))
    {
        ExpEventMonster m;
        m.Index = event_xml::Int(row, "Index");
        m.Group = event_xml::Int(row, "Group");
        m.MobID = event_xml::Int(row, "MobID");
        m.X = event_xml::Int(row, "X");
        m.Y = event_xml::Int(row, "Y");
        m.ElementType = event_xml::Int(row, "ElementType", kRandomElement);
        m.ElementDef = event_xml::Int(row, "ElementDef");
        m.ElementMinDmg = event_xml::Int(row, "ElementMinDmg");
        m.ElementMaxDmg = event_xml::Int(row, "ElementMaxDmg");
        m.ElementAttackRate = event_xml::Int(row, "ElementAttackRate");
        m.ElementDefRate = event_xml::Int(row, "ElementDefRate");
        m.Amount = event_xml::Int(row, "Amount", 1);
        Monsters.push_back(m);
    }
}

void CExpEvent::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_EXP_EVENT))
        Enable = 0;
    SetState(Enable == 0 ? EXP_EVENT_BLANK : EXP_EVENT_EMPTY);
}

void CExpEvent::SyncStartTime()
{
    if (!NextStart())
    {
        SetState(EXP_EVENT_BLANK);
        return;
    }
    gLog.LogAdd("[Exp Event] Sync Start Time. [%d] min remain", SecondsLeft / 60);
}

void CExpEvent::SetState(int32_t state)
{
    State = state;
    AnnouncedMinute = -1;
    switch (state)
    {
    case EXP_EVENT_EMPTY:
        CurrentWave = 1;
        ChosenSet = 0;
        ClearMonsters();
        SyncStartTime();
        break;
    case EXP_EVENT_START:
        Arm(PlayDuration * 60);
        if (ChosenSet == 0)
            ChosenSet = DrawRatedRow(Sets, "[Exp Event]");
        break;
    case EXP_EVENT_CLEAN:
        Arm(AfterCloseTime * 60);
        break;
    default:
        break;
    }
    // SyncStartTime may have turned an EMPTY into a BLANK, which logged itself.
    if (State == state)
        gLog.LogAdd("[Exp Event] SetState %s", StateName(state));
}

void CExpEvent::Run()
{
    switch (TickState())
    {
    case EXP_EVENT_EMPTY:
        ProcState_Empty();
        break;
    case EXP_EVENT_START:
        ProcState_Start();
        break;
    case EXP_EVENT_CLEAN:
        ProcState_Clean();
        break;
    default:
        break;
    }
}

void CExpEvent::ProcState_Empty()
{
    if (SecondsLeft > 0 && SecondsLeft <= ToOpen * 60)
    {
        const int32_t m = CountdownMinute(SecondsLeft);
        if (m != AnnouncedMinute)
        {
            AnnouncedMinute = m;
            NoticeSendToAll(0, 0, 0, 0, 0, 0, "[EXP EVENT] will start in %d minute(s)", m + 1);
            gLog.LogAddColor(kWhite, "[Exp Event] [EXP EVENT] will start in %d minute(s)", m + 1);
        }
    }
    if (SecondsLeft > 0)
        return;
    Notice("[EXP EVENT] Started");
    SetState(EXP_EVENT_START);
}

void CExpEvent::ProcState_Start()
{
    if (WaveDue(Waves, ChosenSet, CurrentWave, (PlayDuration * 60 - SecondsLeft) / 60))
    {
        SpawnWave(ChosenSet, CurrentWave);
        ++CurrentWave;
    }
    if (SecondsLeft >= 1)
        return;
    Notice("[EXP EVENT] Ended.");
    SetState(EXP_EVENT_CLEAN);
}

void CExpEvent::ProcState_Clean()
{
    if (SecondsLeft < 1)
        SetState(EXP_EVENT_EMPTY);
}

void CExpEvent::ClearMonsters()
{
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount && i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.MapNumber == kMap && o.Connected == PLAYER_PLAYING && o.Attribute == kEventMonsterAttribute)
            gObjDel(i);
    }
}

void CExpEvent::SpawnWave(int32_t set, int32_t wave)
{
    for (const ExpEventMonster& row : Monsters)
    {
        if (row.Index != set || row.Group != wave)
            continue;
        for (int32_t n = 0; n < row.Amount; ++n)
        {
            const int index = PutUpEventObject({kMap, row.X, row.Y, row.X, row.Y, 1, row.MobID});
            if (index < 0)
                continue;
            OBJECT_DATA& o = gObj[index];
            // The row's element after the fill, which would take the class's own.
            o.ElementNumber = row.ElementType == kRandomElement ? platform::rand() % 5 + 1 : row.ElementType;
            o.ElementValues[ELEMENT_DEFENSE] = row.ElementDef;
            o.ElementValues[ELEMENT_DAMAGE_MIN] = row.ElementMinDmg;
            o.ElementValues[ELEMENT_DAMAGE_MAX] = row.ElementMaxDmg;
            o.ElementValues[ELEMENT_ATTACK_RATE] = row.ElementAttackRate;
            o.ElementValues[ELEMENT_DEFENSE_RATE] = row.ElementDefRate;
            o.Attribute = kEventMonsterAttribute;
            o.RegenDelay = 1000;
            o.Dir = static_cast<uint8_t>(platform::rand() % 8);
        }
    }
}

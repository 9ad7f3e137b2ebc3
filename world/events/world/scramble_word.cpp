#include "world/events/world/scramble_word.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/money.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/base/data_text.h"
#include "world/wire/client/notice.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

CScrambleWorld g_ScrambleWorld;

namespace
{
constexpr size_t kNameLength = 31;
constexpr size_t kTextLength = 127;

std::string Text(int number, std::initializer_list<std::string_view> values)
{
    return FillDataText(gLanguage.GetText(number), values);
}

std::string Cut(const char* text, size_t length)
{
    return std::string(text).substr(0, length);
}
} // namespace

bool SameAnswer(const std::string& typed, const std::string& expected)
{
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    return lower(typed) == lower(expected);
}

void GiveContestRewards(OBJECT_DATA& winner, int32_t quell, int32_t duziriPoint, int32_t ruud)
{
    if (quell > 0)
    {
        GDReqAddCoin(winner.m_Index, 0, static_cast<float>(quell));
        gObjSendFormattedNotice(winner.m_Index, "%d Quell Obtained", quell);
    }
    if (duziriPoint > 0)
    {
        GDReqAddCoin(winner.m_Index, 1, static_cast<float>(duziriPoint));
        gObjSendFormattedNotice(winner.m_Index, "%d DuziriPoint Obtained", duziriPoint);
    }
    if (ruud > 0 && winner.lpUserData != nullptr)
    {
        winner.lpUserData->Ruud = AddCapped(winner.lpUserData->Ruud, ruud, BALANCE_MAX);
        GCRuudAmountSend(&winner, winner.lpUserData->Ruud, ruud, 1);
    }
}

CScrambleWorld::CScrambleWorld() : instances_(SCRAMBLE_INSTANCES)
{
    for (int i = 0; i < SCRAMBLE_INSTANCES; ++i)
        instances_[static_cast<size_t>(i)].Index = i;
}

void CScrambleWorld::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "Error - cannot load %s file (%s)"))
        return;
    const pugi::xml_node root = doc.child("ScrambleWord");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_SCRAMBLE_WORD);
    for (ScrambleEventInfo& e : instances_)
        e.Schedule.clear();
    words_.clear();
    const auto instance = [&](const pugi::xml_node& row, const char* list) -> ScrambleEventInfo* {
        const int index = event_xml::Int(row, "Index");
        if (index >= 0 && index < SCRAMBLE_INSTANCES)
            return &instances_[static_cast<size_t>(index)];
        gLog.LogAdd("[Scramble Word] %s row of contest %d outside 0-%d left out", list, index, SCRAMBLE_INSTANCES - 1);
        return nullptr;
    };
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Time"))
        if (ScrambleEventInfo* e = instance(row, "Schedule"))
            if (const auto entry = event_xml::ScheduleRow(row, "[Scramble Word]"))
                e->Schedule.push_back(*entry);
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Event"), "Info"))
        if (ScrambleEventInfo* e = instance(row, "Event"))
        {
            e->Name = Cut(row.attribute("Name").as_string(), kNameLength);
            e->AlarmTime = event_xml::Int(row, "AlarmTime");
            e->EventTime = event_xml::Int(row, "EventTime");
        }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Reward"), "Info"))
    {
        ScrambleWordInfo w;
        w.ID = event_xml::Int(row, "ID");
        w.Quell = event_xml::Int(row, "Quell");
        w.DuziriPoint = event_xml::Int(row, "DuziriPoint");
        w.Ruud = event_xml::Int(row, "Ruud");
        w.Question = Cut(row.attribute("Question").as_string(), kTextLength);
        w.Answer = Cut(row.attribute("Answer").as_string(), kTextLength);
        words_.emplace(w.ID, std::move(w));
    }
}

void CScrambleWorld::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_SCRAMBLE_WORD))
    {
        Enable = 0;
        return;
    }
    for (ScrambleEventInfo& e : instances_)
    {
        if (Enable == 0)
        {
            e.State = 0;
            continue;
        }
        e.State = 1;
        e.MinutesLeft = e.LastAnnounced = -1;
        e.SyncStartTime();
    }
}

void CScrambleWorld::Run()
{
    for (ScrambleEventInfo& e : instances_)
    {
        switch (e.TickState())
        {
        case 1:
            ProcState_Waiting(e);
            break;
        case 2:
            ProcState_Running(e);
            break;
        default:
            break;
        }
    }
}

const ScrambleWordInfo* CScrambleWorld::Current() const
{
    const auto it = words_.find(CurrentWord);
    return it != words_.end() ? &it->second : nullptr;
}

void CScrambleWorld::ProcState_Waiting(ScrambleEventInfo& e)
{
    if (e.SecondsLeft > 0 && e.SecondsLeft <= e.AlarmTime * 60)
    {
        e.MinutesLeft = e.SecondsLeft / 60 - (e.SecondsLeft % 60 == 0 ? 1 : 0);
        if (e.MinutesLeft != e.LastAnnounced)
        {
            e.LastAnnounced = e.MinutesLeft;
            EventNoticeTextToAll(Text(899, {e.Name, std::to_string(e.MinutesLeft + 1)}));
        }
    }
    if (e.SecondsLeft > 0)
        return;
    const int drawn = words_.empty() ? -1 : platform::rand() % static_cast<int>(words_.size());
    const auto word = words_.find(drawn);
    if (word != words_.end())
    {
        EventNoticeTextToAll(Text(796, {e.Name}));
        EventNoticeTextToAll(Text(898, {e.Name, word->second.Question}));
        gLog.LogAdd("[%s] Start", e.Name.c_str());
        Active = 1;
        CurrentWord = drawn;
        CurrentInstance = e.Index;
    }
    else
    {
        gLog.LogAdd("[Scramble Word] Error");
        Active = 0;
        CurrentWord = CurrentInstance = -1;
    }
    e.State = 2;
    e.MinutesLeft = e.LastAnnounced = -1;
    e.Arm(e.EventTime * 60);
}

void CScrambleWorld::BackToWaiting(ScrambleEventInfo& e)
{
    CurrentWord = CurrentInstance = -1;
    e.State = 1;
    e.MinutesLeft = e.LastAnnounced = -1;
    e.SyncStartTime();
}

void CScrambleWorld::ProcState_Running(ScrambleEventInfo& e)
{
    if (Active == 0)
    {
        gLog.LogAdd("[Scramble Word] Finish");
        return BackToWaiting(e);
    }
    const ScrambleWordInfo* word = Current();
    if (e.SecondsLeft > 0 && e.SecondsLeft <= e.EventTime * 60 - 1 && e.SecondsLeft % 60 == 0 && word != nullptr)
    {
        EventNoticeTextToAll(Text(796, {e.Name}));
        EventNoticeTextToAll(Text(898, {e.Name, word->Question}));
    }
    if (e.SecondsLeft >= 1)
        return;
    EventNoticeTextToAll(Text(797, {e.Name}));
    gLog.LogAdd("[%s] Finish", e.Name.c_str());
    Active = 0;
    BackToWaiting(e);
}

void CScrambleWorld::CheckAnswer(OBJECT_DATA* user, const char* text)
{
    const ScrambleWordInfo* word = Current();
    if (user == nullptr || text == nullptr || Enable == 0 || Active == 0 || word == nullptr)
        return;
    const std::string& name =
        CurrentInstance >= 0 ? instances_[static_cast<size_t>(CurrentInstance)].Name : std::string();
    if (!SameAnswer(text, word->Answer))
    {
        NoticeSendToUser(user->m_Index, 1, 0, 0, 0, 0, 0, "%s", Text(800, {name}).c_str());
        return;
    }
    std::string answer = word->Answer;
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EventNoticeTextToAll(Text(798, {name, user->Name}));
    EventNoticeTextToAll(Text(799, {name, answer}));
    gLog.LogAdd("[%s] Winner: %s", name.c_str(), user->Name);
    Active = 0;
    GiveContestRewards(*user, word->Quell, word->DuziriPoint, word->Ruud);
}

#include "world/events/world/cupons.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/drops/event_item_bags.h"
#include "world/events/world/scramble_word.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/object_table.h"
#include "world/base/data_text.h"
#include "world/wire/client/notice.h"
#include "world/wire/client/notice_senders.h"

#include <pugixml.hpp>

CCupons g_Cupons;

namespace
{
constexpr int kItemBag = 110;
constexpr size_t kCodeLength = 127;
}

void CCupons::Init()
{
    InitFrame(EVENT_SWITCH_COUPON, [this] { SyncStartTime(); });
}

void CCupons::LoadData(const std::string& path)
{
    Init();
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "Error - cannot load %s file (%s)"))
        return;
    const pugi::xml_node root = doc.child("Cupons");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_COUPON);
    EventTime = event_xml::Int(root, "EventTime");
    NotifyWinner = event_xml::Int(root, "NotifyWinner");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[Cupons]");
    cupons_.clear();
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Reward"), "Info"))
    {
        CuponInfo c;
        c.ID = event_xml::Int(row, "ID");
        c.Quell = event_xml::Int(row, "Quell");
        c.DuziriPoint = event_xml::Int(row, "DuziriPoint");
        c.Ruud = event_xml::Int(row, "Ruud");
        c.ItemReward = event_xml::Int(row, "ItemReward");
        c.Cupon = std::string(row.attribute("Cupon").as_string()).substr(0, kCodeLength);
        cupons_.emplace(c.ID, std::move(c));
    }
}

void CCupons::Run()
{
    RunTwoStateTick(*this);
}

void CCupons::AnnounceCode() const
{
    const auto it = cupons_.find(CurrentCupon);
    EventNoticeToAll(801);
    EventNoticeTextToAll(FillDataText(gLanguage.GetText(802), {it != cupons_.end() ? it->second.Cupon : ""}));
}

void CCupons::ProcState_Waiting()
{
    if (SecondsLeft > 0)
        return;
    const int drawn = cupons_.empty() ? -1 : platform::rand() % static_cast<int>(cupons_.size());
    if (cupons_.count(drawn) != 0)
    {
        CurrentCupon = drawn;
        AnnounceCode();
        Active = 1;
    }
    else
    {
        Active = 0;
        CurrentCupon = -1;
    }
    State = 2;
    Arm(EventTime * 60);
}

void CCupons::ProcState_Running()
{
    const auto backToWaiting = [this] {
        Active = 0;
        CurrentCupon = -1;
        State = 1;
        SyncStartTime();
    };
    if (Active == 0)
        return backToWaiting();
    if (SecondsLeft > 0 && SecondsLeft <= EventTime * 60 - 1 && SecondsLeft % 60 == 0)
        AnnounceCode();
    if (SecondsLeft > 0)
        return;
    backToWaiting();
}

void CCupons::CheckCuponCode(OBJECT_DATA* user, const char* text)
{
    const auto it = cupons_.find(CurrentCupon);
    if (user == nullptr || text == nullptr || Enable == 0 || Active == 0 || it == cupons_.end())
        return;
    const CuponInfo& cupon = it->second;
    if (!SameAnswer(text, cupon.Cupon))
    {
        NoticeSendToUser(user->m_Index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(804));
        return;
    }
    if (NotifyWinner == 1)
        EventNoticeTextToAll(FillDataText(gLanguage.GetText(803), {user->Name}));
    Active = 0;
    GiveContestRewards(*user, cupon.Quell, cupon.DuziriPoint, cupon.Ruud);
    if (cupon.ItemReward == 1)
        CreateBagItemForUser(kItemBag, user->m_Index);
}

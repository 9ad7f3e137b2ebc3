#include "world/events/world/bonus_event.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "world/objects/scheduled_event.h"
#include "world/base/language_system.h"
#include "world/base/world_lock.h"
#include "world/objects/world_texts.h"

#include <pugixml.hpp>

#include <chrono>
#include <condition_variable>

CBonusEvent g_BonusEvent;

namespace
{
constexpr int kStartNotice = 600;

bool InForce(const BONUS_EVENT_DATA& w, int dayOfWeek, int hour)
{
    // The hours compare unsigned: a StartHour of -1 never matches, an EndHour of -1 always does.
    const auto h = static_cast<uint16_t>(hour);
    return (w.DayOfWeek == dayOfWeek || w.DayOfWeek == -1) && static_cast<uint16_t>(w.StartHour) <= h &&
           static_cast<uint16_t>(w.EndHour) > h;
}
}

CBonusEvent::~CBonusEvent()
{
    StopThread();
}

void CBonusEvent::StopThread()
{
    if (thread_.joinable())
    {
        thread_.request_stop();
        thread_.join();
    }
}

bool CBonusEvent::Load(const std::string& path)
{
    std::lock_guard guard(lock_);
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "Error loading %s file (%s)"))
        return false;
    const pugi::xml_node root = doc.child("BonusEvent");
    windows_.clear();
    Enable = event_xml::Flag(root, "Enable") ? 1 : 0;
    DisplayNotice = event_xml::Flag(root, "DisplayNotice") ? 1 : 0;
    for (const pugi::xml_node& row : event_xml::Rows(root, "Event"))
    {
        auto w = std::make_shared<BONUS_EVENT_DATA>();
        w->DayOfWeek = static_cast<int16_t>(event_xml::Int(row, "DayOfWeek"));
        w->StartHour = static_cast<int16_t>(event_xml::Int(row, "StartHour"));
        w->EndHour = static_cast<int16_t>(event_xml::Int(row, "EndHour"));
        w->ItemDropBonus = static_cast<int16_t>(event_xml::Int(row, "ItemDropBonus"));
        w->ExcDropBonus = static_cast<int16_t>(event_xml::Int(row, "ExcDropBonus"));
        w->ExpMultiplier = event_xml::Real(row, "ExpMultiplier");
        w->MasterExpMultiplier = event_xml::Real(row, "MasterExpMultiplier");
        windows_.push_back(std::move(w));
    }
    return true;
}

void CBonusEvent::LoadData(const std::string& path)
{
    if (Load(path) && !thread_.joinable())
        thread_ = std::jthread([this](const std::stop_token& stop) { ThreadLoop(stop); });
}

void CBonusEvent::ThreadLoop(const std::stop_token& stop)
{
    std::mutex sleepLock;
    std::condition_variable_any wake;
    while (!stop.stop_requested())
    {
        {
            CsLock world(WorldLock());
            Tick();
        }
        std::unique_lock sleeping(sleepLock);
        wake.wait_for(sleeping, stop, std::chrono::milliseconds(1000), [] { return false; });
    }
}

void CBonusEvent::Tick()
{
    if (Enable == 0)
        return;
    const std::tm now = platform::LocalNow();
    std::shared_ptr<const BONUS_EVENT_DATA> found;
    bool isNew = false;
    {
        std::lock_guard guard(lock_);
        for (const auto& w : windows_)
            if (InForce(*w, now.tm_wday, now.tm_hour))
            {
                found = w;
                break;
            }
        isNew = found != nullptr && found != current_;
        if (found == nullptr)
            current_.reset();
    }
    if (!isNew)
        return;
    if (DisplayNotice == 1)
    {
        // The language text is data: its two number fields take the values, nothing is read as a format.
        const int hours = found->EndHour - found->StartHour;
        const int minutesLeft = (found->EndHour - now.tm_hour) * 60 - now.tm_min;
        EventNoticeTextToAll(FillTextFields(gLanguage.GetText(kStartNotice),
                                            {std::to_string(hours), std::to_string(minutesLeft)}));
        gLog.LogAdd("[Bonus Event] Started Event (AddExp:%f) (AddMLExp:%f) (AddDrop:%f) (AddExcDrop:%f)",
                    found->ExpMultiplier, found->MasterExpMultiplier, static_cast<double>(found->ItemDropBonus),
                    static_cast<double>(found->ExcDropBonus));
    }
    std::lock_guard guard(lock_);
    current_ = std::move(found);
}

float CBonusEvent::GetExpMultiplier() const
{
    std::lock_guard guard(lock_);
    return current_ != nullptr ? current_->ExpMultiplier : 0.0f;
}

float CBonusEvent::GetMasterExpMultiplier() const
{
    std::lock_guard guard(lock_);
    return current_ != nullptr ? current_->MasterExpMultiplier : 0.0f;
}

std::optional<float> BonusEventKillExpRate(bool master)
{
    return master ? g_BonusEvent.GetMasterExpMultiplier() : g_BonusEvent.GetExpMultiplier();
}

#include "world/economy/news_system.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/wire/client/notice.h"
#include "world/base/settings/xml_settings.h"

#include <pugixml.hpp>

CNotice g_Notice;

namespace
{
constexpr size_t kMaxMessage = 127;
}

void CNotice::LoadNewsSystem(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("%s load fail (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("NewsSystem");
    enable_ = root.attribute("Enable").as_bool();
    records_.clear();
    ForEachElementFrom(root.child("News"), [&](const pugi::xml_node& n) {
        if (records_.size() >= kMaxRecords)
            return;
        NEWS_RECORD r;
        r.Message = std::string(n.attribute("Message").as_string()).substr(0, kMaxMessage);
        r.Type = static_cast<uint8_t>(n.attribute("Type").as_int());
        r.RepeatTime = n.attribute("RepeatTime").as_uint() * 1000;
        records_.push_back(r);
    });
    // The rotation goes on where it was; a shorter list starts again from its first record.
    if (next_ >= records_.size())
        next_ = 0;
    gLog.LogAdd("[Notice] load successfull!");
}

void CNotice::Tick()
{
    if (!enable_ || records_.empty())
        return;
    const NEWS_RECORD& r = records_[next_];
    const uint32_t now = GetTickCount();
    if (now - lastSend_ < r.RepeatTime)
        return;
    next_ = (next_ + 1) % records_.size();
    lastSend_ = now;
    NoticeSendToAll(r.Type, 0, 0, 0, 0, 0, "%s", r.Message.c_str());
}

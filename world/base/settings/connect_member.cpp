#include "world/base/settings/connect_member.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"

#include <pugixml.hpp>

CConMember gConMember;

void CConMember::Load(const std::string& path)
{
    LoadFile(path, false);
}

void CConMember::LoadFile(const std::string& path, bool fromTimer)
{
    auto fresh = std::make_shared<Members>();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        if (fromTimer)
            gLog.LogAddColor(LOG_RED, "File %s not found (%s)", path.c_str(), result.description());
        else
            gLog.MsgBox("File %s not found (%s)", path.c_str(), result.description());
    }
    else
    {
        pugi::xml_node first = doc.child("ConnectMember").child("Account");
        for (pugi::xml_node node = first; node; node = node.next_sibling())
        {
            if (node.type() == pugi::node_element)
                fresh->insert(node.attribute("Name").as_string());
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    members_ = std::move(fresh);
}

bool CConMember::IsMember(const std::string& account) const
{
    if (account.empty())
        return false;
    std::lock_guard<std::mutex> guard(lock_);
    return members_->count(account) != 0;
}

size_t CConMember::Count() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return members_->size();
}

void CConMember::PeriodicReload()
{
    uint32_t now = GetTickCount();
    if (static_cast<uint32_t>(now - reloadTick_) < kReloadIntervalMs)
        return;
    reloadTick_ = now;
    LoadFile(gConfigread.BuildDataPath("\\Other\\ConnectMember.xml"), true);
}

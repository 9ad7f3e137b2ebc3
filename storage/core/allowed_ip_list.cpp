#include "storage/core/allowed_ip_list.h"

#include "common/log.h"
#include "platform/path.h"

#include <arpa/inet.h>
#include <pugixml.hpp>

bool IsLoopbackAddress(std::string_view address)
{
    in_addr a{};
    std::string text(address);
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    return (ntohl(a.s_addr) >> 24) == 127;
}

bool KsAllowedIpList::Load(const char* fileName)
{
    std::vector<std::string> loaded;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(platform::NativePath(fileName).c_str());
    if (!result)
    {
        gLog.LogAddColor(LOG_RED, "LoadAllowedIpList() error - file load error (%s)", result.description());
        Set({});
        return false;
    }
    int skipped = 0;
    for (pugi::xml_node ip : doc.child("AllowedIPList").children("IP"))
    {
        std::string address = ip.attribute("Address").as_string();
        if (address.size() > 15)
            address.resize(15); // the table keeps 16-byte texts
        if (static_cast<int>(loaded.size()) < kMaxAddresses)
            loaded.push_back(address);
        else
            ++skipped;
    }
    Set(std::move(loaded));
    gLog.LogAdd("%s File Loaded successfuly", fileName);
    if (skipped > 0)
        gLog.LogAddColor(LOG_RED, "%s: only the first %d addresses are kept, %d more are ignored", fileName,
                         kMaxAddresses, skipped);
    return true;
}

void KsAllowedIpList::Set(std::vector<std::string> addresses)
{
    std::lock_guard guard(lock_);
    addresses_ = std::move(addresses);
}

bool KsAllowedIpList::IsAllowed(std::string_view address) const
{
    std::lock_guard guard(lock_);
    if (addresses_.empty())
        return IsLoopbackAddress(address);
    for (const std::string& a : addresses_)
        if (a == address)
            return true;
    return false;
}

std::vector<std::string> KsAllowedIpList::Addresses() const
{
    std::lock_guard guard(lock_);
    return addresses_;
}

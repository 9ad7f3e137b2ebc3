#include "storage/services/guild_registry.h"

#include "common/log.h"
#include "storage/core/query.h"

#include <algorithm>
#include <cstring>

namespace
{
template <size_t N>
void PutName(char (&field)[N], std::string_view text)
{
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

std::string MemberKey(std::string_view name)
{
    name = name.substr(0, std::min(name.find('\0'), KS_CHARACTER_NAME_CHARS));
    return std::string(name);
}

bool Fetched(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}
}

std::string KsGuildKey(std::string_view name)
{
    name = name.substr(0, std::min(name.find('\0'), KS_GUILD_NAME_CHARS));
    return std::string(name);
}

int KsGuildRegistry::AddGuild(std::string_view name, std::string_view master, int32_t number, const uint8_t* notice,
                              int32_t score, const uint8_t* mark, uint8_t type)
{
    CsLock lock(lock_);
    std::string key = KsGuildKey(name);
    if (guilds_.count(key))
        return 0;
    KsGuildInfo info;
    info.Number = number;
    PutName(info.Name, key);
    PutName(info.Master, MemberKey(master));
    info.GuildType = type;
    info.TotalScore = score;
    if (mark)
        std::memcpy(info.Mark.data(), mark, KS_GUILD_MARK_SIZE);
    if (notice)
        std::memcpy(info.Notice, notice, KS_GUILD_NOTICE_SIZE);
    KsGuildMember first;
    PutName(first.Name, info.Master);
    first.Status = KS_GUILD_MASTER_STATUS;
    info.Members.emplace(info.Master, first);
    std::string masterName = info.Master;
    guilds_.emplace(key, std::move(info));
    byNumber_[number].insert(key);
    CreateRelationShipData(number);
    gLog.LogAdd("[AddGuild] Guild [%s][%d] Create Guild Master: [%s]", key.c_str(), number, masterName.c_str());
    return 1;
}

int KsGuildRegistry::AddGuildMember(std::string_view guild, std::string_view member, uint8_t status,
                                    uint8_t serverCode)
{
    CsLock lock(lock_);
    KsGuildInfo* info = FindGuild(guild);
    std::string name = MemberKey(member);
    if (!info || info->Members.count(name))
        return 0;
    KsGuildMember m;
    PutName(m.Name, name);
    m.Status = status;
    m.ServerCode = serverCode;
    info->Members.emplace(name, m);
    gLog.LogAdd("[AddGuildMember] Guild [%s] Member Add: [%s]", info->Name, name.c_str());
    return 1;
}

KsGuildInfo* KsGuildRegistry::FindGuild(std::string_view name)
{
    CsLock lock(lock_);
    auto it = guilds_.find(KsGuildKey(name));
    return it == guilds_.end() ? nullptr : &it->second;
}

KsGuildInfo* KsGuildRegistry::FindGuildByNumber(int32_t number)
{
    CsLock lock(lock_);
    auto it = byNumber_.find(number);
    if (it == byNumber_.end() || it->second.empty())
        return nullptr;
    return FindGuild(*it->second.begin());
}

KsGuildMember* KsGuildRegistry::FindMember(std::string_view guild, std::string_view member)
{
    CsLock lock(lock_);
    KsGuildInfo* info = FindGuild(guild);
    if (!info)
        return nullptr;
    auto it = info->Members.find(MemberKey(member));
    return it == info->Members.end() ? nullptr : &it->second;
}

KsGuildMember* KsGuildRegistry::FindMemberByNumber(int32_t number, std::string_view member)
{
    CsLock lock(lock_);
    KsGuildInfo* info = FindGuildByNumber(number);
    return info ? FindMember(info->Name, member) : nullptr;
}

int KsGuildRegistry::DeleteGuild(std::string_view name)
{
    CsLock lock(lock_);
    auto it = guilds_.find(KsGuildKey(name));
    if (it == guilds_.end())
        return 0;
    it->second.Members.clear();
    auto byNumber = byNumber_.find(it->second.Number);
    if (byNumber != byNumber_.end())
    {
        byNumber->second.erase(it->first);
        if (byNumber->second.empty())
            byNumber_.erase(byNumber);
    }
    guilds_.erase(it);
    return 1;
}

bool KsGuildRegistry::DeleteMember(std::string_view guild, std::string_view member)
{
    CsLock lock(lock_);
    KsGuildInfo* info = FindGuild(guild);
    return info && info->Members.erase(MemberKey(member)) > 0;
}

void KsGuildRegistry::ClearMemberListSent()
{
    CsLock lock(lock_);
    for (auto& [name, guild] : guilds_)
        guild.MemberListSent = 0;
}

bool KsGuildRegistry::TakeMemberListTurn(std::string_view guild)
{
    CsLock lock(lock_);
    KsGuildInfo* info = FindGuild(guild);
    if (!info || info->MemberListSent == 1)
        return false;
    info->MemberListSent = 1;
    return true;
}

bool KsGuildRegistry::SetMemberOffline(std::string_view guild, std::string_view member)
{
    CsLock lock(lock_);
    KsGuildMember* m = FindMember(guild, member);
    if (!m)
        return false;
    m->ServerCode = KS_MEMBER_NOT_PLAYING;
    m->Index = -1;
    return true;
}

size_t KsGuildRegistry::Count()
{
    CsLock lock(lock_);
    return guilds_.size();
}

int KsGuildRegistry::CreateRelationShipData(int32_t number)
{
    CsLock lock(lock_);
    if (relations_.count(number))
        return 0;
    relations_.emplace(number, std::vector<int32_t>{number});
    gLog.LogAdd("[CreateRelationShipData] Guild:[%d]", number);
    return 1;
}

int KsGuildRegistry::AddUnion(int32_t requestNumber, int32_t masterNumber)
{
    CsLock lock(lock_);
    if (requestNumber == masterNumber)
        return 0;
    auto it = relations_.find(masterNumber);
    if (it == relations_.end())
    {
        if (masterNumber != 0)
            gLog.LogAdd("[AddUnion] FAILED - ReqGuild: [%d], TargGuild: [%d]", requestNumber, masterNumber);
        return 0;
    }
    it->second.push_back(requestNumber);
    gLog.LogAdd("[AddUnion] SUCCESS - ReqGuild: [%d], TargGuild: [%d]", requestNumber, masterNumber);
    return 1;
}

bool KsGuildRegistry::RemoveFromUnion(int32_t masterNumber, int32_t memberNumber)
{
    CsLock lock(lock_);
    auto it = relations_.find(masterNumber);
    if (it == relations_.end())
        return false;
    auto at = std::find(it->second.begin(), it->second.end(), memberNumber);
    if (at == it->second.end())
        return false;
    it->second.erase(at);
    return true;
}

std::vector<int32_t>* KsGuildRegistry::RelationShip(int32_t number)
{
    CsLock lock(lock_);
    auto it = relations_.find(number);
    return it == relations_.end() ? nullptr : &it->second;
}

int KsGuildRegistry::LoadGuilds(const char* database, const char* user, const char* password)
{
    CQuery guilds, notices, marks, members;
    for (CQuery* q : {&guilds, &notices, &marks, &members})
        q->Connect(database, user, password);
    if (!guilds.ExecQuery("SELECT * FROM Guild"))
    {
        gLog.LogAddColor(LOG_RED, "[VyrOnlineDB] Guild Info is missing");
        return 0;
    }
    while (Fetched(guilds.Fetch()))
    {
        char name[KS_GUILD_NAME_CHARS + 1] = {};
        char master[KS_CHARACTER_NAME_CHARS + 1] = {};
        int32_t number = guilds.GetInt("Number");
        guilds.GetStr("G_Name", name, sizeof name);
        guilds.GetStr("G_Master", master, sizeof master);
        int32_t score = guilds.GetInt("G_Score");
        uint8_t type = static_cast<uint8_t>(guilds.GetInt("G_Type"));
        int32_t rival = guilds.GetInt("G_Rival");
        int32_t unionNumber = guilds.GetInt("G_Union");

        uint8_t notice[KS_GUILD_NOTICE_SIZE + 1] = {};
        if (notices.ReadBlob("SELECT G_Notice FROM Guild Where G_Name = '%s'", notice, sizeof notice, name) < 0)
            std::memset(notice, 0, sizeof notice);
        uint8_t mark[KS_GUILD_MARK_SIZE] = {};
        if (marks.ReadBlob("SELECT G_Mark FROM Guild WHERE G_Name = '%s'", mark, sizeof mark, name) < 0)
            std::memset(mark, 0, sizeof mark);

        if (FindGuild(name) || !AddGuild(name, master, number, notice, score, mark, type))
        {
            gLog.LogAdd("Can't add guild [%s][%s]", name, master);
            continue;
        }
        KsGuildInfo* info = FindGuild(name);
        info->RivalNumber = rival < 0 ? 0 : rival;
        info->UnionNumber = unionNumber < 0 ? 0 : unionNumber;

        if (members.ExecQuery("SELECT * FROM GuildMember WHERE G_Name = '%s'", name))
        {
            for (size_t row = 0; row < KS_GUILD_MAX_MEMBERS && Fetched(members.Fetch()); ++row)
            {
                char member[KS_CHARACTER_NAME_CHARS + 1] = {};
                members.GetStr("Name", member, sizeof member);
                AddGuildMember(name, member, static_cast<uint8_t>(members.GetInt("G_Status")),
                               KS_MEMBER_NOT_PLAYING);
            }
            members.Close();
        }
    }
    guilds.Close();
    CsLock lock(lock_);
    for (auto& [name, guild] : guilds_)
        AddUnion(guild.Number, guild.UnionNumber);
    return 1;
}

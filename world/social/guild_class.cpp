#include "world/social/guild_class.h"

#include "common/log.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/social/guild_senders.h"

#include <cstring>

CGuildClass gGuildClass;

namespace
{
constexpr size_t kNameLength = 10;

std::string Key(const char* name)
{
    return name != nullptr ? std::string(name, strnlen(name, 8)) : std::string();
}

bool SameMember(const char* slot, const char* member)
{
    return std::strncmp(slot, member, kNameLength) == 0;
}

// The playing user at the member's index whose character has that name.
bool IsMemberHere(int index, const char* member)
{
    return gObjIsUserReady(index) && SameMember(gObj[index].Name, member);
}
} // namespace

void GuildRecount(GUILD_DATA& guild)
{
    int used = 0;
    int online = 0;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        if (guild.Use[i] == 0)
            continue;
        ++used;
        if (guild.MemberIndex[i] != -1)
            ++online;
    }
    guild.MemberCount = static_cast<uint8_t>(used);
    guild.OnlineCount = static_cast<uint8_t>(online);
}

void GuildForEachOnline(const GUILD_DATA& guild, bool nameMustMatch, const std::function<void(int index)>& visit)
{
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        const int index = guild.MemberIndex[i];
        if (guild.Use[i] == 0 || index < 0 || !gObjIndexInRange(index))
            continue;
        if (nameMustMatch && !SameMember(gObj[index].Name, guild.MemberName[i]))
            continue;
        visit(index);
    }
}

CGuildClass::~CGuildClass()
{
    Clear();
}

GUILD_DATA* CGuildClass::FindGuildByName(const char* name)
{
    const auto it = byName_.find(Key(name));
    return it != byName_.end() ? it->second : nullptr;
}

GUILD_DATA* CGuildClass::FindGuildByNumber(int32_t number)
{
    const auto it = byNumber_.find(number);
    return it != byNumber_.end() ? it->second : nullptr;
}

GUILD_DATA* CGuildClass::AddGuild(int32_t number, const char* name, const uint8_t* mark, const char* master,
                                  int32_t score)
{
    if (GUILD_DATA* known = FindGuildByName(name))
        return known;
    auto* guild = new (std::nothrow) GUILD_DATA();
    if (guild == nullptr)
        return nullptr;
    PutText(guild->Name, name);
    PutText(guild->MemberName[0], master);
    if (mark != nullptr)
        std::memcpy(guild->Mark, mark, sizeof(guild->Mark));
    guild->Number = number;
    guild->TotalScore = score;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        guild->MemberIndex[i] = -1;
        guild->ServerCode[i] = 255;
        guild->MemberStatus[i] = -1;
    }
    guild->Prev = tail_;
    if (tail_ != nullptr)
        tail_->Next = guild;
    else
        head_ = guild;
    tail_ = guild;
    byName_[Key(guild->Name)] = guild;
    byNumber_[number] = guild;
    gLog.LogAdd("[Guild System] Add Guild (%s) (%d)", guild->Name, number);
    return guild;
}

int CGuildClass::DelGuild(const char* name)
{
    GUILD_DATA* guild = FindGuildByName(name);
    if (guild == nullptr)
        return 0;
    byName_.erase(Key(guild->Name));
    const auto number = byNumber_.find(guild->Number);
    if (number != byNumber_.end() && number->second == guild)
        byNumber_.erase(number);
    (guild->Prev != nullptr ? guild->Prev->Next : head_) = guild->Next;
    (guild->Next != nullptr ? guild->Next->Prev : tail_) = guild->Prev;
    delete guild;
    return 1;
}

GUILD_DATA* CGuildClass::AddMember(const char* guildName, const char* member, int index, int /*memberCount*/,
                                   int status, int serverCode)
{
    GUILD_DATA* guild = FindGuildByName(guildName);
    if (guild == nullptr)
        return nullptr;
    GuildRecount(*guild);
    int target = -1;
    if (SameMember(guild->MemberName[0], member))
        target = 0;
    else
    {
        for (int i = 1; i < MAX_GUILD_MEMBER; ++i)
        {
            if (guild->Use[i] != 1 || !SameMember(guild->MemberName[i], member))
                continue;
            // Listed already: a member who came online here takes his slot again with the given status.
            if (index != -1)
            {
                guild->Use[i] = 1;
                guild->MemberIndex[i] = static_cast<int16_t>(index);
                guild->ServerCode[i] = static_cast<uint8_t>(serverCode);
                guild->MemberStatus[i] = status;
            }
            GuildRecount(*guild);
            return nullptr;
        }
        for (int i = 1; i < MAX_GUILD_MEMBER && target < 0; ++i)
            if (guild->Use[i] == 0)
                target = i;
        if (target < 0)
            return nullptr;
    }
    PutText(guild->MemberName[target], member);
    guild->ServerCode[target] = static_cast<uint8_t>(serverCode);
    guild->Use[target] = 1;
    guild->MemberStatus[target] = status;
    if (index != -1)
        guild->MemberIndex[target] = static_cast<int16_t>(index);
    GuildRecount(*guild);
    return guild;
}

int CGuildClass::ConnectMember(GUILD_DATA* guild, const char* guildName, const char* member, int index,
                               int serverCode)
{
    if (guild == nullptr || std::strncmp(guild->Name, guildName, 8) != 0)
        return 0;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        if (guild->Use[i] != 1 || !SameMember(guild->MemberName[i], member))
            continue;
        guild->MemberIndex[i] = static_cast<int16_t>(index);
        guild->ServerCode[i] = static_cast<uint8_t>(serverCode);
        if (i == 0)
        {
            guild->WarDeclareState = 0;
            guild->PlayScore = 0;
        }
        return 1;
    }
    int target = -1;
    if (SameMember(guild->MemberName[0], member))
        target = 0;
    for (int i = 1; i < MAX_GUILD_MEMBER && target < 0; ++i)
        if (guild->Use[i] == 0)
            target = i;
    if (target < 0)
        return 0;
    PutText(guild->MemberName[target], member);
    guild->Use[target] = 1;
    guild->ServerCode[target] = 255;
    if (index != -1)
        guild->MemberIndex[target] = static_cast<int16_t>(index);
    GuildRecount(*guild);
    return 0;
}

int CGuildClass::MemberSlot(const GUILD_DATA& guild, const char* member)
{
    int found = -1;
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
        if (guild.Use[i] == 1 && SameMember(guild.MemberName[i], member))
            found = i;
    return found;
}

int CGuildClass::GetGuildMemberStatus(const char* guildName, const char* member)
{
    const GUILD_DATA* guild = FindGuildByName(guildName);
    const int slot = guild != nullptr ? MemberSlot(*guild, member) : -1;
    return slot >= 0 ? guild->MemberStatus[slot] : -1;
}

int CGuildClass::SetGuildMemberStatus(const char* guildName, const char* member, int status)
{
    GUILD_DATA* guild = FindGuildByName(guildName);
    if (guild == nullptr)
        return -1;
    const int slot = MemberSlot(*guild, member);
    if (slot < 0)
        return 0;
    guild->MemberStatus[slot] = status;
    const int index = guild->MemberIndex[slot];
    if (index < 1)
        return 1;
    if (!IsMemberHere(index, member))
    {
        gLog.LogAdd("SetGuildMemberStatus() error-L2 : Index %s %d", "GuildClass", __LINE__);
        return 0;
    }
    if (gObj[index].lpUserData != nullptr)
        gObj[index].lpUserData->GuildStatus = status;
    GCGuildViewportInfoSend(index, guild->Name, 1);
    return 1;
}

int CGuildClass::SetGuildType(const char* guildName, int type)
{
    GUILD_DATA* guild = FindGuildByName(guildName);
    if (guild == nullptr)
        return 0;
    guild->GuildType = static_cast<uint8_t>(type);
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
    {
        const int index = guild->MemberIndex[i];
        if (guild->Use[i] == 0 || index <= 0)
            continue;
        if (!IsMemberHere(index, guild->MemberName[i]))
        {
            gLog.LogAdd("SetGuildType() error-L2 : Index %s %d", "GuildClass", __LINE__);
            continue;
        }
        GCGuildViewportInfoSend(index, guild->Name, 1);
    }
    return 1;
}

void CGuildClass::Clear()
{
    while (head_ != nullptr)
    {
        GUILD_DATA* next = head_->Next;
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    byName_.clear();
    byNumber_.clear();
}

// The obelisk war's guild marks, the registration checks and the booty exchange at the chaos machine.
#include "world/events/siege/arca_battle.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/crafting/mix_frame.h"
#include "world/crafting/mix_system.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/base/random.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/link_frames.h"
#include "world/base/link_text.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/user_data.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/guild_class.h"

#include <pugixml.hpp>

#include <cstring>

namespace
{
constexpr uint8_t kMarkTimeOver = 5;
constexpr uint8_t kMarkNoRight = 15;
constexpr uint8_t kMarkFewMembers = 16;
constexpr uint8_t kMarkGuildsOver = 17;
constexpr uint8_t kMarkAccepted = 193;
constexpr uint8_t kMarkRefused = 194;
constexpr int kMaxMarks = 256;
constexpr int kMaxBooty = 100;

void MarkRegResult(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xF8, 0x47, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

void PutBigEndian(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

bool HasRegistrationRight(const OBJECT_DATA& o)
{
    const int status = o.lpUserData->GuildStatus;
    return status == 32 || status == 64 || status == 128;
}

const char* ItemNameOf(const CItem& item)
{
    return IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
}
} // namespace

void CArcaBattle::LoadBootyMixData(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.LogAdd("[ArcaBattle][BootyExchange] %s File Load Error (%s)", path.c_str(), parsed.description());
        return;
    }
    const pugi::xml_node root = doc.child("ArcaBattle");
    BootyRewards.clear();
    for (const pugi::xml_node row : root.child("RewardSettings").children("Reward"))
    {
        if (BootyRewards.size() >= ARCA_BOOTY_ROWS)
            break;
        ArcaBootyReward reward;
        reward.Index = row.attribute("Index").as_int();
        reward.MinCount = row.attribute("MinCount").as_int();
        reward.MaxCount = row.attribute("MaxCount").as_int();
        reward.BaseRate = row.attribute("BaseRate").as_int();
        reward.AddRate = row.attribute("AddRate").as_int();
        BootyRewards.push_back(reward);
    }
    for (const pugi::xml_node combination : root.child("TrophyOfBattleMix").children("Combination"))
    {
        const int level = combination.attribute("Level").as_int();
        if (level < 1 || level > static_cast<int>(BootyRewards.size()))
        {
            gLog.LogAdd("[ArcaBattle] BootyMix %s File Load Error - BootyMixCnt Over", path.c_str());
            return;
        }
        ArcaBootyReward& reward = BootyRewards[static_cast<size_t>(level - 1)];
        for (const pugi::xml_node item : combination.children("Item"))
        {
            if (reward.ItemCount >= ARCA_BOOTY_ITEMS)
                break;
            reward.Items[static_cast<size_t>(reward.ItemCount)] = {
                reward.ItemCount,
                item.attribute("Cat").as_int(),
                item.attribute("Index").as_int(),
                item.attribute("Level").as_int(),
                item.attribute("Durability").as_int(),
                item.attribute("Probability").as_int()};
            ++reward.ItemCount;
        }
    }
}

void CArcaBattle::CGReqMarkReg(int index)
{
    if (!arca::IsPlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (State >= 3 && State <= 9)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle MarkReg Fail to Time Over", o.AccountID, o.Name);
        return MarkRegResult(index, kMarkTimeOver);
    }
    const GUILD_DATA* guild = arca::GuildOf(o);
    if (guild == nullptr)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] error-L3 : ArcaBattle Mark Reg GuildInfo is NULL", o.AccountID, o.Name);
        gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle MarkReg Fail to No Registration Authority", o.AccountID, o.Name);
        return MarkRegResult(index, kMarkNoRight);
    }
    if (!HasRegistrationRight(o))
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle MarkReg Fail to No Registration Authority", o.AccountID, o.Name);
        return MarkRegResult(index, kMarkNoRight);
    }
    if (guild->MemberCount < MinGuildMember)
    {
        gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle MarkReg Fail to Below Guild Member", o.AccountID, o.Name);
        return MarkRegResult(index, kMarkFewMembers);
    }
    uint8_t frame[12] = {0xC1, 0x0C, 0xF8, 0x4D};
    const int32_t user = index;
    std::memcpy(frame + 4, &user, 4);
    std::memcpy(frame + 8, &guild->Number, 4);
    arca::SendToStorage(frame, sizeof(frame));
}

void CArcaBattle::DGAnsMarkReg(const uint8_t* frame, int size)
{
    if (size < 12)
    {
        gLog.LogAdd("[ArcaBattle] DGAnsMarkReg() - frame of %d bytes is shorter than 12", size);
        return;
    }
    const int index = ReadAt<uint16_t>(frame, 6);
    const uint32_t marks = ReadAt<uint32_t>(frame, 8);
    if (frame[4] == 1)
    {
        if (gObjIndexInRange(index))
            gLog.LogAdd("[ArcaBattle] [%s][%s] ArcaBattle MarkReg Fail to Guild Is More than 250 Registered",
                        gObj[index].AccountID, gObj[index].Name);
        if (arca::IsPlayingUser(index))
            MarkRegResult(index, kMarkGuildsOver);
        return;
    }
    if (!arca::IsPlayingUser(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (gConfigArdo.EnableChaosMachine == 1)
    {
        if (o.PersonalShopOpen != 0)
        {
            GCNoticeSend(gLanguage.GetText(112), index, 1);
            gLog.LogAdd("[%s][%s] is Already Opening PShop, ChaosBox Failed", o.AccountID, o.Name);
            return;
        }
        o.m_IfState.use = 1;
        o.m_IfState.type = 7;
        o.m_IfState.state = 0;
        gObjInventoryTransaction(index);
        gLog.LogAdd("[ArcaBattle][MarkReg] [%s][%s]  Mark Item Reg Start", o.AccountID, o.Name);
        gObjLogInventoryItems(&o, 0);
        gObjLogWarehouseItems(&o);
    }
    uint8_t answer[8] = {0xC1, 0x08, 0xF8, 0x44};
    PutBigEndian(answer + 4, marks);
    ClientPacketSend(index, answer, sizeof(answer));
}

void CArcaBattle::RegMarkItemMix(int index)
{
    OBJECT_DATA* user = mix::LockedBoxUser(index);
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    if (State >= 3 && State <= 9)
    {
        GCNoticeSend(gLanguage.GetText(532), index, 1);
        return mix::Refuse(o, kMarkRefused);
    }
    int marks = 0;
    bool foreign = false;
    const CItem* last = nullptr;
    mix::ForEachBoxItem(o, [&](int, const CItem& item) {
        last = &item;
        if (item.m_Code == ARCA_MARK_ITEM && item.m_Level == 3)
            marks += mix::WholeDurability(item);
        else
            foreign = true;
    });
    if (marks == 0 || foreign)
    {
        gLog.LogAdd("[ArcaBattle][Mark] - Can Not be Reg Mark [%s][%s] CharClass[%d] ItemNum[%d] ItemName[%s]",
                    o.AccountID, o.Name, o.Class, last != nullptr ? last->m_Code : -1,
                    last != nullptr ? ItemNameOf(*last) : "");
        return mix::Refuse(o, kMarkRefused);
    }
    if (marks >= kMaxMarks)
    {
        gLog.LogAdd("[ArcaBattle][Mark] - Reg Mark Item Cnt Over [%s][%s] ItemCnt[%d]", o.AccountID, o.Name, marks);
        return mix::Refuse(o, kMarkRefused);
    }
    const GUILD_DATA* guild = arca::GuildOf(o);
    if (guild == nullptr)
    {
        // Nothing would be recorded for a user without a guild: keep his marks.
        gLog.LogAdd("[ArcaBattle][MarkReg] [%s][%s]  GuildInfo NULL GDReqMarkReg()", o.AccountID, o.Name);
        return mix::Refuse(o, kMarkRefused);
    }
    if (wsKestrinLink.IsUp() == 0)
    {
        // A closed storage link would take the marks without registering them: refuse and keep them.
        gLog.LogAdd("[ArcaBattle][MarkReg] [%s][%s] storage link closed, marks kept", o.AccountID, o.Name);
        return mix::Refuse(o, kMarkRefused);
    }
    g_MixSystem.ClearChaosBox(index);
    GCChaosBoxItemListSend(index, false);
    gObjInventoryCommit(index);
    mix::Refuse(o, kMarkAccepted);
    gLog.LogAdd("[ArcaBattle] [%s][%s] ReqMarkReg Cnt [%d] - [%s][%d]", o.AccountID, o.Name, marks, guild->Name,
                guild->Number);
    GDReqMarkReg(index, marks);
}

void CArcaBattle::GDReqMarkReg(int index, int count)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const GUILD_DATA* guild = arca::GuildOf(o);
    if (guild == nullptr)
    {
        gLog.LogAdd("[ArcaBattle][MarkReg] [%s][%s]  GuildInfo NULL GDReqMarkReg()", o.AccountID, o.Name);
        return;
    }
    uint8_t frame[36] = {0xC1, 0x24, 0xF8, 0x4F};
    const auto user = static_cast<uint16_t>(index);
    std::memcpy(frame + 4, &user, 2);
    for (int i = 0; i < MAX_GUILD_MEMBER; ++i)
        if (guild->MemberStatus[i] == 128)
        {
            std::memcpy(frame + 6, guild->MemberName[i], strnlen(guild->MemberName[i], 10));
            break;
        }
    std::memcpy(frame + 17, guild->Name, strnlen(guild->Name, 8));
    const int32_t marks = count;
    std::memcpy(frame + 28, &marks, 4);
    std::memcpy(frame + 32, &guild->Number, 4);
    arca::SendToStorage(frame, sizeof(frame));
}

void CArcaBattle::DGAnsMarkRank(int index, uint8_t place, int32_t markCount, uint8_t guildCount, const uint8_t* rest,
                                int restSize)
{
    if (!arca::IsPlayingUser(index))
        return;
    constexpr int kStored = 16;
    constexpr int kSent = 14;
    const int n = std::min<int>(guildCount, std::max(restSize, 0) / kStored);
    std::vector<uint8_t> frame(static_cast<size_t>(10 + kSent * n), 0);
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(frame.size());
    frame[2] = 0xF8;
    frame[3] = 0x46;
    if (n > 0)
    {
        frame[4] = place;
        PutBigEndian(&frame[5], static_cast<uint32_t>(markCount));
        frame[9] = static_cast<uint8_t>(n);
        for (int i = 0; i < n; ++i)
        {
            const uint8_t* from = rest + i * kStored;
            uint8_t* to = &frame[static_cast<size_t>(10 + i * kSent)];
            to[0] = from[0];
            std::memcpy(to + 1, from + 1, 9);
            PutBigEndian(to + 10, ReadAt<uint32_t>(from, 12));
        }
    }
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void CArcaBattle::NotifyCancelLessGuildMember(const uint8_t* frame, int size)
{
    const int n = size >= 5 ? frame[4] : 0;
    if (5 + n * 9 > size)
    {
        gLog.LogAdd("[ArcaBattle] NotifyCancelLessGuildMember() - frame of %d bytes is shorter than %d", size,
                    5 + n * 9);
        return;
    }
    const uint8_t cancelled[4] = {0xC1, 0x04, 0xF8, 0x40};
    for (int i = 0; i < n; ++i)
    {
        const std::string name = FieldTextAt(frame, 5 + i * 9, 9);
        GUILD_DATA* guild = gGuildClass.FindGuildByName(name.c_str());
        if (guild == nullptr)
            continue;
        for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
        {
            const int member = guild->MemberIndex[m];
            if (!gObjIndexInRange(member) || gObj[member].Connected != PLAYER_PLAYING)
                continue;
            ClientPacketSend(member, cancelled, sizeof(cancelled));
            gLog.LogAdd("[ArcaBattle] Canceled With Less Than Guild Member - GuildName[%s]", guild->Name);
        }
    }
}

void CArcaBattle::BootyExchange(int index)
{
    OBJECT_DATA* user = mix::LockedBoxUser(index);
    if (user == nullptr)
        return;
    OBJECT_DATA& o = *user;
    if (!gObjInventoryHasRoom(index, 4, 4))
    {
        gLog.LogAdd("[ArcaBattle][BootyExchange] - Fail - Not Empty Inventory [%s][%s] CharClass[%d]", o.AccountID,
                    o.Name, o.Class);
        return mix::Refuse(o, mix::MIX_NO_ROOM);
    }
    int booty = 0;
    bool foreign = false;
    const CItem* last = nullptr;
    mix::ForEachBoxItem(o, [&](int, const CItem& item) {
        last = &item;
        if (item.m_Code == ARCA_BOOTY_ITEM)
            booty += mix::WholeDurability(item);
        else
            foreign = true;
    });
    if (booty == 0 || foreign)
    {
        gLog.LogAdd("[ArcaBattle][BootyExchange] - Can Not be Exchanged [%s][%s] CharClass[%d] ItemNum[%d] "
                    "ItemName[%s]",
                    o.AccountID, o.Name, o.Class, last != nullptr ? last->m_Code : -1,
                    last != nullptr ? ItemNameOf(*last) : "");
        return mix::Refuse(o, mix::MIX_FAIL);
    }
    if (booty > kMaxBooty)
        return mix::Refuse(o, mix::MIX_FAIL);
    gLog.LogAdd("[ArcaBattle][BootyExchange] - Exchange Start");
    gLog.LogAdd("[ArcaBattle][BootyExchange] Booty Item Cnt [%s][%s][%d]", o.AccountID, o.Name, booty);
    ArcaBootyItem reward;
    const int result = GetBootyRewardItem(booty, reward);
    if (result == 0)
        return mix::Refuse(o, mix::MIX_FAIL);
    if (result == 2)
    {
        g_MixSystem.ClearChaosBox(index);
        GCChaosBoxItemListSend(index, false);
        gLog.LogAdd("[ArcaBattle][Booty] Mix Fail [%s][%s] ", o.AccountID, o.Name);
        GCNoticeSend(gLanguage.GetText(333), index, 1);
        return mix::Refuse(o, mix::MIX_FAIL);
    }
    const int code = reward.Cat * 512 + reward.Index;
    mix::Result made;
    made.code = code;
    made.level = static_cast<uint8_t>(reward.Level);
    made.durability = static_cast<uint8_t>(reward.Durability);
    mix::AskResult(o, made);
    gLog.LogAdd("[ArcaBattle][BootyExchange] - Exchange End [%s][%s] ItemName[%s] ItemNum[%d] Level[%d] Dur[%d] "
                "skill[%d] luck[%d] option[%d] ExOpt[%d] SetOption[%d] BootyCnt[%d]",
                o.AccountID, o.Name, IsValidItemCode(code) ? ItemAttribute[code].Name : "", code, reward.Level,
                reward.Durability, 0, 0, 0, 0, 0, booty);
    gObjInventoryCommit(index);
}

int CArcaBattle::GetBootyRewardItem(int count, ArcaBootyItem& out)
{
    const ArcaBootyReward* row = nullptr;
    for (const ArcaBootyReward& r : BootyRewards)
        if (r.MinCount <= count && count <= r.MaxCount)
        {
            row = &r;
            break;
        }
    if (row == nullptr)
    {
        gLog.LogAdd("[ArcaBattle][BootyExchange] Error GetBootyRewardItem() NULL");
        return 0;
    }
    const int rate = row->AddRate * count + row->BaseRate - row->ItemCount;
    if (static_cast<int>(LargeRandomNext() % 100) > rate)
        return 2;
    const auto v = static_cast<int64_t>(LargeRandomNext() % 1000000);
    const int slots = std::min(row->MaxCount, ARCA_BOOTY_ITEMS);
    int chosen = 0;
    int64_t sum = 0;
    for (int i = 0; i < slots; ++i)
    {
        sum += row->Items[static_cast<size_t>(i)].Probability;
        if (sum >= v)
        {
            chosen = i;
            break;
        }
    }
    out = row->Items[static_cast<size_t>(chosen)];
    return 1;
}

void CArcaBattle::AddBootyItemCount(int index)
{
    if (!gObjIndexInRange(index))
        return;
    ArcaJoinedUser* joined = FindJoinedUser(gObj[index].Name);
    if (joined == nullptr)
        return;
    ++joined->BootyCount;
    gLog.LogAdd("[ArcaBattle] BootyItemGetCnt [%s][%s] Total BootyCnt[%d]", gObj[index].AccountID, gObj[index].Name,
                joined->BootyCount);
}

void CArcaBattle::PrintGuildMemberLog(const GUILD_DATA* guild)
{
    if (guild == nullptr)
    {
        gLog.LogAdd("[ArcaBattle] Error : lpGuild Is NULL - PrintGuildMemberLog()");
        return;
    }
    for (const int32_t number : PrintedGuilds)
        if (number == guild->Number)
            return;
    for (int32_t& slot : PrintedGuilds)
    {
        if (slot != -1)
            continue;
        slot = guild->Number;
        const std::string stars(72, '*');
        gLog.LogAdd("%s", stars.c_str());
        gLog.LogAdd("[ArcaBattle] Guild Name [%s] GuildMemberCnt [%d]", guild->Name, guild->MemberCount);
        for (int m = 0; m < MAX_GUILD_MEMBER; ++m)
            if (guild->Use[m] != 0)
                gLog.LogAdd("[ArcaBattle] [%s] Guild Member (%d)[%s]", guild->Name, m + 1, guild->MemberName[m]);
        gLog.LogAdd("%s", stars.c_str());
        return;
    }
}

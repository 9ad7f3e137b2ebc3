// The custom quest chain: its three files, the chat command's checks and completion, the step kept by the
// storage service and the periodic reset.
#include "world/quests/custom_quest.h"

#include "common/log.h"
#include "platform/path.h"
#include "storage/core/quest_messages.h"
#include "world/drops/custom_quest_bag.h"
#include "world/drops/drop_rolls.h"
#include "world/wire/client/color_message.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_settings.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/client/fireworks_senders.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/base/data_text.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

CCustomQuest g_CustomQuest;

namespace
{
constexpr int kFirstBagPosition = 12;
constexpr int kLastBagPosition = 236;
constexpr uint8_t kNoticeColour[3] = {255, 255, 51};

size_t Slot(int characterClass, int quest)
{
    return static_cast<size_t>(characterClass * MAX_CUSTOM_QUEST + quest);
}

void CopyText(char* to, size_t size, const pugi::xml_node& n, const char* name)
{
    std::strncpy(to, n.attribute(name).as_string(), size - 1);
}

#pragma pack(push, 1)
struct CustomQuestStepRequest
{
    uint8_t c1 = 0xC1;
    uint8_t size = sizeof(CustomQuestStepRequest);
    uint8_t head = 0xB8;
    uint8_t sub = 0x01;
    uint16_t index = 0;
    char name[11] = {};
    uint8_t reserved = 0;
};
static_assert(sizeof(CustomQuestStepRequest) == 18);

struct CustomQuestStepRecord
{
    uint8_t c1 = 0xC1;
    uint8_t size = sizeof(CustomQuestStepRecord);
    uint8_t head = 0xB8;
    uint8_t sub = 0x02;
    uint16_t index = 0;
    char name[11] = {};
    uint8_t reserved[3] = {};
    int32_t step = 0;
};
static_assert(sizeof(CustomQuestStepRecord) == 24);
#pragma pack(pop)
} // namespace

CCustomQuest::CCustomQuest()
    : messages_(CUSTOM_QUEST_MESSAGES),
      requirements_(CUSTOM_QUEST_CLASSES * MAX_CUSTOM_QUEST),
      monsters_(CUSTOM_QUEST_CLASSES * MAX_CUSTOM_QUEST),
      items_(CUSTOM_QUEST_CLASSES * MAX_CUSTOM_QUEST),
      rewards_(CUSTOM_QUEST_CLASSES * MAX_CUSTOM_QUEST)
{
}

void CCustomQuest::Clear()
{
    std::fill(requirements_.begin(), requirements_.end(), CustomQuestRequirement{});
    std::fill(monsters_.begin(), monsters_.end(), CustomQuestMonster{});
    std::fill(items_.begin(), items_.end(), CustomQuestItem{});
    std::fill(rewards_.begin(), rewards_.end(), CustomQuestRewardRecord{});
}

void CCustomQuest::LoadQuestList(const std::string& path)
{
    using drops::XmlInt;
    pugi::xml_document doc;
    if (!drops::LoadDropXml(doc, path, "Error loading %s file (%s)"))
        return;
    Clear();
    for (const pugi::xml_node& character : doc.child("CustomQuest").children("Character"))
    {
        const int cls = XmlInt(character, "Class");
        const uint8_t enable = drops::XmlFlag(character, "Enable") ? 1 : 0;
        if (cls < 0 || cls >= CUSTOM_QUEST_CLASSES)
            continue;
        // Each list's rows by their index; an index outside the chain is refused.
        const auto rows = [&](const char* list, auto fill) {
            for (const pugi::xml_node& q : character.child(list).children("Quest"))
            {
                const int index = XmlInt(q, "Index");
                if (index < 0 || index >= MAX_CUSTOM_QUEST)
                {
                    gLog.MsgBox("CustomQuest Max is %d!", MAX_CUSTOM_QUEST);
                    continue;
                }
                fill(q, index, Slot(cls, index));
            }
        };
        rows("QuestCharacter", [&](const pugi::xml_node& q, int index, size_t at) {
            CustomQuestRequirement& r = requirements_[at];
            r = CustomQuestRequirement{index, enable, XmlInt(q, "Level"), XmlInt(q, "Reset"), XmlInt(q, "MReset"),
                                       XmlInt(q, "Zen"), XmlInt(q, "MapID")};
            CopyText(r.mapName, sizeof r.mapName, q, "MapName");
            r.x = XmlInt(q, "CoordX");
            r.y = XmlInt(q, "CoordY");
            r.vipLevel = XmlInt(q, "VipType");
        });
        rows("QuestMonster", [&](const pugi::xml_node& q, int index, size_t at) {
            CustomQuestMonster& m = monsters_[at];
            m = CustomQuestMonster{index, enable, XmlInt(q, "MonsterIndex")};
            CopyText(m.monsterName, sizeof m.monsterName, q, "MonsterName");
            m.quantity = XmlInt(q, "Quantity");
        });
        rows("QuestItem", [&](const pugi::xml_node& q, int index, size_t at) {
            items_[at] = CustomQuestItem{index,          enable,           XmlInt(q, "Category"), XmlInt(q, "ItemIndex"),
                                         XmlInt(q, "Level"), XmlInt(q, "Luck"), XmlInt(q, "Skill")};
        });
        rows("QuestReward", [&](const pugi::xml_node& q, int index, size_t at) {
            rewards_[at] = CustomQuestRewardRecord{index, enable, XmlInt(q, "Quell"), XmlInt(q, "DuziriPoint"),
                                                   XmlInt(q, "Ruud"), XmlInt(q, "ItemReward")};
        });
    }
}

void CCustomQuest::LoadConfiguration(const std::string& path)
{
    using drops::XmlInt;
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[CustomQuest] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("CustomQuest");
    active_ = drops::XmlFlag(root, "ActiveQuest") ? 1 : 0;
    updateTime_ = XmlInt(root, "UpdateTimeQuest");
    updateMessage_ = drops::XmlFlag(root, "EnableUpdateQuestMsg") ? 1 : 0;
    // The reset divides the online seconds by the period: without a positive one there is no reset.
    if (root && updateTime_ <= 0)
        gLog.LogAdd("[CustomQuest] UpdateTimeQuest %d is not positive: the periodic reset is off", updateTime_);
    const auto colour = [&](const char* name, uint8_t (&rgb)[3], std::string& text) {
        const pugi::xml_node n = root.child(name);
        rgb[0] = static_cast<uint8_t>(XmlInt(n, "R"));
        rgb[1] = static_cast<uint8_t>(XmlInt(n, "G"));
        rgb[2] = static_cast<uint8_t>(XmlInt(n, "B"));
        text = std::string(n.attribute("Message").as_string()).substr(0, 63);
    };
    colour("RGBActive", activeColour_, activeText_);
    colour("RGBNotActive", inactiveColour_, inactiveText_);
}

void CCustomQuest::LoadMessages()
{
    const std::string path = gConfigread.BuildDataPath("Character\\CustomQuest\\CustomQuestMessages.ini");
    IniFile ini;
    if (!ini.Load(path))
    {
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
        return;
    }
    for (int n = 0; n < CUSTOM_QUEST_MESSAGES; ++n)
    {
        char key[16];
        std::snprintf(key, sizeof key, "Message%02d", n);
        messages_[static_cast<size_t>(n)] = ini.GetString("MessageQuest", key, "").substr(0, 89);
    }
}

template <class Record>
const Record* CCustomQuest::Find(const std::vector<Record>& table, int characterClass, int quest) const
{
    if (characterClass < 0 || characterClass >= CUSTOM_QUEST_CLASSES || quest < 0 || quest >= MAX_CUSTOM_QUEST)
        return nullptr;
    const Record& r = table[Slot(characterClass, quest)];
    return r.index == quest ? &r : nullptr;
}

void CCustomQuest::Notice(int index, int message, std::initializer_list<std::string_view> values) const
{
    // Operator texts are data: their placeholders take the values in order.
    gObjSendFormattedNotice(index, "%s", FillDataText(Message(message), values).c_str());
}

void CCustomQuest::ProcessQuestCommand(OBJECT_DATA* user)
{
    if (user == nullptr || user->lpUserData == nullptr)
        return;
    OBJECT_DATA& o = *user;
    USER_DATA& u = *o.lpUserData;
    const int index = o.m_Index;
    if (u.AccountUnlocked == 0)
    {
        ColorMessageSend(index, kNoticeColour[0], kNoticeColour[1], kNoticeColour[2], "[ACCOUNT]",
                         Message(10).c_str());
        return;
    }
    if (active_ == 0)
        return Notice(index, 1, {});
    if (o.m_IfState.use != 0)
        return;
    // A step never loaded is no first step: the quest waits until the stored one is known.
    if (u.CustomQuestLoaded == 0)
        return gLog.LogAdd("[CUSTOM QUEST][%s][%s] the step is not loaded", o.AccountID, o.Name);
    const int c = o.CustomQuestStep + 1;
    const std::string cs = std::to_string(c);
    const CustomQuestRequirement* req = Find(requirements_, o.Class, c);
    const CustomQuestMonster* mon = Find(monsters_, o.Class, c);
    const CustomQuestItem* item = Find(items_, o.Class, c);
    const CustomQuestRewardRecord* reward = Find(rewards_, o.Class, c);
    if (req == nullptr || mon == nullptr || item == nullptr || reward == nullptr)
        return Notice(index, 1, {});
    if (req->enable == 0 || mon->enable == 0 || item->enable == 0 || reward->enable == 0)
        return Notice(index, 0, {});
    if (req->level > 0 && o.Level + o.mLevel < req->level)
        return Notice(index, 2, {cs, std::to_string(req->level)});
    if (req->resets > 0 && u.Resets < req->resets)
        return Notice(index, 3, {cs, std::to_string(req->resets)});
    if (req->grandResets > 0 && o.GrandResets < req->grandResets)
        return Notice(index, 4, {cs, std::to_string(req->grandResets)});
    if (req->zen > 0 && o.Money < req->zen)
        return Notice(index, 5, {cs, std::to_string(req->zen)});
    if (req->vipLevel >= 0 && u.VipType < req->vipLevel)
        return Notice(index, 6, {cs});
    int itemAt = -1;
    if (item->category >= 0 && item->itemIndex >= 0)
    {
        const int code = item->category * 512 + item->itemIndex;
        for (int pos = kFirstBagPosition; pos <= kLastBagPosition && itemAt < 0; ++pos)
        {
            const CItem& it = o.pInventory[pos];
            if (it.m_Code == code && (item->level < 0 || it.m_Level == item->level) &&
                (item->luck < 0 || it.m_LuckFlag == item->luck) && (item->skill < 0 || it.m_SkillFlag == item->skill))
                itemAt = pos;
        }
        if (itemAt < 0)
        {
            const auto yesNo = [](int v, const char* what) {
                return v < 0 ? std::string() : std::string(what) + (v == 1 ? ":Yes" : ":No");
            };
            const char* name = code < MAX_ITEM_CODE ? ItemAttribute[code].Name : "";
            const std::string level = item->level < 0 ? std::string() : "+" + std::to_string(item->level);
            const std::string description = FillDataText(
                "%s - %s - %s - %s", {name, level, yesNo(item->luck, "Luck"), yesNo(item->skill, "Skill")});
            return Notice(index, 7, {cs, description});
        }
    }
    if (mon->monsterClass >= 0)
    {
        if (o.CustomQuestMonster < 0)
        {
            o.CustomQuestMonster = mon->monsterClass;
            o.CustomQuestKillsLeft = mon->quantity;
        }
        if (o.CustomQuestKillsLeft != 0)
            return Notice(index, 8, {cs, std::to_string(mon->quantity), mon->monsterName,
                                     std::to_string(o.CustomQuestKillsLeft)});
    }
    if (req->map >= 0 && (o.MapNumber != req->map || o.X != req->x || o.Y != req->y))
        return Notice(index, 9, {cs, req->mapName, std::to_string(req->x), std::to_string(req->y)});

    if (itemAt >= 0)
    {
        gObjInventoryDeleteItem(index, itemAt);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(itemAt), 1);
    }
    ++o.CustomQuestStep;
    o.CustomQuestMonster = -1;
    o.CustomQuestKillsLeft = -1;
    o.CustomQuestActive = 1;
    GDReqCustomQuestSave(index);
    if (reward->quell > 0)
    {
        u.QuellC = AddCapped(u.QuellC, reward->quell, BALANCE_MAX);
        gObjSendFormattedNotice(index, "%d Quell Obtained", reward->quell);
        GDReqAddCoin(index, 0, static_cast<float>(reward->quell));
    }
    if (reward->duziriPoint > 0)
    {
        u.DuziriPoint = AddCapped(u.DuziriPoint, reward->duziriPoint, BALANCE_MAX);
        gObjSendFormattedNotice(index, "%d GpblinPoint Obtained", reward->duziriPoint);
        GDReqAddCoin(index, 1, static_cast<float>(reward->duziriPoint));
    }
    if (reward->ruud > 0)
    {
        u.Ruud = AddCapped(u.Ruud, reward->ruud, BALANCE_MAX);
        GCRuudAmountSend(&o, u.Ruud, reward->ruud, 1);
    }
    if (reward->rewardBag == 1)
        g_CustomQuestBag.GiveReward(index);
    gLog.LogAdd("[CUSTOM QUEST][%s][%s] - (Quest %d: Completed)", o.AccountID, o.Name, o.CustomQuestStep);
    GCFireworksEffectSend(index);
}

void CCustomQuest::UserTick(int index)
{
    if (!gObjIsUserIndex(index) || updateTime_ <= 0)
        return;
    OBJECT_DATA& o = gObj[index];
    const bool bot = o.lpUserData != nullptr && o.lpUserData->IsBot != 0;
    if (o.CustomQuestSeconds % updateTime_ != 0 || o.OffLevel != 0 || o.OffTrade != 0 || bot)
        return;
    SendStepRequest(index, 0x03);
    o.CustomQuestSeconds = 0;
    o.CustomQuestActive = 0;
    // The chain starts over in the world too, so the next completion does not store the old step again.
    o.CustomQuestStep = 0;
    if (updateMessage_ == 1)
        ColorMessageSend(index, kNoticeColour[0], kNoticeColour[1], kNoticeColour[2], "[NOTICE]",
                         Message(11).c_str());
}

void CCustomQuest::MonsterKilled(OBJECT_DATA* player, int monsterClass)
{
    if (player != nullptr && player->CustomQuestMonster >= 0 && player->CustomQuestMonster == monsterClass &&
        player->CustomQuestKillsLeft > 0)
        --player->CustomQuestKillsLeft;
}

void CCustomQuest::SendStepRequest(int index, uint8_t sub)
{
    CustomQuestStepRequest r;
    r.sub = sub;
    r.index = static_cast<uint16_t>(index);
    std::memcpy(r.name, gObj[index].Name, 10);
    wsKestrinLink.SendPacket(&r, sizeof r);
}

void CCustomQuest::GDReqCustomQuestLoad(int index)
{
    if (gObjIsUserIndex(index))
        SendStepRequest(index, 0x01);
}

void CCustomQuest::GDReqCustomQuestSave(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr || gObj[index].lpUserData->CustomQuestLoaded == 0)
        return;
    CustomQuestStepRecord r;
    r.index = static_cast<uint16_t>(index);
    std::memcpy(r.name, gObj[index].Name, 10);
    r.step = gObj[index].CustomQuestStep;
    wsKestrinLink.SendPacket(&r, sizeof r);
}

void CCustomQuest::DGAnsCustomQuestLoad(int index, int32_t step)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (step == KsCustomQuestMsg::kStepUnread)
    {
        // Not loaded: a completion would store its step over the stored one.
        gLog.LogAddColor(LOG_RED, "[CUSTOM QUEST][%s][%s] step could not be read by the storage service: not loaded",
                         o.AccountID, o.Name);
        return;
    }
    o.CustomQuestStep = step;
    if (o.lpUserData != nullptr)
        o.lpUserData->CustomQuestLoaded = 1;
}

void CCustomQuest::SendLoginMessage(int index)
{
    if (active_ == 0 || !gObjIsUserIndex(index))
        return;
    const bool on = gObj[index].CustomQuestActive >= 1;
    const uint8_t* rgb = on ? activeColour_ : inactiveColour_;
    ColorMessageSend(index, rgb[0], rgb[1], rgb[2], "[CUSTOM QUEST]", (on ? activeText_ : inactiveText_).c_str());
}

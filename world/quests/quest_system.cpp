// The daily quests: the two files, the quest master's open periods, his talk and rewards, and the kills.
#include "world/quests/quest_system.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/calc_character.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/item_create.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/money.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/base/data_text.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

CQuestSystem g_QuestSystem;

namespace
{
constexpr const char* kLoadFailure = "Error loading %s file (%s)";
constexpr int kMaxText = 89;

const MONSTER_ATTRIBUTE* MonsterOf(const DailyQuestEntry& e)
{
    return gMAttr.FindByClass(e.monsterClass);
}

std::string Number(int64_t value)
{
    return std::to_string(value);
}
} // namespace

void CQuestSystem::LoadDailyQuestFiles()
{
    LoadDailyQuest(gConfigread.BuildDataPath("\\Events\\DailyQuest\\DailyQuest.xml"));
    LoadDailyQuestList(gConfigread.BuildDataPath("\\Events\\DailyQuest\\DailyQuestList.xml"));
}

void CQuestSystem::LoadDailyQuest(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kLoadFailure))
        return;
    const pugi::xml_node root = doc.child("DailyQuest");
    frame_.Enable = event_xml::Enabled(root, EVENT_SWITCH_DAILY_QUEST);
    frame_.Duration = event_xml::Int(root, "EventTime");
    const pugi::xml_node npc = root.child("NPC");
    npcClass_ = event_xml::Int(npc, "NpcID");
    for (const pugi::xml_node& info : event_xml::Rows(npc, "Info"))
    {
        npcMap_ = event_xml::Int(info, "NpcMap");
        npcX_ = event_xml::Int(info, "NpcX");
        npcY_ = event_xml::Int(info, "NpcY");
        npcDir_ = event_xml::Int(info, "NpcDir");
    }
    frame_.Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[DailyQuest]");
}

void CQuestSystem::LoadDailyQuestList(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kLoadFailure))
        return;
    // The list is not emptied first: entries past the end of a shorter file stay from the earlier load.
    int n = 0;
    for (const pugi::xml_node& q : event_xml::Rows(doc.child("DailyQuestList"), "Quest"))
    {
        if (n >= MAX_DAILY_QUEST)
            break;
        DailyQuestEntry e;
        e.number = n;
        e.rewardType = event_xml::Int(q, "Type");
        const pugi::xml_node need = q.child("Need");
        e.monsterClass = event_xml::Int(need, "MobID");
        e.killCount = event_xml::Int(need, "MobCnt");
        std::strncpy(e.text, need.attribute("Text").as_string(), 126);
        const pugi::xml_node reward = q.child("Reward");
        if (e.rewardType == DAILY_REWARD_ITEM)
        {
            e.itemCategory = event_xml::Int(reward, "ItemCat");
            e.itemIndex = event_xml::Int(reward, "ItemIndex");
            e.itemLevel = event_xml::Int(reward, "ItemLvl");
            e.itemExcellent = event_xml::Int(reward, "ItemExc");
            e.itemSet = event_xml::Int(reward, "ItemAnc");
            e.itemOption = event_xml::Int(reward, "ItemOpt");
            e.itemCount = event_xml::Int(reward, "ItemCount");
        }
        else if (e.rewardType == DAILY_REWARD_POINTS)
        {
            e.upPoint = event_xml::Int(reward, "UpPoint");
            e.zen = event_xml::Int(reward, "Zen");
            e.quell = event_xml::Int(reward, "Quell");
            e.ruud = event_xml::Int(reward, "Ruud");
            e.duziriPoint = event_xml::Int(reward, "DuziriPoint");
        }
        list_[static_cast<size_t>(n++)] = e;
    }
}

void CQuestSystem::Init()
{
    if (!frame_.InitFrame(EVENT_SWITCH_DAILY_QUEST))
        // A reload that switched the event off takes the standing quest master away as well.
        DeleteEventObject(frame_.ObjectIndex);
}

void CQuestSystem::Run()
{
    switch (frame_.TickState())
    {
    case DAILY_QUEST_WAITING:
        frame_.StartWhenDue([] { EventNoticeToAll(867); }, [this] { SpawnNpc(); });
        break;
    case DAILY_QUEST_OPEN:
        frame_.EndWhenDue([] { EventNoticeToAll(868); });
        break;
    default:
        break;
    }
}

void CQuestSystem::SpawnNpc()
{
    if (gObjIndexInRange(frame_.ObjectIndex))
        return;
    const int index = PutUpEventObject(EventSpawn{npcMap_, npcX_, npcY_, npcX_, npcY_, npcDir_ & 0xFF, npcClass_});
    if (index >= 0)
        frame_.ObjectIndex = index;
}

bool CQuestSystem::IsQuestNpc(const OBJECT_DATA& npc) const
{
    return npc.Class == npcClass_ && npc.MapNumber == npcMap_ && npc.X == npcX_ && npc.Y == npcY_;
}

const DailyQuestEntry* CQuestSystem::Entry(int number) const
{
    if (number < 0 || number >= MAX_DAILY_QUEST || list_[static_cast<size_t>(number)].number == -1)
        return nullptr;
    return &list_[static_cast<size_t>(number)];
}

std::string CQuestSystem::Text(int message, std::initializer_list<std::string_view> values) const
{
    return FillDataText(gLanguage.GetText(message), values);
}

void CQuestSystem::SendQuestMessage(int index, bool whisper, const std::string& text) const
{
    if (text.empty() || !gObjIndexInRange(index))
        return;
    const size_t length = std::min<size_t>(text.size(), kMaxText);
    uint8_t frame[14 + kMaxText] = {0xC1, static_cast<uint8_t>(14 + length), static_cast<uint8_t>(whisper ? 2 : 0)};
    std::memcpy(frame + 13, text.data(), length);
    ClientPacketSend(index, frame, static_cast<int>(14 + length));
}

void CQuestSystem::Announce(int index, int number) const
{
    const DailyQuestEntry& e = *Entry(number);
    const MONSTER_ATTRIBUTE* monster = MonsterOf(e);
    SendQuestMessage(index, false, Text(869, {Number(number)}));
    SendQuestMessage(index, false, Text(870, {Number(e.killCount), monster != nullptr ? monster->Name : ""}));
    SendQuestMessage(index, false, Text(871, {e.text}));
}

void CQuestSystem::Report(int index) const
{
    const OBJECT_DATA& o = gObj[index];
    const DailyQuestEntry& e = *Entry(o.DailyQuestNumber);
    const MONSTER_ATTRIBUTE* monster = MonsterOf(e);
    SendQuestMessage(index, false, Text(881, {Number(o.DailyQuestNumber)}));
    SendQuestMessage(index, false, Text(882, {monster != nullptr ? monster->Name : "", Number(o.DailyQuestKills),
                                              Number(e.killCount)}));
    SendQuestMessage(index, false, Text(871, {e.text}));
}

void CQuestSystem::NpcTalk(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    OBJECT_DATA& o = gObj[index];
    const int n = o.DailyQuestNumber;
    const int s = o.DailyQuestState;
    const auto noQuest = [&] {
        SendQuestMessage(index, false, Text(872));
        SendQuestMessage(index, false, Text(873));
    };
    const auto rewardAndMoveOn = [&](const DailyQuestEntry& e) {
        Reward(o, e);
        ++o.DailyQuestNumber;
        o.DailyQuestState = 0;
        o.DailyQuestKills = 0;
    };
    if (s == 0 || s == 1)
    {
        // The monster of the entry the row looks at must be known, else the talk does nothing.
        const DailyQuestEntry* looked = Entry(n == 0 && s == 0 ? 1 : n);
        if (looked != nullptr && MonsterOf(*looked) == nullptr)
            return;
    }
    const DailyQuestEntry* e = Entry(n);
    if (s == 0 && n == 0)
    {
        if (Entry(1) == nullptr)
            return noQuest();
        Announce(index, 1);
        o.DailyQuestNumber = 1;
        o.DailyQuestState = 1;
        o.DailyQuestKills = 0;
    }
    else if (s == 1)
    {
        if (e == nullptr)
            return noQuest();
        if (o.DailyQuestKills < e->killCount)
            return Report(index);
        rewardAndMoveOn(*e);
    }
    else if (s == 2)
    {
        if (e != nullptr && o.DailyQuestKills >= e->killCount)
            rewardAndMoveOn(*e);
    }
    else if (s == 0)
    {
        if (e == nullptr)
            return noQuest();
        Announce(index, n);
        o.DailyQuestState = 1;
        o.DailyQuestKills = 0;
    }
}

void CQuestSystem::Reward(OBJECT_DATA& obj, const DailyQuestEntry& e) const
{
    const int index = obj.m_Index;
    if (e.rewardType == DAILY_REWARD_ITEM)
    {
        SendQuestMessage(index, false, Text(883));
        for (int i = 0; i < e.itemCount; ++i)
            ItemCreate(index, static_cast<uint16_t>(obj.MapNumber), static_cast<uint8_t>(obj.X),
                       static_cast<uint8_t>(obj.Y), e.itemCategory * 512 + e.itemIndex,
                       static_cast<uint8_t>(e.itemLevel), 0, 0, 0, static_cast<uint8_t>(e.itemOption),
                       static_cast<int16_t>(index), static_cast<uint8_t>(e.itemExcellent),
                       static_cast<uint8_t>(e.itemSet), 0, nullptr, 0);
        GCFireCrackerSend(&obj);
        return;
    }
    if (e.rewardType != DAILY_REWARD_POINTS)
        return;
    USER_DATA* user = obj.lpUserData;
    if (e.quell > 0 && user != nullptr)
    {
        SendQuestMessage(index, false, Text(874, {Number(e.quell)}));
        user->QuellC = AddCapped(user->QuellC, e.quell, BALANCE_MAX);
        GDReqAddCoin(index, 0, static_cast<float>(e.quell));
    }
    if (e.ruud > 0 && user != nullptr)
    {
        SendQuestMessage(index, false, Text(875, {Number(e.ruud)}));
        user->Ruud = AddCapped(user->Ruud, e.ruud, BALANCE_MAX);
        GCRuudAmountSend(&obj, user->Ruud, e.ruud, 1);
    }
    if (e.duziriPoint > 0 && user != nullptr)
    {
        SendQuestMessage(index, false, Text(876, {Number(e.duziriPoint)}));
        user->DuziriPoint = AddCapped(user->DuziriPoint, e.duziriPoint, BALANCE_MAX);
        GDReqAddCoin(index, 1, static_cast<float>(e.duziriPoint));
    }
    if (e.upPoint > 0)
    {
        SendQuestMessage(index, false, Text(877, {Number(e.upPoint)}));
        obj.LevelUpPoint += e.upPoint;
        GCFireCrackerSend(&obj);
    }
    if (e.zen > 0)
    {
        SendQuestMessage(index, false, Text(878, {Number(e.zen)}));
        if (!AmountFits(obj.Money, e.zen, MONEY_MAX))
            SendQuestMessage(index, false, Text(879));
        obj.Money = AddCapped(obj.Money, e.zen, MONEY_MAX);
        GCMoneySend(index, static_cast<uint32_t>(obj.Money));
    }
    gObjCalCharacter.Recalculate(obj);
    GJSetCharacterInfo(&obj, index, 0);
    SendQuestMessage(index, false, Text(880));
}

void CQuestSystem::OnMonsterKill(OBJECT_DATA* killer, OBJECT_DATA* monster)
{
    if (frame_.Enable == 0 || killer == nullptr || monster == nullptr || killer->Type != OBJ_USER)
        return;
    if (killer->DailyQuestState != 1 && killer->DailyQuestState != 2)
        return;
    const DailyQuestEntry* e = Entry(killer->DailyQuestNumber);
    if (e == nullptr || monster->Class != e->monsterClass)
        return;
    if (killer->DailyQuestKills < e->killCount)
    {
        ++killer->DailyQuestKills;
        if (const MONSTER_ATTRIBUTE* attr = MonsterOf(*e))
            SendQuestMessage(killer->m_Index, true,
                             Text(882, {attr->Name, Number(killer->DailyQuestKills), Number(e->killCount)}));
        if (killer->DailyQuestKills < e->killCount)
            return;
    }
    SendQuestMessage(killer->m_Index, false, Text(884, {Number(killer->DailyQuestNumber)}));
    SendQuestMessage(killer->m_Index, false, Text(885));
    killer->DailyQuestState = 2;
}

void CQuestSystem::SendLoginStatus(int index) const
{
    if (frame_.Enable == 0 || !gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const int n = o.DailyQuestNumber;
    const DailyQuestEntry* e = Entry(n);
    const MONSTER_ATTRIBUTE* monster = e != nullptr ? MonsterOf(*e) : nullptr;
    const std::string name = monster != nullptr ? monster->Name : "";
    const auto say = [&](const std::string& text) { SendQuestMessage(index, false, text); };
    if (n == 0)
        return say("@[Daily Quest] You haven't started quest's yet!");
    if (o.DailyQuestState == 1 || o.DailyQuestState == 2)
    {
        if (e == nullptr)
            return;
        if (o.DailyQuestKills == 0 && monster != nullptr)
        {
            say(FillDataText("@[Daily Quest] Quest #%d in progress!", n));
            say(FillDataText("@[Daily Quest] You have to kill %d %ss!", {Number(e->killCount), name}));
            say(FillDataText("@[Daily Quest] %s", {e->text}));
        }
        else if (o.DailyQuestKills < e->killCount)
        {
            say(FillDataText("@[Daily Quest] Quest #%d in progress!", n));
            say(FillDataText("@[Daily Quest] Killed %ss [%d/%d]!",
                             {name, Number(o.DailyQuestKills), Number(e->killCount)}));
        }
        else
        {
            say(FillDataText("@[Daily Quest] You have successfully finished Quest #%d!", n));
            say("@[Daily Quest] To get your prize talk to the Quest Master!");
        }
        return;
    }
    if (o.DailyQuestState == 0)
    {
        say("@[Daily Quest] There are no active quests!");
        say(e == nullptr ? "@[Daily Quest] There are no more quest for you!"
                         : "@[Daily Quest] Please, talk to the Quest Master to get one!");
    }
}

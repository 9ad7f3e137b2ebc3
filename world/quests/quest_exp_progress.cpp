// The progress of a player's episode quests: setting a quest and its asks, refreshing the live asks, the
// completion check, the hooks of the world (kills, NPC talks, events, level-ups, items), the quest drop,
// rewards, give-up and time limits.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/base/client_engine.h"
#include "platform/crt_random.h"
#include "world/objects/exp_manager.h"
#include "world/base/language_system.h"
#include "world/quests/quest_script_binding.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/trade_box.h"
#include "world/wire/item_create.h"
#include "world/data/experience.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_inf.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>

QuestExpProgMng g_QuestExpProgMng;

namespace
{
constexpr const char* kSource = "QuestExpProgMng.cpp";
constexpr int kPartyCreditCells = 9;
constexpr int kBuffNoExpA = 42;
constexpr int kBuffNoExpB = 31;
constexpr int kRewardExpText = 308;
constexpr int kContributeText = 564;
constexpr int kRollRange = 10000;
// Reward errtels and their materials: a first socket of 1 and a random element with rank 1.
constexpr int kElementalRewards[] = {ItemCode(12, 144), ItemCode(12, 145), ItemCode(12, 221), ItemCode(12, 231),
                                     ItemCode(12, 241), ItemCode(12, 251), ItemCode(12, 261)};

bool IsStackCounted(int code)
{
    const int category = code / 512;
    const int number = code % 512;
    if (category == 14 && ((number >= 0 && number <= 8) || (number >= 35 && number <= 40)))
        return true;
    return g_QuestExpInfo.CheckQuestItemInfo(code, QUEST_ITEM_BY_DURABILITY);
}

bool PiecesMatch(const CItem& item, int skill, int option, int excellent)
{
    return item.m_SkillFlag == skill && item.m_OptionLevel == option && item.m_Excellent == excellent &&
           item.m_LuckFlag == 0 && item.m_SetOption == 0;
}

bool IsEventMapKill(int type)
{
    return type >= QUEST_ASK_EVENT_MAP_KILL_FIRST && type <= QUEST_ASK_EVENT_MAP_KILL_LAST;
}

bool IsEventMapClear(int type)
{
    return type >= QUEST_ASK_EVENT_MAP_CLEAR_FIRST && type <= QUEST_ASK_EVENT_MAP_CLEAR_LAST;
}

OBJECT_DATA* User(int index)
{
    return gObjIndexInRange(index) && gObj[index].lpUserData != nullptr ? &gObj[index] : nullptr;
}

bool HasSkill(const OBJECT_DATA& o, int skill)
{
    if (o.Magic == nullptr)
        return false;
    return std::any_of(o.Magic, o.Magic + MAX_MAGIC, [&](const CMagicInf& m) { return m.IsMagic() && m.m_Skill == skill; });
}

int BoundedAskCount(const UserQuestInfo& q)
{
    if (q.askCount > MAX_QUEST_ASK_COUNT)
    {
        gLog.LogAdd("[QuestExp] - Error - m_iAskCnt [%d] [%s] Line:[%d]", q.askCount, kSource, __LINE__);
        return 0;
    }
    return std::max(q.askCount, 0);
}

// Every slot of that kind in the user's running records, with its ask; a missing ask ends the whole walk.
// After each slot whose step answers true the user is told its value (F6 06).
template <class Step>
void ForEachAskOfKind(OBJECT_DATA& user, int kind, Step step)
{
    for (UserQuestInfo& q : user.lpUserData->QuestInfo)
    {
        if (q.episode == 0)
            continue;
        const int count = BoundedAskCount(q);
        const uint32_t id = MakeQuestIndexID(q.episode, q.questSwitch);
        for (int i = 0; i < count; ++i)
        {
            UserQuestAskSlot& s = q.ask[i];
            if (s.type != kind)
                continue;
            const QuestExpAsk* ask = g_QuestExpInfo.GetQuestExpAsk(q.episode, q.questSwitch, s.askIndex);
            if (ask == nullptr)
                return;
            if (step(q, s, *ask))
                g_QuestExpProgMng.SendAskProgress(user.m_Index, id, s.type, s.value);
        }
    }
}

// The item fits into the copy of the inventory grid: main bag rows 0-7, then a band of 4 rows per opened
// expansion; an item stays within one band.
bool PlaceInGridCopy(uint8_t* grid, int expansion, int width, int height)
{
    const int rows = InventoryOpenRows(expansion);
    for (int y = 0; y < INVENTORY_BAND_ROWS; ++y)
    {
        if (y >= rows)
            return false;
        for (int x = 0; x + width <= 8; ++x)
        {
            if (InventoryRowSpan(expansion, y, height) != 1)
                continue;
            bool free = true;
            for (int dy = 0; dy < height && free; ++dy)
                for (int dx = 0; dx < width && free; ++dx)
                    free = grid[(y + dy) * 8 + x + dx] == 0xFF;
            if (!free)
                continue;
            for (int dy = 0; dy < height; ++dy)
                for (int dx = 0; dx < width; ++dx)
                    grid[(y + dy) * 8 + x + dx] = 1;
            return true;
        }
    }
    return false;
}
} // namespace

// ---- checks ---------------------------------------------------------------------------------------------

bool ChkEpisodeLimit(uint32_t id, int index)
{
    if (id < QUEST_INDEX_LIMIT)
        return true;
    const bool in = gObjIndexInRange(index);
    gLog.LogAdd("[QuestExp] - Error - ChkEpisodeLimit : [%s][%s] Ep[%d] QuestIndexID[0x%x]",
                in ? gObj[index].AccountID : "", in ? gObj[index].Name : "", QuestEpisodeOf(id), id);
    return false;
}

bool ChkEpAndQSLimit(uint32_t id, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return false;
    }
    const OBJECT_DATA& o = gObj[index];
    if (QuestEpisodeOf(id) >= MAX_QUEST_EPISODE)
    {
        gLog.LogAdd("[QuestExp] - Error - ChkEpAndQSLimit : [%s][%s] Ep[%d] QuestIndexID[0x%x]", o.AccountID, o.Name,
                    QuestEpisodeOf(id), id);
        return false;
    }
    if (QuestSwitchOf(id) >= 256)
    {
        gLog.LogAdd("[QuestExp] - Error - ChkEpAndQSLimit : [%s][%s] QS[%d] QuestIndexID[0x%x]", o.AccountID, o.Name,
                    QuestSwitchOf(id), id);
        return false;
    }
    return true;
}

int QuestExpUserMng::GetAskCount(int episode, int index)
{
    const UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return 0;
    }
    return BoundedAskCount(*q);
}

// ---- A. setting a quest ---------------------------------------------------------------------------------

bool QuestExpUserMng::SetQuestAsk(int episode, int questSwitch, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(MakeQuestIndexID(episode, questSwitch));
    if (q == nullptr || entry == nullptr)
        return false;
    const int asks = static_cast<int>(entry->asks.size());
    if (asks <= MAX_QUEST_ASK_COUNT)
        q->askCount = asks;
    else
        gLog.LogAdd("[QuestExp] - Error - iAsk [%d] [%s] Line:[%d]", asks, kSource, __LINE__);
    int slot = 0;
    for (const auto& [askIndex, ask] : entry->asks)
    {
        if (ask == nullptr || slot >= MAX_QUEST_ASK)
        {
            gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
            return false;
        }
        UserQuestAskSlot& s = q->ask[slot++];
        s.type = ask->type;
        s.askIndex = ask->askIndex;
        if (ask->type == QUEST_ASK_PROGRESS)
        {
            s.done = 1;
            q->askCount = 0;
        }
        else if (ask->type != QUEST_ASK_TUTORIAL)
            s.done = 0;
    }
    return true;
}

void SetQuestSwitch(int episode, int questSwitch, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    const uint32_t id = MakeQuestIndexID(episode, questSwitch);
    if (q == nullptr || !ChkEpAndQSLimit(id, index))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    if (q->episode == episode && q->questSwitch == questSwitch)
        return;
    q->episode = episode;
    q->questSwitch = questSwitch;
    gLog.LogAdd("[QuestExp] Set Quest Switch [%s][%s] EP[%d] QS[%d]", gObj[index].AccountID, gObj[index].Name, episode,
                questSwitch);
    if (g_QuestExpUserMng.SetQuestAsk(episode, questSwitch, index))
        q->progState = 1;
}

void SetQuestProg(int episode, int index, int state)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q != nullptr && q->progState != 2)
        q->progState = static_cast<int16_t>(state);
}

void QuestExpUserMng::ClearQuestInfo(int episode, int index)
{
    if (UserQuestInfo* q = GetUserQuestInfo(episode, index))
        q->ClearAsks();
}

// ---- G and K. quest items in the inventory --------------------------------------------------------------

int CountQuestInvenItems(int index, int code, int level, int skill, int option, int excellent)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr || o->pInventory == nullptr)
        return 0;
    int sum = 0;
    int pieces = 0;
    const bool stack = IsStackCounted(code);
    for (int i = 0; i < INVENTORY_POSITIONS; ++i)
    {
        const CItem& item = o->pInventory[i];
        if (!item.IsItem() || item.m_Code != code || item.m_Level != level)
            continue;
        if (stack)
            sum += static_cast<int>(item.m_Durability);
        else if (PiecesMatch(item, skill, option, excellent))
            ++pieces;
    }
    return sum >= 1 ? sum : pieces;
}

void DeleteQuestInvenItems(int index, int code, int level, int skill, int option, int excellent, int count)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pInventory == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const bool stack = IsStackCounted(code);
    for (int i = 0; i < INVENTORY_POSITIONS && count > 0; ++i)
    {
        CItem& item = o.pInventory[i];
        if (!item.IsItem() || item.m_Code != code || item.m_Level != level)
            continue;
        if (stack && item.m_Durability >= 2.0f)
        {
            gObjInventoryItemDurabilityDown(index, i);
            --count;
            --i; // the same stack again
            continue;
        }
        if (!stack && !PiecesMatch(item, skill, option, excellent))
            continue;
        gLog.LogAdd("[QuestExp] DeleteInvenItem [%s][%s] Delete Item Info - Item:[%s,%d,%d,%d,%d] serial:[%llu][%d] "
                    "Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] 380:[%d] HO:[%d,%d] SC[%d,%d,%d,%d,%d] BonusOption[%d]",
                    o.AccountID, o.Name, ItemAttribute[item.m_Code].Name, item.m_Level, item.m_SkillFlag,
                    item.m_LuckFlag, item.m_OptionLevel, static_cast<unsigned long long>(item.m_Serial),
                    static_cast<int>(item.m_Durability), (item.m_Excellent >> 0) & 1, (item.m_Excellent >> 1) & 1,
                    (item.m_Excellent >> 2) & 1, (item.m_Excellent >> 3) & 1, (item.m_Excellent >> 4) & 1,
                    (item.m_Excellent >> 5) & 1, (item.m_Excellent >> 6) & 1, item.m_SetOption, item.m_Option380,
                    item.m_Harmony >> 4, item.m_Harmony & 0x0F, item.m_Socket[0], item.m_Socket[1],
                    item.m_Socket[2], item.m_Socket[3], item.m_Socket[4], item.m_SocketBonus);
        gObjInventoryDeleteItem(index, i);
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(i), 1);
        --count;
    }
}

// ---- B and C. live asks and completion ------------------------------------------------------------------

bool ChkQuestAsk(int episode, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return false;
    }
    OBJECT_DATA& o = gObj[index];
    const uint32_t id = MakeQuestIndexID(q->episode, q->questSwitch);
    const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(id);
    if (entry == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - ChkQuestAsk : [%s][%s] QuestIndexID[0x%x]", o.AccountID, o.Name, id);
        return false;
    }
    int slot = 0;
    for (const auto& [askIndex, ask] : entry->asks)
    {
        if (ask == nullptr)
        {
            gLog.LogAdd("[QuestExp] - Error - ChkQuestAsk *** : [%s][%s] QuestIndexID[0x%x]", o.AccountID, o.Name, id);
            return false;
        }
        if (slot >= MAX_QUEST_ASK)
        {
            gLog.LogAdd("[QuestExp] - Error - iAskCnt [%d] [%s] [%d]", slot, kSource, __LINE__);
            return false;
        }
        UserQuestAskSlot& s = q->ask[slot++];
        switch (ask->type)
        {
        case QUEST_ASK_SKILL_LEARN:
            if (s.done == 0 && HasSkill(o, ask->fields[0]))
                s.done = 1, s.value = 1;
            break;
        case QUEST_ASK_GET_ITEM:
            s.value = CountQuestInvenItems(index, ask->fields[0], ask->fields[2], ask->fields[4], ask->fields[6],
                                           ask->fields[5]);
            s.done = s.value < ask->fields[1] ? 0 : 1;
            break;
        case QUEST_ASK_LEVEL_UP:
            s.value = o.Level;
            s.done = o.Level >= ask->fields[0] ? 1 : 0;
            break;
        case QUEST_ASK_BUFF:
            s.done = gObjHasBuffEffect(&o, ask->fields[0]) ? 1 : 0;
            s.value = s.done;
            break;
        case QUEST_ASK_NEED_ZEN:
            s.value = o.Money;
            s.done = o.Money >= ask->fields[0] ? 1 : 0;
            break;
        default:
            if (!IsKnownQuestAskType(ask->type))
            {
                gLog.LogAdd("[QuestExp] - Error - Unknown Ask Type [%d] [%s] [%d]", ask->type, kSource, __LINE__);
                return false;
            }
            break; // event-driven kinds
        }
    }
    return true;
}

bool IsQuestComplete(int episode, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return false;
    }
    const int count = BoundedAskCount(*q);
    if (!ChkQuestAsk(episode, index))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (q->ask[i].done == 0)
            return false;
    const OBJECT_DATA& o = gObj[index];
    if (count > 0)
    {
        gLog.LogAdd("[QuestExp] AskQuestComplete [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name, q->episode,
                    q->questSwitch);
        return true;
    }
    gLog.LogAdd("[QuestExp] IsQuestComplete [%s][%s] Ep[%d] QS[%d] ***HackUser***", o.AccountID, o.Name, q->episode,
                q->questSwitch);
    return false;
}

// ---- D. hooks ---------------------------------------------------------------------------------------------

void QuestExpProgMng::KillMonster(OBJECT_DATA* killer, OBJECT_DATA* monster)
{
    if (killer == nullptr || monster == nullptr || killer->Type != OBJ_USER)
        return;
    const PARTY_DATA* party = (gParty.IsParty(killer->PartyNumber) ? gParty.Get(killer->PartyNumber) : nullptr);
    if (party == nullptr)
    {
        UpdateTargetAsk(QUEST_ASK_MONSTER_KILL, killer, monster, killer->m_Index);
        return;
    }
    for (int member : party->Number)
    {
        if (!gObjIndexInRange(member))
            continue;
        OBJECT_DATA& m = gObj[member];
        if (m.Connected < PLAYER_PLAYING && m.Live != 0)
            continue;
        if (m.MapNumber == killer->MapNumber && gObjCalDistance(killer, &m) <= kPartyCreditCells)
            UpdateTargetAsk(QUEST_ASK_MONSTER_KILL, &m, monster, killer->m_Index);
    }
}

void QuestExpProgMng::UpdateTargetAsk(int kind, OBJECT_DATA* user, OBJECT_DATA* target, int killerIndex)
{
    if (user == nullptr || target == nullptr || user->lpUserData == nullptr)
        return;
    ForEachAskOfKind(*user, kind, [&](UserQuestInfo& q, UserQuestAskSlot& s, const QuestExpAsk& ask) {
        if (kind == QUEST_ASK_MONSTER_KILL)
        {
            if (target->Class != ask.fields[1])
                return false; // another monster: nothing changes, nothing is told
            if (s.value < ask.fields[0])
            {
                ++s.value;
                const bool party = ask.fields[2] != 0 && user->PartyNumber >= 0;
                const bool killerIn = gObjIndexInRange(killerIndex);
                if (party)
                    gLog.LogAdd("[QuestExp] Party Play Ask Kill Monster [%s][%s] Ep[%d] QS[%d] MonName[%s] "
                                "AskKillCnt[%d] KillCnt[%d] MonsterKiller[%s][%s]", user->AccountID, user->Name,
                                q.episode, q.questSwitch, target->Name, ask.fields[0], s.value,
                                killerIn ? gObj[killerIndex].AccountID : "", killerIn ? gObj[killerIndex].Name : "");
                else
                    gLog.LogAdd("[QuestExp] Ask Kill Monster [%s][%s] Ep[%d] QS[%d] MonName[%s] AskKillCnt[%d] "
                                "KillCnt[%d] ", user->AccountID, user->Name, q.episode, q.questSwitch, target->Name,
                                ask.fields[0], s.value);
            }
            if (s.value >= ask.fields[0] && s.done == 0)
                s.done = 1;
        }
        else if (kind == QUEST_ASK_NPC_TALK)
        {
            int wanted = ask.fields[0];
            if (wanted == 0)
            {
                const int faction = g_GensSystem.GetUserInfluence(user);
                wanted = faction == 1 ? 543 : faction == 2 ? 544 : -1;
            }
            if (target->Class == wanted && s.done == 0)
                s.value = 1, s.done = 1;
        }
        return true;
    });
}

void QuestExpProgMng::UpdateEventMapAsk(int kind, OBJECT_DATA* player, int value, int amount)
{
    if (player == nullptr || player->Type != OBJ_USER || player->lpUserData == nullptr)
        return;
    ForEachAskOfKind(*player, kind, [&](UserQuestInfo& q, UserQuestAskSlot& s, const QuestExpAsk& ask) {
        int target = -1;
        if (IsEventMapKill(kind))
        {
            target = ask.fields[0];
            if (ask.fields[1] == value + 1 && s.value < target)
            {
                ++s.value;
                gLog.LogAdd("[QuestExp] Ask Kill User [%s][%s] Ep[%d] QS[%d] RequestType[0x08%X] MapLevel[%d] "
                            "AskKillCnt[%d] KillCnt[%d]", player->AccountID, player->Name, q.episode, q.questSwitch,
                            kind, ask.fields[1], target, s.value);
            }
        }
        else if (IsEventMapClear(kind))
        {
            if (ask.fields[0] - 1 == value && s.done == 0)
            {
                s.done = 1;
                s.value = 1;
                gLog.LogAdd("[QuestExp] Ask Event Map Clear - Complete - [%s][%s] Ep[%d] QS[%d] QuestType[0x%08X]",
                            player->AccountID, player->Name, q.episode, q.questSwitch, kind);
            }
        }
        else if (kind == QUEST_ASK_DEVIL_POINT)
        {
            target = ask.fields[0];
            if (ask.fields[1] == value + 1 && s.value < target)
            {
                s.value += amount;
                gLog.LogAdd("[QuestExp] Ask Devil Point [%s][%s] Ep[%d] QS[%d] RequestType[0x%08X] MapLevel[%d] "
                            "AskDevilPoint[%d] CurDevilPoint[%d]", player->AccountID, player->Name, q.episode,
                            q.questSwitch, kind, ask.fields[1], target, s.value);
            }
        }
        else if (kind == QUEST_ASK_PVP_POINT)
        {
            target = ask.fields[0];
            if (ask.fields[1] == value && s.value < target)
            {
                ++s.value;
                gLog.LogAdd("[QuestExp] Ask PVP [%s][%s] Ep[%d] QS[%d] RequestType[0x08%X] MapNum[%d] "
                            "AskKillCnt[%d] KillCnt[%d]", player->AccountID, player->Name, q.episode, q.questSwitch,
                            kind, value, target, s.value);
            }
        }
        if (target >= 0 && s.value >= target && s.done == 0)
            s.done = 1;
        return true;
    });
}

void QuestExpProgMng::UpdateAskProgressByType(int index, int kind)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    for (int ep = 0; ep < MAX_QUEST_EPISODE; ++ep)
    {
        const UserQuestInfo& q = o->lpUserData->QuestInfo[ep];
        if (q.episode == 0 || q.questSwitch == 0 || q.progState == 0)
            continue;
        if (std::any_of(std::begin(q.ask), std::end(q.ask), [&](const UserQuestAskSlot& s) { return s.type == kind; }))
        {
            ChkQuestAsk(ep, index);
            return;
        }
    }
}

bool QuestExpProgMng::IsQuestDropItemNeeded(int index, int code)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return false;
    for (int ep = 0; ep < MAX_QUEST_EPISODE; ++ep)
    {
        const UserQuestInfo& q = o->lpUserData->QuestInfo[ep];
        if (q.episode == 0 || q.questSwitch == 0)
            continue;
        const QuestExpDropItem* drop = g_QuestExpInfo.GetQuestDropItem(MakeQuestIndexID(q.episode, q.questSwitch));
        if (drop == nullptr || drop->itemCode != code)
            continue;
        if (!ChkQuestAsk(ep, index))
        {
            gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
            return false;
        }
        const int slot = drop->askSlot - 1;
        return slot >= 0 && slot < MAX_QUEST_ASK && q.ask[slot].done == 0;
    }
    return false;
}

void QuestExpProgMng::SendGetItemQuestInfo(int index, int code, int level)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    for (const UserQuestInfo& q : o->lpUserData->QuestInfo)
    {
        if (q.episode <= 0)
            continue;
        const uint32_t id = MakeQuestIndexID(q.episode, q.questSwitch);
        const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(id);
        if (entry == nullptr)
            continue;
        for (const UserQuestAskSlot& s : q.ask)
        {
            if (s.type != QUEST_ASK_GET_ITEM)
                continue;
            for (const auto& [askIndex, ask] : entry->asks)
                if (ask->type == QUEST_ASK_GET_ITEM && ask->fields[0] == code && ask->fields[2] == level)
                    SendQuestProgressInfo(*entry, id, index);
        }
    }
}

bool QuestExpProgMng::HasQuestItemInTradeBox(int index) const
{
    return gObjTradeHasQuestItem(index);
}

// ---- E. quest item drop ---------------------------------------------------------------------------------

void QuestExpProgMng::MonsterKillQuestItemDrop(OBJECT_DATA* killer, OBJECT_DATA* monster)
{
    if (killer == nullptr || monster == nullptr || killer->lpUserData == nullptr || monster->HitDamage == nullptr)
        return;
    int top = -1;
    int best = 0;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
        if (monster->HitDamage[i].Index >= 0 && monster->HitDamage[i].Damage > best)
            best = monster->HitDamage[i].Damage, top = monster->HitDamage[i].Index;
    if (top < 0)
        return;
    for (const UserQuestInfo& q : killer->lpUserData->QuestInfo)
    {
        if (q.episode == 0 || q.questSwitch == 0)
            continue;
        const QuestExpDropItem* drop = g_QuestExpInfo.GetQuestDropItem(MakeQuestIndexID(q.episode, q.questSwitch));
        if (drop == nullptr || drop->monsterClass != monster->Class || platform::rand() % kRollRange >= drop->rate)
            continue;
        ItemCreate(killer->m_Index, killer->MapNumber, static_cast<uint8_t>(killer->X), static_cast<uint8_t>(killer->Y),
                   drop->itemCode, static_cast<uint8_t>(drop->itemLevel), 0, 0, 0, 0, static_cast<int16_t>(top), 0, 0,
                   0, nullptr, 0xFF);
        gLog.LogAdd("[QuestExp] Monster Kill Quest Item Drop - MonsterName[%s]: [%s][%s] ItemNum[%d]", monster->Name,
                    killer->AccountID, killer->Name, drop->itemCode);
    }
}

// ---- F, J and the tutorial --------------------------------------------------------------------------------

void QuestExpProgMng::GiveUp(uint32_t id, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(QuestEpisodeOf(id), index);
    if (q == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[QuestExp] Give Up [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name, QuestEpisodeOf(id), QuestSwitchOf(id));
    if (gQuestLuaHost.GetLua() == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    const int episode = QuestEpisodeOf(id);
    luacall_Generic_Call(gQuestLuaHost, "QuestGiveUp", "iii>", index, episode, q->questSwitch);
    q->ClearAsks();
    gLog.LogAdd("[QuestExp] Give Up - SetQuestSwitch [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name, episode,
                q->questSwitch);
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF6, 0x0F);
    w.Put<uint32_t>(MakeQuestIndexID(episode, q->questSwitch));
    w.Finish();
    ClientPacketSend(index, w.Data(), static_cast<int>(w.Size()));
}

void SetQuestTimeLimit(int index, int seconds)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    for (UserQuestInfo& q : o->lpUserData->QuestInfo)
    {
        if (q.episode == 0 || q.questSwitch == 0)
            continue;
        const time_t now = time(nullptr);
        q.startTime = now;
        q.endTime = now + seconds;
        q.progState = 2;
        const time_t end = static_cast<time_t>(q.endTime);
        tm s{};
        tm e{};
        gmtime_r(&now, &s);
        gmtime_r(&end, &e);
        gLog.LogAdd("[QuestExp] SetQuestTimeLimit [%s][%s] Ep[%d] QS[%d] StartDate : %d-%.2d-%.2d %.2d:%.2d:%.2d "
                    "EndDate : %d-%.2d-%.2d %.2d:%.2d:%.2d", o->AccountID, o->Name, q.episode, q.questSwitch,
                    s.tm_year + 1900, s.tm_mon + 1, s.tm_mday, s.tm_hour, s.tm_min, s.tm_sec, e.tm_year + 1900,
                    e.tm_mon + 1, e.tm_mday, e.tm_hour, e.tm_min, e.tm_sec);
        return;
    }
}

int QuestExpProgMng::GetQuestTimeLimitState(int episode, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr)
        return 0;
    if (q->progState == 2 && q->endTime < static_cast<int64_t>(time(nullptr)))
        q->progState = 0;
    return q->progState;
}

void QuestExpProgMng::TutorialAsk(uint32_t id, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(QuestEpisodeOf(id), index);
    if (q == nullptr || q->ask[0].type != QUEST_ASK_TUTORIAL)
        return;
    q->ask[0].done = 1;
    q->ask[0].value = 1;
    SendAskProgress(index, id, QUEST_ASK_TUTORIAL, 1);
}

// ---- H. rewards ---------------------------------------------------------------------------------------------

void QuestExpUserMng::PickRandomReward(const QuestExpRewardKindRandom& kind, int (&picked)[MAX_QUEST_RANDOM_PAIR])
{
    std::fill(std::begin(picked), std::end(picked), -1);
    const int pairs = std::clamp(kind.pairCount, 0, MAX_QUEST_RANDOM_PAIR);
    for (int p = 0; p < kind.picks; ++p)
    {
        const int roll = platform::rand() % kRollRange;
        int take = -1;
        for (int j = 0; j < pairs; ++j)
            if (picked[j] == -1 && kind.rate[j] > roll)
                take = j;
        if (take >= 0)
        {
            picked[take] = kind.rewardIndex[take];
            gLog.LogAdd("[QuestExp] - (RandomSetItem) RandomValue [%d] : [%d]", roll, take + 1);
            continue;
        }
        for (int j = 0; j < pairs; ++j)
            if (picked[j] == -1 && kind.rate[j] > 0 && (take < 0 || kind.rate[j] > kind.rate[take]))
                take = j;
        if (take < 0)
            take = 0;
        picked[take] = kind.rewardIndex[take];
        gLog.LogAdd("[QuestExp] - (SetItem) RandomValue [%d] : [%d]", roll, take + 1);
    }
}

bool QuestExpUserMng::IsChosenReward(const QuestExpRewardKindRandom* kind, const int (&picked)[MAX_QUEST_RANDOM_PAIR],
                                     int rewardIndex)
{
    if (kind == nullptr)
        return true;
    bool listed = false;
    for (int j = 0; j < MAX_QUEST_RANDOM_PAIR; ++j)
    {
        if (kind->rewardIndex[j] != rewardIndex)
            continue;
        listed = true;
        if (picked[j] == rewardIndex)
            return true;
    }
    return !listed;
}

int QuestExpUserMng::InvenChk_EnableReward(int episode, int index, int (&picked)[MAX_QUEST_RANDOM_PAIR])
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    OBJECT_DATA& o = gObj[index];
    const uint32_t id = MakeQuestIndexID(episode, q->questSwitch);
    const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(id);
    if (entry == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - InvenChk_EnableReward [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name, episode,
                    q->questSwitch);
        return QUEST_REWARD_RESULT_ERROR;
    }
    const QuestExpRewardKindRandom* kind = g_QuestExpInfo.GetQuestExpRewardKind(id);
    std::fill(std::begin(picked), std::end(picked), -1);
    if (kind != nullptr)
        PickRandomReward(*kind, picked);
    uint8_t grid[INVENTORY_BAND_ROWS * 8];
    std::fill(std::begin(grid), std::end(grid), 0xFF);
    if (o.pInventoryMap != nullptr)
        std::memcpy(grid, o.pInventoryMap, sizeof grid);
    int64_t money = 0;
    for (const auto& [rewardIndex, reward] : entry->rewards)
    {
        if (reward == nullptr)
        {
            gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, 338);
            return QUEST_REWARD_RESULT_ERROR;
        }
        if (!IsChosenReward(kind, picked, rewardIndex))
            continue;
        if (reward->type == QUEST_REWARD_ZEN)
        {
            // Two money rewards together must fit, not each alone.
            money += reward->amount;
            if (money > INT32_MAX || gObjCheckMoneyCapacity(index, static_cast<int32_t>(money)) == 0)
                return QUEST_REWARD_RESULT_MONEY;
        }
        else if (reward->type == QUEST_REWARD_ITEM)
        {
            const ITEM_ATTRIBUTE& attr = ItemAttribute[std::clamp(reward->itemCode, 0, MAX_ITEM_CODE - 1)];
            for (int n = 0; n < reward->count; ++n)
                if (!PlaceInGridCopy(grid, o.InventoryExpansion, std::max<int>(attr.Width, 1),
                                     std::max<int>(attr.Height, 1)))
                    return QUEST_REWARD_RESULT_NO_ROOM;
        }
    }
    return QUEST_REWARD_RESULT_GIVEN;
}

int QuestExpUserMng::GiveQuestReward(int episode, int index)
{
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return QUEST_REWARD_RESULT_ERROR;
    }
    OBJECT_DATA& o = gObj[index];
    const uint32_t id = MakeQuestIndexID(episode, q->questSwitch);
    int picked[MAX_QUEST_RANDOM_PAIR];
    const int check = InvenChk_EnableReward(episode, index, picked);
    if (check != QUEST_REWARD_RESULT_GIVEN)
    {
        g_QuestExpProgMng.SendAnsComplete(index, id, check);
        return check;
    }
    const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(id);
    if (entry == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - QuestExpInfo [%s][%s] Ep [%d] QS[%d] QuestInfoIndexID [0x%x]", o.AccountID,
                    o.Name, episode, q->questSwitch, id);
        return QUEST_REWARD_RESULT_ERROR;
    }
    const QuestExpRewardKindRandom* kind = g_QuestExpInfo.GetQuestExpRewardKind(id);
    const char* tag = kind != nullptr ? "[QuestExp] (Random) " : "[QuestExp] ";
    for (const auto& [rewardIndex, reward] : entry->rewards)
    {
        if (!IsChosenReward(kind, picked, rewardIndex))
            continue;
        switch (reward->type)
        {
        case QUEST_REWARD_EXP:
        {
            int64_t exp = reward->exp;
            if (gObjHasBuffEffect(&o, kBuffNoExpA) || gObjHasBuffEffect(&o, kBuffNoExpB))
                exp = 0;
            if (gObjIsMasterLevel(o))
                o.mlExperience += exp;
            else
                o.Experience += exp;
            if (gObjCheckLevelUp(&o, exp, -1, gLanguage.GetText(kRewardExpText)) == 1)
                GCKillExpSend(index, -1, static_cast<uint32_t>(exp), 0, 0);
            gLog.LogAdd("%sReward Exp [%s][%s] Exp[%lld] Ep[%d] QS[%d]", tag, o.AccountID, o.Name,
                        static_cast<long long>(exp), episode, q->questSwitch);
            break;
        }
        case QUEST_REWARD_ZEN:
            o.Money += reward->amount;
            GCMoneySend(index, static_cast<uint32_t>(o.Money));
            gLog.LogAdd("%sReward Money [%s][%s] Money[%d] Ep[%d] QS[%d]", tag, o.AccountID, o.Name, reward->amount,
                        episode, q->questSwitch);
            break;
        case QUEST_REWARD_ITEM:
            for (int n = 0; n < reward->count; ++n)
            {
                const bool elemental = std::find(std::begin(kElementalRewards), std::end(kElementalRewards),
                                                 reward->itemCode) != std::end(kElementalRewards);
                const uint8_t sockets[5] = {1, 0xFF, 0xFF, 0xFF, 0xFF};
                const uint8_t element =
                    elemental ? static_cast<uint8_t>((platform::rand() % 5 + 1) | 0x10) : uint8_t{0xFF};
                ItemCreate(index, ITEM_CREATE_QUEST_REWARD, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y),
                           reward->itemCode, reward->level, reward->durability, reward->skill, 0, reward->option,
                           static_cast<int16_t>(index), reward->excellent, 0, 0, elemental ? sockets : nullptr,
                           element);
                gLog.LogAdd("%sReward Item [%s][%s] Ep[%d] QS[%d] ItemName[%s] Item Num[%d] Level[%d] Dur[%d] "
                            "skill[%d]", tag, o.AccountID, o.Name, episode, q->questSwitch,
                            ItemAttribute[std::clamp(reward->itemCode, 0, MAX_ITEM_CODE - 1)].Name, reward->itemCode,
                            reward->level, reward->durability, reward->skill);
            }
            break;
        case QUEST_REWARD_CONTRIBUTE:
            if (o.Type == OBJ_USER)
            {
                o.lpUserData->ContributePoint += reward->amount;
                g_GensSystem.GDReqSaveContribution(&o);
                gLog.LogAdd("%sReward Contribute Point [%s][%s] Point[%d] Ep[%d] QS[%d]", tag, o.AccountID, o.Name,
                            reward->amount, episode, q->questSwitch);
                gObjSendFormattedNotice(index, "%s",
                                        FormatLanguageText(kContributeText, reward->amount,
                                                           o.lpUserData->ContributePoint)
                                            .c_str());
            }
            break;
        default:
            break;
        }
    }
    ClearQuestInfo(episode, index);
    g_QuestExpProgMng.SendAnsComplete(index, id, QUEST_REWARD_RESULT_GIVEN);
    return QUEST_REWARD_RESULT_GIVEN;
}

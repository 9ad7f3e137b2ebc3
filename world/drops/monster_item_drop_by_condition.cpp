#include "world/drops/monster_item_drop_by_condition.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/drops/drop_rolls.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

CMonsterItemDropByCondition g_MonsterItemDropByCondition;

namespace
{
constexpr int32_t kWeaponCondition = 0;
constexpr int32_t kConditionWeaponType = 6;
constexpr int32_t kChanceScale = 1000000;
constexpr int kPartySlots = 5;

bool HoldsConditionItem(const CItem& item)
{
    return IsValidItemCode(item.m_Code) && ItemAttribute[item.m_Code].Type == kConditionWeaponType;
}

// Condition 0: an item in the first weapon position, and a Type 6 item in one of the two.
bool MeetsCondition(const OBJECT_DATA& user)
{
    if (user.pInventory == nullptr || !IsValidItemCode(user.pInventory[0].m_Code))
        return false;
    return HoldsConditionItem(user.pInventory[0]) || HoldsConditionItem(user.pInventory[1]);
}

int PartyCount(int partyNumber)
{
    int count = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
        count += gParty.GetMemberIndex(partyNumber, slot) >= 0 ? 1 : 0;
    return count;
}
} // namespace

void CMonsterItemDropByCondition::Reset()
{
    rows_.fill(MONSTER_CONDITION_DROP{});
    loaded_ = 0;
}

void CMonsterItemDropByCondition::LoadScript(const std::string& path)
{
    Reset();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("[MonsterItemDropByCondition] Script file Load failed. (%s) (%s)", path.c_str(),
                    parsed.description());
        return;
    }
    int leftOut = 0;
    ForEachElementFrom(doc.child("MonsterItemDropByCondition").child("Drop"), [&](const pugi::xml_node& n) {
        if (loaded_ >= MAX_MONSTER_CONDITION_DROP)
        {
            ++leftOut;
            return;
        }
        MONSTER_CONDITION_DROP& row = rows_[static_cast<size_t>(loaded_++)];
        row.Condition = drops::XmlInt(n, "Condition");
        row.MonsterID = drops::XmlInt(n, "MonsterID");
        row.ItemCat = drops::XmlInt(n, "ItemCat");
        row.ItemIndex = drops::XmlInt(n, "ItemIndex");
        row.ItemLevel = drops::XmlInt(n, "ItemLevel");
        row.ItemDur = n.attribute("ItemDur").as_float(0);
        row.DropRate = drops::XmlInt(n, "DropRate");
    });
    if (leftOut > 0)
        gLog.MsgBox("[MonsterItemDropByCondition] %s: the table holds %d rows, %d more are left out", path.c_str(),
                    MAX_MONSTER_CONDITION_DROP, leftOut);
}

void CMonsterItemDropByCondition::RollOnce(const OBJECT_DATA& monster, const OBJECT_DATA& killer,
                                           const char* form) const
{
    for (int i = 0; i < loaded_; ++i)
    {
        const MONSTER_CONDITION_DROP& row = rows_[static_cast<size_t>(i)];
        if (row.Condition != kWeaponCondition || row.MonsterID != monster.Class)
            continue;
        // A chance per 1,000,000 needs the wide generator: the C one stops at 32767.
        if (drops::CrtBelow(kChanceScale) >= row.DropRate)
            continue;
        const int durability = static_cast<uint8_t>(static_cast<int>(row.ItemDur));
        drops::DropItemRequest item = drops::ItemAt(killer, MakeItemCodeChecked(row.ItemCat, row.ItemIndex),
                                                    static_cast<uint8_t>(row.ItemLevel), killer.m_Index);
        item.durability = durability;
        drops::CreateDropItem(item);
        gLog.LogAdd("[MonsterItemDropByCondition] Monster Item Drop BY Condition (%s) [%s]: [%s][%s] ItemType:%d, "
                    "ItemIndex:%d ItemLevel:%d, ItemDurability:%d",
                    form, monster.Name, killer.AccountID, killer.Name, row.ItemCat, row.ItemIndex, row.ItemLevel,
                    durability);
        return;
    }
}

int CMonsterItemDropByCondition::DropOnDeath(OBJECT_DATA* monster)
{
    if (monster == nullptr)
        return 0;
    OBJECT_DATA* killer = drops::TopDamageDealer(*monster);
    if (killer == nullptr || killer->Type != OBJ_USER)
        return 0;
    if (killer->PartyNumber >= 0 && killer->PartyNumber < gConfigread.PlayerCount &&
        PartyCount(killer->PartyNumber) > 0)
        return DropForParty(monster, killer);
    if (!MeetsCondition(*killer))
        return 0;
    RollOnce(*monster, *killer, "Solo");
    return 1;
}

int CMonsterItemDropByCondition::DropForParty(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    if (monster == nullptr || killer == nullptr)
        return 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const OBJECT_DATA* member = drops::ObjectAt(gParty.GetMemberIndex(killer->PartyNumber, slot));
        if (member == nullptr || member->Type != OBJ_USER || member->MapNumber != killer->MapNumber ||
            !MeetsCondition(*member))
            continue;
        RollOnce(*monster, *killer, "Party");
    }
    return 1;
}

#include "world/drops/item_monster_spawner.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/drops/drop_rolls.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/monsters/monster_act_flags.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_predicates.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kMinuteMs = 60000;
constexpr int kRegenInPlaceMood = 1;
constexpr int kSpotActionCounter = 15;

bool NameIs(const OBJECT_DATA& obj, const std::string& name)
{
    return std::strncmp(obj.Name, name.c_str(), sizeof(obj.Name)) == 0;
}

using rules::GuildNumberOf;

const OBJECT_DATA* OnlineOwner(const std::string& name)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        if (gObj[i].Connected >= PLAYER_PLAYING && NameIs(gObj[i], name))
            return &gObj[i];
    }
    return nullptr;
}
} // namespace

ItemMonsterSpawner& ItemMonsterSpawner::GetInstance()
{
    static ItemMonsterSpawner spawner;
    return spawner;
}

void ItemMonsterSpawner::ResetForTest()
{
    spots_.clear();
    items_.clear();
    loaded_ = false;
}

void ItemMonsterSpawner::LoadData()
{
    loaded_ = false;
    items_.clear();
    const std::string path = gConfigread.BuildDataPath("Items\\ItemMonsterSpawner.xml");
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[ItemMonsterSpawner] File %s not found!", path.c_str());
        return;
    }
    ForEachElementFrom(doc.child("ItemMonsterSpawner").child("Item"), [&](const pugi::xml_node& n) {
        SPAWNER_ITEM item;
        item.ItemCat = static_cast<int16_t>(drops::XmlInt(n, "ItemCat", -1));
        item.ItemIndex = static_cast<int16_t>(drops::XmlInt(n, "ItemIndex", -1));
        const pugi::xml_node spawn = n.child("Spawn");
        item.MonsterID = static_cast<int16_t>(drops::XmlInt(spawn, "MonsterID", -1));
        item.Count = static_cast<int16_t>(drops::XmlInt(spawn, "Count", -1));
        item.Duration = static_cast<int16_t>(drops::XmlInt(spawn, "Duration", -1));
        const pugi::xml_node privacy = n.child("Private");
        item.Private = drops::XmlFlag(privacy, "Active");
        item.Party = drops::XmlFlag(privacy.child("Party"), "Enable");
        item.Guild = drops::XmlFlag(privacy.child("Guild"), "Enable");
        items_.push_back(item);
    });
    gLog.LogAdd("[ItemMonsterSpawner] loaded %d node(s)", static_cast<int>(items_.size()));
    loaded_ = true;
}

const SPAWNER_ITEM* ItemMonsterSpawner::FindItem(int itemCode) const
{
    if (!loaded_)
        return nullptr;
    const auto found =
        std::find_if(items_.begin(), items_.end(), [itemCode](const SPAWNER_ITEM& i) { return i.Code() == itemCode; });
    return found != items_.end() ? &*found : nullptr;
}

void ItemMonsterSpawner::SpawnMonsters(const SPAWNER_ITEM& item, const OBJECT_DATA& owner, SPAWN_SPOT& spot)
{
    for (int n = 0; n < item.Count; ++n)
    {
        const int index = gObjAddMonster(owner.MapNumber);
        if (index < 0)
            break;
        OBJECT_DATA& m = gObj[index];
        m.PosNum = -1;
        m.X = m.TX = static_cast<int16_t>(owner.X + drops::CrtBelow(2));
        m.Y = m.TY = static_cast<int16_t>(owner.Y + drops::CrtBelow(2));
        m.StartX = static_cast<uint8_t>(m.X);
        m.StartY = static_cast<uint8_t>(m.Y);
        m.MoveTargetX = m.X;
        m.MoveTargetY = m.Y;
        m.Dir = static_cast<uint8_t>(drops::CrtBelow(8));
        gObjMonsterSetMood(m, kRegenInPlaceMood, kSpotActionCounter);
        if (gObjInitMonsterByClass(index, item.MonsterID) == 0)
        {
            // A class the monster list lacks would stand half set up in the world.
            gObjDel(index);
            break;
        }
        spot.Monsters.push_back(gObjRefOf(index));
    }
}

bool ItemMonsterSpawner::CreateSpot(int userIndex, int itemCode)
{
    const SPAWNER_ITEM* item = FindItem(itemCode);
    if (item == nullptr)
        return false;
    const OBJECT_DATA* owner = drops::ObjectAt(userIndex);
    if (owner == nullptr)
    {
        gLog.LogAdd("[ItemMonsterSpawner] spot refused: object index %d outside the table", userIndex);
        return false;
    }
    auto free = std::find_if(spots_.begin(), spots_.end(), [](const SPAWN_SPOT& s) { return s.OwnerName.empty(); });
    if (free == spots_.end())
        free = spots_.insert(spots_.end(), SPAWN_SPOT{});
    SPAWN_SPOT& spot = *free;
    spot.OwnerName.assign(owner->Name, strnlen(owner->Name, sizeof(owner->Name)));
    spot.ItemCode = itemCode;
    spot.ExpireTick = GetTickCount() + static_cast<uint32_t>(item->Duration) * kMinuteMs;
    spot.Monsters.clear();
    SpawnMonsters(*item, *owner, spot);
    if (spot.Monsters.empty())
    {
        // Nothing could be raised: the spot stays free and the item is kept, not used up for nothing.
        gLog.LogAdd("[ItemMonsterSpawner] [%s][%s] spot refused: no monster of class %d could be raised on map %d",
                    owner->AccountID, owner->Name, item->MonsterID, owner->MapNumber.Value());
        spot = SPAWN_SPOT{};
        return false;
    }
    gLog.LogAdd("[ItemMonsterSpawner] [%s][%s] spot has been created (monster: %d, count: %d, duration: %d, map: %d "
                "(%d:%d))",
                owner->AccountID, owner->Name, item->MonsterID, item->Count, item->Duration, owner->MapNumber.Value(),
                owner->X.Value(), owner->Y.Value());
    return true;
}

void ItemMonsterSpawner::ExpireSpots()
{
    const uint32_t now = GetTickCount();
    for (SPAWN_SPOT& spot : spots_)
    {
        // Compared across the tick count's wrap: a spot made just before it does not end at once.
        if (spot.OwnerName.empty() || static_cast<int32_t>(now - spot.ExpireTick) < 0)
            continue;
        gLog.LogAdd("[ItemMonsterSpawner] [%s] spot duration is expired, slot cleared", spot.OwnerName.c_str());
        spot.OwnerName.clear();
        spot.ItemCode = -1;
        spot.ExpireTick = 0;
        for (const ObjectRef& ref : spot.Monsters)
        {
            // A slot freed since (a reload of the monsters) may hold another monster now: it stays.
            OBJECT_DATA* m = gObjRefGet(ref);
            if (m == nullptr)
                continue;
            gObjSendDisappearToViewers(m);
            gObjRemoveFromOthersViewports(m);
            gObjDel(ref.Index);
            m->Live = 0;
            m->DieRegen = DIE_REGEN_WAITING;
        }
        spot.Monsters.clear();
    }
}

const SPAWN_SPOT* ItemMonsterSpawner::SpotOf(int index) const
{
    const auto found = std::find_if(spots_.begin(), spots_.end(), [index](const SPAWN_SPOT& s) {
        return std::any_of(s.Monsters.begin(), s.Monsters.end(),
                           [index](const ObjectRef& ref) { return ref.Index == index && gObjRefGet(ref) != nullptr; });
    });
    return found != spots_.end() ? &*found : nullptr;
}

bool ItemMonsterSpawner::IsSpotMonster(int index) const
{
    return SpotOf(index) != nullptr;
}

bool ItemMonsterSpawner::CheckPrivateAttack(int attacker, int target) const
{
    const SPAWN_SPOT* spot = SpotOf(target);
    const OBJECT_DATA* a = drops::ObjectAt(attacker);
    if (spot == nullptr || a == nullptr || NameIs(*a, spot->OwnerName))
        return false;
    const SPAWNER_ITEM* item = FindItem(spot->ItemCode);
    if (item == nullptr || !item->Private)
        return false;
    if (const OBJECT_DATA* owner = OnlineOwner(spot->OwnerName))
    {
        if (item->Party && owner->PartyNumber >= 0 && owner->PartyNumber == a->PartyNumber)
            return false;
        if (item->Guild && GuildNumberOf(*owner) > 0 && GuildNumberOf(*owner) == GuildNumberOf(*a))
            return false;
    }
    gObjSendFormattedNotice(attacker, "Monster is privated by %s", spot->OwnerName.c_str());
    return true;
}

// The pentagram drop of the monsters of PentagramItemDropRate.xml: an item of the system's tables rolled for the
// killed monster's top damage dealer.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/drops/drop_rolls.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

namespace
{
constexpr int kElementGroupWidth = 20;
constexpr int kRandomSocketCount = 6;

// The element of a drop on this server: the server group's rates (fire, water, earth, wind, dark), 255 past them;
// a uniform 1-5 without a row for the group.
uint8_t DropElement(const std::vector<PentagramElementRate>& rows)
{
    const int group = gConfigread.ServerCode / kElementGroupWidth;
    for (const PentagramElementRate& row : rows)
    {
        if (row.ServerCode / kElementGroupWidth != group)
            continue;
        const int draw = PentagramScaledDraw();
        // the rows keep fire, water, wind, earth, dark; elements 3 and 4 are earth and wind
        const int order[5] = {0, 1, 3, 2, 4};
        int sum = 0;
        for (int element = 1; element <= 5; ++element)
        {
            sum += row.Rates[order[element - 1]];
            if (draw < sum)
                return static_cast<uint8_t>(element);
        }
        return 255;
    }
    return static_cast<uint8_t>(PentagramScaledDraw() % 5 + 1);
}

// The user with the greatest damage above 0 in the monster's list (the first of a tie), or -1.
int TopDamageDealer(const OBJECT_DATA& monster)
{
    int best = -1;
    int damage = 0;
    if (monster.HitDamage == nullptr)
        return -1;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        const HitDamageEntry& e = monster.HitDamage[i];
        if (e.Index >= 0 && e.Damage > damage)
        {
            best = e.Index;
            damage = e.Damage;
        }
    }
    return best;
}
} // namespace

int CPentagramSystem::DropPentagramItem(int monsterIndex)
{
    if (!gObjIndexInRange(monsterIndex))
        return 0;
    const OBJECT_DATA& monster = gObj[monsterIndex];
    const int looter = TopDamageDealer(monster);
    if (looter < 0 || !gObjIndexInRange(looter))
        return 0;
    const uint8_t element = DropElement(elementRates_);
    const PentagramMonsterDrop* row = nullptr;
    for (const PentagramMonsterDrop& r : monsterDrops_)
        if (r.Index == monster.Class)
        {
            row = &r;
            break;
        }
    if (row == nullptr)
        return 0;
    const int draw = static_cast<int>(LargeRandomNext() % 1000000u);
    int n = -1;
    for (int k = 0, sum = 0; k < 6 && n < 0; ++k)
    {
        sum += row->DropRate[k];
        if (draw < sum)
            n = k;
    }
    if (n < 0)
        return 0;
    const int category = row->ItemCat[n];
    const int index = row->ItemIndex[n];
    int code = ItemCode(category, index);
    if (category < 0 || category > 31 || index < 0 || index > 511 || ItemAttribute[code].Width == 0 ||
        ItemAttribute[code].Height == 0)
        code = -1;
    drops::DropItemRequest item = drops::ItemAt(monster, code, 0, looter);
    const int socketCount = row->SocketCount[n];
    int open = socketCount >= 1 && socketCount <= 5 ? socketCount : 0;
    if (socketCount == kRandomSocketCount)
        open = platform::rand() % 6;
    for (int s = 0; s < 5; ++s)
        item.sockets[s] = s < open ? PENTAGRAM_SOCKET_OPEN : PENTAGRAM_SOCKET_CLOSED;
    item.durability = code >= 0 ? CalcItemDurability(code, 0, 0, 0, nullptr) : 0;
    item.element = element == 255 ? 255 : static_cast<uint8_t>(16 + element);
    drops::CreateDropItem(item);
    gLog.LogAdd("[PentagramSystem] Pentagram Item Drop [%s]: [%s][%s] (type:%d)", monster.Name, gObj[looter].AccountID,
                gObj[looter].Name, code);
    return 1;
}

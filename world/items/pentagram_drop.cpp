// The pentagram drop of the monsters of PentagramItemDropRate.xml and the socket roll of new pentagram items.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/drops/drop_rolls.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/items/item.h"
#include "world/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/objects/object_data.h"
#include "world/objects/object_table.h"

namespace
{
constexpr int kElementGroupWidth = 20;
constexpr int kRandomSocketCount = 6;
constexpr int kFixedThreeSockets = ItemCode(12, 218);
constexpr int kBeginnerPentagram = ItemCode(12, 215);

// (int)(rand() / 32767.0 * 9999) % 10000, the draw of the pentagram rolls.
int ScaledDraw()
{
    return static_cast<int>(platform::rand() / 32767.0 * 9999) % 10000;
}

// The element of a drop on this server: the server group's rates (fire, water, earth, wind, dark), 255 past them;
// a uniform 1-5 without a row for the group.
uint8_t DropElement(const std::vector<PentagramElementRate>& rows)
{
    const int group = gConfigread.ServerCode / kElementGroupWidth;
    for (const PentagramElementRate& row : rows)
    {
        if (row.ServerCode / kElementGroupWidth != group)
            continue;
        const int draw = ScaledDraw();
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
    return static_cast<uint8_t>(ScaledDraw() % 5 + 1);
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

bool OpenIfClosed(uint8_t (&slots)[5], int socket)
{
    if (slots[socket] == 1)
        return false;
    slots[socket] = 1;
    return true;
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

int CPentagramSystem::RollPentagramSockets(int code, uint8_t (&slots)[5]) const
{
    std::fill(std::begin(slots), std::end(slots), 0);
    const PentagramItemOption* option = FindItemOption(code);
    const int grade = option != nullptr ? option->Grade : 0;
    int rolled = 0;
    for (const PentagramSocketRate& r : socketRates_)
    {
        if (r.Grade != grade)
            continue;
        const int d = ScaledDraw();
        for (int k = 0, sum = 0; k < 5 && rolled == 0; ++k)
        {
            sum += r.Rate[k];
            if (d <= sum)
                rolled = k + 1;
        }
        break;
    }
    if (code == kFixedThreeSockets)
        rolled = 3;
    int answer = 0;
    int d1 = 0;
    int d2 = 0;
    int d3 = 0;
    if (grade <= 1)
    {
        d1 = ScaledDraw();
        int kept = rolled;
        int group = -1;
        for (int i = 0, sum = 0; i < static_cast<int>(dropSockets_.size()); ++i)
        {
            const PentagramDropSocketRate& r = dropSockets_[i];
            if (r.Count != kept)
            {
                sum += r.OpenRate;
                if (sum > d1)
                {
                    group = r.Count;
                    break;
                }
            }
            kept = r.Count;
        }
        const PentagramDropSocketRate* set = nullptr;
        if (group >= 0)
        {
            d2 = ScaledDraw();
            int sum = 0;
            for (const PentagramDropSocketRate& r : dropSockets_)
                if (r.Count == group && (sum += r.OpenSet) > d2)
                {
                    set = &r;
                    break;
                }
        }
        if (set != nullptr)
        {
            slots[0] = 1;
            d3 = ScaledDraw();
            bool drawn = false;
            for (int s = 1, sum = 0; s < 5; ++s)
            {
                if (set->SlotRate[s] == 10000)
                {
                    slots[s] = 1;
                    continue;
                }
                sum += set->SlotRate[s];
                if (!drawn && d3 < sum)
                {
                    slots[s] = 1;
                    drawn = true;
                }
            }
            answer = group;
        }
    }
    else if (option != nullptr)
    {
        for (int k = 0; k < 7; ++k)
        {
            const ErrtelOptionSetting* setting = option->OptionNum[k] > 0 ? FindOptionSetting(option->OptionNum[k])
                                                                           : nullptr;
            if (setting == nullptr)
                continue;
            slots[0] = 1;
            for (int j = 0; j < 5 && setting->Type[j] != -1; ++j)
                if (setting->Type[j] >= 1 && setting->Type[j] <= 3)
                    slots[setting->Type[j]] = 1;
        }
        int open = 0;
        for (uint8_t s : slots)
            open += s;
        for (; open < rolled; ++open)
        {
            int closed[4];
            int count = 0;
            for (int s = 1; s < 5; ++s)
                if (slots[s] == 0)
                    closed[count++] = s;
            if (count == 0)
                break;
            OpenIfClosed(slots, closed[platform::rand() % count]);
        }
    }
    if (code == kBeginnerPentagram)
    {
        for (int s = 0; s < 5; ++s)
            slots[s] = s < 4 ? 1 : 0;
        answer = 4;
    }
    gLog.LogAdd("iSocketSlotCount:%d, iSlot_1:%d, iSlot_2:%d, iSlot_3:%d, iSlot_4:%d, iSlot_5:%d, iSlotCountRand:%d, "
                "iSlotSetRand:%d, iSlotNoRand:%d",
                answer, slots[0], slots[1], slots[2], slots[3], slots[4], d1, d2, d3);
    return answer;
}

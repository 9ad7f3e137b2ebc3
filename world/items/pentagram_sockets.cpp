// The socket roll of new pentagram items, and the draw that the pentagram rolls share.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int kFixedThreeSockets = ItemCode(12, 218);
constexpr int kBeginnerPentagram = ItemCode(12, 215);

bool OpenIfClosed(uint8_t (&slots)[5], int socket)
{
    if (slots[socket] == 1)
        return false;
    slots[socket] = 1;
    return true;
}
} // namespace

int PentagramScaledDraw()
{
    return static_cast<int>(platform::rand() / 32767.0 * 9999) % 10000;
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
        const int d = PentagramScaledDraw();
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
        d1 = PentagramScaledDraw();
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
            d2 = PentagramScaledDraw();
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
            d3 = PentagramScaledDraw();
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

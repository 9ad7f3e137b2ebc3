#include "world/wire/links/castle_siege_requests.h"

#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/service_link_sockets.h"

#include <cstring>
#include <vector>

namespace
{
// A C1 0x80 frame with the group at 4 and, from 8, the values in order.
class Frame
{
public:
    Frame(uint8_t sub, int size, int group) : bytes_(static_cast<size_t>(size), 0)
    {
        bytes_[0] = 0xC1;
        bytes_[1] = static_cast<uint8_t>(size);
        bytes_[2] = 0x80;
        bytes_[3] = sub;
        const uint16_t g = static_cast<uint16_t>(group);
        std::memcpy(bytes_.data() + 4, &g, 2);
    }
    template <class T> Frame& At(int offset, T value)
    {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
        return *this;
    }
    Frame& Guild(int offset, int index)
    {
        const USER_DATA* user = gObj[index].lpUserData;
        if (user != nullptr)
            std::memcpy(bytes_.data() + offset, user->GuildName, 8);
        return *this;
    }
    void Send() { wsKestrinLink.SendPacket(bytes_.data(), static_cast<int>(bytes_.size())); }

private:
    std::vector<uint8_t> bytes_;
};

bool PlayerRequest(int group, int index)
{
    return group >= 0 && gObjIndexInRange(index);
}
}

void GDReqCastleNpcBuy(int group, int index, int number, int npcIndex, int defenseLevel, int recoveryLevel, int maxLife,
                       int life, uint8_t x, uint8_t y, uint8_t dir, int price)
{
    if (!PlayerRequest(group, index))
        return;
    Frame(0x03, 44, group)
        .At<int32_t>(8, index)
        .At<int32_t>(12, number)
        .At<int32_t>(16, npcIndex)
        .At<int32_t>(20, defenseLevel)
        .At<int32_t>(24, recoveryLevel)
        .At<int32_t>(28, maxLife)
        .At<int32_t>(32, life)
        .At(36, x)
        .At(37, y)
        .At(38, dir)
        .At<int32_t>(40, price)
        .Send();
}

void GDReqCastleNpcUpgrade(int group, int index, int number, int npcIndex, int type, int value, int upgradeIndex)
{
    if (!PlayerRequest(group, index))
        return;
    Frame(0x05, 32, group)
        .At<int32_t>(8, index)
        .At<int32_t>(12, number)
        .At<int32_t>(16, npcIndex)
        .At<int32_t>(20, type)
        .At<int32_t>(24, value)
        .At<int32_t>(28, upgradeIndex)
        .Send();
}

void GDReqSiegeDateChange(int group, int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay)
{
    if (group < 0)
        return;
    Frame(0x09, 20, group)
        .At<int32_t>(8, -1)
        .At<uint16_t>(12, static_cast<uint16_t>(startYear))
        .At<uint8_t>(14, static_cast<uint8_t>(startMonth))
        .At<uint8_t>(15, static_cast<uint8_t>(startDay))
        .At<uint16_t>(16, static_cast<uint16_t>(endYear))
        .At<uint8_t>(18, static_cast<uint8_t>(endMonth))
        .At<uint8_t>(19, static_cast<uint8_t>(endDay))
        .Send();
}

void GDReqGuildMarkRegInfo(int group, int index)
{
    if (PlayerRequest(group, index))
        Frame(0x0A, 20, group).At<int32_t>(8, index).Guild(12, index).Send();
}

void GDReqRegAttackGuild(int group, int index)
{
    if (PlayerRequest(group, index))
        Frame(0x0D, 20, group).At<int32_t>(8, index).Guild(12, index).Send();
}

void GDReqRegGuildMark(int group, int index, int position)
{
    if (PlayerRequest(group, index))
        Frame(0x10, 24, group).At<int32_t>(8, index).Guild(12, index).At<int32_t>(20, position).Send();
}

void GDReqGuildSetGiveUp(int group, int index, int giveUp)
{
    if (PlayerRequest(group, index))
        Frame(0x12, 24, group).At<int32_t>(8, index).Guild(12, index).At<int32_t>(20, giveUp).Send();
}

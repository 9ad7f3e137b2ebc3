// ItemCreate: the whole description of a new item goes to the storage service, which stamps the serial on it
// and echoes it back; nothing is kept here while the request is in flight.
#include "world/wire/item_create.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
constexpr int kNoCode = -1;
constexpr uint8_t kNoSocket = 0xFF;

ItemCreateObserver& Observer()
{
    static ItemCreateObserver observer;
    return observer;
}

// The six excellent bits from 0x20 down, each 0 or 1.
int ExcellentBit(uint8_t excellent, int bit)
{
    return (excellent >> bit) & 1;
}
} // namespace

bool BuildItemSerialRequest(ItemSerialRequest& out, int index, uint16_t destination, uint8_t x, uint8_t y, int code,
                            uint8_t level, uint8_t durability, uint8_t skill, uint8_t luck, uint8_t option,
                            int16_t lootIndex, uint8_t excellent, uint8_t setOption, int64_t expire,
                            const uint8_t* sockets, uint8_t mainAttribute)
{
    if (code == kNoCode)
    {
        gLog.LogAdd("[ItemCreate] No Name Item Drop Block");
        return false;
    }
    if (durability == 0)
        durability = static_cast<uint8_t>(CalcItemDurability(code, level, excellent, setOption, sockets));
    if (!IsValidItemCode(code) || ItemAttribute[code].Loaded == 0)
        return false;
    out = ItemSerialRequest{};
    out.h.set(ITEM_SERIAL_HEAD, sizeof(ItemSerialRequest));
    out.x = x;
    out.y = y;
    out.destination = destination;
    out.item.itemCode = static_cast<uint16_t>(code);
    out.item.level = level;
    out.item.durability = durability;
    out.item.skill = skill;
    out.item.luck = luck;
    out.item.option = option;
    out.item.excellent = excellent;
    out.item.objectIndex = static_cast<uint32_t>(index);
    out.item.lootIndex = static_cast<uint16_t>(lootIndex);
    out.item.setOption = setOption;
    out.item.expiry = static_cast<uint64_t>(expire);
    std::fill(std::begin(out.item.sockets), std::end(out.item.sockets), kNoSocket);
    if (sockets != nullptr)
        std::memcpy(out.item.sockets, sockets, sizeof(out.item.sockets));
    const uint8_t(&set)[5] = out.item.sockets;
    out.item.socketCount =
        static_cast<uint8_t>(std::count_if(std::begin(set), std::end(set), [](uint8_t s) { return s != kNoSocket; }));
    out.item.mainAttribute = mainAttribute;
    return true;
}

void ItemCreate(int index, uint16_t destination, uint8_t x, uint8_t y, int code, uint8_t level, uint8_t durability,
                uint8_t skill, uint8_t luck, uint8_t option, int16_t lootIndex, uint8_t excellent, uint8_t setOption,
                int64_t expire, const uint8_t* sockets, uint8_t mainAttribute)
{
    ItemSerialRequest request{};
    if (!BuildItemSerialRequest(request, index, destination, x, y, code, level, durability, skill, luck, option,
                                lootIndex, excellent, setOption, expire, sockets, mainAttribute))
        return;
    // Drops of monsters and NPCs are logged here; users' items are logged where they arrive.
    if (gObjIndexInRange(index) && gObj[index].Type != OBJ_USER)
        gLog.LogAdd("Item Create Request [%s] [%d][%d][%d] : [%s][%d][%d][%d][%d] Ex:[%d,%d,%d,%d,%d,%d,%d] "
                    "Set:[%d] MainAttr:[%d] Expire:[%lld]",
                    gObj[index].Name, destination, x, y, ItemAttribute[code].Name, level, skill, luck, option,
                    ExcellentBit(excellent, 5), ExcellentBit(excellent, 4), ExcellentBit(excellent, 3),
                    ExcellentBit(excellent, 2), ExcellentBit(excellent, 1), ExcellentBit(excellent, 0), 0, setOption,
                    mainAttribute, static_cast<long long>(expire));
    if (Observer())
        Observer()(request);
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

void SetItemCreateObserverForTest(ItemCreateObserver observer)
{
    Observer() = std::move(observer);
}

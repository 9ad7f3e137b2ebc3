// The search over the open personal shops of the town maps, all of them or those offering one item code,
// answered a page of 50 at a time.
#include "world/economy/personal_store.h"

#include "world/economy/personal_store_rules.h"
#include "world/base/client_engine.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/wire_bytes.h"

#include <cstring>
#include <vector>

using namespace pshop;

namespace
{
#pragma pack(push, 1)
struct PMSG_PSHOP_SEARCH // C1 EC 31
{
    PBMSG_HEAD2 h;
    int32_t Start;
    uint16_t ItemCode;
};
static_assert(sizeof(PMSG_PSHOP_SEARCH) == 10);
#pragma pack(pop)

constexpr uint16_t kAllShops = 0xFFFF;
constexpr int kPage = 50;
constexpr int kEntry = 50;
constexpr int kTownMaps[] = {0, 2, 3, 51};

bool InTown(int map)
{
    for (const int town : kTownMaps)
        if (map == town)
            return true;
    return false;
}
} // namespace

bool CPersonalStore::ShopHasItem(const OBJECT_DATA& seller, int itemCode)
{
    for (int position = INVENTORY_SHOP_START; position < INVENTORY_SHOP_END; ++position)
        if (seller.pInventory[position].IsItem() && seller.pInventory[position].m_Code == itemCode)
            return true;
    return false;
}

void CPersonalStore::SearchShopsRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_PSHOP_SEARCH>(packet, length, index, "CPersonalStore::SearchShopsRecv");
    if (request == nullptr || !gObjIsUserIndex(index) || !Playing(gObj[index]))
        return;
    const int start = request->Start;
    const int code = request->ItemCode;
    std::vector<uint8_t> frame(10, 0);
    int matches = 0;
    int shown = 0;
    bool more = false;
    const int count = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); i < count && !more; ++i)
    {
        const OBJECT_DATA& s = gObj[i];
        if (i == index || !Playing(s) || !IsUser(s) || !InTown(s.MapNumber) || !OnSafeCell(s) ||
            s.PersonalShopOpen == 0 || (code != kAllShops && !ShopHasItem(s, code)))
            continue;
        if (matches >= start)
        {
            uint8_t entry[kEntry] = {};
            PutBE16(entry, i);
            std::memcpy(entry + 2, s.Name, 10);
            std::memcpy(entry + 13, s.PersonalShopTitle, PSHOP_TITLE_LENGTH);
            frame.insert(frame.end(), std::begin(entry), std::end(entry));
            ++shown;
        }
        ++matches;
        more = matches > start && matches % kPage == 0;
    }
    frame[0] = 0xC2;
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    frame[3] = 0xEC;
    frame[4] = 0x31;
    PutLE32(&frame[5], static_cast<uint32_t>(matches == 0 ? -1 : matches));
    frame[9] = more ? 1 : 0;
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

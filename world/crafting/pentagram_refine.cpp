// The errtel refinement of EC 02: a source and three material groups named by bag position make errtels and other
// pentagram materials by the rows of PentagramMixNeedSource.xml; type 3 changes a pentagram item's element.
#include "world/crafting/mix_frame.h"
#include "world/crafting/pentagram_checks.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/item_create.h"

#include "platform/crt_random.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kElementChange = 3;
constexpr int kRankOneErrtels = 1;
constexpr int kByElement = 19;
constexpr int kElementEntries = 5;
constexpr uint8_t kNoPosition = 255;

// The integer part of rand() / 32767.0 * 9999, modulo 10000.
int RefineDraw()
{
    return static_cast<int>(platform::rand() / 32767.0 * 9999) % 10000;
}

void Unlock(OBJECT_DATA& o)
{
    o.lpUserData->PentagramMixLock = 0;
}

int Refuse(OBJECT_DATA& o, int code)
{
    Unlock(o);
    return code;
}

void DeleteMaterial(OBJECT_DATA& o, int position, bool source)
{
    gLog.LogAdd(source ? "[PentagramRefine] [%s][%s] Refine(Mix) success. Source Item Delete - ItemType:%d"
                       : "[PentagramRefine] [%s][%s] Refine(Mix) Sub Item Delete - ItemType:%d",
                o.AccountID, o.Name, o.pInventory[position].m_Code);
    pentagram::DeleteWithNotice(o.m_Index, position, 1);
}

void LogSource(const OBJECT_DATA& o, const char* label, const CItem& item)
{
    gLog.LogAdd("[PentagramRefine] User:%s(%s) %s:%s, BonusOption[%d]", o.AccountID, o.Name, label,
                PentagramItemLogFields(item).c_str(), item.m_SocketBonus);
}
} // namespace

int CPentagramMixSystem::PentagramRefine(int index, int type, int sourcePos, const uint8_t (&groups)[3][9],
                                         int newElement)
{
    OBJECT_DATA* user = pentagram::PlayingUser(index);
    if (user == nullptr || user->pInventory == nullptr || user->lpUserData == nullptr)
        return 0;
    OBJECT_DATA& o = *user;
    if (!pentagram::CanAct(o, "PentagramRefineInventory", "0x20"))
        return 0;
    if (o.lpUserData->PentagramMixLock != 0)
    {
        gLog.LogAdd("[PentagramRefineInInventory] [%s][%s] Inventory PentagramMixLock ON! - Cannot "
                    "PentagramRefineInventory.",
                    o.AccountID, o.Name);
        return 254;
    }
    if (o.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[PentagramRefine] [%s][%s] is Already Opening PShop, Pentagram Refine(Mix) Failed", o.AccountID,
                    o.Name);
        return 253;
    }
    o.lpUserData->PentagramMixLock = 1;
    const PentagramRefineRow* row = nullptr;
    for (int i = 0; i < refineCount_ && row == nullptr; ++i)
        if (refineRows_[i].Index == type)
            row = &refineRows_[i];
    if (row == nullptr)
    {
        gLog.LogAdd("[PentagramRefine] [%s][%s] Refine(Mix) Type Not Exist! Request Refine Type:%d", o.AccountID,
                    o.Name, type);
        return Refuse(o, 252);
    }

    auto notMatching = [&] {
        gLog.LogAdd("[PentagramRefine] [%s][%s] Refine(Mix) Source Item Not Match!", o.AccountID, o.Name);
        return Refuse(o, 251);
    };
    if (!pentagram::InBag(sourcePos) || !o.pInventory[sourcePos].IsItem())
        return notMatching();
    CItem& source = o.pInventory[sourcePos];
    const bool pentagramSource = gPentagramSystem.IsPentagramItem(source);
    if (type == kElementChange)
    {
        if (gPentagramSystem.IsErrtel(source.m_Code))
            return notMatching();
        if (pentagramSource)
            for (uint8_t socket : source.m_Socket)
                if (socket < PENTAGRAM_SOCKET_OPEN)
                    return notMatching();
    }
    else
    {
        if (source.m_Code != ItemCode(row->ItemCat[0], row->ItemIndex[0]))
            return notMatching();
        LogSource(o, "Source Item", source);
    }
    const int element = source.m_SocketBonus & 0x0F;

    std::vector<int> materials;
    for (int g = 0; g < 3; ++g)
    {
        const int material = ItemCode(row->ItemCat[g + 1], row->ItemIndex[g + 1]);
        int count = 0;
        for (uint8_t position : groups[g])
        {
            if (position == kNoPosition)
            {
                if (count != row->ItemCount[g + 1])
                    return notMatching();
                continue;
            }
            if (!pentagram::InBag(position))
            {
                gLog.LogAdd("[PentagramRefine] [%s][%s] SubItemPos error (%d)(%d)", o.AccountID, o.Name, g + 1,
                            position);
                return Refuse(o, 251);
            }
            // A position named twice would count one item twice.
            if (o.pInventory[position].m_Code != material || position == sourcePos ||
                std::find(materials.begin(), materials.end(), position) != materials.end())
                return notMatching();
            ++count;
            materials.push_back(position);
            LogSource(o, "Source Item", o.pInventory[position]);
        }
    }

    const mix::Fee fee = mix::MixFee(index, row->ReqMoney);
    if (o.Money < fee.charge)
    {
        gLog.LogAdd("[PentagramRefine] [%s][%s] Upgrade Money Not Enough!", o.AccountID, o.Name);
        return Refuse(o, 249);
    }
    mix::Pay(o, fee);

    int result = 0;
    auto deleteAll = [&] {
        if (pentagramSource)
            gPentagramSystem.DeletePentagramItemJewels(index, source);
        DeleteMaterial(o, sourcePos, true);
        for (int position : materials)
            DeleteMaterial(o, position, false);
    };
    if (RefineDraw() >= row->SuccessRate)
    {
        deleteAll();
        Unlock(o);
        gLog.LogAdd("[PentagramRefine] [%s][%s] Refine(Mix) Fail!!!", o.AccountID, o.Name);
    }
    else if (type == kElementChange)
    {
        for (int position : materials)
            DeleteMaterial(o, position, false);
        source.m_SocketBonus = static_cast<uint8_t>((source.m_SocketBonus & 0xF0) | (newElement & 0x0F));
        GCInventoryItemOneSend(index, sourcePos);
        gLog.LogAdd("[PentagramRefine] User:%s(%s) Item:%s, ChangedMainAttribute[%d], CurRank[%d]", o.AccountID, o.Name,
                    PentagramItemLogFields(source).c_str(), source.m_SocketBonus & 0x0F, source.m_SocketBonus >> 4);
        gLog.LogAdd("Pentagram MainAttribute change Success");
        Unlock(o);
        result = 1;
    }
    else
    {
        const PentagramResultRow* made = nullptr;
        for (int i = 0; i < resultCount_ && made == nullptr; ++i)
            if (resultRows_[i].Index == row->Index)
                made = &resultRows_[i];
        if (made == nullptr)
        {
            gLog.LogAdd("[PentagramRefine] [%s][%s] Success Refine(Mix) Type Not Exist!", o.AccountID, o.Name);
            result = Refuse(o, 248);
        }
        else
        {
            int entries = 0;
            for (int count : made->ItemCount)
                entries += count > 0 ? 1 : 0;
            const int draw = RefineDraw();
            int k = -1;
            for (int e = 0, sum = 0; e < entries && k < 0; ++e)
                if ((sum += made->SuccessRate[e]) > draw)
                    k = e;
            if (k < 0)
            {
                // The rates of the row do not reach the draw: nothing is made and nothing more is taken.
                gLog.LogAdd("[PentagramRefine] [%s][%s] Refine(Mix) result row %d draws no result (%d)", o.AccountID,
                            o.Name, made->Index, draw);
                Unlock(o);
            }
            else
            {
                deleteAll();
                const int entry = made->Index == kByElement ? element - 1 : k;
                // The by-element row has an entry per element 1-5; a source of another element has none.
                if (entry < 0 || entry >= kElementEntries)
                {
                    gLog.LogAdd("[PentagramRefine] [%s][%s] Refine(Mix) Fail!!! - MainAttribute Not Exist!",
                                o.AccountID, o.Name);
                    Unlock(o);
                }
                else
                {
                    const int code = ItemCode(made->ItemCat[entry], made->ItemIndex[entry]);
                    uint8_t sockets[5] = {255, 255, 255, 255, 255};
                    uint8_t bonus = gPentagramSystem.IsErrtel(code) ? static_cast<uint8_t>(element) : 255;
                    if (made->Index == kRankOneErrtels)
                    {
                        sockets[0] = 1;
                        bonus = static_cast<uint8_t>(16 + element);
                    }
                    const auto durability = static_cast<uint8_t>(CalcItemDurability(code, 0, 0, 0, nullptr));
                    for (int copy = 0; copy < made->ItemCount[k]; ++copy)
                        ItemCreate(index, ITEM_CREATE_PENTAGRAM_REFINE, 0, 0, code, 0, durability, 0, 0, 0, -1, 0, 0,
                                   0, sockets, bonus);
                    result = 1;
                }
            }
        }
    }
    gObjInventoryCommit(index);
    gLog.LogAdd("[PentagramJewelRefine] [%s][%s] Pentagram Refine did : RefineType:%d", o.AccountID, o.Name, type);
    return result;
}

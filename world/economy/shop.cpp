#include "world/economy/shop.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/xml_list.h"

#include <pugixml.hpp>

#include <cstring>

namespace
{
constexpr const char* kSource = "Shop.cpp";
constexpr uint8_t kEmptySocket = 254;
constexpr uint8_t kNoSocket = 255;
constexpr int kMaxSockets = 5;

bool IsCompanion(const ITEM_ATTRIBUTE& attr)
{
    return attr.KindA == 12 && attr.KindB >= 63 && attr.KindB <= 66;
}

bool IsEvolutionStone(const ITEM_ATTRIBUTE& attr)
{
    return attr.KindA == 12 && attr.KindB == 0;
}

// A code of the table whose item has no size: the item list lacks it.
bool Sizeless(int code)
{
    return code >= 0 && code < MAX_ITEM_CODE && (ItemAttribute[code].Width < 1 || ItemAttribute[code].Height < 1);
}
} // namespace

void CShop::Clear()
{
    for (CItem& item : Items)
        item.Clear();
    ItemGrid.fill(0);
    ItemCount = 0;
    ListLength = 0;
}

void CShop::LoadItemFile(const std::string& path)
{
    Clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Failed to load %s file! (%s", path.c_str(), result.description());
        return;
    }
    bool stop = false;
    ForEachListElement(doc.child("Shop"), "Item", [&](const pugi::xml_node& n) {
        if (stop)
            return;
        const int sockets = n.attribute("SocketCount").as_int();
        if (sockets > kMaxSockets)
        {
            gLog.MsgBox("Error, SocketCount > 5");
            stop = true;
            return;
        }
        const int category = n.attribute("Cat").as_int();
        const int index = n.attribute("Index").as_int();
        const int code = category * MAX_ITEM_INDEX + index;
        if (Sizeless(code))
        {
            // One line that says why, in place of the load's generic one.
            gLog.LogAdd("Shop item %d %d has no size in the item list (%dx%d): left out", category, index,
                        ItemAttribute[code].Width, ItemAttribute[code].Height);
            return;
        }
        if (InsertItem(category, index, n.attribute("Level").as_int(),
                       n.attribute("Durability").as_int(), n.attribute("Skill").as_int(),
                       n.attribute("Luck").as_int(), n.attribute("Option").as_int(), n.attribute("Exc").as_int(),
                       n.attribute("SetItem").as_int(), sockets, n.attribute("Elemental").as_int(),
                       n.attribute("PexiEvolutionCat").as_int(), n.attribute("PexiEvolutionIndex").as_int(),
                       n.attribute("Serial").as_int()) == 0)
            gLog.MsgBox("error-L3 : %s %s %d", path.c_str(), kSource, __LINE__);
    });
}

int CShop::FindFreeSlot(int column, int row, int width, int height)
{
    if (column + width > SHOP_COLUMNS || row + height > SHOP_ROWS)
        return -1;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            if (ItemGrid[static_cast<size_t>(r * SHOP_COLUMNS + c)] != 0)
                return -1;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            ItemGrid[static_cast<size_t>(r * SHOP_COLUMNS + c)] = 1;
    return column + SHOP_COLUMNS * row;
}

int CShop::InsertItem(int category, int index, int level, int durability, int skill, int luck, int option,
                      int excellent, int setOption, int socketCount, int elemental, int evolutionCategory,
                      int evolutionIndex, int serialFlag)
{
    const int code = category * MAX_ITEM_INDEX + index;
    if (code < 0)
    {
        gLog.MsgBox("Error in creating item at shop %s %d Item: %d %d", kSource, __LINE__, category, index);
        return 0;
    }
    if (code >= MAX_ITEM_CODE)
    {
        gLog.MsgBox("Error in getting item size in shop %s %d", kSource, __LINE__);
        return 0;
    }
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    // An item without a size (a code the item list lacks) would take no cell and overrun the prebuilt list.
    if (Sizeless(code))
        return 0;
    int position = -1;
    for (int row = 0; row < SHOP_ROWS && position < 0; ++row)
        for (int column = 0; column < SHOP_COLUMNS && position < 0; ++column)
            if (ItemGrid[static_cast<size_t>(row * SHOP_COLUMNS + column)] == 0)
                position = FindFreeSlot(column, row, attr.Width, attr.Height);
    if (position < 0)
        return 0;

    uint8_t sockets[kMaxSockets] = {kNoSocket, kNoSocket, kNoSocket, kNoSocket, kNoSocket};
    if (attr.Type == ITEM_TYPE_SOCKET && socketCount >= 1 && socketCount <= kMaxSockets)
        std::memset(sockets, kEmptySocket, static_cast<size_t>(socketCount));
    else if (IsEvolutionStone(attr))
    {
        const int linked = evolutionCategory * MAX_ITEM_INDEX + evolutionIndex;
        sockets[0] = static_cast<uint8_t>(linked >> 8);
        sockets[1] = static_cast<uint8_t>(linked & 0xFF);
        sockets[2] = sockets[3] = 0;
    }
    CItem& item = Items[static_cast<size_t>(position)];
    item.Clear();
    item.m_Level = static_cast<int16_t>(IsCompanion(attr) ? 1 : level);
    item.m_Durability = static_cast<float>(
        durability != 0 ? durability : CalcItemDurability(code, item.m_Level, excellent, setOption, sockets));
    const float wanted = item.m_Durability;
    item.Build(code, skill, luck, option, excellent, setOption, 0, sockets, static_cast<uint8_t>(elemental), 0);
    item.m_Durability = wanted;
    item.ComputePrice();
    item.m_SerialFlag = static_cast<uint8_t>(serialFlag);
    if (gPentagramSystem.IsPentagramItem(code) && elemental != -1)
    {
        if (gPentagramSystem.IsErrtel(code))
            std::memset(item.m_Socket, kEmptySocket, sizeof(item.m_Socket));
        item.m_SocketBonus = static_cast<uint8_t>(elemental);
    }

    uint8_t* entry = ListBuffer.data() + ListLength;
    entry[0] = static_cast<uint8_t>(position);
    ItemInfoEncode(entry + 1, item);
    ListLength += SHOP_LIST_ENTRY;
    ++ItemCount;
    return 1;
}

#include "world/social/change_cmd.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/items/item_attribute.h"

#include <pugixml.hpp>

CChangeCmd g_ChangeCmd;

namespace
{
constexpr uint16_t kNoItem = 65535;

// The item code of a category and index, 65535 outside the codes. The settings load before the item table, so
// only the range is known here.
uint16_t ItemCodeOf(int category, int index)
{
    if (category < 0 || category >= MAX_ITEM_CATEGORY || index < 0 || index >= 512)
        return kNoItem;
    return static_cast<uint16_t>(category * 512 + index);
}
} // namespace

void CChangeCmd::LoadChangeCommand(const std::string& path)
{
    Changes.clear();
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
        return;
    const pugi::xml_node root = doc.child("JoinVyr");
    Enabled = root.attribute("Enable").as_bool(false);
    for (pugi::xml_node node = root.child("Change"); node; node = node.next_sibling("Change"))
    {
        const int category = node.attribute("ItemCat").as_int(0);
        const int index = node.attribute("ItemIndex").as_int(0);
        const int coinType = node.attribute("CoinType").as_int(0);
        const uint16_t code = ItemCodeOf(category, index);
        bool refused = true;
        if (code == kNoItem)
            gLog.MsgBox("Change Item Cmd - Wrong item found (System disabled) (%d/%d)", category, index);
        else if (coinType < 0 || coinType > 3)
            gLog.MsgBox("Change Item Cmd - Wrong Coin Type (System disabled) (%d/%d) (%d)", category, index, coinType);
        else if (Changes.count(code) != 0)
            gLog.MsgBox("Change Item Cmd - Already Exist item (System disabled) (%d/%d)", category, index);
        else
            refused = false;
        if (refused)
        {
            Enabled = false;
            return;
        }
        Changes[code] = {static_cast<uint8_t>(coinType), node.attribute("CoinValue").as_int(0)};
    }
}

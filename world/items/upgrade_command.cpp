#include "world/items/upgrade_command.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/xml_list.h"

#include <pugixml.hpp>

CUpgradeCmd g_UpgradeCmd;

namespace
{
constexpr uint16_t kNoCode = 0xFFFF;

// One Item row; the code keeps the 16 bits the table stores, so a code of -1 reads 0xFFFF.
UpgradeCommandItem ReadItem(const pugi::xml_node& row)
{
    UpgradeCommandItem item;
    item.Code = static_cast<uint16_t>(ItemCode(row.attribute("Cat").as_int(), row.attribute("Index").as_int()));
    item.Level = static_cast<uint8_t>(row.attribute("Level").as_int());
    item.Option = static_cast<uint8_t>(row.attribute("Option").as_int());
    item.SetOption = static_cast<uint8_t>(row.attribute("SetOption").as_int());
    item.Excellent = static_cast<uint8_t>(row.attribute("Exc").as_int());
    static constexpr const char* kSockets[] = {"Socket1", "Socket2", "Socket3", "Socket4", "Socket5"};
    for (int s = 0; s < 5; ++s)
        item.Sockets[s] = static_cast<uint8_t>(row.attribute(kSockets[s]).as_int());
    return item;
}

// The rows of a group: its first Item child and every following sibling element.
template <typename Visit>
bool ForEachRow(const pugi::xml_node& group, Visit visit)
{
    for (pugi::xml_node row = group.child("Item"); row; row = row.next_sibling())
        if (row.type() == pugi::node_element && !visit(row))
            return false;
    return true;
}
} // namespace

void CUpgradeCmd::LoadData(const std::string& path)
{
    rules_.clear();
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        enable_ = 0;
        return;
    }
    const pugi::xml_node root = doc.child("JoinVyr");
    enable_ = root.attribute("Enable").as_bool() ? 1 : 0;
    // A bad row switches the table off and ends the load; the rules read before it stay.
    auto disable = [this](const char* format, int a, int b) {
        gLog.LogAdd(format, a, b);
        enable_ = 0;
        return false;
    };
    for (pugi::xml_node group = root.child("NeedItem"); group; group = group.next_sibling("NeedItem"))
    {
        const bool read = ForEachRow(group, [&](const pugi::xml_node& row) {
            UpgradeCommandRule rule;
            rule.ID = row.attribute("ID").as_int();
            rule.NeedItem = ReadItem(row);
            if (rule.NeedItem.Code == kNoCode)
                return disable("Upgrade Item Cmd - Wrong Need Item found (System disabled) (%d/%d)",
                               row.attribute("Cat").as_int(), row.attribute("Index").as_int());
            rules_.emplace(rule.ID, rule);
            return true;
        });
        if (!read)
            return;
    }
    for (pugi::xml_node group = root.child("GetItem"); group; group = group.next_sibling("GetItem"))
    {
        const bool read = ForEachRow(group, [&](const pugi::xml_node& row) {
            const int id = row.attribute("ID").as_int();
            const int cat = row.attribute("Cat").as_int();
            const int index = row.attribute("Index").as_int();
            const auto found = rules_.find(id);
            if (found == rules_.end())
            {
                gLog.LogAdd("Upgrade Item Cmd - Wrong Get Item found (not matched with Need Item) (System disabled) (%d)",
                            id);
                enable_ = 0;
                return false;
            }
            const UpgradeCommandItem item = ReadItem(row);
            if (item.Code == kNoCode)
                return disable("Upgrade Item Cmd - Wrong Get Item found (System disabled) (%d/%d)", cat, index);
            if (item.Code >= MAX_ITEM_CODE)
                return disable("Upgrade Item Cmd - Wrong Get Item found (Not exists in ItemList.xml) (System disabled) "
                               "(%d/%d)",
                               cat, index);
            found->second.GetItem = item;
            return true;
        });
        if (!read)
            return;
    }
}

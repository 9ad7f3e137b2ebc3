#include "world/data/items/item_add_option.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/xml_list.h"

#include <pugixml.hpp>

CItemAddOption gItemAddOption;

void CItemAddOption::LoadScript(const std::string& path)
{
    std::array<ItemAddOptionEntry, MAX_ITEM_ADD_OPTION> entries{};
    int count = 0;

    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), result.description());
    else
    {
        ForEachElementFrom(doc.child("ItemOptionManager"), "Section", [&](const pugi::xml_node& section) {
            const int id = section.attribute("ID").as_int();
            if (id == 0)
                return;
            ForEachElementFrom(section, "Item", [&](const pugi::xml_node& node) {
                if (count >= MAX_ITEM_ADD_OPTION)
                {
                    gLog.MsgBox("[ItemAddOption] Overflow ItemAddOption Table Index");
                    return;
                }
                ItemAddOptionEntry& e = entries[static_cast<size_t>(count++)];
                e.SectionID = static_cast<int16_t>(id);
                e.Cat = node.attribute("Cat").as_int();
                e.Index = node.attribute("Index").as_int();
                e.ItemCode = ItemCode(e.Cat, e.Index);
                e.Option1 = static_cast<int16_t>(node.attribute("Option1").as_int());
                e.Value1 = node.attribute("Value1").as_int();
                e.Option2 = static_cast<int16_t>(node.attribute("Option2").as_int());
                e.Value2 = node.attribute("Value2").as_int();
                e.Time = node.attribute("Time").as_int();
            });
        });
    }

    CsLock lock(WorldLock());
    entries_ = entries;
    count_ = count;
}

const ItemAddOptionEntry* CItemAddOption::GetAddOption(int code) const
{
    for (int i = 0; i < count_; ++i)
    {
        if (entries_[static_cast<size_t>(i)].ItemCode == code)
            return &entries_[static_cast<size_t>(i)];
    }
    return nullptr;
}

bool CItemAddOption::IsAddOptionItem(int code) const
{
    return GetAddOption(code) != nullptr;
}

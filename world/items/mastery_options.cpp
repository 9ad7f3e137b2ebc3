#include "world/items/mastery_options.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/xml_list.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

namespace
{
constexpr size_t kMaxRowsWalked = 100;
constexpr int kLuckItemIndex = 105;

std::vector<MasteryOptionRow> gRows;

// trunc(rand() / 32767.0 * 999999), on the 0..32767 generator the weights were written for.
int Draw()
{
    const int d = static_cast<int>(std::trunc(platform::rand() / 32767.0 * 999999));
    return d % 1000000;
}

bool Serves(const MasteryOptionRow& row, int kindA, int code)
{
    return row.ItemKindA == kindA && row.ItemCat == 0 && row.ItemIndex == code;
}
} // namespace

const std::vector<MasteryOptionRow>& MasteryOptionRows()
{
    return gRows;
}

void LoadMasteryItemExtOption(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), parsed.description());
        return;
    }
    gRows.clear();
    static constexpr const char* kOptions[] = {"ExOpt1", "ExOpt2", "ExOpt3", "ExOpt4", "ExOpt5", "ExOpt6"};
    ForEachListElement(doc.child("MasteryItemExtOption"), "Option", [](const pugi::xml_node& node) {
        MasteryOptionRow row;
        row.ItemKindA = node.attribute("ItemKindA").as_int();
        row.ItemCat = node.attribute("ItemCat").as_int();
        row.ItemIndex = node.attribute("ItemIndex").as_int();
        for (int i = 0; i < 6; ++i)
            row.ExOpt[i] = static_cast<uint8_t>(node.attribute(kOptions[i]).as_int());
        row.LuckRate = node.attribute("LuckRate").as_int();
        row.ItemRate = node.attribute("ItemRate").as_int();
        gRows.push_back(row);
    });
}

bool MasteryItemExtOptionSet(int code, uint8_t (&options)[6])
{
    if (code < 0 || code >= MAX_ITEM_CODE)
        return false;
    const int kindA = ItemAttribute[code].KindA;
    const int d = Draw();
    int sum = 0;
    const size_t walked = std::min(gRows.size(), kMaxRowsWalked);
    for (size_t i = 0; i < walked; ++i)
    {
        const MasteryOptionRow& row = gRows[i];
        if (!Serves(row, kindA, code))
            continue;
        sum += row.ItemRate;
        if (d < sum)
        {
            std::copy(std::begin(row.ExOpt), std::end(row.ExOpt), std::begin(options));
            return true;
        }
    }
    gLog.LogAddColor(RGB(128, 0, 128), "[MasteryItemExtOptionSet] ItemName:(%s) - ExcOpt:(%d-%d-%d-%d-%d-%d)",
                     ItemAttribute[code].Name, options[0], options[1], options[2], options[3], options[4], options[5]);
    return true;
}

bool MasteryItemExtOptionRateCheck()
{
    if (gRows.empty())
        return false;
    const int code = ItemCode(0, kLuckItemIndex);
    const int kindA = ItemAttribute[code].KindA;
    for (const MasteryOptionRow& row : gRows)
        if (Serves(row, kindA, code))
            return Draw() < row.LuckRate;
    return false;
}

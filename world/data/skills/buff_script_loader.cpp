#include "world/data/skills/buff_script_loader.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/items/xml_list.h"

#include <pugixml.hpp>

#include <cstring>
#include <memory>

CBuffScriptLoader gBuffScriptLoader;

namespace
{
int Attr(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

void CopyCut(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text, strnlen(text, size - 1));
}

struct Tables
{
    std::array<BuffEffectInfo, MAX_BUFF_EFFECT_INFO> buffs{};
    std::array<PeriodBuffInfo, MAX_PERIOD_BUFF_INFO> periods{};
    int buffCount = 0;
    int periodCount = 0;
};
} // namespace

void CBuffScriptLoader::Load(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        // Without a table every buff is refused: say so, and keep what a previous load gave.
        gLog.MsgBox("%s load fail (%s)", path.c_str(), result.description());
        gLog.LogAddColor(LOG_RED, "[BuffEffectManager] %s does not parse (%s): the buff table is kept as it was",
                         path.c_str(), result.description());
        return;
    }

    auto fresh = std::make_unique<Tables>();
    const pugi::xml_node root = doc.child("BuffEffectManager");
    int dropped = 0;
    ForEachListElement(root.child("General"), "Buff", [&](const pugi::xml_node& node) {
        const int index = Attr(node, "Index") & 0xFF;
        if (index == 0 || index == BUFF_ROW_EMPTY)
        {
            gLog.LogAddColor(LOG_RED, "[BuffEffectManager] %s: buff number %d refused (1-254)", path.c_str(), index);
            return;
        }
        if (fresh->buffCount >= MAX_BUFF_EFFECT_INFO)
        {
            ++dropped;
            return;
        }
        BuffEffectInfo& row = fresh->buffs[static_cast<size_t>(fresh->buffCount++)];
        row.Index = static_cast<uint8_t>(index);
        row.EffectType = static_cast<uint8_t>(Attr(node, "EffectType"));
        row.ItemType = static_cast<uint8_t>(Attr(node, "ItemType"));
        row.ItemIndex = static_cast<uint16_t>(Attr(node, "ItemIndex"));
        row.Type = static_cast<uint8_t>(Attr(node, "Type"));
        row.NoticeType = static_cast<uint8_t>(Attr(node, "NoticeType"));
        row.ClearType = static_cast<uint8_t>(Attr(node, "ClearType"));
        CopyCut(row.Name, sizeof(row.Name), node.attribute("Name").as_string(""));
        CopyCut(row.Description, sizeof(row.Description), node.attribute("Description").as_string(""));
    });
    ForEachListElement(root.child("Period"), "Buff", [&](const pugi::xml_node& node) {
        if (fresh->periodCount >= MAX_PERIOD_BUFF_INFO)
        {
            ++dropped;
            return;
        }
        PeriodBuffInfo& row = fresh->periods[static_cast<size_t>(fresh->periodCount++)];
        row.BuffIndex = static_cast<uint16_t>(Attr(node, "Index") & 0xFF);
        row.EffectType1 = static_cast<uint8_t>(Attr(node, "EffectType1"));
        row.EffectValue1 = static_cast<uint16_t>(Attr(node, "EffectValue1"));
        row.EffectType2 = static_cast<uint8_t>(Attr(node, "EffectType2"));
        row.EffectValue2 = static_cast<uint16_t>(Attr(node, "EffectValue2"));
        row.Duration = Attr(node, "Duration");
    });
    if (dropped > 0)
        gLog.LogAddColor(LOG_RED, "[BuffEffectManager] %s: %d rows past the first %d of a section left out",
                         path.c_str(), dropped, MAX_BUFF_EFFECT_INFO);

    CsLock lock(WorldLock());
    buffs_ = fresh->buffs;
    periods_ = fresh->periods;
    buffCount_ = fresh->buffCount;
    periodCount_ = fresh->periodCount;
}

const BuffEffectInfo* CBuffScriptLoader::GetBuffData(int buffIndex) const
{
    const uint8_t wanted = static_cast<uint8_t>(buffIndex);
    for (int i = 0; i < buffCount_; ++i)
        if (buffs_[static_cast<size_t>(i)].Index == wanted)
            return &buffs_[static_cast<size_t>(i)];
    return nullptr;
}

const BuffEffectInfo* CBuffScriptLoader::GetBuffDataFromItemCode(int itemCode) const
{
    const uint16_t wanted = static_cast<uint16_t>(itemCode);
    for (int i = 0; i < buffCount_; ++i)
    {
        const BuffEffectInfo& row = buffs_[static_cast<size_t>(i)];
        if (static_cast<uint16_t>(row.ItemType * 512 + row.ItemIndex) == wanted)
            return &row;
    }
    return nullptr;
}

const PeriodBuffInfo* CBuffScriptLoader::GetPeriodBuffData(int buffIndex) const
{
    const uint16_t wanted = static_cast<uint16_t>(buffIndex);
    for (int i = 0; i < periodCount_; ++i)
        if (periods_[static_cast<size_t>(i)].BuffIndex == wanted)
            return &periods_[static_cast<size_t>(i)];
    return nullptr;
}

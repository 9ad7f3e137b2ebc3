#include "world/economy/elf_soldier_buffer.h"

#include "world/base/client_engine.h"
#include "world/base/settings/xml_settings.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"

#include <pugixml.hpp>

GCElfSoliderBuffer g_ElfSoldierBuffer;

namespace
{
constexpr size_t kMessageMax = 90;
constexpr int kShadowElfBuff = 3;
constexpr int kHighLevel = 180;
} // namespace

void GCElfSoliderBuffer::LoadShadowElf(const std::string& path)
{
    pugi::xml_document doc;
    if (!LoadSettingsXml(doc, path))
        return;
    const pugi::xml_node root = doc.child("ShadowElf");
    EnableShadowElf = root.attribute("EnableShadowElf").as_bool();
    OriginalFormula = root.attribute("OriginalFormula").as_bool();
    BlockBuff3class = root.attribute("BlockBuff3class").as_bool();
    BuffUseMaxLevel = root.attribute("BuffUseMaxLevel").as_int();
    MinReset = root.attribute("MinReset").as_int();
    MaxReset = root.attribute("MaxReset").as_int();
    MinGrandReset = root.attribute("MinGrandReset").as_int();
    MaxGrandReset = root.attribute("MaxGrandReset").as_int();
    Classes.clear();
    ForEachElementFrom(root.child("Character"), [&](const pugi::xml_node& c) {
        ShadowElfClass record;
        record.Class = c.attribute("Class").as_int();
        ForEachElementFrom(c.child("Formula"), [&](const pugi::xml_node& f) {
            ShadowElfFormula formula;
            formula.IncMinDmg = f.attribute("IncMinDmg").as_int();
            formula.IncMaxDmg = f.attribute("IncMaxDmg").as_int();
            formula.MultiDmg = f.attribute("MultiDmg").as_int();
            formula.IncMinDef = f.attribute("IncMinDef").as_int();
            formula.IncMaxDef = f.attribute("IncMaxDef").as_int();
            formula.MultiDef = f.attribute("MultiDef").as_int();
            formula.BuffTime = f.attribute("BuffTime").as_int();
            formula.Message = std::string(f.attribute("Message").as_string()).substr(0, kMessageMax);
            record.Formulas.push_back(std::move(formula));
        });
        Classes.push_back(std::move(record));
    });
}

void GCElfSoliderBuffer::ShadowElfBuffRequest(int index) const
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& u = gObj[index];
    if (!EnableShadowElf)
    {
        gObjSendFormattedNotice(index, "[Shadown Elf] is Disable.!");
        return;
    }
    if (u.Level > BuffUseMaxLevel || (BlockBuff3class && u.ChangeUp == 2))
    {
        const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 13, 0, 0};
        ClientPacketSend(index, frame, sizeof(frame));
        return;
    }
    const int level = u.Level;
    const int attack = level > kHighLevel ? 105 : level / 3 + 45;
    const int defense = level > kHighLevel ? 86 : level / 5 + 50;
    gObjAddBuffEffect(&u, kShadowElfBuff, 2, attack, 3, defense, level / 6 * 60 + 1800, 0, -1);
}

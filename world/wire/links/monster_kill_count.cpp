#include "world/wire/links/monster_kill_count.h"

#include "common/log.h"
#include "world/data/monsters/monster_xml.h"
#include "world/data/object_data.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>

std::array<int32_t, MAX_MONSTER_KILL_COUNT> MonsterKillCountList = [] {
    std::array<int32_t, MAX_MONSTER_KILL_COUNT> list{};
    list.fill(-1);
    return list;
}();

void LoadMonsterKillCount(const std::string& path)
{
    MonsterKillCountList.fill(-1);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
    if (!parsed)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), parsed.description());
        return;
    }
    size_t count = 0;
    int dropped = 0;
    ForEachElementFrom(doc.child("MonsterKillCount").child("Monster"), [&](const pugi::xml_node& node) {
        if (!node.attribute("Enable").as_bool(false))
            return;
        if (count < MonsterKillCountList.size())
            MonsterKillCountList[count++] = node.attribute("Index").as_int(0);
        else
            ++dropped;
    });
    if (dropped > 0)
        gLog.LogAddColor(LOG_RED, "[MonsterKillCount] %s: %d classes beyond the %d the list holds are ignored",
                         path.c_str(), dropped, MAX_MONSTER_KILL_COUNT);
}

bool IsMonsterKillCounted(int monsterClass)
{
    // Entries without a class hold -1: no class below 0 is listed.
    return monsterClass >= 0 && std::find(MonsterKillCountList.begin(), MonsterKillCountList.end(), monsterClass) !=
           MonsterKillCountList.end();
}

void GDReqMonsterKillCountSave(int monsterClass, const OBJECT_DATA* killer)
{
    if (killer == nullptr || !IsMonsterKillCounted(monsterClass))
        return;
    PMSG_MONSTER_KILL_COUNT_SAVE report{};
    std::memcpy(report.Name, killer->Name, sizeof(report.Name));
    report.MonsterClass = monsterClass;
    wsKestrinLink.SendPacket(&report, sizeof(report));
}

#include "common/log.h"
#include "platform/path.h"
#include "world/frame/config_read.h"
#include "world/frame/settings/settings_commit.h"
#include "world/frame/settings/xml_settings.h"

#include <cstring>

namespace
{
// A Level attribute that names one of the seven records, or -1 after the error box.
int CheckedLevel(pugi::xml_node pk)
{
    int level = pk.attribute("Level").as_int();
    if (level < 0 || level >= PK_LEVEL_COUNT)
    {
        gLog.MsgBox("PK Config - Wrong PK Level (%d)", level);
        return -1;
    }
    return level;
}

int RangeEnd(pugi::xml_attribute end)
{
    const char* text = end.as_string();
    if (!end || text[0] == '\0')
        return 730;
    if (std::strcmp(text, "MAX") == 0)
        return 820;
    return end.as_int();
}

// False when a wrong level stopped the walk.
bool ReadGeneral(pugi::xml_node general, PKSettings& pk)
{
    bool ok = true;
    ForEachElementFrom(general.child("PK"), [&](pugi::xml_node node) {
        if (!ok)
            return;
        int level = CheckedLevel(node);
        if (level < 0)
        {
            ok = false;
            return;
        }
        PKLevelSettings& record = pk.PKLevels[level];
        record.Level = static_cast<uint8_t>(level);
        record.ReqPoint = node.attribute("ReqPoint").as_int();
        record.ItemLoseRateOnMonsterKill = node.attribute("ItemLoseRateOnMonsterKill").as_int();
        record.ItemLoseRateOnPlayerKill = node.attribute("ItemLoseRateOnPlayerKill").as_int();
        record.ZenDeductionRateOnMonsterKill = node.attribute("ZenDeductionRateOnMonsterKill").as_int();
        record.ZenDeductionRateOnPlayerKill = node.attribute("ZenDeductionRateOnPlayerKill").as_int();
        record.WarpChargeMultiplier = node.attribute("WarpChargeMultiplier").as_int();
        record.CanSummonByDarkLord = node.attribute("CanSummonByDarkLord").as_bool();
    });
    return ok;
}

void ReadExpDeduction(pugi::xml_node deduction, PKSettings& pk)
{
    bool ok = true;
    ForEachElementFrom(deduction.child("PK"), [&](pugi::xml_node node) {
        if (!ok)
            return;
        int level = CheckedLevel(node);
        if (level < 0)
        {
            ok = false;
            return;
        }
        ForEachElementFrom(node.child("LevelRange"), [&](pugi::xml_node range) {
            ExpDeductionRange row;
            row.Start = range.attribute("Start").as_int();
            row.End = RangeEnd(range.attribute("End"));
            row.DeductionRate = range.attribute("DeductionRate").as_int();
            pk.PKLevels[level].ExpDeduction.push_back(row);
        });
    });
}
}

void CConfigread::LoadPKSettings()
{
    std::string path = BuildDataPath("\\Character\\PlayerKillSystem.xml");
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("PK Config load failed (%s)", result.description());
        return;
    }

    PKSettings fresh = *this;
    for (PKLevelSettings& level : fresh.PKLevels)
        level.ExpDeduction.clear();

    pugi::xml_node root = doc.child("PlayerKillSystem");
    fresh.PointDeductionDivisor = root.attribute("PointDeductionDivisor").as_int();
    fresh.MurdererPointIncrease = root.attribute("MurdererPointIncrease").as_int();
    fresh.DisablePKLevelIncrease = root.attribute("DisablePKLevelIncrease").as_bool();
    fresh.DisablePenalty = root.attribute("DisablePenalty").as_bool();
    fresh.PKCanUseshops = root.attribute("PKCanUseshops").as_bool();
    fresh.DropExpensiveItems = root.attribute("DropExpensiveItems").as_bool();
    fresh.MaxItemLevelDrop = root.attribute("MaxItemLevelDrop").as_int();
    pugi::xml_node clear = root.child("PKClearCommand");
    fresh.PKClearCommandEnable = clear.attribute("Enable").as_bool();
    fresh.PKClearCommandCost = clear.attribute("Cost").as_int();
    fresh.CostMultiplyByKillCount = clear.attribute("CostMultiplyByKillCount").as_bool();
    pugi::xml_node warning = root.child("OutlawWarning");
    fresh.OutlawWarningSilent = warning.attribute("SilenceRepeats").as_bool();
    fresh.OutlawTime[0] = warning.attribute("FirstKillTime").as_int();
    fresh.OutlawTime[1] = warning.attribute("SecondKillTime").as_int();
    fresh.OutlawTime[2] = warning.attribute("ThirdKillTime").as_int();
    fresh.OutlawTimePerKill = warning.attribute("TimePerKill").as_int();

    // A wrong level stops the load there; what was read before it stays.
    if (ReadGeneral(root.child("General"), fresh))
        ReadExpDeduction(root.child("ExpDeduction"), fresh);
    CommitSettings<PKSettings>(*this, std::move(fresh));
}

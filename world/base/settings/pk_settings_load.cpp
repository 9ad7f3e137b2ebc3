#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_commit.h"
#include "world/base/settings/xml_settings.h"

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

// The PK elements from the first, each with its level; false when a wrong level stopped the walk.
template <class F>
bool ForEachLevel(pugi::xml_node first, F&& visit)
{
    bool ok = true;
    ForEachElementFrom(first, [&](pugi::xml_node node) {
        if (!ok)
            return;
        const int level = CheckedLevel(node);
        if (level < 0)
        {
            ok = false;
            return;
        }
        visit(node, level);
    });
    return ok;
}

using P = PKSettings;
using L = PKLevelSettings;

constexpr XmlField<P> kRootFields[] = {
    {"PointDeductionDivisor", &P::PointDeductionDivisor},
    {"MurdererPointIncrease", &P::MurdererPointIncrease},
    {"DisablePKLevelIncrease", &P::DisablePKLevelIncrease, XmlConv::Truth},
    {"DisablePenalty", &P::DisablePenalty, XmlConv::Truth},
    {"PKCanUseshops", &P::PKCanUseshops, XmlConv::Truth},
    {"DropExpensiveItems", &P::DropExpensiveItems, XmlConv::Truth},
    {"MaxItemLevelDrop", &P::MaxItemLevelDrop},
};
constexpr XmlField<P> kClearCommandFields[] = {
    {"Enable", &P::PKClearCommandEnable, XmlConv::Truth},
    {"Cost", &P::PKClearCommandCost},
    {"CostMultiplyByKillCount", &P::CostMultiplyByKillCount, XmlConv::Truth},
};
constexpr XmlField<P> kWarningFields[] = {
    {"SilenceRepeats", &P::OutlawWarningSilent, XmlConv::Truth},
    {"TimePerKill", &P::OutlawTimePerKill},
};
constexpr const char* kOutlawTimes[3] = {"FirstKillTime", "SecondKillTime", "ThirdKillTime"};
constexpr XmlField<L> kLevelFields[] = {
    {"ReqPoint", &L::ReqPoint},
    {"ItemLoseRateOnMonsterKill", &L::ItemLoseRateOnMonsterKill},
    {"ItemLoseRateOnPlayerKill", &L::ItemLoseRateOnPlayerKill},
    {"ZenDeductionRateOnMonsterKill", &L::ZenDeductionRateOnMonsterKill},
    {"ZenDeductionRateOnPlayerKill", &L::ZenDeductionRateOnPlayerKill},
    {"WarpChargeMultiplier", &L::WarpChargeMultiplier},
    {"CanSummonByDarkLord", &L::CanSummonByDarkLord, XmlConv::Truth},
};

bool ReadGeneral(pugi::xml_node general, PKSettings& pk)
{
    return ForEachLevel(general.child("PK"), [&](pugi::xml_node node, int level) {
        PKLevelSettings& record = pk.PKLevels[level];
        record.Level = static_cast<uint8_t>(level);
        ReadXmlFields(node, record, kLevelFields);
    });
}

void ReadExpDeduction(pugi::xml_node deduction, PKSettings& pk)
{
    ForEachLevel(deduction.child("PK"), [&](pugi::xml_node node, int level) {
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
    ReadXmlFields(root, fresh, kRootFields);
    ReadXmlFields(root.child("PKClearCommand"), fresh, kClearCommandFields);
    pugi::xml_node warning = root.child("OutlawWarning");
    ReadXmlFields(warning, fresh, kWarningFields);
    for (int i = 0; i < 3; ++i)
        fresh.OutlawTime[i] = warning.attribute(kOutlawTimes[i]).as_int();

    // A wrong level stops the load there; what was read before it stays.
    if (ReadGeneral(root.child("General"), fresh))
        ReadExpDeduction(root.child("ExpDeduction"), fresh);
    CommitSettings<PKSettings>(*this, std::move(fresh));
}

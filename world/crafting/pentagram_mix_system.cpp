// The pentagram mix data (the errtel option table and PentagramMixNeedSource.xml), the mix box and its window.
#include "world/crafting/pentagram_mix_system.h"

#include "common/log.h"
#include "world/crafting/mix_system.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_xml.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <memory>

using pentagram_xml::ForEachRow;
using pentagram_xml::Int;

CPentagramMixSystem g_PentagramMixSystem;

namespace
{
constexpr uint32_t kChaosWindow = 7;
constexpr int kPShopOpenText = 112;
constexpr uint8_t kPentagramMixWindow = 0x29;

// Rows in file order into the table, those past its size left out with a log line; the count of rows kept.
template <size_t N, class Row, class Fill>
int ReadRows(const pugi::xml_node& section, const char* first, std::array<Row, N>& rows, Fill fill)
{
    int count = 0;
    ForEachRow(section, first, [&](const pugi::xml_node& n) {
        if (count < static_cast<int>(N))
            fill(n, rows[count++]);
        else if (count++ == static_cast<int>(N))
            gLog.LogAdd("[PentagramMixSystem] %s holds more than %zu rows; the rest is left out", section.name(), N);
    });
    return std::min(count, static_cast<int>(N));
}

void ReadMaterials(const pugi::xml_node& n, int32_t (&cat)[4], int32_t (&index)[4], int32_t (&count)[4])
{
    for (int k = 0; k < 4; ++k)
    {
        cat[k] = Int(n, "ItemCat", k + 1);
        index[k] = Int(n, "ItemIndex", k + 1);
        count[k] = Int(n, "ItemCount", k + 1);
    }
}

void ReadUpgradeRow(const pugi::xml_node& n, PentagramUpgradeRow& r, const char* expected, const char* initial)
{
    r.Expected = Int(n, expected);
    r.Initial = Int(n, initial);
    r.Count = Int(n, "Count");
    ReadMaterials(n, r.ItemCat, r.ItemIndex, r.ItemCount);
    r.ReqMoney = Int(n, "ReqMoney");
}
} // namespace

void CPentagramMixSystem::LoadJewelOptionValue(const std::string& path)
{
    jewelOptions_.fill(PentagramJewelOption{});
    pugi::xml_document doc;
    if (!pentagram_xml::Load(doc, path,
                             "[PentagramMixSystem] PentagramSystem Jewel Upgrade Script file Load failed. (%s) (%s)"))
        return;
    auto fill = [](const pugi::xml_node& n, PentagramJewelOption& r) {
        r.Index = Int(n, "Index");
        r.ItemCat = Int(n, "ItemCat");
        r.ItemIndex = Int(n, "ItemIndex");
        r.Rank = Int(n, "Rank");
        r.OptionNum = Int(n, "OptionNum");
        r.OptionRate = Int(n, "OptionRate");
        r.RON = Int(n, "RON");
        for (int k = 0; k < 11; ++k)
        {
            r.OptionValue[k] = Int(n, "OptionValue", k);
            r.OptionRates[k] = Int(n, "OptionRate", k);
        }
    };
    ReadRows(doc.child("PentagramSystem"), "Errtel", jewelOptions_, fill);
    gLog.LogAddColor(RGB(128, 0, 128), "[PentagramJewelOptionScript] Load Succesfull");
}

void CPentagramMixSystem::LoadMixNeedSource(const std::string& path)
{
    refineCount_ = resultCount_ = levelCount_ = rankCount_ = rankSocketCount_ = 0;
    refineRows_.fill({});
    resultRows_.fill({});
    levelRows_.fill({});
    rankRows_.fill({});
    rankSocketRows_.fill({});
    specialMode_ = {};
    pugi::xml_document doc;
    if (!pentagram_xml::Load(doc, path,
                             "[PentagramMixSystem] PentagramSystem NeedSource Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("PentagramSystem");
    refineCount_ = ReadRows(root.child("CombinationMaterials"), "Combination", refineRows_,
                            [](const pugi::xml_node& n, PentagramRefineRow& r) {
                                r.Index = Int(n, "Index");
                                r.SuccessRate = Int(n, "SuccessRate");
                                ReadMaterials(n, r.ItemCat, r.ItemIndex, r.ItemCount);
                                r.ReqMoney = Int(n, "ReqMoney");
                            });
    resultCount_ = ReadRows(root.child("CombinationResult"), "Result", resultRows_,
                            [](const pugi::xml_node& n, PentagramResultRow& r) {
                                r.Index = Int(n, "Index");
                                for (int k = 0; k < 5; ++k)
                                {
                                    r.SuccessRate[k] = Int(n, "SuccessRate", k + 1);
                                    r.ItemCat[k] = Int(n, "ItemCat", k + 1);
                                    r.ItemIndex[k] = Int(n, "ItemIndex", k + 1);
                                    r.ItemCount[k] = Int(n, "ItemCount", k + 1);
                                }
                            });
    levelCount_ = ReadRows(root.child("LevelUpgradeSettings"), "Errtel", levelRows_,
                           [](const pugi::xml_node& n, PentagramUpgradeRow& r) {
                               ReadUpgradeRow(n, r, "ExpectedLevel", "InitialLevel");
                           });
    rankCount_ = ReadRows(root.child("RankUpgradeSettings"), "Errtel", rankRows_,
                          [](const pugi::xml_node& n, PentagramUpgradeRow& r) {
                              ReadUpgradeRow(n, r, "ExpectedRank", "InitialRank");
                          });
    rankSocketCount_ = ReadRows(root.child("RankUpgradeSocketRate"), "Errtel", rankSocketRows_,
                                [](const pugi::xml_node& n, PentagramRankSocketRow& r) {
                                    r.Rank = Int(n, "Rank");
                                    for (int k = 0; k < 4; ++k)
                                    {
                                        r.SocketRate[k] = Int(n, "SocketRate", k + 1);
                                        r.RankUpgradeRate[k] = Int(n, "RankUpgradeRate", k + 1);
                                    }
                                });
    ForEachRow(root.child("SpecialMode"), "Errtel", [this](const pugi::xml_node& n) {
        specialMode_ = {Int(n, "SpecialModeOpenRate"), Int(n, "OneOptLevelUpSuccessRate"),
                        Int(n, "TwoOptLevelUpSuccessRate"), Int(n, "ThreeOptLevelJumpRate"),
                        Int(n, "FourOptLevelJumpRate")};
    });
}

int CPentagramMixSystem::ClearPentagramMixBox(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER || gObj[index].lpUserData == nullptr)
        return 0;
    USER_DATA& u = *gObj[index].lpUserData;
    if (!u.PentagramMixItems)
        u.PentagramMixItems = std::make_unique<CItem[]>(PENTAGRAM_MIX_BOX_SIZE);
    if (!u.PentagramMixMap)
        u.PentagramMixMap = std::make_unique<uint8_t[]>(PENTAGRAM_MIX_BOX_SIZE);
    for (int i = 0; i < PENTAGRAM_MIX_BOX_SIZE; ++i)
        u.PentagramMixItems[i].Clear();
    std::fill(u.PentagramMixMap.get(), u.PentagramMixMap.get() + PENTAGRAM_MIX_BOX_SIZE, 0xFF);
    return 1;
}

bool CPentagramMixSystem::OpenPentagramMix(int index)
{
    if (!gObjIsUserIndex(index))
        return false;
    OBJECT_DATA& o = gObj[index];
    if (o.m_IfState.use != 0)
        return false;
    if (o.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[%s][%s] is Already Opening PShop, PentagramMixBox Failed", o.AccountID, o.Name);
        const char* text = gLanguage.GetText(kPShopOpenText);
        GCNoticeSend(text != nullptr ? text : "", index, 1);
        return false;
    }
    o.m_IfState.use = 1;
    o.m_IfState.type = kChaosWindow;
    gObjInventoryTransaction(index);
    ClearPentagramMixBox(index);
    gLog.LogAdd("[PentagramMix] [%s][%s] Pentagram Mix Start", o.AccountID, o.Name);
    gObjLogInventoryItems(&o, 0);
    gObjLogWarehouseItems(&o);
    const uint8_t window[11] = {0xC3, 0x0B, 0x30, kPentagramMixWindow};
    ClientPacketSend(index, window, sizeof window);
    return true;
}

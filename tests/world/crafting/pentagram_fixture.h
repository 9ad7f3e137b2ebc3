#pragma once
// One user with a bag, a warehouse and both errtel tables, over an item list of pentagrams, errtels and their
// charms, with the pentagram data loaded from text; the frames the user was sent and the log lines are kept.
#include "../items/inventory_fixture.h"
#include "../items/item_extras_fixture.h"
#include "platform/crt_random.h"
#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "tests/world/store_reset.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/base/client_engine.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pentatest
{
constexpr int kPentagram = ItemCode(12, 200);     // required level 80 (a pentagram's DropLevel in the list)
constexpr int kHighPentagram = ItemCode(12, 201); // required level 350
constexpr int kBeginnerPentagram = ItemCode(12, 215);
constexpr int kFireErrtel = ItemCode(12, 221);    // socket 1
constexpr int kWaterErrtel = ItemCode(12, 231);   // socket 2
constexpr int kBadErrtel = ItemCode(12, 240);     // no socket
constexpr int kVoidErrtel = ItemCode(12, 261);    // socket 5
constexpr int kBeginnerErrtel = ItemCode(12, 222);
constexpr int kDust = ItemCode(12, 146);          // stacks up to 20
constexpr int kLuckyCharm = ItemCode(14, 189);
constexpr int kChaosCharm = ItemCode(14, 190);
constexpr int kSecondSlotKey = ItemCode(14, 313);
constexpr int kGuardCharm = ItemCode(14, 320);
constexpr int kBless = ItemCode(14, 13);

inline const char* kItems = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="12">
    <Item Index="146" Width="1" Height="1" Serial="1" Name="Dust" Durability="1" Overlap="20"/>
    <Item Index="200" Slot="236" Width="2" Height="2" Serial="1" Name="Pentagram" Durability="60" DropLevel="80"
      DarkKnight="1"/>
    <Item Index="201" Slot="236" Width="2" Height="2" Serial="1" Name="High Pentagram" Durability="60"
      DropLevel="350" DarkKnight="1"/>
    <Item Index="215" Slot="236" Width="2" Height="2" Serial="1" Name="Beginner Pentagram" Durability="60"
      DarkKnight="1"/>
    <Item Index="221" Width="1" Height="1" Serial="1" Name="Fire Errtel" Durability="1"/>
    <Item Index="222" Width="1" Height="1" Serial="1" Name="Beginner Errtel" Durability="1"/>
    <Item Index="231" Width="1" Height="1" Serial="1" Name="Water Errtel" Durability="1"/>
    <Item Index="240" Width="1" Height="1" Serial="1" Name="Odd Errtel" Durability="1"/>
    <Item Index="261" Width="1" Height="1" Serial="1" Name="Void Errtel" Durability="1"/>
  </Section>
  <Section Index="14">
    <Item Index="13" Width="1" Height="1" Serial="1" Name="Bless" KindA="5"/>
    <Item Index="189" Width="1" Height="1" Serial="1" Name="Luck Charm" DropLevel="10" Durability="1"/>
    <Item Index="190" Width="1" Height="1" Serial="1" Name="Mending Charm" Durability="1"/>
    <Item Index="313" Width="1" Height="1" Serial="1" Name="Second Slot Key" Durability="1"/>
    <Item Index="320" Width="1" Height="1" Serial="1" Name="Guard Charm" Durability="3"/>
  </Section>
</ItemList>
)";

// Option rows of the tests: socket 1 rank 1 option 1 (level-upgrade rates 10000 for level 1, 0 from level 2 on),
// rank 2 options 2 and 3, socket 2 rank 1, socket 5 ranks 4 and 5.
inline const char* kJewelOptions = R"(<PentagramSystem>
  <Errtel Index="0" ItemCat="12" ItemIndex="221" Rank="1" OptionNum="1" OptionRate="10000" OptionValue0="10"
    OptionValue1="14" OptionValue5="30" OptionValue9="52" OptionValue10="60" OptionRate1="10000" OptionRate10="10000"/>
  <Errtel Index="10" ItemCat="12" ItemIndex="221" Rank="2" OptionNum="2" OptionRate="6000" OptionValue0="5"
    OptionValue7="19"/>
  <Errtel Index="11" ItemCat="12" ItemIndex="221" Rank="2" OptionNum="3" OptionRate="4000" OptionValue0="3"/>
  <Errtel Index="50" ItemCat="12" ItemIndex="231" Rank="1" OptionNum="1" OptionRate="10000" OptionValue0="8"
    OptionValue5="24"/>
  <Errtel Index="200" ItemCat="12" ItemIndex="261" Rank="1" OptionNum="1" OptionValue0="6"/>
  <Errtel Index="230" ItemCat="12" ItemIndex="261" Rank="4" OptionNum="1" OptionValue0="2"/>
  <Errtel Index="240" ItemCat="12" ItemIndex="261" Rank="5" OptionNum="1" OptionValue0="1"/>
  <Errtel Index="250" ItemCat="12" ItemIndex="221" Rank="1" OptionNum="14" OptionValue0="4"/>
</PentagramSystem>)";

inline const char* kMixSource = R"(<PentagramSystem>
  <CombinationMaterials>
    <Combination Index="1" SuccessRate="10000" ItemCat1="12" ItemIndex1="146" ItemCat2="14" ItemIndex2="13"
      ItemCount2="2" ReqMoney="1000"/>
    <Combination Index="3" SuccessRate="10000" ItemCat1="12" ItemIndex1="200" ReqMoney="1000"/>
    <Combination Index="19" SuccessRate="10000" ItemCat1="12" ItemIndex1="200" ReqMoney="1000"/>
    <Combination Index="7" SuccessRate="0" ItemCat1="12" ItemIndex1="146" ReqMoney="1000"/>
  </CombinationMaterials>
  <CombinationResult>
    <Result Index="1" SuccessRate1="10000" ItemCat1="12" ItemIndex1="221" ItemCount1="1"/>
    <Result Index="19" SuccessRate1="10000" ItemCat1="12" ItemIndex1="221" ItemCount1="2" ItemCat2="12"
      ItemIndex2="231" ItemCount2="1"/>
  </CombinationResult>
  <LevelUpgradeSettings>
    <Errtel ExpectedLevel="1" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="2" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="3" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="4" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="5" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="6" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="7" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="8" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="9" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
    <Errtel ExpectedLevel="10" ItemCat1="12" ItemIndex1="146" ItemCount1="1" ReqMoney="2000"/>
  </LevelUpgradeSettings>
  <RankUpgradeSettings>
    <Errtel ExpectedRank="2" ReqMoney="5000"/>
  </RankUpgradeSettings>
  <SpecialMode>
    <Errtel SpecialModeOpenRate="0"/>
  </SpecialMode>
</PentagramSystem>)";

inline const char* kOptions = R"(<PentagramSystem>
  <OptionList>
    <Pentagram ItemCat="12" ItemIndex="200" Name="Pentagram" Grade="1" OptionNum1="29" OptionNum2="5"/>
  </OptionList>
  <OptionSetting>
    <Errtel OptionNum="29" Type1="0" Rank1="1" Level1="0" Type2="-1"/>
    <Errtel OptionNum="5" Type1="1" Rank1="2" Level1="5" Type2="-1"/>
  </OptionSetting>
  <SocketProbabilityRate>
    <Socket Grade="0" Rate1="10000"/>
  </SocketProbabilityRate>
</PentagramSystem>)";

inline const char* kOutRates = R"(<PentagramSystem>
  <Errtel ID="1" Rank="1" Level="0" Rate="1"/>
  <Errtel ID="2" Rank="1" Level="3" Rate="0"/>
</PentagramSystem>)";

class PentagramFixture : public InventoryFixture
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        OpenItemScript(dir_->Write("ItemList.xml", kItems));
        g_PentagramMixSystem.LoadJewelOptionValue(dir_->Write("JewelOptions.xml", kJewelOptions));
        g_PentagramMixSystem.LoadMixNeedSource(dir_->Write("MixSource.xml", kMixSource));
        gPentagramSystem.LoadPentagramOption(dir_->Write("Option.xml", kOptions));
        gPentagramSystem.LoadJewelOutRate(dir_->Write("OutRate.xml", kOutRates));
    }
    static void TearDownTestSuite()
    {
        ClearItemTable();
        RebuildStores(g_PentagramMixSystem, gPentagramSystem);
        dir_.reset();
    }

    void SetUp() override
    {
        itemtest::AllocateTable(2);
        InventoryFixture::SetUp();
        tables_.fill({});
        for (auto& table : tables_)
            for (PentagramJewelRecord& r : table)
                std::memset(&r, 255, sizeof r);
        User().ErrtelTable1 = reinterpret_cast<ErrtelRecord*>(tables_[0].data());
        User().ErrtelTable2 = reinterpret_cast<ErrtelRecord*>(tables_[1].data());
        User().Money = 1000000;
        User().MaxLife = 500;
        SetClientPacketObserverForTest([this](int, const uint8_t* f, int n) { sent_.emplace_back(f, f + n); });
        log_.emplace();
    }

    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        log_.reset();
        InventoryFixture::TearDown();
        gObjFreeTable();
    }

    static CItem Pentagram(int code, std::array<uint8_t, 5> sockets, uint8_t element = 1)
    {
        CItem item = Make(code);
        std::copy(sockets.begin(), sockets.end(), item.m_Socket);
        item.m_SocketBonus = element;
        return item;
    }

    // An errtel item: element and current rank in the bonus byte, option | level << 4 per rank socket.
    static CItem Errtel(int code, std::array<uint8_t, 5> sockets, int rank = 1, int level = 0, uint8_t element = 1)
    {
        CItem item = Make(code, level);
        std::copy(sockets.begin(), sockets.end(), item.m_Socket);
        item.m_SocketBonus = static_cast<uint8_t>(element | rank << 4);
        return item;
    }

    int Put(const CItem& item, int position)
    {
        EXPECT_NE(255, gObjInventoryInsertItemAt(kUser, item, position, false)) << "position " << position;
        return position;
    }

    // A record of the inventory table (kind 0) holding the jewel index.
    void Record(int slot, int jewelIndex, int code, std::array<uint8_t, 10> ranks, int level = 0, int kind = 0)
    {
        PentagramJewelRecord& r = tables_[kind][slot];
        r.Box = static_cast<uint8_t>(kind);
        r.JewelIndex = static_cast<uint8_t>(jewelIndex);
        r.MainAttribute = 0x11;
        r.ItemType = static_cast<uint8_t>(ItemCategory(code));
        r.ItemIndex = static_cast<uint16_t>(ItemIndex(code));
        r.JewelLevel = static_cast<uint8_t>(level);
        std::copy(ranks.begin(), ranks.end(), r.Ranks);
    }

    int UsedRecords(int kind = 0) const
    {
        return static_cast<int>(std::count_if(tables_[kind].begin(), tables_[kind].end(),
                                              [](const PentagramJewelRecord& r) { return r.JewelIndex != 255; }));
    }

    std::vector<std::vector<uint8_t>> Sent(uint8_t head, int sub = -1) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : sent_)
        {
            const size_t h = f[0] == 0xC2 ? 3 : 2;
            if (f.size() > h + 1 && f[h] == head && (sub < 0 || f[h + 1] == sub))
                out.push_back(f);
        }
        return out;
    }

    int Logged(const std::string& part) const { return static_cast<int>(log_->Count(part)); }

    static inline std::unique_ptr<TempDir> dir_;
    std::array<std::array<PentagramJewelRecord, ERRTEL_RECORD_COUNT>, 2> tables_{};
    std::vector<std::vector<uint8_t>> sent_;
    std::optional<LogCapture> log_;
};
} // namespace pentatest

#pragma once
// The inventory fixture over an item list of jewels, wings, mounts and pentagrams, with the frames the user was
// sent and a way to choose what the C library generator draws next.
#include "inventory_fixture.h"
#include "platform/crt_random.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace itemtest
{
constexpr int kBlade = ItemCode(0, 1);         // durability 22, kind A 1
constexpr int kPickaxe = ItemCode(0, 41);
constexpr int kSocketBlade = ItemCode(0, 26);  // type 2
constexpr int kHelm20 = ItemCode(7, 20);       // code 3604
constexpr int kLuckyArmour = ItemCode(8, 62);
constexpr int kSetArmour = ItemCode(8, 1);
constexpr int kBlessBundle = ItemCode(12, 30);
constexpr int kSoulBundle = ItemCode(12, 31);
constexpr int kChaosBundle = ItemCode(12, 141);
constexpr int kChaosJewel = ItemCode(12, 15);
constexpr int kOtherWings = ItemCode(12, 36);
constexpr int kPentagramItem = ItemCode(12, 144);
constexpr int kErrtel = ItemCode(12, 200);
constexpr int kUpgradeWings = ItemCode(12, 280);
constexpr int kUniria = ItemCode(13, 2);
constexpr int kDinorant = ItemCode(13, 3);
constexpr int kDarkHorse = ItemCode(13, 4);
constexpr int kFenrir = ItemCode(13, 37);
constexpr int kBless = ItemCode(14, 13);
constexpr int kSoul = ItemCode(14, 14);
constexpr int kNormalPowder = ItemCode(14, 290);
constexpr int kCompanionCharm = ItemCode(14, 301); // kind A 12, kind B 63
constexpr int kWingJewel = ItemCode(14, 500);
constexpr int kLesserPurpleJewel = ItemCode(14, 501);
constexpr int kLevelJewel = ItemCode(14, 502);
constexpr int kExcellentJewel = ItemCode(14, 503);
constexpr int kSocketJewel = ItemCode(14, 504);
constexpr int kLuckJewel = ItemCode(14, 505);
constexpr int kGemOfUpgrade = ItemCode(14, 506);

inline const char* kExtrasItemListXml = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="0">
    <Item Index="1" Slot="0" Width="1" Height="3" Serial="1" Option="1" Drop="1" Name="Blade" DropLevel="8"
      DamageMin="10" DamageMax="16" Durability="22" DarkKnight="1" KindA="1"/>
    <Item Index="26" Slot="0" Width="1" Height="4" Serial="1" Option="1" Drop="1" Name="Socket Blade"
      DropLevel="60" DamageMin="40" DamageMax="50" Durability="40" DarkKnight="1" Type="2" KindA="1"/>
    <Item Index="41" Slot="0" Width="1" Height="3" Serial="1" Option="0" Drop="0" Name="Pick" Durability="255"
      DarkKnight="1" KindA="1"/>
  </Section>
  <Section Index="7">
    <Item Index="20" Slot="2" Width="2" Height="2" Serial="1" Option="1" Drop="1" Name="Helm 20" DropLevel="30"
      Defense="10" Durability="30" DarkKnight="1"/>
  </Section>
  <Section Index="8">
    <Item Index="1" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="1" Name="Set Armour" DropLevel="40"
      Defense="20" Durability="30" DarkKnight="1" SetAttrib="1"/>
    <Item Index="62" Slot="3" Width="2" Height="3" Serial="1" Option="1" Drop="0" Name="Lucky Armour"
      DropLevel="150" Defense="40" Durability="60" DarkKnight="1"/>
  </Section>
  <Section Index="12">
    <Item Index="15" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Chaos Jewel" Durability="1" KindA="5"/>
    <Item Index="30" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Bless Bundle" Durability="1"
      KindA="5"/>
    <Item Index="31" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Soul Bundle" Durability="1"
      KindA="5"/>
    <Item Index="36" Slot="7" Width="4" Height="3" Serial="1" Option="1" Drop="1" Name="Other Wings"
      DropLevel="200" Defense="30" Durability="220" DarkKnight="1" KindA="4"/>
    <Item Index="141" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Chaos Bundle" Durability="1"
      KindA="5"/>
    <Item Index="144" Slot="236" Width="2" Height="2" Serial="1" Option="0" Drop="0" Name="Pentagram"
      Durability="60" DarkKnight="1"/>
    <Item Index="200" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Errtel" Durability="1"/>
    <Item Index="280" Slot="7" Width="4" Height="3" Serial="1" Option="1" Drop="0" Name="Upgrade Wings"
      DropLevel="200" Defense="25" Durability="210" DarkKnight="1" KindA="4"/>
  </Section>
  <Section Index="13">
    <Item Index="2" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Uniria" Durability="255"
      DarkKnight="1"/>
    <Item Index="3" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Dinorant" Durability="255"
      DarkKnight="1"/>
    <Item Index="4" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Dark Horse" Durability="255"
      DarkLord="1"/>
    <Item Index="37" Slot="8" Width="1" Height="1" Serial="1" Option="1" Drop="1" Name="Fenrir" Durability="255"
      DarkKnight="1" FairyElf="1"/>
  </Section>
  <Section Index="14">
    <Item Index="13" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Bless" KindA="5"/>
    <Item Index="14" Width="1" Height="1" Serial="1" Option="0" Drop="1" Name="Soul" KindA="5"/>
    <Item Index="290" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Normal Powder" Durability="1"/>
    <Item Index="291" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Rare Powder" Durability="1"/>
    <Item Index="292" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Epic Powder" Durability="1"/>
    <Item Index="301" Width="1" Height="1" Serial="1" Option="1" Drop="0" Name="Companion Charm" KindA="12"
      KindB="63"/>
    <Item Index="500" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Wing Jewel" Durability="1" KindA="5"/>
    <Item Index="501" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Purple Jewel" Durability="1"
      KindA="5"/>
    <Item Index="502" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Level Jewel" Durability="1"
      KindA="5"/>
    <Item Index="503" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Excellent Jewel" Durability="1"
      KindA="5"/>
    <Item Index="504" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Socket Jewel" Durability="1"
      KindA="5"/>
    <Item Index="505" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Luck Jewel" Durability="1"
      KindA="5"/>
    <Item Index="506" Width="1" Height="1" Serial="1" Option="0" Drop="0" Name="Gem of Upgrade" Durability="1"
      KindA="5"/>
  </Section>
</ItemList>
)";

// Seeds the generator so that the next draws satisfy the predicates in order.
inline void SeedNextDraws(std::initializer_list<std::function<bool(int)>> draws)
{
    for (uint32_t seed = 1; seed < 1000000; ++seed)
    {
        platform::srand(seed);
        bool all = true;
        for (const auto& accept : draws)
            all = all && accept(platform::rand());
        if (all)
        {
            platform::srand(seed);
            return;
        }
    }
    FAIL() << "no seed gives these draws";
}

// A table of the fixture's size is allocated first, so that the object index checks know its range; the
// fixtures then put their own objects in its place.
inline void AllocateTable(int count)
{
    gConfigread.MonsterCount = 1;
    gConfigread.SummonMonsterCount = 0;
    gConfigread.PlayerCount = count - 1;
    gConfigread.FirstUserIndex = 1;
    gConfigread.TotalObjectCount = count;
    gObjAllocateTable();
}

class ItemExtrasFixture : public InventoryFixture
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        OpenItemScript(dir_->Write("Items/ItemList.xml", kExtrasItemListXml));
    }

    void SetUp() override
    {
        AllocateTable(2);
        InventoryFixture::SetUp();
        SetClientPacketObserverForTest([this](int, const uint8_t* f, int n) { sent_.emplace_back(f, f + n); });
    }

    void TearDown() override
    {
        SetClientPacketObserverForTest({});
        InventoryFixture::TearDown();
        gObjFreeTable();
    }

    // Places the item at a bag position; the position.
    int Put(const CItem& item, int position)
    {
        EXPECT_NE(255, gObjInventoryInsertItemAt(kUser, item, position, false)) << "position " << position;
        return position;
    }

    // The frames of one head code (and sub code for C1 F3).
    std::vector<std::vector<uint8_t>> Sent(uint8_t head, int sub = -1) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : sent_)
            if (f.size() > 3 && f[2] == head && (sub < 0 || f[3] == sub))
                out.push_back(f);
        return out;
    }

    // true when some notice sent to the user holds the text
    bool Told(const std::string& text) const
    {
        for (const auto& f : sent_)
            if (std::string(f.begin(), f.end()).find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::vector<uint8_t>> sent_;
};
} // namespace itemtest

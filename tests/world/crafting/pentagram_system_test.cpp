// The pentagram system: which codes are pentagrams and errtels, the free jewel indexes, the errtel list of the
// client, the trade count, the wearer's figures and skills, the monster drop and the socket roll.
#include "pentagram_fixture.h"

#include "world/drops/drop_rolls.h"
#include "world/base/config_read.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/items/inventory.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"
#include "world/skills/skill_use.h"

using namespace pentatest;

namespace
{
struct CodeCase
{
    const char* name;
    int code;
    bool pentagram;
    bool errtel;
};

const CodeCase kCodes[] = {
    {"the first pentagram index", ItemCode(12, 200), true, false},
    {"the last pentagram index", ItemCode(12, 220), true, false},
    {"index 306 of another category", ItemCode(13, 306), true, false},
    {"index 310 of category 0", ItemCode(0, 310), true, false},
    {"past the pentagram range", ItemCode(12, 221), false, true},
    {"a fixed errtel code", ItemCode(12, 144), false, true},
    {"the other fixed errtel codes", ItemCode(12, 148), false, true},
    {"a code no option row names", ItemCode(12, 149), false, false},
    {"a plain item", ItemCode(14, 13), false, false},
    {"no item", -1, false, false},
};
} // namespace

class PentagramCodes : public PentagramFixture, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(PentagramCodes, AnswerTheirTests)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(gPentagramSystem.IsPentagramItem(c.code), c.pentagram);
    EXPECT_EQ(gPentagramSystem.IsErrtel(c.code), c.errtel);
}

INSTANTIATE_TEST_SUITE_P(Table, PentagramCodes, ::testing::ValuesIn(kCodes),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return n;
                         });

using PentagramSystemTest = PentagramFixture;

TEST_F(PentagramSystemTest, AnErrtelCodeComesWithItsOptionRow)
{
    const std::string path = dir_->Write("Extra.xml", R"(<PentagramSystem>
  <Errtel Index="0" ItemCat="12" ItemIndex="149" Rank="1" OptionNum="1"/>
</PentagramSystem>)");
    g_PentagramMixSystem.LoadJewelOptionValue(path);
    EXPECT_TRUE(gPentagramSystem.IsErrtel(ItemCode(12, 149)));
    EXPECT_FALSE(gPentagramSystem.IsErrtel(kFireErrtel)) << "the load replaced the table";
    g_PentagramMixSystem.LoadJewelOptionValue(dir_->File("JewelOptions.xml"));
    EXPECT_FALSE(gPentagramSystem.IsErrtel(ItemCode(12, 149)));
}

TEST_F(PentagramSystemTest, SlotFlagsOpenThePentagramsSocketsAndNothingElse)
{
    const uint8_t flags[5] = {1, 0, 1, 0, 0};
    CItem pentagram = Pentagram(kPentagram, {255, 255, 255, 255, 255});
    EXPECT_TRUE(pentagram.SetPentagramSlots(flags));
    EXPECT_EQ(std::vector<uint8_t>(pentagram.m_Socket, pentagram.m_Socket + 5),
              (std::vector<uint8_t>{254, 255, 254, 255, 255}));
    CItem errtel = Errtel(kFireErrtel, {0x01, 255, 255, 255, 255});
    EXPECT_FALSE(errtel.SetPentagramSlots(flags));
    EXPECT_EQ(errtel.m_Socket[0], 0x01);
    CItem none;
    EXPECT_FALSE(none.SetPentagramSlots(flags));
}

TEST_F(PentagramSystemTest, TheFreeIndexNeverReaches254)
{
    for (int i = 0; i < 253; ++i)
        Record(i, i, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    EXPECT_EQ(gPentagramSystem.FreeJewelIndex(kUser, 0), 253);
    Record(253, 253, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    EXPECT_EQ(gPentagramSystem.FreeJewelIndex(kUser, 0), -1) << "254 and 255 mean no errtel in a socket";
    EXPECT_EQ(gPentagramSystem.FreeJewelIndex(kUser, 1), 0);
}

TEST_F(PentagramSystemTest, TheClientListHoldsTheUsedRecordsOfTheKind)
{
    Record(4, 7, kFireErrtel, {1, 2, 15, 15, 15, 15, 15, 15, 15, 15}, 2);
    Record(9, 3, kWaterErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    gPentagramSystem.GCPentagramJewelListSend(kUser, 0);
    gPentagramSystem.GCPentagramJewelListSend(kUser, 1);
    const auto lists = Sent(0xEE, 0x01);
    ASSERT_EQ(lists.size(), 2u);
    const std::vector<uint8_t> head = {0xC2, 0x00, 42, 0xEE, 0x01, 1, 2, 0};
    EXPECT_EQ(std::vector<uint8_t>(lists[0].begin(), lists[0].begin() + 8), head);
    const std::vector<uint8_t> first = {0, 7, 0x11, 12, 221, 0, 2, 1, 2, 15, 15, 15, 15, 15, 15, 15, 15};
    EXPECT_EQ(std::vector<uint8_t>(lists[0].begin() + 8, lists[0].begin() + 25), first);
    EXPECT_EQ(lists[0][26], 3) << "the second record in table order";
    EXPECT_EQ(lists[1], (std::vector<uint8_t>{0xC2, 0x00, 8, 0xEE, 0x01, 0, 0, 1})) << "an empty list, result 0";
}

TEST_F(PentagramSystemTest, AnEmptyInventoryAnswerStillRecomputesTheWornPentagram)
{
    User().pInventory[236] = Pentagram(kPentagram, {254, 254, 254, 254, 254}, 3);
    const uint8_t answer[13] = {0xC2, 0x00, 13, 0xE0, 0, kUser, 0, 0, 0, 0, 0, 0, 0};
    gPentagramSystem.DGAnsPentagramJewelInfo(answer, sizeof answer);
    EXPECT_EQ(User().PentagramErrtels.MainAttribute, 3);
    EXPECT_EQ(Sent(0x26).size(), 1u) << "the life refill";
    EXPECT_EQ(Sent(0xEE, 0x01).back(), (std::vector<uint8_t>{0xC2, 0x00, 8, 0xEE, 0x01, 0, 0, 0}));
}

TEST_F(PentagramSystemTest, AnAnswerOfMoreRecordsThanItHoldsChangesNothing)
{
    std::vector<uint8_t> answer(13 + 17, 0);
    answer[0] = 0xC2;
    answer[2] = static_cast<uint8_t>(answer.size());
    answer[3] = 0xE0;
    answer[4] = 3; // three records announced, one sent
    answer[5] = kUser;
    answer[14] = 5;
    gPentagramSystem.DGAnsPentagramJewelInfo(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(UsedRecords(), 0);
    EXPECT_TRUE(Sent(0xEE).empty());
}

TEST_F(PentagramSystemTest, APentagramWithoutTradesLeftStopsTheTrade)
{
    std::array<CItem, TRADE_BOX_SIZE> trade;
    User().pTrade = trade.data();
    trade[0] = Pentagram(kPentagram, {254, 255, 255, 255, 255});
    trade[0].m_Durability = 1;
    EXPECT_EQ(gPentagramSystem.CheckTradePentagramCount(kUser), 1);
    trade[0].m_Durability = 0;
    EXPECT_EQ(gPentagramSystem.CheckTradePentagramCount(kUser), 0);
    User().pTrade = nullptr;
}

TEST_F(PentagramSystemTest, DeletingAPentagramsJewelsFreesItsRecords)
{
    Record(0, 4, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    Record(1, 6, kWaterErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    Record(2, 9, kWaterErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    EXPECT_TRUE(gPentagramSystem.DeletePentagramItemJewels(kUser, Pentagram(kPentagram, {4, 6, 254, 255, 255})));
    EXPECT_EQ(UsedRecords(), 1);
    EXPECT_EQ(tables_[0][2].JewelIndex, 9);
    EXPECT_EQ(tables_[0][0].ItemIndex, 511) << "a freed record";
    EXPECT_FALSE(gPentagramSystem.DeletePentagramItemJewels(kUser, CItem()));
}

TEST_F(PentagramSystemTest, AMoveToTheWarehouseTakesTheRecordsAlong)
{
    Record(0, 4, kFireErrtel, {1, 3, 15, 15, 15, 15, 15, 15, 15, 15}, 3);
    Record(0, 0, kWaterErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15}, 0, 1);
    CItem item = Pentagram(kPentagram, {4, 254, 255, 255, 255});
    ASSERT_TRUE(gPentagramSystem.HasRoomToMove(kUser, item, 1));
    gPentagramSystem.MovePentagramJewelInfo(kUser, item, 1);
    EXPECT_EQ(item.m_Socket[0], 1) << "the warehouse's first free index";
    EXPECT_EQ(item.m_SocketBonus, 1) << "the pentagram keeps its element";
    EXPECT_EQ(UsedRecords(0), 0);
    const int slot = FindPentagramJewel(tables_[1].data(), 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(tables_[1][slot].Box, 1);
    EXPECT_EQ(tables_[1][slot].JewelLevel, 3);
}

TEST_F(PentagramSystemTest, AMoveIsRefusedWhenTheTableCannotTakeEveryErrtel)
{
    for (int i = 0; i < 253; ++i)
        Record(i, i, kFireErrtel, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15}, 0, 1);
    const CItem item = Pentagram(kPentagram, {4, 5, 255, 255, 255});
    EXPECT_FALSE(gPentagramSystem.HasRoomToMove(kUser, item, 1)) << "one index for two errtels";
    EXPECT_TRUE(gPentagramSystem.HasRoomToMove(kUser, Pentagram(kPentagram, {4, 254, 255, 255, 255}), 1));
}

// ---- figures -------------------------------------------------------------------------------------------------

TEST_F(PentagramSystemTest, OpenSocketsGiveAnElementAndNothingElse)
{
    gPentagramSystem.CalcPentagramFigures(kUser, Pentagram(kPentagram, {254, 254, 254, 254, 254}, 4));
    const PentagramErrtelFigures& f = User().PentagramErrtels;
    EXPECT_EQ(f.MainAttribute, 4);
    EXPECT_EQ(std::count(std::begin(f.OptionCount), std::end(f.OptionCount), 0), 5);
    EXPECT_EQ(std::count(std::begin(f.OptionFlag), std::end(f.OptionFlag), 0), 17);
    // The wearer takes the element; the figures of a hit stay at zero.
    EXPECT_EQ(User().ElementNumber, 4);
    EXPECT_EQ(User().Pentagram.FlatAttack[0], 0);
    gPentagramSystem.ClearPentagramFigures(kUser);
    EXPECT_EQ(User().ElementNumber, 0);
}

TEST_F(PentagramSystemTest, EachRankOfAnErrtelGivesItsOptionsValue)
{
    // Socket 1: rank 1 option 1 at level 5, rank 2 none. Socket 2: rank 1 option 1, rank 2 option 2 level 15.
    Record(0, 0, kFireErrtel, {1, 5, 15, 15, 15, 15, 15, 15, 15, 15});
    Record(1, 1, kWaterErrtel, {1, 5, 2, 15, 15, 15, 15, 15, 15, 15});
    gPentagramSystem.CalcPentagramFigures(kUser, Pentagram(kPentagram, {0, 1, 254, 255, 255}));
    const PentagramErrtelFigures& f = User().PentagramErrtels;
    // setting 29 (socket 0 rank 1 at level 0 or more) is met: flag 9 raises socket 1's rank-1 value by 30
    EXPECT_EQ(f.OptionFlag[8], 1);
    EXPECT_EQ(f.Value[0][0], 30 + 30);
    EXPECT_EQ(f.OptionCount[0], 1) << "rank 2 holds no option";
    // setting 5 wants socket 1's rank 2 at level 5: level 15 is no option at all
    EXPECT_EQ(f.OptionFlag[9], 0);
    EXPECT_EQ(f.Value[1][0], 24);
    EXPECT_EQ(f.OptionCount[1], 1) << "option 2 of level 15 has no value";
    // The figures of a hit: socket 1's main value is the flat attack, socket 2's the flat defence; each socket's
    // errtel gives its grade.
    const PentagramFigures& p = User().Pentagram;
    EXPECT_EQ(p.FlatAttack[0], 60);
    EXPECT_EQ(p.FlatDefense[0], 24);
    EXPECT_EQ(p.ElementalGrade[0], 0);
    EXPECT_EQ(User().ElementNumber, 1);
}

TEST_F(PentagramSystemTest, AHigherRankOptionGivesItsFigureAgainstItsKind)
{
    // Socket 1: rank 2 option 2 at level 7 (19): the attack against monsters.
    Record(0, 0, kFireErrtel, {1, 0, 2, 7, 15, 15, 15, 15, 15, 15}, 4);
    gPentagramSystem.CalcPentagramFigures(kUser, Pentagram(kHighPentagram, {0, 254, 255, 255, 255}, 2));
    const PentagramFigures& p = User().Pentagram;
    EXPECT_EQ(p.AttackKind[1].Selector, 2);
    EXPECT_EQ(p.AttackKind[1].Value, 19);
    EXPECT_EQ(p.AttackKind[0].Value, 0);
    EXPECT_EQ(p.ElementalGrade[0], 4);
}

TEST_F(PentagramSystemTest, OptionFourteenOfRankOneIsStoredButNotCounted)
{
    Record(0, 0, kFireErrtel, {14, 0, 15, 15, 15, 15, 15, 15, 15, 15});
    gPentagramSystem.CalcPentagramFigures(kUser, Pentagram(kHighPentagram, {0, 254, 255, 255, 255}));
    EXPECT_EQ(User().PentagramErrtels.Value[0][0], 4);
    EXPECT_EQ(User().PentagramErrtels.OptionCount[0], 0);
}

// The granting figures of skills 721 and 722 are the seconds of their buffs: rank 4 option 2 for the seal
// (nothing when that value is negative), rank 5 for the focus.
TEST_F(PentagramSystemTest, ThePentagramSkillsLastWhatTheirErrtelOptionsGrant)
{
    const std::string options = std::string(kJewelOptions).replace(
        std::string(kJewelOptions).find("</PentagramSystem>"), 18,
        "<Errtel Index=\"231\" ItemCat=\"12\" ItemIndex=\"261\" Rank=\"4\" OptionNum=\"2\" OptionValue0=\"25\" "
        "OptionValue1=\"-4\"/></PentagramSystem>");
    g_PentagramMixSystem.LoadJewelOptionValue(dir_->Write("JewelOptions721.xml", options));
    const CBuffScriptLoader buffs = gBuffScriptLoader;
    gBuffScriptLoader = CBuffScriptLoader{};
    gBuffScriptLoader.Load(dir_->Write("Buffs721.xml", "<BuffEffectManager><General>"
                                                        "<Buff Index=\"244\" EffectType=\"244\" Name=\"Seal\"/>"
                                                        "<Buff Index=\"245\" EffectType=\"245\" Name=\"Focus\"/>"
                                                        "</General></BuffEffectManager>"));
    const CItem worn = Pentagram(kPentagram, {254, 254, 254, 254, 0});
    const auto cast = [&](int skill) {
        sent_.clear();
        CMagicInf* slot = nullptr;
        for (CMagicInf& m : magic_)
            if (m.m_Skill == skill)
                slot = &m;
        ASSERT_NE(slot, nullptr) << skill;
        CObjUseSkill::DispatchSkill(kUser, kUser, slot, 0);
    };
    // C1 20 2D added: the buff's group, no effect, its seconds, the buff.
    const auto added = [](int buff, int seconds) {
        std::vector<uint8_t> f(32, 0);
        f[0] = 0xC1;
        f[1] = 32;
        f[2] = 0x2D;
        f[4] = static_cast<uint8_t>(buff);
        f[12] = static_cast<uint8_t>(seconds);
        f[16] = static_cast<uint8_t>(buff);
        return f;
    };

    Record(0, 0, kVoidErrtel, {15, 15, 15, 15, 15, 15, 2, 0, 1, 0});
    gPentagramSystem.CalcPentagramFigures(kUser, worn);
    cast(721);
    EXPECT_EQ(Sent(0x2D), std::vector<std::vector<uint8_t>>{added(244, 25)});
    cast(722);
    EXPECT_EQ(Sent(0x2D), std::vector<std::vector<uint8_t>>{added(245, 1)});

    // The option at level 1 grants -4: the seal, still held, gives nothing.
    gObjRemoveBuffEffect(&User(), 244);
    Record(0, 0, kVoidErrtel, {15, 15, 15, 15, 15, 15, 2, 1, 1, 0});
    gPentagramSystem.CalcPentagramFigures(kUser, worn);
    cast(721);
    EXPECT_TRUE(Sent(0x2D).empty());
    EXPECT_FALSE(gObjHasBuffEffect(&User(), 244));

    gBuffScriptLoader = buffs;
    g_PentagramMixSystem.LoadJewelOptionValue(dir_->Write("JewelOptions.xml", kJewelOptions));
}

TEST_F(PentagramSystemTest, TheFifthSocketGrantsThePentagramSkillsOnce)
{
    Record(0, 0, kVoidErrtel, {1, 0, 15, 15, 15, 15, 1, 0, 1, 0});
    const CItem worn = Pentagram(kPentagram, {254, 254, 254, 254, 0});
    gPentagramSystem.CalcPentagramFigures(kUser, worn);
    EXPECT_EQ(User().SkillGrant720, 2);
    EXPECT_EQ(User().SkillGrant722, 1);
    EXPECT_EQ(User().PentagramErrtels.Socket5Rank1[0], 6);
    EXPECT_EQ(Sent(0xF3, 0x11).size(), 2u) << "skills 720 and 722 announced";
    const uint8_t count = User().MagicCount;
    gPentagramSystem.CalcPentagramFigures(kUser, worn);
    EXPECT_EQ(User().MagicCount, count);
    EXPECT_EQ(gObjPantagramSkillAdd(&User(), 720), -1);

    // Taking the pentagram off position 236 takes the granted skills with it.
    User().pInventory[236] = worn;
    gObjInventoryDeleteItem(kUser, 236);
    const bool kept = std::any_of(magic_.begin(), magic_.end(), [](const CMagicInf& m) { return m.m_Skill == 722; });
    EXPECT_FALSE(kept);
}

// ---- drops ---------------------------------------------------------------------------------------------------

class PentagramDropTest : public PentagramFixture
{
protected:
    void SetUp() override
    {
        PentagramFixture::SetUp();
        gPentagramSystem.LoadItemDropRate(dir_->Write("Drop.xml", R"(<PentagramItemDrop>
  <ServerElementRate>
    <Server Index="0" Code="40" WaterDrop="10000"/>
    <Server Index="1" Code="20" FireDrop="10000"/>
  </ServerElementRate>
  <ItemDropRate>
    <Monster Index="77" ItemCat1="12" ItemIndex1="200" DropRate1="1000000" SocketCount1="3"/>
  </ItemDropRate>
</PentagramItemDrop>)"));
        OBJECT_DATA& m = gObj[0];
        m.m_Index = 0;
        m.Class = 77;
        m.HitDamage = damage_.data();
        drops::SetDropItemObserverForTest([this](const drops::DropItemRequest& r) { drops_.push_back(r); });
        savedCode_ = gConfigread.ServerCode;
        gConfigread.ServerCode = 23;
    }
    void TearDown() override
    {
        gConfigread.ServerCode = savedCode_;
        drops::SetDropItemObserverForTest({});
        gObj[0].HitDamage = nullptr;
        PentagramFixture::TearDown();
    }

    std::array<HitDamageEntry, MAX_HIT_DAMAGE> damage_{};
    std::vector<drops::DropItemRequest> drops_;
    int32_t savedCode_ = 0;
};

TEST_F(PentagramDropTest, AMonsterWithoutDamageDropsNoPentagram)
{
    EXPECT_EQ(gPentagramSystem.DropPentagramItem(0), 0);
    EXPECT_TRUE(drops_.empty());
}

TEST_F(PentagramDropTest, TheTopDamageDealerGetsItWithTheServerGroupsElement)
{
    damage_[0] = {kUser, 0, 50, 0, 0};
    EXPECT_EQ(gPentagramSystem.DropPentagramItem(0), 1);
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(drops_[0].lootOwner, kUser);
    EXPECT_EQ(drops_[0].code, kPentagram);
    EXPECT_EQ(drops_[0].element, 16 + 1) << "server 23 reads the row of code 20 (fire), not of 40";
    EXPECT_EQ(std::vector<uint8_t>(drops_[0].sockets, drops_[0].sockets + 5),
              (std::vector<uint8_t>{254, 254, 254, 255, 255}));
}

TEST_F(PentagramDropTest, TheBeginnerPentagramAlwaysOpensFourSockets)
{
    uint8_t slots[5] = {};
    EXPECT_EQ(gPentagramSystem.RollPentagramSockets(kBeginnerPentagram, slots), 4);
    EXPECT_EQ(std::vector<uint8_t>(slots, slots + 5), (std::vector<uint8_t>{1, 1, 1, 1, 0}));
}

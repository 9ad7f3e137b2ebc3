// The recipes that count their box item by item, on a table of boxes: for each,
// everything the run did (the answers, the result requests, the charge, the
// rate and charge shown, the lock, the box left and the log lines) must stay
// what it was before the counts were written as rows. The summary names the
// answer codes, the results asked for and the zen left; the hash after it
// covers every frame, request, log line and box position.
#include "tests/world/crafting/mix_fixture.h"

#include "platform/crt_random.h"
#include "platform/format.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/random.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int C(int category, int index)
{
    return ItemCode(category, index);
}

constexpr int kChaos = C(12, 15);
constexpr int kBless = C(14, 13);
constexpr int kSoul = C(14, 14);
constexpr int kLife = C(14, 16);
constexpr int kCreation = C(14, 22);
constexpr int kGuardian = C(14, 31);
constexpr int kCharm = C(14, 53);
constexpr int kAmulet = C(14, 96);
constexpr int kGrace = C(12, 30);
constexpr int kSpirit = C(12, 31);
constexpr int kSword = C(0, 3);
constexpr int kSeal = C(14, 405);

// Every code the boxes hold or the recipes make, one cell each; the jewels and other items of sections 12-14 hold
// 255 at most, the rest 50.
constexpr int kListedCodes[] = {
    C(0, 3),    C(0, 42),   C(0, 54),   C(2, 6),    C(4, 6),    C(5, 7),    C(12, 3),   C(12, 15),  C(12, 26),
    C(12, 30),  C(12, 31),  C(12, 36),  C(12, 37),  C(12, 38),  C(12, 39),  C(12, 40),  C(12, 43),  C(12, 50),
    C(12, 270), C(13, 2),   C(13, 3),   C(13, 4),   C(13, 5),   C(13, 11),  C(13, 15),  C(13, 31),  C(13, 32),
    C(13, 33),  C(13, 34),  C(13, 35),  C(13, 36),  C(13, 37),  C(13, 49),  C(13, 50),  C(13, 51),  C(13, 52),
    C(13, 53),  C(14, 3),   C(14, 7),   C(14, 13),  C(14, 14),  C(14, 16),  C(14, 22),  C(14, 31),  C(14, 35),
    C(14, 36),  C(14, 37),  C(14, 41),  C(14, 42),  C(14, 53),  C(14, 96),  C(14, 103), C(14, 104), C(14, 105),
    C(14, 106), C(14, 107), C(14, 108), C(14, 109), C(14, 112), C(14, 113), C(14, 121), C(14, 122), C(14, 123),
    C(14, 124), C(14, 210), C(14, 211), C(14, 212), C(14, 213), C(14, 386), C(14, 400), C(14, 401), C(14, 402),
    C(14, 403), C(14, 405), C(14, 507),
};

std::string ItemList()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<ItemList>\n";
    for (const int code : kListedCodes)
    {
        const int category = code / 512;
        xml += platform::StringPrintf("<Section Index=\"%d\"><Item Index=\"%d\" Width=\"1\" Height=\"1\" Option=\"1\""
                                      " Drop=\"1\" Name=\"Item %d/%d\" Durability=\"%d\"/></Section>\n",
                                      category, code % 512, category, code % 512, category >= 12 ? 255 : 50);
    }
    return xml + "</ItemList>\n";
}

// The sword of the boxes is a set item of mix levels 1 and 2.
const char* kSetTypes = "<SetItemType><Section Index=\"0\"><Item Index=\"3\" TierI=\"2\" TierII=\"9\" TierIII=\"0\""
                        " TierIV=\"0\" MixLevelA=\"1\" MixLevelB=\"2\"/></Section></SetItemType>";

struct Case
{
    const char* name;
    uint8_t number;
    uint8_t count;
    std::vector<BoxPiece> box;
    const char* outcome;
};

BoxPiece N(int code, float durability)
{
    BoxPiece p{code};
    p.durability = durability;
    return p;
}

std::vector<BoxPiece> Many(int code, int n, int level = 0)
{
    return std::vector<BoxPiece>(static_cast<size_t>(n), BoxPiece{code, level});
}

std::vector<BoxPiece> Join(std::initializer_list<std::vector<BoxPiece>> parts)
{
    std::vector<BoxPiece> box;
    for (const auto& part : parts)
        box.insert(box.end(), part.begin(), part.end());
    return box;
}

class MixBoxCountsTest : public MixFixture
{
public:
    void SetUp() override
    {
        MixFixture::SetUp();
        ASSERT_EQ(1, OpenItemScript(dir_.Write("ItemList.xml", ItemList())));
        ASSERT_TRUE(gSetItemOption.LoadSetItemType(dir_.Write("ItemSetType.xml", kSetTypes)));
        g_CastleSiegeSync.TaxRateChaos = 0;
        gConfigArdo.ShieldSystemOn = 1;
        gConfigArdo.FruitMixRateVip[0] = 60;
        gConfigArdo.FruitMultiMixRateVip[0] = 60;
        gConfigArdo.ShieldPotionLv1MixSuccessRate = 50;
        gConfigArdo.ShieldPotionLv1MixMoney = 100000;
        gConfigArdo.ShieldPotionLv2MixSuccessRate = 30;
        gConfigArdo.ShieldPotionLv2MixMoney = 500000;
        gConfigArdo.ShieldPotionLv3MixSuccessRate = 30;
        gConfigArdo.ShieldPotionLv3MixMoney = 1000000;
        gConfigArdo.FenrirMixRateLvl[0] = 70;
        gConfigArdo.FenrirMixRateLvl[1] = 50;
        gConfigArdo.FenrirMixRateLvl[2] = 30;
        gConfigArdo.Wing3MixMaxRate = 40;
        gConfigArdo.Wing3MixRateOptLuck = 50;
        gConfigArdo.FeatherOfCondorMaxRate = 60;
        gConfigArdo.CreateWeaponChaosMixRate = 55;
        gConfigArdo.ElpisRefinGemstoneRateFree = 70;
        for (uint8_t& rate : gConfigArdo.UpgradeMix.PlusItemLevelMixRate)
            rate = 60;
        gConfigArdo.UpgradeMix.MixAddLuckRate = 25;
    }
    void TearDown() override
    {
        g_CastleSiegeSync.TaxRateChaos = 0;
        // The sample lists again, as the other tests of the fixture find them.
        OpenItemScript(SampleData("Items/ItemList.xml"));
        gSetItemOption.LoadSetItemType(SampleData("Items/ItemSetType.xml"));
        MixFixture::TearDown();
    }

    // The run under two seeds of both generators, so that most recipes both win
    // and lose a roll.
    std::string Run(const Case& c)
    {
        std::string outcome;
        for (const uint32_t seed : {11u, 9001u})
        {
            g_MixSystem.ClearChaosBox(kUser);
            Fill(c.box);
            sent_.clear();
            requests_.clear();
            lines_.clear();
            User().Money = 50000000;
            User().ChaosLock = 0;
            User().Level = 150;
            User().ChaosSuccessRate = 7;
            User().ChaosMoney = 9;
            platform::srand(seed);
            LargeRandomSeed(seed);
            Mix(c.number, c.count);
            outcome += (outcome.empty() ? "" : " | ") + Outcome();
        }
        return outcome;
    }

private:
    std::string Outcome() const
    {
        uint32_t hash = 2166136261u;
        const auto add = [&hash](const void* data, size_t size) {
            const auto* p = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ p[i]) * 16777619u;
        };
        std::string s;
        for (const Bytes& a : Answers())
            s += platform::StringPrintf("%02X ", a.size() > 3 ? a[3] : 0);
        for (const ItemSerialRequest& r : requests_)
        {
            s += platform::StringPrintf("make %d/%d+%d ", r.item.itemCode / 512, r.item.itemCode % 512, r.item.level);
            add(&r, sizeof(r));
        }
        const OBJECT_DATA& o = gObj[kUser];
        s += platform::StringPrintf("zen %d", o.Money);
        for (const SentFrame& f : sent_)
        {
            if (f.frame.size() > 2 && f.frame[0] == 0xC1 && f.frame[2] == 0x0D)
                continue;
            add(&f.index, sizeof(f.index));
            add(f.frame.data(), f.frame.size());
        }
        for (const std::string& line : lines_)
        {
            // Without the time of day in front.
            const size_t text = line.rfind("] ", 10) == 9 ? 11 : 0;
            add(line.data() + text, line.size() + 1 - text);
        }
        const int32_t state[] = {o.ChaosSuccessRate, o.ChaosMoney, o.ChaosLock, o.ChaosMixCount, o.ChaosMixTotal};
        add(state, sizeof(state));
        for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
        {
            const CItem& item = o.pChaosBox[position];
            const int32_t cell[] = {item.IsItem() ? item.m_Code : -1, item.m_Level, o.pChaosBoxMap[position]};
            add(cell, sizeof(cell));
        }
        return s + platform::StringPrintf(" #%08x", hash);
    }
};

TEST_F(MixBoxCountsTest, EveryRecipeThatCountsItsBoxDoesWhatItDidBefore)
{
    const BoxPiece optioned{kSword, 4, 1};
    BoxPiece setSword{kSword, 7, 1};
    setSword.set = 5;
    BoxPiece excellentSword{kSword, 9, 1};
    excellentSword.excellent = 1;
    const Case cases[] = {
        {"chaos weapon: a chaos jewel and a bless jewel", 1, 1, {{kChaos}, {kBless}},
         "make 5/7+4 zen 49450000 #77cfd469 | 00 zen 49450000 #6540ca08"},
        {"chaos weapon: a +4 item with an add-option", 1, 1, {{kChaos}, optioned},
         "make 5/7+4 zen 49450000 #a5dc5867 | 00 zen 49450000 #6540ca08"},
        {"chaos weapon: a charm is no material", 1, 1, {{kChaos}, N(kCharm, 3)},
         "07 zen 50000000 #d24cec3b | 07 zen 50000000 #d24cec3b"},
        {"chaos weapon: no chaos jewel", 1, 1, {{kBless}, {kSoul}},
         "07 zen 50000000 #fc529686 | 07 zen 50000000 #fc529686"},
        {"mount: ten full horns", 5, 1, Join({Many(C(13, 2), 10), {{kChaos}}}),
         "00 zen 49500000 #d2241f2d | make 13/3+0 zen 49500000 #38be2d9a"},
        {"fruit", 6, 1, {{kChaos}, {kCreation}},
         "make 13/15+1 zen 47000000 #aded08cc | 00 zen 47000000 #85749a0a"},
        {"fruit with another item beside", 6, 1, {{kChaos}, {kCreation}, {kBless}},
         "make 13/15+1 zen 47000000 #bca33a6f | 00 zen 47000000 #85749a0a"},
        {"fruit without creation", 6, 1, {{kChaos}, {kChaos}},
         "07 zen 50000000 #f1c71c25 | 07 zen 50000000 #f1c71c25"},
        {"fruit mass of two", 6, 2, {{kChaos}, {kCreation}, {kChaos}, {kCreation}},
         "10 make 13/15+1 make 13/15+3 zen 44000000 #6e177773 | 00 10 make 13/15+4 zen 44000000 #9d9e715b"},
        {"fruit mass short of one", 6, 2, {{kChaos}, {kCreation}, {kChaos}},
         "07 zen 50000000 #2d6d7d3c | 07 zen 50000000 #2d6d7d3c"},
        {"item level +10", 3, 1, {{kSword, 9}, {kChaos}, {kBless}, {kSoul}},
         "00 zen 50000000 #baaa6380 | 01 zen 50000000 #38495577"},
        {"item level +10 with an amulet", 3, 1, {{kSword, 9}, {kChaos}, {kBless}, {kSoul}, {kAmulet}},
         "00 zen 50000000 #2387cd8c | 01 zen 50000000 #38495577"},
        {"item level +11 with two targets", 4, 1,
         {{kSword, 10}, {kSword, 10}, {kChaos}, {kBless}, {kBless}, {kSoul}, {kSoul}},
         "00 zen 50000000 #99b4daee | 00 zen 50000000 #99b4daee"},
        {"item level +11 with one jewel short", 4, 1, {{kSword, 10}, {kChaos}, {kBless}, {kSoul}, {kSoul}},
         "07 zen 50000000 #63275331 | 07 zen 50000000 #63275331"},
        {"item level +11 with charms", 4, 1,
         {{kSword, 10}, {kChaos}, {kBless}, {kBless}, {kSoul}, {kSoul}, N(kCharm, 4)},
         "00 zen 50000000 #47f23ba1 | 01 zen 50000000 #372719d1"},
        {"dark horse", 13, 1, Join({{{kChaos}, {C(13, 31), 0}, {kCreation}}, Many(kBless, 5), Many(kSoul, 5)}),
         "make 13/4+0 zen 45000000 #40cb2360 | make 13/4+0 zen 45000000 #40cb2360"},
        {"dark horse with the raven's spirit", 13, 1,
         Join({{{kChaos}, {C(13, 31), 1}, {kCreation}}, Many(kBless, 5), Many(kSoul, 5)}),
         "07 zen 50000000 #4246005c | 07 zen 50000000 #4246005c"},
        {"dark raven", 14, 1, Join({{{kChaos}, {C(13, 31), 1}, {kCreation}}, Many(kBless, 2), Many(kSoul, 2)}),
         "make 13/5+0 zen 49000000 #09993cd0 | make 13/5+0 zen 49000000 #09993cd0"},
        {"bless potions", 15, 1, Many(kBless, 3),
         "make 14/7+0 zen 49900000 #2f24ec70 | make 14/7+0 zen 49900000 #2f24ec70"},
        {"bless potions beside a soul jewel", 15, 1, {{kBless}, {kSoul}},
         "zen 50000000 #74f42959 | zen 50000000 #74f42959"},
        {"bless potions of too many jewels", 15, 1, Many(kBless, 26),
         "00 zen 50000000 #5b0adb83 | 00 zen 50000000 #5b0adb83"},
        {"bless potions mass of three", 15, 3, Many(kBless, 3),
         "10 make 14/7+0 make 14/7+0 make 14/7+0 zen 49700000 #b38f4b6e | "
         "10 make 14/7+0 make 14/7+0 make 14/7+0 zen 49700000 #b38f4b6e"},
        {"soul potions", 16, 1, Many(kSoul, 2),
         "make 14/7+1 zen 49950000 #04b5b3e5 | make 14/7+1 zen 49950000 #04b5b3e5"},
        {"soul potions mass short", 16, 3, Many(kSoul, 2),
         "zen 50000000 #5a6c6170 | zen 50000000 #5a6c6170"},
        {"jewel set stone", 17, 1, Join({{{kChaos}, {kGuardian}}, Many(kBless, 5), Many(kSoul, 5)}),
         "make 13/11+1 zen 45000000 #f8781fad | make 13/11+1 zen 45000000 #f8781fad"},
        {"jewel set stone with a sixth bless", 17, 1, Join({{{kChaos}, {kGuardian}}, Many(kBless, 6), Many(kSoul, 5)}),
         "00 zen 50000000 #07b3298d | 00 zen 50000000 #07b3298d"},
        {"jewel set stone beside a life jewel", 17, 1,
         Join({{{kChaos}, {kGuardian}, {kLife}}, Many(kBless, 5), Many(kSoul, 5)}),
         "00 zen 50000000 #c3195780 | 00 zen 50000000 #c3195780"},
        {"treasure box: seven of level 2", 20, 1, Many(C(12, 26), 7, 2),
         "make 12/26+4 zen 50000000 #dc58845e | make 12/26+4 zen 50000000 #dc58845e"},
        {"treasure box: five of level 1", 20, 1, Many(C(12, 26), 5, 1),
         "make 12/26+4 zen 50000000 #0ae795c4 | make 12/26+4 zen 50000000 #0ae795c4"},
        {"treasure box: three of level 3", 20, 1, Many(C(12, 26), 3, 3),
         "make 12/26+4 zen 50000000 #2777ca1d | make 12/26+4 zen 50000000 #2777ca1d"},
        {"treasure box: one of each level", 20, 1, {{C(12, 26), 1}, {C(12, 26), 2}, {C(12, 26), 3}},
         "make 12/26+5 zen 50000000 #df82ca0c | make 12/26+5 zen 50000000 #df82ca0c"},
        {"treasure box: a level-0 crystal beside", 20, 1,
         {{C(12, 26), 1}, {C(12, 26), 2}, {C(12, 26), 3}, {C(12, 26), 0}},
         "make 12/26+5 zen 50000000 #6923f7b4 | make 12/26+5 zen 50000000 #6923f7b4"},
        {"treasure box: another item beside", 20, 1, Join({Many(C(12, 26), 5, 1), {{kChaos}}}),
         "00 zen 50000000 #1bb94b7f | 00 zen 50000000 #1bb94b7f"},
        {"fenrir 1: twenty pieces by durability", 25, 1,
         {N(C(13, 32), 12), N(C(13, 32), 8), N(C(13, 33), 20), {kChaos}},
         "00 zen 50000000 #6ee6155f | make 13/35+0 zen 50000000 #f7ccb24b"},
        {"fenrir 1 with a charm", 25, 1, {N(C(13, 32), 20), N(C(13, 33), 20), {kChaos}, N(kCharm, 5)},
         "make 13/35+0 zen 50000000 #b600e641 | make 13/35+0 zen 50000000 #b600e641"},
        {"fenrir 1 with another item", 25, 1, {N(C(13, 32), 20), N(C(13, 33), 20), {kChaos}, {kBless}},
         "00 zen 50000000 #bde043ce | 00 zen 50000000 #bde043ce"},
        {"fenrir 1 with too many charms", 25, 1, {N(C(13, 32), 20), N(C(13, 33), 20), {kChaos}, N(kCharm, 11)},
         "F0 zen 50000000 #0ea15716 | F0 zen 50000000 #0ea15716"},
        {"fenrir 2: five claws counted by piece", 26, 1, Join({{N(C(13, 34), 10), {kChaos}}, Many(C(13, 35), 5)}),
         "00 zen 50000000 #49ca25ff | make 13/36+0 zen 50000000 #8eb46b10"},
        {"fenrir 2 with a stack of five claws", 26, 1, {N(C(13, 34), 10), N(C(13, 35), 5), {kChaos}},
         "00 zen 50000000 #3f5911fd | 00 zen 50000000 #3f5911fd"},
        {"fenrir 3", 27, 1, Join({{{C(13, 36)}, {kChaos}}, Many(kLife, 3)}),
         "00 zen 40000000 #49b4cf53 | 00 zen 40000000 #49b4cf53"},
        {"shield potion 1: three potions", 30, 1, {N(C(14, 3), 1), N(C(14, 3), 1), N(C(14, 3), 1)},
         "00 zen 49900000 #e1175895 | make 14/35+0 zen 49900000 #51afcfbe"},
        {"shield potion 1: a stack of three and a charm", 30, 1, {N(C(14, 3), 3), N(kCharm, 2)},
         "00 zen 49900000 #f1f6cf77 | make 14/35+0 zen 49900000 #fb71a3ff"},
        {"shield potion 1: beside a bless jewel", 30, 1, {N(C(14, 3), 3), {kBless}},
         "00 zen 50000000 #d9a3bbdc | 00 zen 50000000 #d9a3bbdc"},
        {"shield potion 1 mass of two", 30, 2, {N(C(14, 3), 3), N(C(14, 3), 3)},
         "10 make 14/35+0 zen 49800000 #ecd09580 | 10 make 14/35+0 zen 49800000 #b76f655b"},
        {"shield potion 1 mass with a charm", 30, 2, {N(C(14, 3), 3), N(C(14, 3), 3), N(kCharm, 1)},
         "00 zen 50000000 #4572a5b3 | 00 zen 50000000 #4572a5b3"},
        {"gemstone", 33, 1, {{C(14, 41)}},
         "00 zen 49990000 #0db883e7 | make 14/42+0 zen 49990000 #0d808daa"},
        {"two gemstones", 33, 1, {{C(14, 41)}, {C(14, 41)}},
         "07 zen 50000000 #64e4af14 | 07 zen 50000000 #64e4af14"},
        {"condor flame", 37, 1, {{kChaos}, {C(13, 49), 2}, {C(13, 50), 2}},
         "00 zen 45000000 #404357fe | make 13/51+2 zen 45000000 #6624de75"},
        {"condor flame of two levels", 37, 1, {{kChaos}, {C(13, 49), 2}, {C(13, 50), 3}},
         "07 zen 50000000 #29435997 | 07 zen 50000000 #29435997"},
        {"condor flame with two stones", 37, 1, {{kChaos}, {C(13, 49), 2}, {C(13, 49), 2}, {C(13, 50), 2}},
         "07 zen 50000000 #62e558dd | 07 zen 50000000 #62e558dd"},
        {"condor feather", 38, 1, {{C(12, 3), 9, 1}, setSword, {kChaos}, {kCreation}, {kSpirit, 0}},
         "make 13/53+0 zen 38000000 #4a7c7c29 | 00 zen 38000000 #b4d9de17"},
        {"condor feather without a set item", 38, 1, {{C(12, 3), 9, 1}, {kChaos}, {kCreation}, {kSpirit, 0}},
         "07 zen 50000000 #9fcc36b4 | 07 zen 50000000 #9fcc36b4"},
        {"condor feather with a bundle of level 1", 38, 1,
         {{C(12, 3), 9, 1}, setSword, {kChaos}, {kCreation}, {kSpirit, 1}},
         "07 zen 50000000 #57a1713b | 07 zen 50000000 #57a1713b"},
        {"third wing", 39, 1,
         {excellentSword, {kChaos}, {kCreation}, {kSpirit, 0}, {kGrace, 0}, {C(13, 52)}, {C(13, 53)}},
         "make 12/38+0 zen 42000000 #45de874b | 00 zen 42000000 #adc5d7a9"},
        {"third wing without the excellent item", 39, 1,
         {{kChaos}, {kCreation}, {kSpirit, 0}, {kGrace, 0}, {C(13, 52)}, {C(13, 53)}},
         "07 zen 50000000 #14ad9a99 | 07 zen 50000000 #14ad9a99"},
        {"third wing with two flames", 39, 1,
         {excellentSword, {kChaos}, {kCreation}, {kSpirit, 0}, {kGrace, 0}, {C(13, 52)}, {C(13, 52)}, {C(13, 53)}},
         "07 zen 50000000 #11bbb405 | 07 zen 50000000 #11bbb405"},
        {"secromicon", 46, 1, {{C(14, 103)}, {C(14, 104)}, {C(14, 105)}, {C(14, 106)}, {C(14, 107)}, {C(14, 108)}},
         "make 14/109+0 zen 50000000 #2780de4e | make 14/109+0 zen 50000000 #2780de4e"},
        {"secromicon with a piece short", 46, 1, {{C(14, 103)}, {C(14, 104)}, {C(14, 105)}, {C(14, 106)}, {C(14, 107)}},
         "zen 50000000 #41671dbb | zen 50000000 #41671dbb"},
        {"secromicon with another item", 46, 1,
         {{C(14, 103)}, {C(14, 104)}, {C(14, 105)}, {C(14, 106)}, {C(14, 107)}, {C(14, 108)}, {kChaos}},
         "07 zen 50000000 #c149c862 | 07 zen 50000000 #c149c862"},
        {"premium box of the first pair", 47, 1, {{C(14, 121)}, {C(14, 113)}},
         "make 14/123+0 zen 50000000 #0e6c8e4e | make 14/123+0 zen 50000000 #0e6c8e4e"},
        {"premium box of the second pair", 47, 1, {{C(14, 122)}, {C(14, 112)}},
         "make 14/124+0 zen 50000000 #a5635beb | make 14/124+0 zen 50000000 #a5635beb"},
        {"premium box of a wrong pair", 47, 1, {{C(14, 121)}, {C(14, 112)}},
         "07 zen 50000000 #8b11185d | 07 zen 50000000 #8b11185d"},
        {"premium box mass of two", 47, 2, {{C(14, 121)}, {C(14, 113)}, {C(14, 121)}, {C(14, 113)}},
         "10 make 14/123+0 make 14/123+0 zen 50000000 #1b8918a4 | "
         "10 make 14/123+0 make 14/123+0 zen 50000000 #1b8918a4"},
        {"premium box beside another item", 47, 1, {{C(14, 121)}, {C(14, 113)}, {kChaos}},
         "07 zen 50000000 #ceb981aa | 07 zen 50000000 #ceb981aa"},
        {"summons of two first scrolls", 48, 1, {{C(14, 210)}, {C(14, 210)}},
         "00 zen 49900000 #b3f7e684 | make 14/211+0 zen 49900000 #e068c4ed"},
        {"summons of a first and a second", 48, 1, {{C(14, 210)}, {C(14, 211)}},
         "00 zen 49800000 #8aabbdeb | make 14/212+0 zen 49800000 #8a658996"},
        {"summons of a first and a third", 48, 1, {{C(14, 210)}, {C(14, 212)}},
         "00 zen 49700000 #0b973c4b | make 14/213+0 zen 49700000 #296a6102"},
        {"summons beside another item", 48, 1, {{C(14, 210)}, {C(14, 210)}, {kChaos}},
         "zen 50000000 #f7b1ec24 | zen 50000000 #f7b1ec24"},
        {"jewel capsule", 89, 1, {{C(14, 400)}, {C(14, 401)}, {C(14, 402)}},
         "make 14/403+0 zen 37000000 #85e2c5d9 | 00 zen 37000000 #d65340fe"},
        {"jewel capsule with a second capsule jewel", 89, 1, {{C(14, 400)}, {C(14, 400)}, {C(14, 401)}, {C(14, 402)}},
         "07 zen 50000000 #17235850 | 07 zen 50000000 #17235850"},
        {"creation jewel superior", 91, 1, {{kSpirit}, {kGrace}, {kSeal}},
         "make 14/402+0 zen 48000000 #253e3fca | 00 zen 48000000 #ebb0958d"},
        {"garuda feather", 92, 1, {{C(12, 36), 15, 1}, {kSeal}, {kGrace, 2}, {kSpirit, 2}},
         "make 14/507+0 zen 38000000 #82eabbd1 | 00 zen 38000000 #2e50ad82"},
        {"garuda feather of a +14 wing", 92, 1, {{C(12, 36), 14, 1}, {kSeal}, {kGrace, 2}, {kSpirit, 2}},
         "07 zen 50000000 #e9c59a1a | 07 zen 50000000 #e9c59a1a"},
        {"DARKANGEL weapon", 80, 1, {{C(14, 386)}, {kChaos}, {kGrace, 2}, {kSpirit, 2}, {kCreation}, {C(0, 42)}},
         "make 0/54+0 zen 50000000 #1661d8eb | make 0/54+0 zen 50000000 #1661d8eb"},
        {"DARKANGEL weapon with a level-0 bundle", 80, 1,
         {{C(14, 386)}, {kChaos}, {kGrace, 0}, {kSpirit, 2}, {kCreation}, {C(0, 42)}},
         "00 zen 50000000 #f2792813 | 00 zen 50000000 #f2792813"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c), c.outcome) << c.name;
}
} // namespace

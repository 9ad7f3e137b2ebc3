// The monster data files: the attribute list, its stat multipliers, the kill-count list, the guardian figures
// and the excellent option picks.
#include "monster_fixture.h"

#include "world/items/excellent_options.h"
#include "world/data/items/item_attribute.h"
#include "world/monsters/monster_item_mng.h"
#include "world/items/excellent_option_picks.h"
#include "world/wire/links/monster_kill_count.h"
#include "world/monsters/monster_stat_calc.h"

#include <bitset>

namespace
{
int BitCount(uint8_t v)
{
    return static_cast<int>(std::bitset<8>(v).count());
}
} // namespace

TEST_F(MonsterTest, MonsterListReadsEachRecordAndFindsOnlyLoadedClasses)
{
    LoadMonsters(MonsterRow(7, std::string(60, 'N'), "IceRes=\"300\" PoisonRes=\"255\"") +
                 MonsterRow(8, "Sprite", "PentagramMainAttrib=\"3\" IceRes=\"50\" FireRes=\"9\"") +
                 "<Monster Name=\"Nameless\" HP=\"0x20\" />" + "<Critter Index=\"9\" Level=\"0x10\" />");
    ASSERT_EQ(gMAttr.Count(), 4);

    const MONSTER_ATTRIBUTE* big = gMAttr.FindByClass(7);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(std::string(big->Name), std::string(51, 'N')) << "cut to its 52-byte field";
    EXPECT_EQ(big->Resistance[0], 300 % 256);
    EXPECT_EQ(big->Resistance[1], 255);
    EXPECT_EQ(big->BaseHP, big->HP);
    EXPECT_EQ(big->RegenTime, 10);

    const MONSTER_ATTRIBUTE* sprite = gMAttr.FindByClass(8);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Resistance[0] + sprite->Resistance[3], 0) << "an elemental monster has no resistances";

    EXPECT_EQ(gMAttr.At(2).Index, -1) << "a record without Index";
    EXPECT_EQ(gMAttr.At(2).HP, 32) << "hexadecimal after 0x";
    ASSERT_NE(gMAttr.FindByClass(9), nullptr) << "every sibling is a record, whatever its name";
    EXPECT_EQ(gMAttr.FindByClass(9)->Level, 16);
    EXPECT_EQ(gMAttr.FindByClass(0), nullptr) << "no phantom class 0 from an empty slot";
    EXPECT_EQ(gMAttr.FindByClass(10), nullptr);
}

TEST_F(MonsterTest, MonsterListReloadDropsClassesTheFileNoLongerListsAndABadFileKeepsTheTable)
{
    LoadMonsters(MonsterRow(7, "Wolf") + MonsterRow(8, "Bear"));
    LoadMonsters(MonsterRow(8, "Great Bear"));
    EXPECT_EQ(gMAttr.FindByClass(7), nullptr);
    ASSERT_NE(gMAttr.FindByClass(8), nullptr);
    EXPECT_EQ(std::string(gMAttr.FindByClass(8)->Name), "Great Bear");

    gMAttr.LoadMonsterList(files_.Write("Broken.xml", "<MonsterList><Monster Index=\"8\""));
    EXPECT_TRUE(Logged("load error"));
    EXPECT_NE(gMAttr.FindByClass(8), nullptr) << "the table is kept";
}

TEST_F(MonsterTest, MonsterListHoldsAtMost1024Records)
{
    std::string rows;
    for (int i = 0; i < MAX_MONSTER_ATTRIBUTE + 3; ++i)
        rows += "<Monster Index=\"" + std::to_string(i + 1) + "\" />";
    LoadMonsters(rows);
    EXPECT_EQ(gMAttr.Count(), MAX_MONSTER_ATTRIBUTE);
    EXPECT_NE(gMAttr.FindByClass(MAX_MONSTER_ATTRIBUTE), nullptr);
    EXPECT_EQ(gMAttr.FindByClass(MAX_MONSTER_ATTRIBUTE + 1), nullptr);
    EXPECT_TRUE(Logged("3 records beyond the 1024"));
}

TEST_F(MonsterTest, StatMultipliersScaleTheCopiedFiguresAndAMissingFactorChangesNothing)
{
    LoadMonsters(MonsterRow(7, "Wolf") + MonsterRow(8, "Bear"));
    struct Case
    {
        const char* file;
        double life;    // of class 7, HP 100
        int damageMax;  // of class 7, DamageMax 8
        double bearLife;
    };
    const Case cases[] = {
        {"<MonsterstatInfo><Default HP=\"1.5\" Damage=\"2\" /></MonsterstatInfo>", 150, 16, 150},
        {"<MonsterstatInfo><Default HP=\"1.5\" /><Specific><Monster ID=\"8\" HP=\"3\" /><Monster ID=\"8\" HP=\"9\" />"
         "</Specific></MonsterstatInfo>",
         150, 8, 300},
        // Without a Default element, or a factor left out, the figures stay those of the list.
        {"<MonsterstatInfo><Specific><Monster ID=\"7\" Damage=\"0.5\" /></Specific></MonsterstatInfo>", 100, 4, 100},
        {"<Other />", 100, 8, 100},
    };
    for (const Case& c : cases)
    {
        LoadCustomStats(c.file);
        ASSERT_EQ(gObjInitMonsterByClass(0, 7), 1);
        EXPECT_DOUBLE_EQ(gObj[0].MaxLife, c.life) << c.file;
        EXPECT_EQ(gObj[0].DamageMax, c.damageMax) << c.file;
        ASSERT_EQ(gObjInitMonsterByClass(1, 8), 1);
        EXPECT_DOUBLE_EQ(gObj[1].Life, c.bearLife) << c.file;
    }
    LoadCustomStats("<MonsterstatInfo><Default HP=\"2\" /></MonsterstatInfo>");
    gCMAttr.LoadData(files_.File("Missing.xml"));
    EXPECT_TRUE(Logged("[MonsterStatInfo] File"));
    EXPECT_FLOAT_EQ(gCMAttr.Defaults().HP, 2.0f) << "an unreadable file keeps the multipliers";
}

TEST_F(MonsterTest, KillCountListsTheEnabledClasses)
{
    const std::string path = files_.Write(
        "MonsterKillCount.xml", "<MonsterKillCount><Monster Index=\"10\" Enable=\"1\" /><Monster Index=\"11\" "
                                "Enable=\"True\" /><Monster Index=\"12\" Enable=\"yes\" /><Monster Index=\"13\" "
                                "Enable=\"Y\" /><Monster Index=\"20\" Enable=\"0\" /><Monster Index=\"21\" "
                                "Enable=\"false\" /><Monster Index=\"22\" Enable=\"no\" /><Monster Index=\"23\" />"
                                "<Monster Enable=\"1\" /></MonsterKillCount>");
    LoadMonsterKillCount(path);
    for (int cls : {10, 11, 12, 13, 0})
        EXPECT_TRUE(IsMonsterKillCounted(cls)) << cls;
    for (int cls : {20, 21, 22, 23, -1, 99})
        EXPECT_FALSE(IsMonsterKillCounted(cls)) << cls;

    LoadMonsterKillCount(files_.File("Missing.xml"));
    EXPECT_TRUE(Logged("Error loading"));
    EXPECT_FALSE(IsMonsterKillCounted(10)) << "a failed load leaves the list empty";

    std::string many;
    for (int i = 0; i < MAX_MONSTER_KILL_COUNT + 2; ++i)
        many += "<Monster Index=\"" + std::to_string(i + 100) + "\" Enable=\"1\" />";
    LoadMonsterKillCount(files_.Write("Many.xml", "<MonsterKillCount>" + many + "</MonsterKillCount>"));
    EXPECT_TRUE(IsMonsterKillCounted(100 + MAX_MONSTER_KILL_COUNT - 1));
    EXPECT_FALSE(IsMonsterKillCounted(100 + MAX_MONSTER_KILL_COUNT));
    EXPECT_TRUE(Logged("2 classes beyond the 1024"));
}

TEST_F(MonsterTest, GuardianBandsMultiplyTheListFigures)
{
    LoadMonsters(MonsterRow(510, "Guardian", "PentagramMainAttrib=\"6\"") +
                 "<Monster Index=\"511\" Name=\"Lazy\" Level=\"0\" HP=\"100\" />");
    CMonsterStatCalc calc;
    OBJECT_DATA& o = Monster(0, 510, 0, 50, 50);
    EXPECT_EQ(calc.ApplyStats(&o, 50), 0) << "nothing loaded yet";

    calc.LoadData(files_.Write(
        "Guardian.xml",
        "<ImperialGuardian><Monster PlayerMinLevel=\"1\" PlayerMaxLevel=\"100\" Level=\"2\" HealthPoint=\"3\" "
        "ManaPoint=\"1\" DamageMin=\"1\" DamageMax=\"2\" Defense=\"1\" MagicDefense=\"1\" AttackRate=\"1\" "
        "SuccessfulBlocking=\"1\" /><Monster PlayerMinLevel=\"50\" PlayerMaxLevel=\"60\" Level=\"9\" HealthPoint=\"9\" "
        "/><Monster PlayerMinLevel=\"300\" PlayerMaxLevel=\"200\" Level=\"1\" HealthPoint=\"1\" /><Monster "
        "PlayerMinLevel=\"150\" PlayerMaxLevel=\"160\" Level=\"1\" HealthPoint=\"0\" /></ImperialGuardian>"));
    ASSERT_TRUE(calc.IsLoaded());
    ASSERT_EQ(calc.ApplyStats(&o, 55), 1);
    EXPECT_EQ(o.Level, 10) << "the first band covering the level";
    EXPECT_DOUBLE_EQ(o.MaxLife, 300);
    EXPECT_EQ(o.DamageMax, 16);
    EXPECT_EQ(o.ElementNumber, 6) << "the element stays as the list gives it";
    EXPECT_EQ(calc.ApplyStats(&o, 250), 0) << "a band whose minimum is above its maximum never applies";
    ASSERT_EQ(calc.ApplyStats(&o, 155), 1);
    EXPECT_DOUBLE_EQ(o.Life, 0);
    o.Class = 511;
    EXPECT_EQ(calc.ApplyStats(&o, 55), 0) << "a class of level 0";
    o.Class = 512;
    EXPECT_EQ(calc.ApplyStats(&o, 55), 0) << "a class the list lacks";

    calc.LoadData(files_.Write("Guardian2.xml", "<ImperialGuardian><Monster PlayerMinLevel=\"1\" "
                                                "PlayerMaxLevel=\"10\" /></ImperialGuardian>"));
    EXPECT_EQ(calc.Rows().size(), 1u) << "no band of the earlier load remains";
    calc.LoadData(files_.File("Missing.xml"));
    EXPECT_FALSE(calc.IsLoaded());
    EXPECT_TRUE(Logged("File load error"));
}

TEST_F(MonsterTest, ExcellentOptionPicks)
{
    for (int i = 0; i < 5000; ++i)
    {
        const uint8_t mask = GetRandomExcellentOption();
        ASSERT_GE(BitCount(mask), 1);
        ASSERT_LE(BitCount(mask), 2);
        ASSERT_EQ(mask & 0xC0, 0);
    }

    LoadExcellentOptions(files_.Write(
        "ExcellentOptions.xml",
        "<ExcellentOptions><Common><Option ID=\"0\" ItemKindA_1=\"4\" ItemKindA_2=\"-1\" ItemKindA_3=\"-1\" "
        "Number=\"0\" /><Option ID=\"1\" ItemKindA_1=\"5\" ItemKindA_2=\"-1\" ItemKindA_3=\"-1\" Number=\"7\" />"
        "<Option ID=\"2\" ItemKindA_1=\"-1\" ItemKindA_2=\"5\" ItemKindA_3=\"-1\" Number=\"9\" /><Option ID=\"3\" "
        "ItemKindA_1=\"-1\" ItemKindA_2=\"-1\" ItemKindA_3=\"6\" Number=\"5\" /></Common></ExcellentOptions>"));
    uint8_t options[5] = {};
    EXPECT_EQ(gObjMonsterRandomExcellentOption(options, 9), 0) << "no record of the kind";
    EXPECT_EQ(std::count(std::begin(options), std::end(options), 255), 5);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(gObjMonsterRandomExcellentOption(options, 4), 0x20) << "one record, one option: number 0";
    EXPECT_EQ(gObjMonsterRandomExcellentOption(options, 6), 0x01);
    bool sawTwo = false;
    for (int i = 0; i < 400; ++i)
    {
        EXPECT_EQ(gObjMonsterRandomExcellentOption(options, 5), 0) << "numbers 7 and 9 go to the option bytes";
        EXPECT_TRUE(options[0] == 7 || options[0] == 9);
        if (options[1] != 255)
        {
            sawTwo = true;
            EXPECT_NE(options[0], options[1]) << "the second pick differs from the first";
        }
    }
    EXPECT_TRUE(sawTwo) << "a second option comes one time in four";
    LoadExcellentOptions(files_.File("None.xml"));
}

// The drop lists: one per level of the monster table, each item at the level it drops from a monster of that
// level, at most 1000 items a list.
TEST_F(MonsterTest, MonsterItemListsFollowTheDropLevelsOfEachMonsterLevel)
{
    std::vector<ITEM_ATTRIBUTE> saved(std::begin(ItemAttribute), std::end(ItemAttribute));
    for (ITEM_ATTRIBUTE& a : ItemAttribute)
    {
        a.Level = 255;
        a.Drop = 0;
    }
    const auto drops = [](int code, int level) {
        ItemAttribute[code].Level = static_cast<uint8_t>(level);
        ItemAttribute[code].Drop = 1;
    };
    drops(ItemCode(0, 1), 30);
    drops(ItemCode(14, 3), 40);
    ItemAttribute[ItemCode(0, 2)].Level = 30; // not a drop item

    LoadMonsters("<Monster Index=\"7\" Level=\"30\" /><Monster Index=\"8\" Level=\"45\" />"
                 "<Monster Index=\"9\" Level=\"30\" />");
    g_MonsterItemMng.Init();
    const auto list = [](int level) {
        std::vector<std::pair<int, int>> out;
        for (const MonsterLevelItem& i : g_MonsterItemMng.ItemsOfLevel(level))
            out.emplace_back(i.Code, i.Level);
        return out;
    };
    using List = std::vector<std::pair<int, int>>;
    EXPECT_EQ(list(30), (List{{ItemCode(0, 1), 0}}));
    EXPECT_EQ(list(45), (List{{ItemCode(0, 1), 5}, {ItemCode(14, 3), 0}}));
    EXPECT_TRUE(list(5).empty()) << "no monster of that level";

    for (int index = 0; index < 400; ++index)
        for (int category = 0; category < 3; ++category)
            drops(ItemCode(category, index), 45);
    g_MonsterItemMng.Init();
    EXPECT_EQ(g_MonsterItemMng.ItemsOfLevel(45).size(), static_cast<size_t>(MAX_MONSTER_LEVEL_ITEMS));
    EXPECT_TRUE(list(30).empty()) << "the reload rebuilt every list: item 0,1 now has base level 45";

    std::copy(saved.begin(), saved.end(), std::begin(ItemAttribute));
    g_MonsterItemMng.Init();
}

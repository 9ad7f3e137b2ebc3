// The chat commands: the table file, the check of a user against a record, the refusals, the price taking,
// the tokens, and the behaviours that keep to this server.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/base/language_system.h"
#include "world/wire/item_create.h"
#include "world/data/items/item_attribute.h"
#include "world/base/settings/chat_filters.h"
#include "world/events/world/event_commands.h"
#include "world/handlers/commands/command_rows.h"
#include "world/monsters/monster_bosses.h"
#include "world/objects/world_texts.h"
#include "world/social/command_behaviours.h"
#include "world/social/command_manager.h"

#include <span>
#include <string>
#include <vector>

namespace
{
// One command row, every column enabled over the whole level and reset range unless the extra elements say
// otherwise for an element.
std::string Row(int id, const std::string& text, int authority, const std::string& extra = "")
{
    std::string row = "<List ID=\"" + std::to_string(id) + "\" Authority=\"" + std::to_string(authority) +
                      "\" Text=\"" + text + "\">" + extra;
    const std::string all = R"( Free="1" Vip1="1" Vip2="1" Vip3="1" Vip4="1" />)";
    const std::string wide = R"( Free="1000" Vip1="1000" Vip2="1000" Vip3="1000" Vip4="1000" />)";
    for (const auto& [element, values] : {std::pair{"EnableCmd", all}, {"MaxLevel", wide}, {"MaxReset", wide}})
        if (extra.find(std::string("<") + element) == std::string::npos)
            row += std::string("<") + element + values;
    return row + "</List>";
}

std::string Table(const std::string& rows)
{
    return "<CommandManager><Command>" + rows + "</Command></CommandManager>";
}

class CommandManagerTest : public ClientMessagesTest
{
protected:
    static constexpr int kGm = kFirstUser;
    static constexpr int kPlayer = kFirstUser + 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        OBJECT_DATA& gm = Player(kGm, "Warden");
        gm.Authority = 2;
        gm.GMAuthorityMask = 0x200;
        gm.Level = 100;
        OBJECT_DATA& player = Player(kPlayer, "Tamsin");
        player.Authority = 1;
        player.Level = 50;
        player.Money = 10000;
    }
    void TearDown() override
    {
        manager_.LoadCommandManager(dir_.Write("empty.xml", Table("")));
        ClientMessagesTest::TearDown();
    }

    void Load(const std::string& rows) { manager_.LoadCommandManager(dir_.Write("CommandManager.xml", Table(rows))); }
    void Run(int index, const std::string& line)
    {
        sent_.clear();
        manager_.ExecuteCommand(&gObj[index], line.c_str());
    }
    CommandManager manager_;
};

TEST_F(CommandManagerTest, CheckTakesTheFirstFailingTestInItsOrder)
{
    const std::string prices = R"(<PriceZen Free="20000" /><MinLevel Free="60" />)";
    Load(Row(1, "/gm", 2) + Row(2, "/rich", 1, prices) + Row(3, "/low", 1, R"(<MinLevel Free="60" />)") +
         Row(4, "/high", 1, R"(<MaxLevel Free="40" Vip1="1000" />)") +
         Row(5, "/off", 1, R"(<EnableCmd Free="0" Vip1="1" /><MinLevel Free="60" />)") +
         Row(6, "/resets", 1, R"(<MinReset Free="2" />)") + Row(7, "/fresh", 1, R"(<MaxReset Free="0" />)"));
    gObj[kPlayer].lpUserData->Resets = 1;
    const struct
    {
        const char* word;
        COMMAND_CHECK_RESULT expected;
    } cases[] = {
        {"/none", COMMAND_NOT_FOUND},    {"/gm", COMMAND_AUTHORITY},        {"/rich", COMMAND_SHORT_ZEN},
        {"/low", COMMAND_LEVEL_LOW},     {"/high", COMMAND_LEVEL_HIGH},     {"/off", COMMAND_NOT_ENABLED},
        {"/resets", COMMAND_RESET_LOW},  {"/fresh", COMMAND_RESET_HIGH},    {"/GM", COMMAND_NOT_FOUND},
        {"/gm2", COMMAND_NOT_FOUND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager_.CheckCommand(&gObj[kPlayer], c.word), c.expected) << c.word;
    // The VIP type selects the column.
    gObj[kPlayer].lpUserData->VipType = 1;
    EXPECT_EQ(manager_.CheckCommand(&gObj[kPlayer], "/high"), COMMAND_OK);
    EXPECT_EQ(manager_.CheckCommand(&gObj[kPlayer], "/off"), COMMAND_OK);
}

TEST_F(CommandManagerTest, RefusalsAnswerTheirNoticeOrStaySilent)
{
    Load(Row(90, "/short", 1, R"(<PriceZen Free="20000" />)") + Row(7, "/pkclear", 1, R"(<PriceZen Free="20000" />)") +
         Row(90, "/off", 1, R"(<EnableCmd Free="0" />)") + Row(90, "/high", 1, R"(<MaxLevel Free="10" />)") +
         Row(90, "/low", 1, R"(<MinLevel Free="99" />)") + Row(90, "/gm", 2));
    const struct
    {
        const char* line;
        std::vector<std::string> notices;
    } cases[] = {
        {"/short", {"You are short money for this command"}},
        {"/pkclear", {}},
        {"/off", {"Your premium access code is wrong for this command"}},
        {"/high", {}},
        {"/low", {"Your level is small for use this command"}},
        {"/gm", {"Your access code is wrong for this command"}},
        {"/unknown word", {}},
    };
    for (const auto& c : cases)
    {
        Run(kPlayer, c.line);
        EXPECT_EQ(Notices(kPlayer), c.notices) << c.line;
        EXPECT_EQ(gObj[kPlayer].Money, 10000) << c.line;
    }
}

TEST_F(CommandManagerTest, AnIdWithoutBehaviourTakesItsPricesAndTheFirstOfTwoRecordsCounts)
{
    Load(Row(90, "/fee", 1, R"(<PriceZen Free="300" />)") + Row(90, "/fee", 1, R"(<PriceZen Free="5000" />)"));
    Run(kPlayer, "/fee");
    EXPECT_EQ(gObj[kPlayer].Money, 9700);
}

TEST_F(CommandManagerTest, NumbersAndTokensOfTheLine)
{
    Load(Row(90, "/t", 1));
    const struct
    {
        const char* line;
        std::vector<int> numbers; // read until -1
    } cases[] = {
        {"/t 12 -3 +4 7x x 0", {12, -3, 4, 7, 0, 0}},
        {"/t    5     6", {5, 6}},
        {"/t", {}},
    };
    for (const auto& c : cases)
    {
        // The line's tokens stay with the manager after it ran, the word taken.
        std::vector<int> read;
        Run(kPlayer, c.line);
        for (int n = manager_.GetNextNumber(); n != -1; n = manager_.GetNextNumber())
            read.push_back(n);
        EXPECT_EQ(read, c.numbers) << c.line;
    }
}

TEST_F(CommandManagerTest, GameMasterCommandsNeedTheGameMasterBitsWhateverTheTableSays)
{
    // A table that hands muting to everybody still leaves it to game masters.
    Load(Row(0, "/mute", 1, R"(<PriceZen Free="100" />)"));
    Run(kPlayer, "/mute Warden 5");
    EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{"Your access code is wrong for this command"});
    EXPECT_EQ(gObj[kGm].ChatLimitTime, 0);
    EXPECT_EQ(gObj[kPlayer].Money, 10000);

    gObj[kGm].Money = 1000;
    Run(kGm, "/mute Tamsin 5");
    EXPECT_EQ(gObj[kPlayer].ChatLimitTime, 5);
    EXPECT_EQ(gObj[kGm].Money, 900);

    // A missing argument or an unknown target takes no price.
    Run(kGm, "/mute Tamsin");
    EXPECT_EQ(Notices(kGm), std::vector<std::string>{"Syntax error in command"});
    Run(kGm, "/mute Nobody 3");
    EXPECT_EQ(Notices(kGm), std::vector<std::string>{"Target user not found"});
    EXPECT_EQ(gObj[kGm].Money, 900);
}

TEST_F(CommandManagerTest, GameMasterArgumentsThatNameNothingAreSyntaxErrors)
{
    Load(Row(9, "/make", 2) + Row(8, "/setzen", 2) + Row(18, "/move", 2) + Row(100, "/info", 2));
    // A missing category or index once indexed the attribute table below its start; a map that does not
    // exist once went to the teleport; a negative balance is no zen.
    for (const char* line : {"/make", "/make 1", "/make 1 -1 5", "/make 1 17 0", "/setzen Tamsin -5",
                             "/move Tamsin 200 10 10", "/move Tamsin 0 10"})
    {
        Run(kGm, line);
        EXPECT_EQ(Notices(kGm), std::vector<std::string>{"Syntax error in command"}) << line;
    }
    EXPECT_EQ(gObj[kPlayer].Money, 10000);
    // The player information never shows the account password.
    Run(kGm, "/info Tamsin");
    const std::vector<std::string> info = Notices(kGm);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front(), "..::-[PLAYER INFO]-::..");
    for (const std::string& line : info)
        EXPECT_EQ(line.find("Password"), std::string::npos) << line;
}

TEST_F(CommandManagerTest, AUserSetOntoMap100IsToldWhetherTheBossEntranceIsLocked)
{
    Load(Row(35, "/setpos", 2));
    gObj[kGm].GMAuthorityMask |= 4 | 8;
    for (const uint8_t locked : {0, 1})
    {
        SCOPED_TRACE(locked);
        gLordSilvester.Locked = locked;
        Run(kGm, "/setpos Tamsin 100 130 110");
        const std::vector<Bytes> entrance = SentTo(kPlayer, 0x46);
        ASSERT_EQ(entrance.size(), 1u);
        ASSERT_EQ(entrance[0].size(), 31u);
        EXPECT_EQ(entrance[0][5], locked != 0 ? 0 : 1);
    }
    gLordSilvester.Locked = 0;
}

// The mask bits alone move nobody: a character the game-master table gave them but who is no game master is
// answered as one without them.
TEST_F(CommandManagerTest, ThePositionMaskMovesNobodyForAPlayerWhoIsNoGameMaster)
{
    Load(Row(35, "/setpos", 1));
    OBJECT_DATA& player = gObj[kPlayer];
    player.GMAuthorityMask = 4 | 8;
    Run(kPlayer, "/setpos Warden 0 120 120");
    EXPECT_EQ(std::make_pair(gObj[kGm].X.Value(), gObj[kGm].Y.Value()), std::make_pair(int16_t{100}, int16_t{100}));
    EXPECT_FALSE(Logged("User SetPosition"));
}

// The set option byte of a made item: kind 1 the first kind (4), any other kind the second (8), a missing kind
// (read as -1) among them; kind 0 draws.
TEST_F(CommandManagerTest, AMadeItemsSetByteFollowsTheSetKindAndAMissingKindIsTheSecond)
{
    ASSERT_EQ(1, OpenItemScript(dir_.Write("Items/Swords.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<ItemList><Section Index="0"><Item Index="1" Width="1" Height="3" Name="Short Sword" Durability="22" /></Section>
</ItemList>)")));
    Load(Row(9, "/make", 2));
    std::vector<uint8_t> setBytes;
    SetItemCreateObserverForTest([&](const ItemSerialRequest& r) { setBytes.push_back(r.item.setOption); });
    const struct
    {
        const char* line;
        uint8_t setByte;
    } cases[] = {
        {"/make 1 0 1 0 0 0 0 0 1", 1 | 8},
        {"/make 1 0 1 0 0 0 0 0 1 1", 1 | 4},
        {"/make 1 0 1 0 0 0 0 0 2 3", 2 | 8},
        {"/make 1 0 1 0 0 0 0 0 2 -5", 2 | 8},
        {"/make 1 0 1", 0},
    };
    for (const auto& c : cases)
    {
        setBytes.clear();
        Run(kGm, c.line);
        EXPECT_EQ(setBytes, std::vector<uint8_t>{c.setByte}) << c.line;
    }
    SetItemCreateObserverForTest({});
}

// A switch to a warehouse the VIP level does not have still starts the wait: the next switch within the delay
// is answered with the wait notice, and one after it goes to the storage service.
TEST_F(CommandManagerTest, ARefusedWarehouseSwitchStartsTheWaitAsAnAcceptedOne)
{
    gConfigArdo.LoadMultiWarehouse(dir_.Write("MultiWarehouse.xml", R"(<MultiWarehouseSystem>
        <Account Type="0"><Info WareEnable="1" WareCount="3" DelayEnable="1" DelayTime="5000" /></Account>
    </MultiWarehouseSystem>)"));
    Load(Row(47, "/ware", 1));
    Run(kPlayer, "/ware 4");
    EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{FillTextFields(gLanguage.GetText(708), {"3"})});
    Advance(3000);
    Run(kPlayer, "/ware 2");
    EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{"[Multi-Warehouse] wait a few seconds."});
    EXPECT_FALSE(Logged("Requested to Change Multi-Warehouse"));
    Advance(2000);
    Run(kPlayer, "/ware 2");
    EXPECT_TRUE(Notices(kPlayer).empty());
    EXPECT_TRUE(Logged("Requested to Change Multi-Warehouse : Tamsin"));
    // Missing values write 0: level 0 switches no warehouse again.
    gConfigArdo.LoadMultiWarehouse(dir_.Write("NoWarehouses.xml", R"(<MultiWarehouseSystem>
        <Account Type="0"><Info /></Account></MultiWarehouseSystem>)"));
}

TEST_F(CommandManagerTest, RuudGivenToAFullBalanceStaysWithTheGiver)
{
    Load(Row(70, "/giveruud", 1));
    gObj[kGm].lpUserData->Ruud = 500;
    gObj[kPlayer].lpUserData->Ruud = 2147483600;
    Run(kGm, "/giveruud 100 Tamsin");
    EXPECT_EQ(gObj[kGm].lpUserData->Ruud, 500);
    EXPECT_EQ(gObj[kPlayer].lpUserData->Ruud, 2147483600);
    EXPECT_TRUE(Logged("Ruud gift refused"));
    Run(kGm, "/giveruud 47 Tamsin");
    EXPECT_EQ(gObj[kGm].lpUserData->Ruud, 453);
    EXPECT_EQ(gObj[kPlayer].lpUserData->Ruud, 2147483647);
}

TEST_F(CommandManagerTest, AccountControlTestsTheMaskOnTopOfTheBits)
{
    Load(Row(1, "/block", 1, R"(<PriceZen Free="100" />)"));
    gObj[kGm].Money = 1000;
    // An ordinary player: completed without effect, the price taken.
    Run(kPlayer, "/block Warden");
    EXPECT_TRUE(Notices(kPlayer).empty());
    EXPECT_EQ(gObj[kPlayer].Money, 9900);
    EXPECT_EQ(gObj[kGm].Connected, PLAYER_PLAYING);
    // A game master without the mask bit: text 467, nothing taken.
    gObj[kGm].GMAuthorityMask = 0;
    Run(kGm, "/block Tamsin");
    EXPECT_EQ(Notices(kGm), std::vector<std::string>{gLanguage.GetText(467)});
    EXPECT_EQ(gObj[kGm].Money, 1000);
}

TEST_F(CommandManagerTest, AddPointsAnswersByTheNumberAndNeverTakesThePrice)
{
    Load(Row(41, "/str", 1, R"(<PriceZen Free="100" />)"));
    gConfigArdo.MaxStatStrength = 100;
    OBJECT_DATA& p = gObj[kPlayer];
    p.LevelUpPoint = 30;
    p.Strength = 80;
    const struct
    {
        const char* line;
        std::string notice;
        int strength;
    } cases[] = {
        {"/str 0", gLanguage.GetText(434), 80},
        {"/str", gLanguage.GetText(435), 80},
        {"/str 31", gLanguage.GetText(435), 80},
        {"/str 21", gLanguage.GetText(436), 80},
        {"/str 20", FillTextFields(gLanguage.GetText(858), {"20", "10"}), 100},
    };
    for (const auto& c : cases)
    {
        Run(kPlayer, c.line);
        EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{c.notice}) << c.line;
        EXPECT_EQ(p.Strength, c.strength) << c.line;
    }
    // The stat answer: stat 0, the new value and the points left.
    EXPECT_EQ(SentCount(0xFA), 1u);
    EXPECT_EQ(p.LevelUpPoint, 10);
    EXPECT_EQ(p.Money, 10000);
    gConfigArdo.MaxStatStrength = 0;
}

TEST_F(CommandManagerTest, BothPostCommandsShareOneCooldown)
{
    Load(Row(39, "/post", 1) + Row(40, "/gpost", 1));
    gConfigread.PostCoolDown = 10;
    Run(kPlayer, "/gpost hello all servers");
    EXPECT_TRUE(Notices(kPlayer).empty());
    Advance(3000);
    Run(kPlayer, "/post hello here");
    EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{FillTextFields(gLanguage.GetText(601), {"10"})});
    EXPECT_EQ(SentCount(0xFA), 0u);
    Advance(8000);
    Run(kPlayer, "/post hello here");
    EXPECT_TRUE(Notices(kPlayer).empty());
    // The coloured post (C1 B1 FA 10) to both playing users.
    EXPECT_EQ(SentCount(0xFA), 2u);
    gConfigread.PostCoolDown = 0;
}

TEST_F(CommandManagerTest, APostCostsItsCommandPriceAndAPostWithAProhibitedWordTwiceTheSettingsCost)
{
    Load(Row(39, "/post", 1, R"(<PriceZen Free="1000" />)"));
    g_AntiSwear.LoadProhibitedWords(
        dir_.Write("ProhibitedWords.xml", R"(<ProhibitedWords><Restrict Word="darnit" /></ProhibitedWords>)"));
    const int32_t cost = gConfigread.PostCost;
    gConfigread.PostCost = 2000;
    OBJECT_DATA& p = gObj[kPlayer];
    Run(kPlayer, "/post hello here");
    EXPECT_EQ(SentCount(0xFA), 2u);
    EXPECT_EQ(p.Money, 9000) << "the command's price, not Cost";
    Run(kPlayer, "/post oh darnit");
    EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{FillTextFields(gLanguage.GetText(432), {"1"})});
    EXPECT_EQ(SentCount(0xFA), 0u);
    EXPECT_EQ(p.Money, 5000) << "the fine is twice Cost; the price of a stopped post is not taken";
    gConfigread.PostCost = cost;
    g_AntiSwear.LoadProhibitedWords(dir_.Write("NoWords.xml", "<ProhibitedWords />"));
}

// Each post takes the cool-down and the fine of its own settings section, while the two share the time stamp.
TEST_F(CommandManagerTest, EachPostWaitsItsOwnCoolDownAndPaysItsOwnFine)
{
    Load(Row(39, "/post", 1) + Row(40, "/gpost", 1));
    g_AntiSwear.LoadProhibitedWords(
        dir_.Write("ProhibitedWords.xml", R"(<ProhibitedWords><Restrict Word="darnit" /></ProhibitedWords>)"));
    const CommonSettings saved = gConfigread;
    gConfigread.PostCoolDown = 5;
    gConfigread.PostCost = 100;
    gConfigread.GlobalPostCoolDown = 10;
    gConfigread.GlobalPostCost = 1000;
    OBJECT_DATA& p = gObj[kPlayer];
    const struct
    {
        uint32_t after; // ms after the line before
        const char* line;
        std::vector<std::string> notices;
        int32_t money;
    } steps[] = {
        {0, "/gpost one", {}, 10000},
        {6000, "/gpost two", {FillTextFields(gLanguage.GetText(601), {"10"})}, 10000},
        {0, "/post three", {}, 10000},
        {4999, "/post four", {FillTextFields(gLanguage.GetText(601), {"5"})}, 10000},
        {5000, "/gpost five", {FillTextFields(gLanguage.GetText(601), {"10"})}, 10000},
        {0, "/gpost darnit", {FillTextFields(gLanguage.GetText(432), {"1"})}, 8000},
        {0, "/post darnit", {FillTextFields(gLanguage.GetText(432), {"2"})}, 7800},
    };
    for (const auto& s : steps)
    {
        Advance(s.after);
        Run(kPlayer, s.line);
        EXPECT_EQ(Notices(kPlayer), s.notices) << s.line;
        EXPECT_EQ(p.Money, s.money) << s.line;
    }
    static_cast<CommonSettings&>(gConfigread) = saved;
    g_AntiSwear.LoadProhibitedWords(dir_.Write("NoWords.xml", "<ProhibitedWords />"));
}

TEST_F(CommandManagerTest, VipOffersByTypeAndDays)
{
    manager_.LoadBuyVip(dir_.Write("BuyVip.xml", R"(<BuyVip>
        <Vip Type="2" Days="30" Text="silver"><Price Zen="100" Quell="50" /></Vip>
        <Vip Type="3" Days="30" Text="gold"><Price Zen="100" /></Vip>
        <Vip Type="5" Days="30" Text="no type" /><Vip Type="1" Days="1001" Text="too long" />
    </BuyVip>)"));
    Load(Row(82, "/buyvip", 1));
    OBJECT_DATA& p = gObj[kPlayer];
    USER_DATA& d = *p.lpUserData;
    const struct
    {
        const char* line;
        int vip;
        int quell;
        int text;
    } cases[] = {
        {"/buyvip 2 0", 0, 100, 886},  {"/buyvip 1 1001", 0, 100, 886}, {"/buyvip 5 30", 0, 100, 886},
        {"/buyvip 2 30", 3, 100, 887}, {"/buyvip 2 30", 0, 10, 889},
    };
    for (const auto& c : cases)
    {
        d.VipType = static_cast<uint8_t>(c.vip);
        d.QuellC = c.quell;
        Run(kPlayer, c.line);
        EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{gLanguage.GetText(c.text)}) << c.line;
        EXPECT_EQ(p.Money, 10000) << c.line;
    }
    d.VipType = 3;
    d.QuellC = 0;
    Run(kPlayer, "/buyvip 3 30");
    EXPECT_EQ(p.Money, 9900);
    EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{"gold"});
}

TEST_F(CommandManagerTest, AMissingOrBrokenTableLeavesNoCommand)
{
    Load(Row(90, "/fee", 1));
    EXPECT_EQ(manager_.CommandCount(), 1u);
    manager_.LoadCommandManager(dir_.Write("broken.xml", "<CommandManager><Command>"));
    EXPECT_EQ(manager_.CommandCount(), 0u);
    EXPECT_EQ(LoggedCount("[CommandManager] File"), 1);
}
} // namespace

TEST_F(CommandManagerTest, TheWarehouseByCommandWaitsUntilEveryOtherWindowIsClosed)
{
    Load(Row(66, "/openware", 1));
    OBJECT_DATA& p = gObj[kPlayer];
    const struct
    {
        const char* window;
        uint32_t use;
        uint32_t type;
        bool opens;
    } cases[] = {
        {"none", 0, 0, true}, {"trade", 1, 1, false}, {"mixing box", 1, 7, false}, {"cash shop", 1, 18, false},
    };
    for (const auto& c : cases)
    {
        p.m_IfState = {};
        p.m_IfState.use = c.use;
        p.m_IfState.type = c.type;
        p.lpUserData->WarehouseByCommand = 0;
        const int copyLines = LoggedCount("[Command Openware][SHOPITEMCOPY]");
        Run(kPlayer, "/openware");
        EXPECT_EQ(p.lpUserData->WarehouseByCommand, c.opens ? 1 : 0) << c.window;
        EXPECT_EQ(p.m_IfState.type, c.opens ? 6u : c.type) << c.window;
        EXPECT_EQ(LoggedCount("[Command Openware][SHOPITEMCOPY]") - copyLines, c.type == 18 ? 1 : 0) << c.window;
    }
}

// The castle siege's and the defence's commands are the game masters' alone, whatever the table says; a refused
// one takes no price.
TEST_F(CommandManagerTest, TheSiegeAndDefenceCommandsAreTheGameMastersAlone)
{
    for (int id = 21; id <= 34; ++id)
    {
        SCOPED_TRACE(id);
        Load(Row(id, "/event", 1, R"(<PriceZen Free="100" />)"));
        gObj[kPlayer].Money = 10000;
        Run(kPlayer, "/event");
        EXPECT_EQ(Notices(kPlayer), std::vector<std::string>{"Your access code is wrong for this command"});
        EXPECT_EQ(gObj[kPlayer].Money, 10000);
    }
}

// The row sets of the command table come in the order a later row of an ID wins: the game masters', the players',
// the VIP purchase, the services' and the events'.
TEST(CommandRowSets, TheTableTakesTheSetsInTheOrderALaterRowWins)
{
    CommandRowSets sets;
    gMomentCommandRowsWanted.Raise(sets);
    const std::vector<std::span<const CommandRow>> expected = {GameMasterCommandRows(), PlayerCommandRows(),
                                                               VipCommandRows(), ServiceCommandRows(),
                                                               kEventCommandRows};
    ASSERT_EQ(sets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(sets[i].data(), expected[i].data()) << "set " << i;
        EXPECT_EQ(sets[i].size(), expected[i].size()) << "set " << i;
    }
}

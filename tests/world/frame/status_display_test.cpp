// The object census, the status bar, the status line to the login service, the link banner, the menu's
// player commands and the close confirmation.
#include "platform/main_loop.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/devil_square.h"
#include "support/temp_dir.h"
#include "tests/world/log_capture.h"
#include "tests/world/objects/object_table_fixture.h"
#include "world/app/main_window.h"
#include "world/app/server_info_displayer.h"
#include "world/app/vyr_timer.h"
#include "world/base/config_read.h"
#include "world/objects/disconnect_player.h"
#include "world/app/status_bar.h"
#include "world/wire/links/block_code_requests.h"
#include "world/objects/object_census.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kMonsters = 250;
constexpr int kSummons = 10;
constexpr int kPlayers = 6;
constexpr int kFirstUser = kMonsters + kSummons;

class StatusDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedCode_ = gConfigread.ServerCode;
        gConfigread.ServerCode = 3;
        AllocateSmallObjectTable(kMonsters, kSummons, kPlayers);
    }
    void TearDown() override
    {
        FreeSmallObjectTable();
        ConnectedUserCount = 0;
        gObjOtherObjectCount = 0;
        ShutdownCountdownKind = 0;
        ShutdownCountdownSeconds = 0;
        g_DevilSquare.State = 3;
        g_DevilSquare.RemainMinutes = 0;
        g_ChaosCastle.EntryOpen = 0;
        gConfigread.ServerCode = savedCode_;
    }
    int32_t savedCode_ = 0;

    static OBJECT_DATA& User(int n, int32_t connected, const char* account = "", const char* name = "")
    {
        OBJECT_DATA& obj = gObj[kFirstUser + n];
        obj.Type = OBJ_USER;
        obj.Connected = connected;
        std::snprintf(obj.AccountID, sizeof(obj.AccountID), "%s", account);
        std::snprintf(obj.Name, sizeof(obj.Name), "%s", name);
        return obj;
    }
    static void Monster(int index)
    {
        gObj[index].Type = OBJ_MONSTER;
        gObj[index].Connected = PLAYER_PLAYING;
    }
};
} // namespace

TEST_F(StatusDisplayTest, CensusCountsUsersAndEverythingElse)
{
    // A socket just accepted already counts; a bot counts with the monsters.
    User(0, PLAYER_CONNECTED);
    User(1, PLAYER_PLAYING);
    User(2, PLAYER_PLAYING).lpUserData->IsBot = 1;
    for (int i = 0; i < 200; ++i)
        Monster(i);
    gObj[kMonsters].Type = OBJ_MONSTER; // a summon slot, reserved
    gObj[kMonsters].Connected = PLAYER_CONNECTED;

    gObjCountObjects();
    EXPECT_EQ(ConnectedUserCount.load(), 2);
    EXPECT_EQ(gObjOtherObjectCount.load(), 202);

    // The next second corrects a slot freed meanwhile.
    gObj[kFirstUser + 1].Connected = PLAYER_EMPTY;
    gObjCountObjects();
    EXPECT_EQ(ConnectedUserCount.load(), 1);
}

TEST_F(StatusDisplayTest, StatusBarPartsShowTheCounters)
{
    User(0, PLAYER_PLAYING).OffTrade = 1;
    User(1, PLAYER_PLAYING).OffLevel = 1;
    User(2, PLAYER_LOGGED).OffTrade = 1; // not in play: not counted
    User(0, PLAYER_PLAYING).lpUserData->PartyPasswordOn = 1;
    User(2, PLAYER_LOGGED).lpUserData->PartyPasswordOn = 1;
    for (int i = 0; i < 5; ++i)
        Monster(i);
    gObjCountObjects();
    g_ChaosCastle.EntryOpen = 1;
    g_DevilSquare.State = 2;

    const auto parts = StatusBarTexts();
    EXPECT_EQ(parts[0], "Players: 3/6");
    EXPECT_EQ(parts[1], "Monsters: (A/L/M) 5/0/250");
    EXPECT_EQ(parts[2], "Items: 0");
    EXPECT_EQ(parts[3], "Off-Traders 1");
    EXPECT_EQ(parts[4], "Off-Levelers: 1");
    EXPECT_EQ(parts[5], "Auto Party: 1");
    EXPECT_EQ(parts[6], "CC: Open");
    EXPECT_EQ(parts[7], "ITR: Open");
    EXPECT_EQ(parts[8], "DS: Playing");
}

TEST_F(StatusDisplayTest, DevilSquarePartFollowsItsState)
{
    struct Case
    {
        int32_t state;
        const char* text;
    };
    const Case cases[] = {{0, "DS: 17 minutes"}, {1, "DS: Open"}, {2, "DS: Playing"}, {3, "DS: 17 minutes"}};
    g_DevilSquare.RemainMinutes = 17;
    for (const Case& c : cases)
    {
        g_DevilSquare.State = c.state;
        EXPECT_EQ(StatusBarTexts()[8], c.text) << c.state;
    }
    EXPECT_EQ(StatusBarTexts()[6], "CC: 0 minutes");
}

TEST_F(StatusDisplayTest, StatusLineToTheLoginServiceIsSixteenBytes)
{
    User(0, PLAYER_PLAYING);
    gObjCountObjects();
    const PMSG_SERVER_STATUS_LINE line = BuildServerStatusLine();
    const uint8_t expected[16] = {0xC1, 0x10, 0x7C, 0x00, 3, 0, 0, 0, kPlayers, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&line, expected, sizeof(expected)), 0);
}

TEST(ServerBannerTest, LinesForTheLinksThatAreDown)
{
    struct Case
    {
        const char* name;
        int32_t serverType;
        std::array<int32_t, 3> up;
        bool alarm;
        std::vector<std::string> lines;
        const char* headline;
    };
    const Case cases[] = {
        {"all up", SERVER_TYPE_NORMAL, {1, 1, 1}, false, {}, "[- VALDOR WORLD SERVER -]"},
        {"storage down", SERVER_TYPE_NORMAL, {1, 0, 1}, true, {"Kestrin - Disconnected"}, "[- ERROR -]"},
        {"extended storage down", SERVER_TYPE_NORMAL, {1, 1, 0}, false, {"ExKestrin - Disconnected"}, "[- ERROR -]"},
        {"all down", SERVER_TYPE_NORMAL, {0, 0, 0}, true,
         {"Pellam - Disconnected", "Kestrin - Disconnected", "ExKestrin - Disconnected"}, "[- ERROR -]"},
    };
    const int32_t savedType = gConfigread.ServerType;
    TServerInfoDisplayer displayer;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        displayer.LinkUpFlags = c.up;
        const ServerBanner banner = displayer.Banner();
        EXPECT_EQ(banner.alarm, c.alarm);
        EXPECT_EQ(banner.lines, c.lines);
        EXPECT_EQ(banner.headline, c.headline);
    }
    gConfigread.ServerType = savedType;
}

TEST(ServerBannerTest, BattlefieldWorldNeverMissesTheExtendedLink)
{
    const int32_t savedType = gConfigread.ServerType;
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    // Run opens the connection-state log: into a fresh folder, never into the working folder of the run.
    const TempDir logs;
    char savedLogPath[sizeof(gConfigread.ServerStateLogPath)];
    std::memcpy(savedLogPath, gConfigread.ServerStateLogPath, sizeof(savedLogPath));
    std::snprintf(gConfigread.ServerStateLogPath, sizeof(gConfigread.ServerStateLogPath), "%s",
                  logs.Path().string().c_str());
    TServerInfoDisplayer displayer;
    LogCapture log;
    displayer.Run(); // no link has a socket
    EXPECT_EQ(displayer.LinkUpFlags, (std::array<int32_t, 3>{0, 0, 1}));
    EXPECT_EQ(displayer.Banner().lines,
              (std::vector<std::string>{"Pellam - Disconnected", "Kestrin - Disconnected"}));
    std::memcpy(gConfigread.ServerStateLogPath, savedLogPath, sizeof(savedLogPath));
    gConfigread.ServerType = savedType;
}

TEST_F(StatusDisplayTest, DisconnectPlayerFindsAccountOrCharacter)
{
    User(0, PLAYER_LOGGED, "acc0123456", "");
    User(1, PLAYER_PLAYING, "other", "Hero");
    User(2, PLAYER_PLAYING, "third", "Bystander");
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        int user;           // the slot kicked, -1 for none
        const char* kicked; // at the kick
        const char* closed; // when the slot is freed
    };
    const Case cases[] = {
        // An 11th character is not read.
        {"account, 11 characters", {"account", "acc0123456X"}, 0, "[Valdor] Account(acc0123456) kicked",
         "[Valdor] Account(acc0123456) disconnected"},
        {"character", {"character", "Hero", "ban"}, 1, "[Valdor] Character(Hero) kicked",
         "[Valdor] Character(Hero) disconnected"},
        {"account is case-sensitive", {"account", "ACC0123456"}, -1, nullptr, nullptr},
        {"character not in play", {"character", "Nobody"}, -1, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(DisconnectPlayerCommand(c.args));
        if (c.kicked == nullptr)
        {
            EXPECT_FALSE(log.Contains("kicked"));
            continue;
        }
        EXPECT_TRUE(log.Contains(c.kicked));
        // The kick only asks the client to go: the disconnection is told when it has gone.
        EXPECT_FALSE(log.Contains(") disconnected"));
        gObjDel(kFirstUser + c.user);
        EXPECT_TRUE(log.Contains(c.closed));
    }
    // A slot that nobody disconnected closes without the line.
    LogCapture log;
    gObjDel(kFirstUser + 2);
    EXPECT_TRUE(log.Contains("Disconnected : third"));
    EXPECT_FALSE(log.Contains(") disconnected"));
}

TEST_F(StatusDisplayTest, DisconnectPlayerRefusesEmptyNamesAndBadArguments)
{
    LogCapture log;
    DisconnectPlayer(DisconnectBy::Account, "", false);
    DisconnectPlayer(DisconnectBy::Character, "", false);
    EXPECT_TRUE(log.Contains("[Valdor] could not read account name"));
    EXPECT_TRUE(log.Contains("[Valdor] could not read character name"));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"account"}, {"guild", "X"}, {"account", "X", "forever"}, {"account", "X", "ban", "more"}})
        EXPECT_FALSE(DisconnectPlayerCommand(args));
}

TEST_F(StatusDisplayTest, BlockRequestCarriesAccountOrCharacterName)
{
    User(0, PLAYER_PLAYING, "acc0123456", "Hero");
    const SDHP_SET_BLOCK_CODE account = BuildSetBlockCode(kFirstUser, BLOCK_KIND_ACCOUNT);
    const uint8_t expected[16] = {0xC1, 0x10, 0xFA, 1, 1, 'a', 'c', 'c', '0', '1', '2', '3', '4', '5', '6', 0};
    EXPECT_EQ(std::memcmp(&account, expected, sizeof(expected)), 0);
    const SDHP_SET_BLOCK_CODE character = BuildSetBlockCode(kFirstUser, BLOCK_KIND_CHARACTER);
    EXPECT_EQ(character.Kind, 0);
    EXPECT_STREQ(character.Name, "Hero");
}

TEST_F(StatusDisplayTest, CountdownCommandsStartOnlyWhenNoneRuns)
{
    MainLoop loop;
    MainWndProc(loop, WM_COMMAND, IDM_DISCONNECT_3_MINUTES, 0);
    EXPECT_EQ(ShutdownCountdownKind, 2);
    EXPECT_EQ(ShutdownCountdownSeconds, 180);
    MainWndProc(loop, WM_COMMAND, IDM_DISCONNECT_1_MINUTE, 0);
    EXPECT_EQ(ShutdownCountdownKind, 2);
    EXPECT_EQ(ShutdownCountdownSeconds, 180);
}

TEST(MainWindowTest, CloseWithoutConfirmationKeepsTheServerRunning)
{
    MainLoop loop;
    LogCapture log;
    MainWndProc(loop, WM_CLOSE, 0, 0);
    EXPECT_TRUE(log.Contains("[Close] Do you want to close eValdor?"));
    EXPECT_FALSE(loop.Destroyed());
}

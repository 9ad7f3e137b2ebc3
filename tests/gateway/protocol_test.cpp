#include "gateway/protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
TvServerEntry Entry(uint16_t code, uint8_t visible, uint16_t port, uint32_t statusTime, uint16_t load, uint8_t flags)
{
    TvServerEntry e{};
    e.Code = code;
    e.Visible = visible;
    e.Port = port;
    e.StatusTime = statusTime;
    e.LoadPercent = load;
    e.Flags = flags;
    std::strcpy(e.IP, "10.0.0.1");
    return e;
}

TEST(ServerListTest, TakesVisibleLiveOpenServersWithAPortInTableOrder)
{
    CServerData::Table table{};
    table[0] = Entry(3, 1, 55901, 1000, 40, 1);
    table[1] = Entry(4, 0, 55902, 1000, 10, 0);     // hidden
    table[2] = Entry(5, 1, 0, 1000, 10, 0);         // no port
    table[3] = Entry(6, 1, 55903, 0, 10, 0);        // silent
    table[4] = Entry(0x0102, 1, 55904, 7, 0x1234, 2); // load sent as its low byte
    table[5] = Entry(7, 1, 55906, 1000, 0x80, 0);   // its client port not open yet
    table[9] = Entry(3, 1, 55905, 1000, 77, 0);     // a second entry of code 3
    int count = 0;
    std::vector<uint8_t> list = TvBuildServerList(table, &count);
    EXPECT_EQ(count, 3);
    const std::vector<uint8_t> expected = {0xC2, 0x00, 0x13, 0xF4, 0x06, 0x00, 0x03, // head, count big-endian
                                           0x03, 0x00, 40,   1,                      // code 3
                                           0x02, 0x01, 0x34, 2,                      // code 0x0102
                                           0x03, 0x00, 77,   0};                     // code 3 again
    EXPECT_EQ(list, expected);
}

TEST(ServerListTest, NoLiveServerGivesNoList)
{
    CServerData::Table table{};
    table[0] = Entry(3, 1, 55901, 0, 40, 1);
    int count = -1;
    EXPECT_TRUE(TvBuildServerList(table, &count).empty());
    EXPECT_EQ(count, 0);
}

TEST(ServerListTest, AHundredServersFitTheSizeField)
{
    CServerData::Table table{};
    for (int i = 0; i < MAX_SERVER_LIST; ++i)
        table[static_cast<size_t>(i)] = Entry(static_cast<uint16_t>(i), 1, 1, 1, 0, 0);
    std::vector<uint8_t> list = TvBuildServerList(table);
    ASSERT_EQ(list.size(), 407u);
    EXPECT_EQ((list[1] << 8) | list[2], 407);
    EXPECT_EQ((list[5] << 8) | list[6], 100);
}

TEST(ServerAddressTest, CarriesTheStoredAddressAndPort)
{
    TvServerEntry e = Entry(1, 0, 0xABCD, 0, 0, 0);
    std::strcpy(e.IP, "255.255.255.255");
    PMSG_SERVER_ADDRESS answer = TvBuildServerAddress(e);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&answer);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0xC1, 22, 0xF4, 0x03}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 4), 15), "255.255.255.255");
    EXPECT_EQ(bytes[19], 0);
    EXPECT_EQ(bytes[20], 0xCD);
    EXPECT_EQ(bytes[21], 0xAB);
}

TEST(VersionTest, ClientBytesAreComparedAsSignedNumbers)
{
    struct Case
    {
        const char* required;
        int8_t client[3];
        bool accepted;
    };
    const Case cases[] = {
        {"1.05.91", {1, 5, 91}, true},
        {"1.05.91", {1, 5, 92}, false},
        {"1.05.91", {5, 1, 91}, false},
        {"1.05.200", {1, 5, static_cast<int8_t>(200)}, false}, // above 127 never matches
        {"1.05.127", {1, 5, 127}, true},
        {"1.5", {1, 5, 0}, true},                             // a missing part reads 0
        {"junk", {0, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TvVersionMatches(c.client, TvParseVersion(c.required)), c.accepted) << c.required;
}

std::string Unscramble(const char* field, size_t size)
{
    std::string out(field, size);
    for (size_t j = 0; j < size; ++j)
        out[j] = static_cast<char>(static_cast<uint8_t>(out[j]) ^ TV_UPDATE_SCRAMBLE_KEY[j % 3]);
    return out;
}

// As the settings reader fills a buffer: the text, then zeros to the end.
template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

TEST(UpdateAnswerTest, CarriesTheWholeScrambledBuffers)
{
    TvSettings s;
    Put(s.Version, "2.10.255");
    Put(s.HostURL, "files.example");
    Put(s.FTPLogin, "user");
    Put(s.FTPPasswd, "pw");
    Put(s.VersionFile, "v.dat");
    s.FTPPort = 2121;
    PMSG_UPDATE_ANSWER a = TvBuildUpdateAnswer(s);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&a);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0xC1, 168, 0x05, 2, 10, 255}));
    EXPECT_EQ(Unscramble(a.HostURL, sizeof a.HostURL), std::string("files.example") + std::string(87, '\0'));
    EXPECT_EQ(Unscramble(a.FTPLogin, sizeof a.FTPLogin), std::string("user") + std::string(16, '\0'));
    EXPECT_EQ(Unscramble(a.FTPPasswd, sizeof a.FTPPasswd), std::string("pw") + std::string(18, '\0'));
    EXPECT_EQ(Unscramble(a.VersionFile, sizeof a.VersionFile), std::string("v.dat") + std::string(15, '\0'));
    EXPECT_EQ(bytes[106] | (bytes[107] << 8), 2121);
    // Scrambled: the password is not readable on the wire.
    EXPECT_EQ(::memmem(bytes, sizeof a, "pw", 2), nullptr);
}
}

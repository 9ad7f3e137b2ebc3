// The player-kill record as the storage service receives it: C1 22 FE with the victim's and the killer's
// names in their 11-byte fields (the storage side reads them at offsets 4 and 15) and the moment of the kill at
// 26, which keys the stored record; kept while the storage link is not ready.
#include "link_fixture.h"

#include "platform/local_time.h"
#include "world/wire/links/kestrin_requests.h"

using namespace links_test;

namespace
{
Bytes PlayerKillRecord(const std::string& victim, const std::string& killer, int64_t at)
{
    Bytes b(34, 0);
    b[0] = 0xC1;
    b[1] = 0x22;
    b[2] = 0xFE;
    std::copy(victim.begin(), victim.end(), b.begin() + 4);
    std::copy(killer.begin(), killer.end(), b.begin() + 15);
    std::memcpy(b.data() + 26, &at, sizeof at);
    return b;
}

void Name(int index, const char* name)
{
    std::memset(gObj[index].Name, 0, sizeof(gObj[index].Name));
    std::memcpy(gObj[index].Name, name, std::min<size_t>(std::strlen(name), 10));
}
} // namespace

TEST_F(LinksFixture, ThePlayerKillRecordWaitsForTheStorageLinkAndKeepsEveryKill)
{
    Name(kFirstUser, "Killer");
    Name(kFirstUser + 1, "TenLetters");
    Name(kFirstUser + 2, "Third");
    ConnectStorage();
    // Two kills by one killer before the storage service accepts the log-in, a second apart: neither replaces
    // the other, and each carries its own moment.
    const std::time_t at = platform::MakeLocalTime(2026, 3, 14, 21, 5, 9);
    OnLoop([at] {
        platform::SetTimeForTest(at);
        GDReqSavePlayerKill(kFirstUser, kFirstUser + 1);
        platform::SetTimeForTest(at + 1);
        GDReqSavePlayerKill(kFirstUser, kFirstUser + 2);
        GDReqSavePlayerKill(kFirstUser, -1);
        platform::SetTimeForTest(std::nullopt);
    });
    EXPECT_TRUE(kestrin_.Quiet());
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    EXPECT_EQ(kestrin_.ReadFrame(), PlayerKillRecord("TenLetters", "Killer", at));
    EXPECT_EQ(kestrin_.ReadFrame(), PlayerKillRecord("Third", "Killer", at + 1));
    EXPECT_TRUE(kestrin_.Quiet()) << "an index outside the table sends nothing";
}

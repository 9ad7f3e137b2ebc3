// The speed limits: the refresh message tells each speed lowered to its class's limit, and 0 for a class the file
// has no row for.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/base/settings/character_speed_limit.h"
#include "world/wire/client/status_senders.h"

namespace
{
constexpr int kUser = 5;

class SpeedLimitTest : public ClientMessagesTest
{
protected:
    void TearDown() override
    {
        LoadCharacterSpeedLimitFile(dir_.Write("none.xml", "<CharacterSpeedLimit/>"));
        ClientMessagesTest::TearDown();
    }
};

TEST_F(SpeedLimitTest, TheRefreshTellsTheSpeedsWithinTheClassLimits)
{
    LoadCharacterSpeedLimitFile(dir_.Write(
        "CharacterSpeedLimit.xml",
        "<CharacterSpeedLimit><Character><Info Class=\"0\"><Max AttackSpeed=\"250\" MagicSpeed=\"0x1F4\" /></Info>"
        "<Info Class=\"9\"><Max AttackSpeed=\"1\" MagicSpeed=\"1\" /></Info></Character>"
        "<Character><Info Class=\"2\"><Max AttackSpeed=\"900\" MagicSpeed=\"100\" /></Info></Character>"
        "</CharacterSpeedLimit>"));
    struct Case
    {
        int cls;
        uint32_t attack;
        uint32_t magic;
    };
    OBJECT_DATA& u = Player(kUser, "runner");
    for (const Case c : {Case{0, 250, 200}, Case{2, 300, 100}, Case{1, 0, 0}})
    {
        sent_.clear();
        u.Class = static_cast<uint16_t>(c.cls);
        u.AttackSpeed = 300;
        u.MagicSpeed = 200;
        GCCharacterInfoRefreshSend(&u);
        const std::vector<Bytes> refresh = SentTo(kUser, 0xEC, 0x30);
        ASSERT_EQ(refresh.size(), 1u) << c.cls;
        Bytes expected = {0xC1, 0x0C, 0xEC, 0x30};
        for (uint32_t v : {c.attack, c.magic})
            for (int i = 0; i < 4; ++i)
                expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
        EXPECT_EQ(refresh[0], expected) << "class " << c.cls;
    }
    EXPECT_EQ(CharacterSpeedLimit(9).Class, -1) << "a row outside 0-7 is skipped";
}
} // namespace

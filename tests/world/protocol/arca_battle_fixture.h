#pragma once
// The client-message fixture with Aldric playing in the Wolves (guild number 7), the obelisk war's storage
// requests caught instead of sent, and the war's state put back afterwards.
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/arca_battle_util.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

#include <cstring>
#include <vector>

class ArcaBattleClientTest : public ClientMessagesTest
{
protected:
    static constexpr int U = kFirstUser;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        kept_ = g_ArcaBattle;
        arca::SetStorageObserverForTest([this](const uint8_t* f, int n) { storage_.emplace_back(f, f + n); });
        wolves_ = gGuildClass.AddGuild(7, "Wolves", nullptr, "Aldric", 0);
        ASSERT_NE(wolves_, nullptr);
        OBJECT_DATA& o = Player(U, "Aldric");
        o.lpUserData->lpGuild = wolves_;
        o.lpUserData->GuildNumber = 7;
        std::memcpy(o.lpUserData->GuildName, "Wolves", 6);
    }
    void TearDown() override
    {
        gObj[U].lpUserData->lpGuild = nullptr;
        gGuildClass.DelGuild("Wolves");
        arca::SetStorageObserverForTest({});
        g_ArcaBattle = kept_;
        ClientMessagesTest::TearDown();
    }
    // C1 20 F8 30 or 32: Aldric's registration as the storage service gets it.
    static Bytes JoinRequest(uint8_t sub)
    {
        Bytes join(32, 0);
        join[0] = 0xC1, join[1] = 0x20, join[2] = 0xF8, join[3] = sub;
        std::memcpy(&join[4], "Aldric", 6);
        std::memcpy(&join[15], "Wolves", 6);
        join[24] = 7;
        join[28] = static_cast<uint8_t>(U);
        return join;
    }

    CArcaBattle kept_;
    GUILD_DATA* wolves_ = nullptr;
    std::vector<Bytes> storage_;
};

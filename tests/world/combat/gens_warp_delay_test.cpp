// A blow between players of two factions in a battle zone holds the striker there for the faction settings'
// warp delay: his gate move out is answered with the place he stands on until the delay has passed. The
// blow and the moves are the client's requests; the answers are the teleport messages he receives.
#include "tests/world/combat/attack_fixture.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/gate.h"
#include "world/objects/object_state.h"
#include "world/social/gens_system.h"

#include <map>
#include <string>

namespace
{
constexpr int kGateOut = 1; // on the battle zone (map 0) around the fighters, to gate 2 on map 1
constexpr int kDelaySeconds = 5;

class GensWarpDelayTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        savedZones_ = g_GensSystem.BattleZoneMaps;
        savedDelay_ = g_GensSystem.GensAttackWarpDelay;
        g_GensSystem.LoadData(dir_.Write("GensSystem.xml", R"(<GensSystem DamageReduction="100">
            <General GensAttackWarpDelay=")" + std::to_string(kDelaySeconds) + R"(" />
            <BattleZoneSettings><MapList><Map Number="0" Enable="1" FamilyAccessType="0" /></MapList>
            </BattleZoneSettings></GensSystem>)"));
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[1], dir_, 1, "open1.att"));
        gGateC.Load(dir_.Write("GateSettings.xml", R"(<GateSettings>
            <Gate Index="1" Flag="1" MapNumber="0" StartX="95" StartY="95" EndX="105" EndY="105" Target="2" />
            <Gate Index="2" Flag="1" MapNumber="1" StartX="50" StartY="60" EndX="50" EndY="60" Direction="3" />
            </GateSettings>)")
                        .c_str());
        Faction(O(kAttacker), 1);
        Faction(O(kTarget), 2);
        O(kAttacker).AttackIntervalMs = 0;
    }
    void TearDown() override
    {
        gGateC.Load(dir_.Write("NoGates.xml", "<GateSettings/>").c_str());
        g_GensSystem.BattleZoneMaps = savedZones_;
        g_GensSystem.GensAttackWarpDelay = savedDelay_;
        AttackFixture::TearDown();
    }
    // The faction as the storage service's gens answer leaves it.
    static void Faction(OBJECT_DATA& o, int influence)
    {
        o.lpUserData->GensInfluence = influence;
        o.lpUserData->GensRegistered = 1;
    }
    // The client's attack requests on the target, a second apart, until one is shown to have struck it.
    bool Strikes(int target)
    {
        for (int i = 0; i < 50; ++i)
        {
            sent_.clear();
            Advance(1000);
            const Bytes request = {0xC1, 0x07, 0xDF, 0, static_cast<uint8_t>(target), 120, 3};
            ProtocolCore(request[2], request.data(), static_cast<int>(request.size()), kAttacker, 0);
            for (const Bytes& f : Damage(kAttacker))
                if (TargetOf(f) == target)
                    return true;
        }
        return false;
    }
    // The client's gate move request (it arrives enciphered); the teleport answers the user got.
    std::vector<Bytes> LeaveThroughTheGate(int index)
    {
        sent_.clear();
        const Bytes request = {0xC1, 0x08, 0x1C, 0, kGateOut, 0, static_cast<uint8_t>(O(index).X),
                               static_cast<uint8_t>(O(index).Y)};
        ProtocolCore(request[2], request.data(), static_cast<int>(request.size()), index, 1);
        return SentTo(index, 0x1C);
    }
    // After a move answer the client reports the map loaded, and the state ticks place the user again.
    void LoadsTheMap(int index)
    {
        const Bytes loaded = {0xC1, 0x04, 0xF3, 0x12};
        ProtocolCore(loaded[2], loaded.data(), static_cast<int>(loaded.size()), index, 0);
        gObjStateTimerPass();
        gObjStateTimerPass();
    }
    static Bytes Teleport(int map, int x, int y, int dir)
    {
        return {0xC3, 0x0B, 0x1C, 0, kGateOut, 0, static_cast<uint8_t>(map), 0, static_cast<uint8_t>(x),
                static_cast<uint8_t>(y), static_cast<uint8_t>(dir)};
    }

    std::map<int, GensBattleZoneMap> savedZones_;
    int32_t savedDelay_ = 0;
};
} // namespace

TEST_F(GensWarpDelayTest, TheStrikerLeavesTheBattleZoneOnlyAfterTheDelay)
{
    ASSERT_TRUE(Strikes(kTarget));
    const int x = O(kAttacker).X;
    const int y = O(kAttacker).Y;
    const int dir = O(kAttacker).Dir;

    EXPECT_EQ(LeaveThroughTheGate(kAttacker), std::vector<Bytes>{Teleport(0, x, y, dir)}) << "he stays";
    LoadsTheMap(kAttacker);
    Advance(kDelaySeconds * 1000 - 1);
    EXPECT_EQ(LeaveThroughTheGate(kAttacker), std::vector<Bytes>{Teleport(0, x, y, dir)}) << "still too soon";
    LoadsTheMap(kAttacker);
    Advance(1);
    EXPECT_EQ(LeaveThroughTheGate(kAttacker), std::vector<Bytes>{Teleport(1, 50, 60, 3)});
}

TEST_F(GensWarpDelayTest, TheStruckPlayerLeavesAtOnce)
{
    ASSERT_TRUE(Strikes(kTarget));
    EXPECT_EQ(LeaveThroughTheGate(kTarget), std::vector<Bytes>{Teleport(1, 50, 60, 3)});
}

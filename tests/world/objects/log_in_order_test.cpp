// The order in which the features react when a character enters the world, after its set-up: the dragon
// invasion of his map, the castle battle and its time left, the boss zone's state, the boss zone's buff, the
// billing count and the golden invasion's map state.
#include "tests/support/temp_dir.h"
#include "tests/world/objects/character_setup_fixture.h"
#include "tests/world/objects/effect_trace.h"
#include "world/base/config_read.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/wire/links/character_messages.h"
#include "world/handlers/links/character_setup.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/skills/buff_script_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kUser = character_setup_fixture::kFirstUser;

class LogInOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        character_setup_fixture::AllocateTable();
        gObjSetExperienceTable();
        character_setup_fixture::LogInAccount();
        gObjBilling[kUser - gConfigread.FirstUserIndex].PayKind = 2;
        gObjBillingKindUsers = {0, 0, 0};

        savedBuffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        gBuffScriptLoader = CBuffScriptLoader{};
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", R"(<BuffEffectManager>
  <General><Buff Index="247" EffectType="247" Name="Boss Zone Ward" Type="0" ClearType="0"/></General>
  <Period><Buff Index="247" EffectType1="3" EffectValue1="10" EffectType2="0" EffectValue2="0" Duration="0"/></Period>
</BuffEffectManager>)"));
        savedDragon_ = std::move(DragonEvent);
        DragonEvent = std::make_unique<CDragonEvent>();

        stored_ = character_setup_fixture::StoredCharacter();
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        DragonEvent = std::move(savedDragon_);
        gBuffScriptLoader = *savedBuffs_;
        g_CastleSiege.State = 0;
        g_CastleSiege.StateLeftMsec = 0;
        g_FereaBossZone.ZoneState = 0;
        gEledoradoEvent.DerconActive = 0;
        gConfigread.ServerType = 0;
        gObjFreeTable();
    }
    // What the entry does between the character's selection and its shield figures.
    std::vector<std::string> EntryEffects()
    {
        const std::vector<std::string> all = trace_.Lines();
        const auto from = std::find(all.begin(), all.end(), "log: (3)(tester)(Nova) Character select");
        const auto to = std::find_if(from, all.end(),
                                     [](const std::string& l) { return l.find("[ShieldSystem]") != std::string::npos; });
        std::vector<std::string> out;
        if (from == all.end())
            return out;
        // The recalculation the buff brings (life, mana, figures and the figures scripts this test does not load)
        // has its own tests.
        std::copy_if(from + 1, to, std::back_inserter(out), [](const std::string& l) {
            const std::string head = l.rfind("client 3: C1 ", 0) == 0 ? l.substr(16, 2) : "";
            return l.rfind("log: luacall", 0) != 0 && head != "26" && head != "27" && head != "59" && head != "EC";
        });
        return out;
    }

    TempDir dir_;
    EffectTrace trace_;
    std::unique_ptr<StoredCharacterRecord> stored_;
    std::unique_ptr<CBuffScriptLoader> savedBuffs_;
    std::unique_ptr<CDragonEvent> savedDragon_;
};

TEST_F(LogInOrderTest, TheDragonTheCastleBattleTheBossZoneItsBuffAndTheGoldenInvasionReactInThisOrder)
{
    const std::string dragon = "client 3: C1 05 0B 01 01";
    const std::string battle = "client 3: C1 05 B2 17 01";
    const std::string timeLeft = "client 3: C1 06 B2 1E 02 0F"; // 2 h 15 min
    const std::string goldHere = "client 3: C1 05 0B 01 03";
    const std::string goldElsewhere = "client 3: C1 05 0B 00 03";
    const std::vector<std::string> ward = {
        "client 3: C1 20 2D 00 F7 00 03 00 00 00 00 00 F6 FF FF FF F7 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00",
        "client 3: C1 07 07 01 00 03 F7"};
    const struct Case
    {
        const char* name;
        int serverType;
        uint16_t map;
        int dragonState;     // on the entered map
        int siegeState;
        int zoneState;
        int derconMap;       // -1: the golden invasion is off
        std::vector<std::string> effects;
    } cases[] = {
        {"a quiet town", 0, 0, 0, 0, 0, -1, {}},
        {"the golden invasion on his map", 0, 0, 0, 0, 0, 0, {goldHere}},
        {"the dragon and the golden invasion elsewhere", 0, 0, 2, 0, 0, 4, {dragon, goldElsewhere}},
        {"the announced dragon in the siege battle", SERVER_TYPE_CASTLE_SIEGE, 30, 1, 7, 0, 30,
         {dragon, battle, timeLeft, goldHere}},
        {"the siege field before the battle", SERVER_TYPE_CASTLE_SIEGE, 30, 2, 5, 0, -1, {dragon}},
        {"the battle on another world", 0, 30, 0, 7, 0, -1, {}},
        {"the boss zone with the dragon and the golden invasion", 0, FEREA_MAP, 2, 0, 1, FEREA_MAP,
         Joined({{dragon, "client 3: C1 05 F9 11 01"}, ward, {goldHere}})},
        {"the closed boss zone", 0, FEREA_MAP, 0, 0, 0, -1, Joined({{"client 3: C1 05 F9 11 00"}, ward})},
    };
    int entries = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        gObj[kUser].Connected = PLAYER_LOGGED;
        stored_->MapNumber = c.map;
        DragonEvent->State = c.dragonState;
        DragonEvent->MapNumber = c.dragonState != 0 ? c.map : 0;
        g_CastleSiege.State = c.siegeState;
        g_CastleSiege.StateLeftMsec = (2 * 3600 + 15 * 60) * 1000;
        g_FereaBossZone.ZoneState = c.zoneState;
        gEledoradoEvent.DerconActive = c.derconMap >= 0 ? 1 : 0;
        std::fill(std::begin(gEledoradoEvent.DerconMap), std::end(gEledoradoEvent.DerconMap), -1);
        gEledoradoEvent.DerconMap[1] = c.derconMap;
        trace_.Clear();
        ASSERT_TRUE(gObjSetCharacter(*stored_, kUser));
        ASSERT_EQ(gObj[kUser].MapNumber, c.map);
        EXPECT_EQ(EntryEffects(), c.effects);
        // the billing kind is counted in on every entry
        EXPECT_EQ(gObjBillingKindUsers[2], ++entries);
    }
}
} // namespace

#pragma once
// The small world of the death, experience and player-kill tests: players and monsters on the open map 0,
// the experience table built, rates of 1, and every setting these steps read put back afterwards.
#include "../world_state_restore.h"
#include "world_objects_fixture.h"

#include "world/objects/exp_manager.h"
#include "world/drops/item_drop.h"
#include "world/economy/reset_system.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/crywolf.h"
#include "world/base/language_system.h"
#include "world/data/items/formula_data.h"
#include "world/objects/player_records.h"
#include "world/objects/vip_level.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <optional>

class DeathFixture : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        settings_.emplace();
        SaveFormulas();
        savedRates_ = {gExpManager.CalcType, gExpManager.Normal, gExpManager.Master, gExpManager.Event};
        gExpManager.CalcType = 0;
        gExpManager.Normal = 1.0f;
        gExpManager.Master = 1.0f;
        gExpManager.Event = 0.0f;
        gExpManager.DebugMode = false;
        g_VipSystem.LevelType = 0;
        g_CrywolfSync = CCrywolfSync{};
        g_Crywolf.EventState = 0;
        g_EventMapPointIntegration.Enable = 0;
        gParty.ClearForTest();
        gObjSetExperienceTable();
        // Notices are checked by their text numbers and zen by the monster's own value: no language file and
        // no map zen table that an earlier test of the process loaded.
        gLanguage.LoadFrom(noTexts_.Write("LangBase.xml", "<LanguageSystem />"), noTexts_.Path().string() + "/");
        ItemDrop = CItemDrop{};

        gConfigArdo.NormalPointPerLevel = 5;
        gConfigArdo.MGDLPointPerLevel = 7;
        gConfigArdo.NormalPointPerLevelVip = 6;
        gConfigArdo.MGDLPointPerLevelVip = 8;
        gConfigArdo.RecoveryManaLevelUp = 0;
        static constexpr int kSet[4] = {120, 230, 270, 300};
        static constexpr int kNormal[5] = {150, 160, 180, 200, 220};
        std::copy(std::begin(kSet), std::end(kSet), gConfigArdo.SetPartyExpBonus);
        std::copy(std::begin(kNormal), std::end(kNormal), gConfigArdo.NormalPartyExpBonus);
        for (int32_t* cap : {&gConfigArdo.MaxStatStrength, &gConfigArdo.MaxStatDexterity, &gConfigArdo.MaxStatVitality,
                             &gConfigArdo.MaxStatEnergy, &gConfigArdo.MaxStatCommand})
            *cap = 32767;
        gConfigArdo.BossMonsterKillNotice = 0;
        gConfigArdo.EnableNoticePkKill = 0;
        gConfigArdo.EnableNoticeGensKill = 0;
        gMapAttribute.m_Rows[0].PkLevelIncrease = 1;

        gConfigread.PointDeductionDivisor = 2;
        gConfigread.MurdererPointIncrease = 10;
        gConfigread.DisablePKLevelIncrease = false;
        gConfigread.MaxItemLevelDrop = 7;
        for (int level = 0; level < PK_LEVEL_COUNT; ++level)
            gConfigread.PKLevels[level] = PKLevelSettings{};
        gConfigread.PKLevels[3].ExpDeduction = {{1, 149, 20}, {150, 820, 30}};
        gConfigread.PKLevels[3].ZenDeductionRateOnMonsterKill = 5;
        gConfigread.PKLevels[4].ReqPoint = 5;
        gConfigread.PKLevels[5].ReqPoint = 20;
        gConfigread.PKLevels[6].ExpDeduction = {{1, 820, 100}};
        gConfigread.PKLevels[6].ZenDeductionRateOnMonsterKill = 10;
        g_ResetSystem.BlockLevelUpPoint = -1;
    }

    void TearDown() override
    {
        gParty.ClearForTest();
        g_CrywolfSync = CCrywolfSync{};
        g_EventMapPointIntegration.Enable = 0;
        g_VipSystem.LevelType = 0;
        g_ResetSystem.BlockLevelUpPoint = -1;
        RestoreFormulas();
        gExpManager.CalcType = savedRates_.calc;
        gExpManager.Normal = savedRates_.normal;
        gExpManager.Master = savedRates_.master;
        gExpManager.Event = savedRates_.event;
        settings_->Restore();
        settings_.reset();
        WorldObjectsTest::TearDown();
    }

    // The formula file with these Exp formulas in file order (position 0 first), read by the loader.
    void LoadExpFormulas(std::initializer_list<const char*> exp)
    {
        std::string xml = "<FormulaData><Exp>";
        int id = 0;
        for (const char* data : exp)
            xml += "<Formula ID=\"" + std::to_string(id++) + "\" Data=\"" + data + "\"/>";
        gFormulaData.LoadData(dir_.Write("FormulaData.xml", xml + "</Exp></FormulaData>"));
    }

    // A player in play of that level and class, its experience at the start of the level.
    OBJECT_DATA& Player(int index, const char* name, int level, int characterClass = 0, int x = 100, int y = 100)
    {
        OBJECT_DATA& o = User(index, name, 0, x, y);
        o.Level = static_cast<int16_t>(level);
        o.Class = static_cast<uint16_t>(characterClass);
        o.Experience = gObjLevelExperience(level - 1);
        o.NextExp = gObjLevelExperience(level);
        o.MaxLife = 200;
        o.Life = 200;
        o.MaxMana = 100;
        o.Mana = 100;
        o.PkLevel = 3;
        o.DBNumber = index;
        return o;
    }

    // A monster of that level and life, alive at the cell.
    OBJECT_DATA& Wolf(int index, int level, double life, int x = 101, int y = 101)
    {
        OBJECT_DATA& m = Monster(index, 14, 0, x, y);
        std::snprintf(m.Name, sizeof(m.Name), "Wolf");
        m.Level = static_cast<int16_t>(level);
        m.MaxLife = life;
        m.Life = life;
        return m;
    }

    // One entry of the monster's hit-damage list, struck just now (an older entry is stale and cleaned away).
    static void Hit(OBJECT_DATA& monster, int slot, int attacker, int damage)
    {
        monster.HitDamage[slot].Index = static_cast<int16_t>(attacker);
        monster.HitDamage[slot].Damage = damage;
        monster.HitDamage[slot].LastHitTick = GetTickCount();
        ++monster.HitDamageCount;
    }

    std::optional<SettingsStoresSnapshot> settings_;
    TempDir noTexts_;
    void SaveFormulas()
    {
        std::memcpy(savedExp_, gFormulaData.Exp, sizeof(savedExp_));
        std::memcpy(savedExcellent_, gFormulaData.ExcellentOption, sizeof(savedExcellent_));
        std::memcpy(savedSet_, gFormulaData.SetOption, sizeof(savedSet_));
    }
    void RestoreFormulas()
    {
        std::memcpy(gFormulaData.Exp, savedExp_, sizeof(savedExp_));
        std::memcpy(gFormulaData.ExcellentOption, savedExcellent_, sizeof(savedExcellent_));
        std::memcpy(gFormulaData.SetOption, savedSet_, sizeof(savedSet_));
    }
    FormulaEntry savedExp_[MAX_FORMULA_ENTRY];
    FormulaEntry savedExcellent_[MAX_FORMULA_ENTRY];
    FormulaEntry savedSet_[MAX_FORMULA_ENTRY];
    struct
    {
        int32_t calc;
        float normal;
        float master;
        float event;
    } savedRates_{};
};

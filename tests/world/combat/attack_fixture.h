#pragma once
// Two users and two monsters standing on the open map 0 of a small object table, the frames they are sent
// caught, the settings of attack resolution at neutral values, and the generator seeded so that every run
// draws the same rolls.
#include "platform/crt_random.h"
#include "tests/world/combat/combat_fixture.h"
#include "tests/world/protocol/client_messages_fixture.h"
#include "tests/world/world_state_restore.h"
#include "world/combat/obj_attack.h"
#include "world/economy/custom_attack.h"
#include "world/data/items/item.h"
#include "world/objects/map_attribute.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_use.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class AttackFixture : public ClientMessagesTest
{
public:
    static constexpr int kAttacker = kFirstUser;
    static constexpr int kTarget = kFirstUser + 1;
    static constexpr int kThird = kFirstUser + 2;
    static constexpr int kMonster = 0;
    static constexpr int kOtherMonster = 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        ASSERT_EQ(OpenItemScript(dir_.Write("ItemList.xml", combattest::kItemListXml)), 1);
        settings_ = std::make_unique<SettingsStoresSnapshot>();
        mapRows_ = gMapAttribute.m_Rows;
        gMapAttribute.m_Rows = {};
        customAttack_ = {g_CustomAttack.InmortalMode, g_CustomAttack.AutoAttackDecArrow,
                         g_CustomAttack.OffLevelDecArrow};
        gConfigArdo.ShieldSystemOn = 0;
        gConfigArdo.EnableAttackBlockInSafeZone = 0;
        gConfigArdo.EnableAntiRefCheckTime = 0;
        gConfigArdo.SuccessAttackRateOption = 2.0f;
        gConfigread.NonPK = 0;
        NeutralRates();
        Fighter(kAttacker, "Striker", 100, 100);
        Fighter(kTarget, "Victim", 101, 100);
        Fighter(kThird, "Third", 102, 100);
        Foe(kMonster, 100, 101);
        Foe(kOtherMonster, 101, 101);
        platform::srand(12345);
    }
    void TearDown() override
    {
        if (buffs_)
            gBuffScriptLoader = *buffs_;
        buffs_.reset();
        g_CustomAttack.InmortalMode = static_cast<uint8_t>(customAttack_[0]);
        g_CustomAttack.AutoAttackDecArrow = customAttack_[1];
        g_CustomAttack.OffLevelDecArrow = customAttack_[2];
        gMapAttribute.m_Rows = mapRows_;
        settings_->Restore();
        ClientMessagesTest::TearDown();
    }

    // Every damage rate at 100 and the caps at their documented defaults: the chain leaves a hit as it is.
    static void NeutralRates()
    {
        CConfigArdo& c = gConfigArdo;
        c.GeneralDamageRatePvP = c.GeneralDamageRatePvM = 100;
        c.GeneralElementalDamageRatePvP = c.GeneralElementalDamageRatePvM = 100;
        for (int a = 0; a < CAL_CLASS_COUNT; ++a)
        {
            c.DamageRatePvP[a] = c.DamageRatePvM[a] = 100;
            c.ElementalDamageRatePvP[a] = c.ElementalDamageRatePvM[a] = 100;
            for (int t = 0; t < CAL_CLASS_COUNT; ++t)
                c.DamageRateTo[a][t] = c.ElementalDamageRateTo[a][t] = 100;
        }
        c.MaximumDamageDec = 100;
        c.MaxDamageReflectPercent = 50;
        c.UseWingsCalcAbsorb = c.UseWingsCalcIncAttack = 1;
        c.DarkRavenDamageMultiplier = 100;
        c.DarkSpiritPvMDamageRate = 100;
        c.ComboDivisor = 2;
        c.PunishMaxDamage = 250000;
        c.DamageDevideToSD = 90;
    }

    // A playing level-50 knight with his figures at fixed values, seen by the other two users.
    OBJECT_DATA& Fighter(int index, const char* name, int x, int y)
    {
        OBJECT_DATA& o = Player(index, name, x, y);
        Figures(o);
        for (int other : {kAttacker, kTarget, kThird})
            if (other != index && gObj[other].Type == OBJ_USER)
            {
                Sees(other, index);
                Sees(index, other);
            }
        return o;
    }
    // The knight's figures.
    static void Figures(OBJECT_DATA& o)
    {
        o.Class = 1;
        o.Level = 50;
        o.Strength = o.Dexterity = o.Vitality = o.Energy = 100;
        o.MaxLife = o.Life = 1000;
        o.DamageRightMin = o.DamageLeftMin = 40;
        o.DamageRightMax = o.DamageLeftMax = 60;
        o.MagicDamageMin = 30;
        o.MagicDamageMax = 50;
        o.Defense = 10;
        o.DefenseSuccessRatePvM = 10;
        o.lpUserData->AttackSuccessRatePvM = 1000;
        o.lpUserData->AttackSuccessRatePvP = 100;
        o.lpUserData->DefenseSuccessRatePvP = 100;
    }
    // A playing monster of class 30 with a damage range of 20-30.
    OBJECT_DATA& Foe(int index, int x, int y)
    {
        OBJECT_DATA& o = Monster(index, x, y);
        o.Class = 30;
        o.Level = 40;
        o.STATE = OBJ_STATE_PRESENT;
        o.MaxLife = o.Life = 5000;
        o.DamageMin = 20;
        o.DamageMax = 30;
        o.AttackRate = 500;
        o.BlockRate = 10;
        o.Defense = 5;
        o.SummonIndex = -1;
        o.PartyNumber = -1;
        for (int user : {kAttacker, kTarget})
            Sees(user, index);
        return o;
    }
    OBJECT_DATA& O(int index) { return gObj[index]; }

    // An item at an inventory position: built with its full durability when the item list holds it, else only
    // its code with a durability of 1; flagged valid either way.
    CItem& Hold(int index, int position, int code, int level = 0)
    {
        CItem& item = gObj[index].pInventory[position];
        if (IsValidItemCode(code) && ItemAttribute[code].Loaded != 0)
        {
            item = combattest::Make(code, level);
        }
        else
        {
            item = CItem();
            item.m_Code = static_cast<int16_t>(code);
            item.m_Level = static_cast<int16_t>(level);
            item.m_Durability = 1.0f;
        }
        item.m_Valid = 1;
        return item;
    }

    // The object's skill use dispatches the skill: it becomes the skill it is in.
    static void Dispatch(int index, int skill)
    {
        CMagicInf slot;
        slot.m_Skill = skill;
        CObjUseSkill::DispatchSkill(index, index, &slot, 0);
    }

    // The damage frames (C1 14 DF) the index was sent.
    std::vector<Bytes> Damage(int index) const { return SentTo(index, 0xDF); }
    static int DamageOf(const Bytes& f) { return static_cast<int>(GetLE32(f.data() + 12)); }
    static int KindOf(const Bytes& f) { return (f[7] << 8) | f[8]; }
    static int TargetOf(const Bytes& f) { return ((f[3] & 0x7F) << 8) | f[4]; }

    // The share of n calls that answered non-zero.
    static double Share(int n, const std::function<int()>& call)
    {
        int yes = 0;
        for (int i = 0; i < n; ++i)
            yes += call() != 0 ? 1 : 0;
        return static_cast<double>(yes) / n;
    }

    // A buff table of these numbers only (effect type = number), put back at the test's end.
    void LoadBuffTable(std::initializer_list<int> buffs)
    {
        if (!buffs_)
            buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        std::string xml = "<BuffEffectManager><General>";
        for (int b : buffs)
            xml += "<Buff Index=\"" + std::to_string(b) + "\" EffectType=\"" + std::to_string(b) + "\" Name=\"Buff\"/>";
        gBuffScriptLoader = CBuffScriptLoader{};
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", xml + "</General></BuffEffectManager>"));
    }

    std::unique_ptr<SettingsStoresSnapshot> settings_;
    std::unique_ptr<CBuffScriptLoader> buffs_;
    std::array<MapAttributeRow, MAX_NUMBER_MAP> mapRows_{};
    std::array<int32_t, 3> customAttack_{};
};

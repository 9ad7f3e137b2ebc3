// The area skills of the sample skill table through the dispatcher: a cast of the duration road opens the
// multi-target hits that carry its damage (five frames a cast, for 8 seconds), and the automatic attack reaches
// them the same way, by the cast and the hit it feeds into the handlers.
#include "tests/world/combat/attack_fixture.h"
#include "world/data/skills/magic_damage.h"
#include "world/economy/custom_attack.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/skill_lists.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kArcTempest = 10; // a wizard's area skill of the sample table

class MultiSkillHitsTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        magic_ = std::make_unique<CMagicDamage>(gMagicDamage);
        gMagicDamage = CMagicDamage{};
        gMagicDamage.LoadSkillTable(combattest::SampleData("Character/Skills/SkillList.xml"));
        // The skill's damage factors as the sample ValdorSkill.ini gives them: (energy / 10 + 50) / 100.
        gConfigArdo.WizardSkill.HellFire = 10;
        gConfigArdo.WizardSkill.HellFireMult = 100;
        OBJECT_DATA& u = O(kAttacker);
        u.Class = 0;
        u.Mana = u.MaxMana = 1000;
        ASSERT_GE(gObjMagicAdd(&u, kArcTempest, 0), 0);
        Advance(60000);
        sent_.clear();
    }
    void TearDown() override
    {
        gMagicDamage = *magic_;
        AttackFixture::TearDown();
    }

    // A frame of the client as the engine hands it over (an enciphered one with its length after the head).
    void Dispatch(const Bytes& frame, bool enciphered = false)
    {
        const int length = static_cast<int>(frame.size()) - (enciphered ? 2 : 0);
        ProtocolCore(frame[2], frame.data(), length, kAttacker, enciphered ? 1 : 0);
    }
    // The cast of the skill at the cell of the target.
    void Cast(int target, int skill = kArcTempest)
    {
        const OBJECT_DATA& t = O(target);
        Dispatch(C1(0x1E, -1,
                    {static_cast<uint8_t>(t.X), static_cast<uint8_t>(skill >> 8), static_cast<uint8_t>(t.Y),
                     static_cast<uint8_t>(skill), 0, static_cast<uint8_t>(target >> 8), 0,
                     static_cast<uint8_t>(target), 0, 0}),
                 true);
    }
    // The multi-target hit naming the targets; the targets its damage messages name, in their order.
    std::vector<int> Hit(const std::vector<int>& targets, int skill = kArcTempest)
    {
        Bytes body = {static_cast<uint8_t>(skill >> 8), static_cast<uint8_t>(targets.size()),
                      static_cast<uint8_t>(skill), 100, 0, 100};
        for (int t : targets)
            body.insert(body.end(), {static_cast<uint8_t>(t >> 8), 0, static_cast<uint8_t>(t)});
        sent_.clear();
        Dispatch(C1(0xD3, -1, body));
        std::vector<int> struck;
        for (const Bytes& f : Damage(kAttacker))
            struck.push_back(TargetOf(f));
        return struck;
    }

    std::unique_ptr<CMagicDamage> magic_;
};
} // namespace

TEST_F(MultiSkillHitsTest, TheCastIsAnnouncedAndItsHitsStrikeEveryTargetNamed)
{
    Cast(kMonster);
    const int caster = kAttacker;
    const Bytes announced = {0xC3, 0x0A, 0x1E, 100, 101, 0, 0, static_cast<uint8_t>(caster >> 8), kArcTempest,
                             static_cast<uint8_t>(caster)};
    EXPECT_EQ(SentTo(kAttacker, 0x1E), std::vector<Bytes>{announced});
    EXPECT_EQ(SentTo(kTarget, 0x1E), std::vector<Bytes>{announced}) << "the viewer sees the cast";

    sent_.clear();
    Dispatch(C1(0xD3, -1, {0, 2, kArcTempest, 100, 0, 100, 0, 0, kMonster, 0, 0, kOtherMonster}));
    const auto frames = Damage(kAttacker);
    ASSERT_EQ(frames.size(), 2u);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Bytes& f = frames[i];
        const int target = i == 0 ? kMonster : kOtherMonster;
        const int damage = DamageOf(f);
        EXPECT_GT(damage, 0);
        // C1 14 DF: target (high byte first, bit 7 the knock-back), damage (16, high first), kind, shield,
        // a zero, the whole damage (32), the extra code and three zeros.
        const Bytes expected = {0xC1, 0x14, 0xDF, static_cast<uint8_t>((target >> 8) | (f[3] & 0x80)),
                                static_cast<uint8_t>(target), static_cast<uint8_t>(damage >> 8),
                                static_cast<uint8_t>(damage), f[7], f[8], 0, 0, 0,
                                static_cast<uint8_t>(damage), static_cast<uint8_t>(damage >> 8),
                                static_cast<uint8_t>(damage >> 16), static_cast<uint8_t>(damage >> 24), f[16], 0, 0,
                                0};
        EXPECT_EQ(f, expected);
        EXPECT_EQ(O(target).Life, O(target).MaxLife - damage);
    }
}

TEST_F(MultiSkillHitsTest, FiveHitsFollowACastForEightSeconds)
{
    struct Step
    {
        const char* name;
        bool cast;          // a new cast before the hit
        uint32_t waitMs;    // the clock moves on after the cast (or the last hit)
        bool struck;
    };
    const Step steps[] = {
        {"the first hit of a cast", true, 0, true},
        {"the second", false, 1000, true},
        {"the third", false, 1000, true},
        {"the fourth", false, 1000, true},
        {"the fifth, 8 seconds after the cast", false, 5000, true},
        {"the sixth of one cast is dropped", false, 0, false},
        {"a new cast opens five more", true, 0, true},
        {"8001 ms after the cast is too late", false, 8001, false},
        {"a cast again", true, 0, true},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        if (s.cast)
        {
            Advance(1000); // past the cast-speed guard
            Cast(kMonster);
        }
        Advance(s.waitMs);
        lines_.clear();
        const std::vector<int> struck = Hit({kMonster});
        EXPECT_EQ(struck, s.struck ? std::vector<int>{kMonster} : std::vector<int>{});
        const bool late = s.waitMs > 8000;
        EXPECT_EQ(Logged("Too long time passed after casting magic [Striker][Striker] (8001)(10)"), late);
    }
}

TEST_F(MultiSkillHitsTest, ACastTheUserCannotPayOpensNoHits)
{
    OBJECT_DATA& u = O(kAttacker);
    Cast(kMonster);
    ASSERT_EQ(Hit({kMonster}), std::vector<int>{kMonster});
    Advance(9000);
    u.Mana = 0;
    sent_.clear();
    Cast(kMonster);
    EXPECT_TRUE(SentTo(kAttacker, 0x1E).empty()) << "the cast was not paid, so not announced";
    lines_.clear();
    EXPECT_TRUE(Hit({kMonster}).empty());
    EXPECT_TRUE(Logged("Too long time passed after casting magic"));
}

TEST_F(MultiSkillHitsTest, TheAutomaticAttackCastsAndStrikesTheMonstersAroundItsTarget)
{
    CCustomAttack saved;
    std::swap(saved, g_CustomAttack);
    g_CustomAttack.LoadOffLevelling(dir_.Write(
        "OffLevel.xml", "<OffLevelling><AutoAttack><Enable Free=\"1\" /></AutoAttack><Delay><Info "
                        "AutoBuffDelay=\"600000\" AutoAttackDelay=\"500\" /></Delay></OffLevelling>"));
    g_CustomAttack.LoadSkillList(dir_.Write("SkillManager.xml",
                                            "<OffLevelling><Class Index=\"0\"><SkillList><Skill Index=\"10\" "
                                            "Type=\"1\" /></SkillList></Class></OffLevelling>"));
    OBJECT_DATA& u = O(kAttacker);
    for (int m : {kMonster, kOtherMonster})
    {
        VIEWPORT_ENTRY* list = u.SightList;
        for (int i = 0; i < MAX_VIEWPORT; ++i)
            if (list[i].state == VIEWPORT_FREE)
            {
                list[i] = {VIEWPORT_KNOWN, static_cast<int16_t>(m), OBJ_MONSTER};
                break;
            }
    }
    g_CustomAttack.AutoAttackCommand(&u);
    ASSERT_EQ(u.AutoAttackOn, 1);
    Advance(2000);
    sent_.clear();
    g_CustomAttack.Tick(&u);
    EXPECT_EQ(SentTo(kAttacker, 0x1E).size(), 1u) << "the cast is announced";
    std::vector<int> struck;
    for (const Bytes& f : Damage(kAttacker))
        struck.push_back(TargetOf(f));
    EXPECT_EQ(struck, (std::vector<int>{kMonster, kOtherMonster}));
    std::swap(saved, g_CustomAttack);
}

// The slot resets field by field: each field of the object record and of the user record that a reset writes
// gets the value the table gives, and each field it keeps still holds what it held before.
#include "tests/world/objects/object_table_fixture.h"
#include "platform/ticks.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/handlers/client/client_handler_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>

namespace
{
constexpr unsigned char kPattern = 0xA5; // every byte of a plain field before the reset
constexpr int kPlacePattern = 0x55;      // a place field before the reset
constexpr uint64_t kNow = 7654321;       // the tick the resets see

// What a reset leaves in a field: what it held (kept), or a value in the field (in every element of an array).
struct Expect
{
    bool kept;
    long double value;
};
constexpr Expect K{true, 0};
constexpr Expect V(long double value)
{
    return {false, value};
}

template <class T>
void Fill(T& field)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(static_cast<void*>(&field), kPattern, sizeof field);
}
template <class T>
void Fill(PlaceField<T>& field)
{
    field = static_cast<T>(kPlacePattern);
}

template <class T>
bool IsPattern(const T& field)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&field);
    for (size_t i = 0; i < sizeof field; ++i)
        if (bytes[i] != kPattern)
            return false;
    return true;
}
template <class T>
bool IsPattern(const PlaceField<T>& field)
{
    return field.Value() == static_cast<T>(kPlacePattern);
}

template <class T>
bool AllEqual(const T& field, long double value)
{
    if constexpr (std::is_array_v<T>)
    {
        for (const auto& element : field)
            if (!AllEqual(element, value))
                return false;
        return true;
    }
    else
        return static_cast<long double>(field) == value;
}
template <class T>
bool AllEqual(const PlaceField<T>& field, long double value)
{
    return static_cast<long double>(field.Value()) == value;
}

template <class T>
bool Holds(const T& field, Expect expect)
{
    return expect.kept ? IsPattern(field) : AllEqual(field, expect.value);
}

template <class T>
long double First(const T& field)
{
    if constexpr (std::is_array_v<T>)
        return First(field[0]);
    else
        return static_cast<long double>(field);
}
template <class T>
long double First(const PlaceField<T>& field)
{
    return static_cast<long double>(field.Value());
}

// For a failure: the pattern, one value, or a mix.
template <class T>
std::string Show(const T& field)
{
    if (IsPattern(field))
        return "K";
    const long double first = First(field);
    if (!AllEqual(field, first))
        return "mixed";
    std::ostringstream out;
    out.precision(20);
    out << "V(" << first << ")";
    return out.str();
}

struct ObjectRow
{
    const char* name;
    void (*fill)(OBJECT_DATA&);
    bool (*holds)(const OBJECT_DATA&, Expect);
    std::string (*show)(const OBJECT_DATA&);
    Expect handler; // gObjResetClientHandlerFields
    Expect monster; // gObjResetRecord of a monster slot
    Expect user;    // gObjResetRecord of a user slot
};
#define OBJ_ROW(path, handler, monster, user)                                                                  \
    ObjectRow                                                                                                  \
    {                                                                                                          \
        #path, [](OBJECT_DATA& o) { Fill(o.path); },                                                          \
            [](const OBJECT_DATA& o, Expect e) { return Holds(o.path, e); },                                   \
            [](const OBJECT_DATA& o) { return Show(o.path); }, handler, monster, user                          \
    }

struct UserRow
{
    const char* name;
    void (*fill)(USER_DATA&);
    bool (*holds)(const USER_DATA&, Expect);
    std::string (*show)(const USER_DATA&);
    Expect handler; // gObjResetClientHandlerFields
};
#define USER_ROW(path, handler)                                                                                \
    UserRow                                                                                                    \
    {                                                                                                          \
        #path, [](USER_DATA& u) { Fill(u.path); }, [](const USER_DATA& u, Expect e) { return Holds(u.path, e); }, \
            [](const USER_DATA& u) { return Show(u.path); }, handler                                           \
    }

// Columns: what gObjResetClientHandlerFields leaves, then gObjResetRecord on a monster slot and on a player's slot.
const ObjectRow kObjectRows[] = {
    OBJ_ROW(SlotGeneration, K, K, K),
    OBJ_ROW(Connected, K, K, K),
    OBJ_ROW(LoginRequested, K, K, K),
    OBJ_ROW(LoginAttempts, K, K, K),
    OBJ_ROW(CloseCount, K, V(-1), V(-1)),
    OBJ_ROW(CloseType, K, V(255), V(255)),
    OBJ_ROW(CloseStarted, K, V(0), V(0)),
    OBJ_ROW(Socket, K, K, K),
    OBJ_ROW(UserNumber, K, K, K),
    OBJ_ROW(DBNumber, K, K, K),
    OBJ_ROW(SaveTick, K, K, K),
    OBJ_ROW(ResponseTick, K, K, K),
    OBJ_ROW(AcceptTick, K, K, K),
    OBJ_ROW(ConnectTick, K, V(kNow), V(kNow)),
    OBJ_ROW(KickTick, K, V(0), V(0)),
    OBJ_ROW(CloseTick, K, V(0), V(0)),
    OBJ_ROW(IdleStamp, K, V(kNow), V(kNow)),
    OBJ_ROW(IdleStamp2, K, V(kNow), V(kNow)),
    OBJ_ROW(WearSeconds, K, V(0), V(0)),
    OBJ_ROW(OperatorKick, K, V(0), V(0)),
    OBJ_ROW(ClientTickValue, K, K, K),
    OBJ_ROW(ClientTickCheck, K, K, K),
    OBJ_ROW(LoginTick, K, K, K),
    OBJ_ROW(LoginRequestTick, K, K, K),
    OBJ_ROW(AccountRestrictFlag, K, K, K),
    OBJ_ROW(ClassCreateFlags, K, K, K),
    OBJ_ROW(ClassLevelFlags, K, K, K),
    OBJ_ROW(CharDeleteAllowed, K, K, K),
    OBJ_ROW(HackCheckCount, K, K, K),
    OBJ_ROW(CharListMark, K, K, K),
    OBJ_ROW(CharListTick, K, K, K),
    OBJ_ROW(PacketCheckTick, K, K, K),
    OBJ_ROW(PingSendTick, K, K, K),
    OBJ_ROW(MoveAuthClientValue, K, K, K),
    OBJ_ROW(MoveAuthCodes, K, K, K),
    OBJ_ROW(MoveAuthValue, K, K, K),
    OBJ_ROW(MoveAuthLogin, K, K, K),
    OBJ_ROW(ChatFloodTick, V(0), V(0), V(0)),
    OBJ_ROW(m_ChatFloodCOunt, V(0), V(0), V(0)),
    OBJ_ROW(WhisperRelayState, V(0), V(0), V(0)),
    OBJ_ROW(WhisperRelayCount, V(0), V(0), V(0)),
    OBJ_ROW(LastLiveTick, V(0), V(0), V(0)),
    OBJ_ROW(ClientTickReportCount, V(0), V(0), V(0)),
    OBJ_ROW(CheckSumTableIndex, V(0), V(0), V(0)),
    OBJ_ROW(CheckSumPending, V(0), V(0), V(0)),
    OBJ_ROW(LastAttackTick, V(0), V(0), V(0)),
    OBJ_ROW(TooFastSum, V(0), V(0), V(0)),
    OBJ_ROW(TooFastCount, V(0), V(0), V(0)),
    OBJ_ROW(HackDetectCount, V(0), V(0), V(0)),
    OBJ_ROW(SpeedHackPenalty, V(0), V(0), V(0)),
    OBJ_ROW(SkillDistanceErrorCount, V(0), V(0), V(0)),
    OBJ_ROW(SkillDistanceWindowTick, V(0), V(0), V(0)),
    OBJ_ROW(LastActionTick, V(0), V(0), V(0)),
    OBJ_ROW(ActionCount, V(0), V(0), V(0)),
    OBJ_ROW(ActionNumber, V(0), V(0), V(0)),
    OBJ_ROW(PostureWord, V(0), V(0), V(0)),
    OBJ_ROW(DurationCastTick, V(0), V(0), V(0)),
    OBJ_ROW(MultiHitCount, V(0), V(0), V(0)),
    OBJ_ROW(MultiHitSerial, V(0), V(0), V(0)),
    OBJ_ROW(ActionStateWord, V(0), V(0), V(0)),
    OBJ_ROW(WalkNoticePending, V(0), V(0), V(0)),
    OBJ_ROW(PositionSetTick, V(0), V(0), V(0)),
    OBJ_ROW(ChaosCastlePushTick, V(0), V(0), V(0)),
    OBJ_ROW(SurvivalPushTick, V(0), V(0), V(0)),
    OBJ_ROW(SurvivalMoveFlag, V(0), V(0), V(0)),
    OBJ_ROW(SurvivalMoveMark, V(0), V(0), V(0)),
    OBJ_ROW(ITR_RelicsTick, V(0), V(0), V(0)),
    OBJ_ROW(m_bITR_GettingRelics, V(0), V(0), V(0)),
    OBJ_ROW(m_bITR_RegisteringRelics, V(0), V(0), V(0)),
    OBJ_ROW(ITR_StoneClass, V(0), V(0), V(0)),
    OBJ_ROW(ITR_StoneState, V(99), V(99), V(99)),
    OBJ_ROW(ITR_StoneNumber, V(-1), V(-1), V(-1)),
    OBJ_ROW(ChaosCastleIndex, V(255), V(255), V(255)),
    OBJ_ROW(ChaosCastleSlot, V(255), V(255), V(255)),
    OBJ_ROW(ChaosCastleUserKills, V(0), V(0), V(0)),
    OBJ_ROW(ChaosCastleMonsterKills, V(0), V(0), V(0)),
    OBJ_ROW(SurvivalSlot, V(-1), V(-1), V(-1)),
    OBJ_ROW(SurvivalPermissionTick, V(0), V(0), V(0)),
    OBJ_ROW(PersonalShopOpen, V(0), V(0), V(0)),
    OBJ_ROW(PersonalShopTransaction, K, K, K),
    OBJ_ROW(PersonalShopViewing, K, K, K),
    OBJ_ROW(PersonalShopViewIndex, K, K, K),
    OBJ_ROW(PersonalShopViewName, K, K, K),
    OBJ_ROW(PersonalShopStockChanged, K, V(0), V(0)),
    OBJ_ROW(PersonalShopViewReset, K, V(0), V(0)),
    OBJ_ROW(PersonalShopTitle, V(0), V(0), V(0)),
    OBJ_ROW(VpPShopPlayerIndex, K, K, K),
    OBJ_ROW(VpPShopPlayerCount, K, V(0), V(0)),
    OBJ_ROW(MoveKey, V(0), V(0), V(0)),
    OBJ_ROW(MoveKind, V(0), V(0), V(0)),
    OBJ_ROW(LastAgilityReportTime, V(0), V(0), V(0)),
    OBJ_ROW(FileCheckPendingTick, V(0), V(0), V(0)),
    OBJ_ROW(PlayGuideLvL, V(0), V(0), V(0)),
    OBJ_ROW(PlayGuideCheck, V(0), V(0), V(0)),
    OBJ_ROW(Live, K, V(0), V(0)),
    OBJ_ROW(AccountID, K, K, K),
    OBJ_ROW(Name[0], K, V(0), V(0)),
    OBJ_ROW(Name[9], K, V(0), V(0)),
    OBJ_ROW(Name[10], K, K, K),
    OBJ_ROW(Class, K, K, K),
    OBJ_ROW(CharSet, K, K, K),
    OBJ_ROW(Experience, K, K, K),
    OBJ_ROW(NextExp, K, K, K),
    OBJ_ROW(mlExperience, K, V(0), V(0)),
    OBJ_ROW(mlNextExp, K, V(0), V(0)),
    OBJ_ROW(mLevel, K, V(0), V(0)),
    OBJ_ROW(LevelUpPoint, K, V(0), V(0)),
    OBJ_ROW(mlPoint, K, V(0), V(0)),
    OBJ_ROW(MasterPointsSpent, K, K, K),
    OBJ_ROW(Money, K, V(0), V(0)),
    OBJ_ROW(Strength, K, V(0), V(0)),
    OBJ_ROW(Dexterity, K, V(0), V(0)),
    OBJ_ROW(Vitality, K, V(0), V(0)),
    OBJ_ROW(Energy, K, V(0), V(0)),
    OBJ_ROW(StoredClass, K, K, K),
    OBJ_ROW(ChangeUp, K, K, K),
    OBJ_ROW(Level, K, V(0), V(0)),
    OBJ_ROW(Life, K, V(0), V(0)),
    OBJ_ROW(MaxLife, K, V(0), V(0)),
    OBJ_ROW(LifePotionLeft, K, V(0), V(0)),
    OBJ_ROW(LifePotionTotal, K, V(0), V(0)),
    OBJ_ROW(DamageRightMin, K, V(0), V(0)),
    OBJ_ROW(DamageRightMax, K, V(0), V(0)),
    OBJ_ROW(DamageLeftMin, K, V(0), V(0)),
    OBJ_ROW(DamageLeftMax, K, V(0), V(0)),
    OBJ_ROW(MagicDamageMin, K, V(0), V(0)),
    OBJ_ROW(MagicDamageMax, K, V(0), V(0)),
    OBJ_ROW(CurseDamageMin, K, V(0), V(0)),
    OBJ_ROW(CurseDamageMax, K, V(0), V(0)),
    OBJ_ROW(AttackRating, K, V(0), V(0)),
    OBJ_ROW(MagicSpeed, K, V(0), V(0)),
    OBJ_ROW(AttackIntervalMs, K, V(0), V(0)),
    OBJ_ROW(DefenseSuccessRatePvM, K, V(0), V(0)),
    OBJ_ROW(CriticalDamageRate, K, V(0), V(0)),
    OBJ_ROW(ExcellentDamageRate, K, V(0), V(0)),
    OBJ_ROW(DamageDecrease, K, V(0), V(0)),
    OBJ_ROW(MonsterZenBonus, K, V(0), V(0)),
    OBJ_ROW(LifeOnKill, K, V(0), V(0)),
    OBJ_ROW(ManaOnKill, K, V(0), V(0)),
    OBJ_ROW(Mana, K, V(0), V(0)),
    OBJ_ROW(MaxMana, K, V(0), V(0)),
    OBJ_ROW(FruitAddPoint, K, V(0), V(0)),
    OBJ_ROW(FruitSubPoint, K, V(0), V(0)),
    OBJ_ROW(Leadership, K, V(0), V(0)),
    OBJ_ROW(ChatLimitTime, K, V(0), V(0)),
    OBJ_ROW(ChatLimitSeconds, K, V(0), V(0)),
    OBJ_ROW(LifePotionKind, K, K, K),
    OBJ_ROW(AddStrength, K, V(0), V(0)),
    OBJ_ROW(AddDexterity, K, V(0), V(0)),
    OBJ_ROW(AddVitality, K, V(0), V(0)),
    OBJ_ROW(AddEnergy, K, V(0), V(0)),
    OBJ_ROW(AddLeadership, K, V(0), V(0)),
    OBJ_ROW(AddResistance, K, V(0), V(0)),
    OBJ_ROW(RegenMode, K, V(0), V(0)),
    OBJ_ROW(FullSetActive, K, V(0), V(0)),
    OBJ_ROW(RightHandSkill66, K, V(0), V(0)),
    OBJ_ROW(BookCursePower, K, V(0), V(0)),
    OBJ_ROW(MasteryShieldValue, K, V(0), V(0)),
    OBJ_ROW(DamageDecreaseSkill, K, V(0), V(0)),
    OBJ_ROW(AccessoryBonus171, K, V(0), V(0)),
    OBJ_ROW(AccessoryBonus172, K, V(0), V(0)),
    OBJ_ROW(AccessoryBonus173, K, V(0), V(0)),
    OBJ_ROW(AccessoryBonus174, K, V(0), V(0)),
    OBJ_ROW(AccessoryBonus175, K, V(0), V(0)),
    OBJ_ROW(AccessoryBonus176, K, V(0), V(0)),
    OBJ_ROW(SetOption175, K, V(0), V(0)),
    OBJ_ROW(CriticalDamageAdd, K, V(0), V(0)),
    OBJ_ROW(SetOption177, K, V(0), V(0)),
    OBJ_ROW(ExcellentDamageAdd, K, V(0), V(0)),
    OBJ_ROW(SocketSum18, K, V(0), V(0)),
    OBJ_ROW(SocketSetSum44, K, V(0), V(0)),
    OBJ_ROW(SocketSetSum45, K, V(0), V(0)),
    OBJ_ROW(SetOption183, K, V(0), V(0)),
    OBJ_ROW(SetOption169, K, V(0), V(0)),
    OBJ_ROW(SetOption185, K, V(0), V(0)),
    OBJ_ROW(LifeRecoveryAdd, K, V(0), V(0)),
    OBJ_ROW(ManaRecoveryAdd, K, V(0), V(0)),
    OBJ_ROW(LifeOnKillAdd, K, V(0), V(0)),
    OBJ_ROW(ManaOnKillAdd, K, V(0), V(0)),
    OBJ_ROW(BPCostDecrease, K, V(0), V(0)),
    OBJ_ROW(StatCriticalRate, K, V(0), V(0)),
    OBJ_ROW(StatCriticalDamageAdd, K, V(0), V(0)),
    OBJ_ROW(StatExcellentRate, K, V(0), V(0)),
    OBJ_ROW(StatExcellentDamageAdd, K, V(0), V(0)),
    OBJ_ROW(StatDamageAdd, K, V(0), V(0)),
    OBJ_ROW(StatIgnoreDefenseRate, K, V(0), V(0)),
    OBJ_ROW(StatDamageDecrease, K, V(0), V(0)),
    OBJ_ROW(StatDamageReflect, K, V(0), V(0)),
    OBJ_ROW(StatLifeRecovery, K, V(0), V(0)),
    OBJ_ROW(StatManaRecovery, K, V(0), V(0)),
    OBJ_ROW(StatDoubleDamageRate, K, V(0), V(0)),
    OBJ_ROW(StatStunRate, K, V(0), V(0)),
    OBJ_ROW(StatStunResistance, K, V(0), V(0)),
    OBJ_ROW(StatQuadDamageRate, K, V(0), V(0)),
    OBJ_ROW(StatBlockRate, K, V(0), V(0)),
    OBJ_ROW(StatDefenseAdd, K, V(0), V(0)),
    OBJ_ROW(StatFullManaRate, K, V(0), V(0)),
    OBJ_ROW(StatFullLifeRate, K, V(0), V(0)),
    OBJ_ROW(StatBPRecovery, K, V(0), V(0)),
    OBJ_ROW(StatShieldRecovery, K, V(0), V(0)),
    OBJ_ROW(StatDamageAbsorb, K, V(0), V(0)),
    OBJ_ROW(StatShieldBlockRate, K, V(0), V(0)),
    OBJ_ROW(StatParryRate, K, V(0), V(0)),
    OBJ_ROW(StatLifeGainPerHit, K, V(0), V(0)),
    OBJ_ROW(StatShieldGainPerHit, K, V(0), V(0)),
    OBJ_ROW(StatFullReturnRate, K, V(0), V(0)),
    OBJ_ROW(StatWingDamageIncrease, K, V(0), V(0)),
    OBJ_ROW(ElementalAttackMinPvM, K, V(0), V(0)),
    OBJ_ROW(ElementalAttackMaxPvM, K, V(0), V(0)),
    OBJ_ROW(ElementalAttackMinPvP, K, V(0), V(0)),
    OBJ_ROW(ElementalAttackMaxPvP, K, V(0), V(0)),
    OBJ_ROW(ElementalAttackRatePvP, K, V(0), V(0)),
    OBJ_ROW(ElementalAttackRatePvM, K, V(0), V(0)),
    OBJ_ROW(ElementalDefensePvM, K, V(0), V(0)),
    OBJ_ROW(ElementalDefensePvP, K, V(0), V(0)),
    OBJ_ROW(ElementalDefenseRatePvP, K, V(0), V(0)),
    OBJ_ROW(ElementalDefenseRatePvM, K, V(0), V(0)),
    OBJ_ROW(ElementalDamagePercentPvM, K, V(0), V(0)),
    OBJ_ROW(ElementalDamagePercentPvP, K, V(0), V(0)),
    OBJ_ROW(ElementalAbsorbPercentPvM, K, V(0), V(0)),
    OBJ_ROW(ElementalAbsorbPercentPvP, K, V(0), V(0)),
    OBJ_ROW(ElementalBonusPoints, K, V(0), V(0)),
    OBJ_ROW(BP, K, V(0), V(0)),
    OBJ_ROW(MaxBP, K, V(0), V(0)),
    OBJ_ROW(AddBP, K, V(0), V(0)),
    OBJ_ROW(VitalityToLife, K, V(0), V(0)),
    OBJ_ROW(EnergyToMana, K, V(0), V(0)),
    OBJ_ROW(PkCount, K, V(0), V(0)),
    OBJ_ROW(PkLevel, K, V(0), V(0)),
    OBJ_ROW(PkTime, K, V(0), V(0)),
    OBJ_ROW(X, K, V(0), V(0)),
    OBJ_ROW(Y, K, V(0), V(0)),
    OBJ_ROW(Dir, K, V(0), V(0)),
    OBJ_ROW(MapNumber, K, V(0), V(0)),
    OBJ_ROW(AddLife, K, V(0), V(0)),
    OBJ_ROW(AddMana, K, V(0), V(0)),
    OBJ_ROW(Shield, K, V(0), V(0)),
    OBJ_ROW(MaxShield, K, V(0), V(0)),
    OBJ_ROW(AddShield, K, V(0), V(0)),
    OBJ_ROW(ShieldPotionTotal, K, V(0), V(0)),
    OBJ_ROW(ShieldPotionLeft, K, V(0), V(0)),
    OBJ_ROW(ShieldPotionSteps, K, V(0), V(0)),
    OBJ_ROW(ShieldRegenTick, K, V(0), V(0)),
    OBJ_ROW(DamageReflect, K, V(0), V(0)),
    OBJ_ROW(LifeRegenRate, K, K, K),
    OBJ_ROW(StartX, K, V(0), V(0)),
    OBJ_ROW(StartY, K, V(0), V(0)),
    OBJ_ROW(OccupiedX, K, V(0), V(0)),
    OBJ_ROW(OccupiedY, K, V(0), V(0)),
    OBJ_ROW(TX, K, V(0), V(0)),
    OBJ_ROW(TY, K, V(0), V(0)),
    OBJ_ROW(PathCount, K, V(0), V(0)),
    OBJ_ROW(PathCur, K, V(0), V(0)),
    OBJ_ROW(PathWalking, K, V(0), V(0)),
    OBJ_ROW(PathX, K, V(0), V(0)),
    OBJ_ROW(PathY, K, V(0), V(0)),
    OBJ_ROW(PathDir, K, V(0), V(0)),
    OBJ_ROW(PathTime, K, K, K),
    OBJ_ROW(Authority, K, V(0), V(0)),
    OBJ_ROW(AuthorityCode, K, V(0), V(0)),
    OBJ_ROW(Penalty, K, V(0), V(0)),
    OBJ_ROW(ControlCode, K, V(0), V(0)),
    OBJ_ROW(PenaltyMask, K, V(0), V(0)),
    OBJ_ROW(BlockChatTime, K, V(0), V(0)),
    OBJ_ROW(STATE, K, V(0), V(0)),
    OBJ_ROW(Rest, K, V(0), V(0)),
    OBJ_ROW(AppearFlag, K, V(0), V(0)),
    OBJ_ROW(BuffCount, K, V(0), V(0)),
    OBJ_ROW(DialogSeconds, K, V(0), V(0)),
    OBJ_ROW(TeleportTick, K, V(0), V(0)),
    OBJ_ROW(Teleport, K, K, K),
    OBJ_ROW(KillerType, K, K, K),
    OBJ_ROW(DieRegen, K, V(0), V(0)),
    OBJ_ROW(RegenOk, K, V(0), V(0)),
    OBJ_ROW(RegenMapNumber, K, V(0), V(0)),
    OBJ_ROW(RegenMapX, K, V(0), V(0)),
    OBJ_ROW(RegenMapY, K, V(0), V(0)),
    OBJ_ROW(DieTick, K, V(0), V(0)),
    OBJ_ROW(RegenDelay, K, V(0), V(0)),
    OBJ_ROW(PosNum, K, V(0), V(0)),
    OBJ_ROW(PosInRaklionList, K, V(0), V(0)),
    OBJ_ROW(SlowMove, K, V(0), V(0)),
    OBJ_ROW(DieCountdownKillerIsUser, K, V(0), V(0)),
    OBJ_ROW(TimedState, K, V(0), V(0)),
    OBJ_ROW(TimedStateEnd, K, V(0), V(0)),
    OBJ_ROW(LifeSeconds, K, V(0), V(0)),
    OBJ_ROW(ReflectDeath, K, V(0), V(0)),
    OBJ_ROW(ManaRegenCount, K, V(0), V(0)),
    OBJ_ROW(LifeRegenCount, K, K, K),
    OBJ_ROW(SelfDefense, K, V(-1), V(-1)),
    OBJ_ROW(SelfDefenseTime, K, V(0), V(0)),
    OBJ_ROW(LastFightTick, K, V(0), V(0)),
    OBJ_ROW(PartyNumber, K, V(-1), V(-1)),
    OBJ_ROW(FriendListState, V(0), V(0), V(0)),
    OBJ_ROW(PartyRequestPartner, K, V(-1), V(-1)),
    OBJ_ROW(LastName, K, K, K),
    OBJ_ROW(SummonIndex, K, V(-1), V(-1)),
    OBJ_ROW(KalimaGateOwner, K, K, K),
    OBJ_ROW(KalimaGateTick, K, K, K),
    OBJ_ROW(KalimaGateEnterCount, K, K, K),
    OBJ_ROW(KalimaGateExist, K, K, K),
    OBJ_ROW(KalimaGateIndex, K, K, K),
    OBJ_ROW(SkinClass, K, V(-1), V(-1)),
    OBJ_ROW(TargetNumber, K, V(-1), V(-1)),
    OBJ_ROW(TargetNpcNumber, K, V(-1), V(-1)),
    OBJ_ROW(LastTalkedNpc, K, K, K),
    OBJ_ROW(DamageMin, K, V(0), V(0)),
    OBJ_ROW(DamageMax, K, V(0), V(0)),
    OBJ_ROW(AttackRate, K, V(0), V(0)),
    OBJ_ROW(AttackSpeed, K, V(0), V(0)),
    OBJ_ROW(Defense, K, V(0), V(0)),
    OBJ_ROW(MagicDefense, K, V(0), V(0)),
    OBJ_ROW(BlockRate, K, V(0), V(0)),
    OBJ_ROW(MoveDelay, K, V(0), V(0)),
    OBJ_ROW(MoveRange, K, V(0), V(0)),
    OBJ_ROW(AttackRange, K, V(0), V(0)),
    OBJ_ROW(AttackType, K, V(0), V(0)),
    OBJ_ROW(ViewRange, K, V(0), V(0)),
    OBJ_ROW(Attribute, K, V(0), V(0)),
    OBJ_ROW(ItemDropRate, K, V(0), V(0)),
    OBJ_ROW(MoneyDropRate, K, V(0), V(0)),
    OBJ_ROW(ExtraMoneyPercent, K, K, K),
    OBJ_ROW(DevilSquareMoney, K, K, K),
    OBJ_ROW(MagicCount, K, V(0), V(0)),
    OBJ_ROW(Resistance, K, V(0), V(0)),
    OBJ_ROW(FrustumX, K, V(0), V(0)),
    OBJ_ROW(FrustumY, K, V(0), V(0)),
    OBJ_ROW(SightCount, K, V(0), V(0)),
    OBJ_ROW(WatcherCount, K, V(0), V(0)),
    OBJ_ROW(HitDamageCount, K, V(0), V(0)),
    OBJ_ROW(RequestTick, K, V(0), V(0)),
    OBJ_ROW(pTransaction, K, V(0), V(0)),
    OBJ_ROW(SkillGrant720, K, V(0), V(0)),
    OBJ_ROW(SkillGrant721, K, V(0), V(0)),
    OBJ_ROW(SkillGrant722, K, V(0), V(0)),
    OBJ_ROW(LastPotionTick, K, K, K),
    OBJ_ROW(TradeMoney, K, K, V(0)),
    OBJ_ROW(TradeOk, K, K, V(0)),
    OBJ_ROW(WarehouseSave, K, V(0), V(0)),
    OBJ_ROW(WarehouseMoney, K, K, K),
    OBJ_ROW(WarehousePW, K, V(0), V(0)),
    OBJ_ROW(WarehouseLock, K, V(255), V(255)),
    OBJ_ROW(WarehouseEmpty, K, V(0), V(0)),
    OBJ_ROW(WarehouseRequested, K, V(0), V(0)),
    OBJ_ROW(WarehouseTick, K, V(0), V(0)),
    OBJ_ROW(WarehouseCount, K, V(0), V(0)),
    OBJ_ROW(ChaosMoney, K, K, K),
    OBJ_ROW(ChaosSuccessRate, K, K, K),
    OBJ_ROW(ChaosLock, K, K, K),
    OBJ_ROW(ChaosMixRequested, K, V(0), V(0)),
    OBJ_ROW(ChaosMixCount, K, K, K),
    OBJ_ROW(ChaosMixTotal, K, K, K),
    OBJ_ROW(CastleUpgradeMark, K, V(0), V(0)),
    OBJ_ROW(ShopBuyCount, K, V(0), V(0)),
    OBJ_ROW(SavedPointMap, K, V(255), V(255)),
    OBJ_ROW(SavedPointX, K, V(0), V(0)),
    OBJ_ROW(SavedPointY, K, V(0), V(0)),
    OBJ_ROW(FirstSavedPointMap, K, V(255), V(255)),
    OBJ_ROW(FirstSavedPointX, K, K, K),
    OBJ_ROW(FirstSavedPointY, K, K, K),
    OBJ_ROW(m_Option, K, V(3), V(3)),
    OBJ_ROW(DuelRequestTarget, K, V(-1), V(-1)),
    OBJ_ROW(DuelRequestedBy, K, V(-1), V(-1)),
    OBJ_ROW(DuelPartner, K, V(-1), V(-1)),
    OBJ_ROW(DuelScore, K, V(0), V(0)),
    OBJ_ROW(DuelStartTick, K, K, K),
    OBJ_ROW(ClassQuest, K, V(255), V(255)),
    OBJ_ROW(QuestStateListSent, K, V(0), V(0)),
    OBJ_ROW(QuestMonsterKill.Loaded, K, V(0), V(0)),
    OBJ_ROW(QuestMonsterKill.QuestIndex, K, V(-1), V(-1)),
    OBJ_ROW(QuestMonsterKill.Slot, K, V(-1), V(-1)),
    OBJ_ROW(EventEntryIndex, K, V(-1), V(-1)),
    OBJ_ROW(ClassVitalityValue, K, V(0), V(0)),
    OBJ_ROW(DieCountdown, K, V(0), V(0)),
    OBJ_ROW(MoveProtectSeconds, K, V(0), V(0)),
    OBJ_ROW(IsInHerd, K, V(0), V(0)),
    OBJ_ROW(ActionFlags, K, V(0), V(0)),
    OBJ_ROW(MoodCounter, K, V(0), V(0)),
    OBJ_ROW(SecondTargetIndex, K, V(-1), V(-1)),
    OBJ_ROW(ActionDelay, K, V(0), V(0)),
    OBJ_ROW(ExtraActionDelay, K, V(0), V(0)),
    OBJ_ROW(MonsterActionTick, K, V(0), V(0)),
    OBJ_ROW(PauseTicks, K, V(0), V(0)),
    OBJ_ROW(MoveTargetX, K, V(0), V(0)),
    OBJ_ROW(MoveTargetY, K, V(0), V(0)),
    OBJ_ROW(BaseHP, K, V(0), V(0)),
    OBJ_ROW(IsAggressive, K, V(0), V(0)),
    OBJ_ROW(BossPhase, K, V(0), V(0)),
    OBJ_ROW(EscortIndex, K, V(-1), V(-1)),
    OBJ_ROW(KundunRefillCount, K, V(0), V(0)),
    OBJ_ROW(CsNpcType, K, V(0), V(0)),
    OBJ_ROW(AIState, K, V(0), V(0)),
    OBJ_ROW(AIGroupNumber, K, V(0), V(0)),
    OBJ_ROW(AIGroupGuid, K, V(-1), V(-1)),
    OBJ_ROW(AIRegenType, K, V(0), V(0)),
    OBJ_ROW(AILastTransitionTick, K, V(0), V(0)),
    OBJ_ROW(AITransitionDelay, K, V(0), V(0)),
    OBJ_ROW(AILastUnitTick, K, V(0), V(0)),
    OBJ_ROW(PathStartTick, K, K, K),
    OBJ_ROW(PathEndX, K, K, K),
    OBJ_ROW(PathEndY, K, K, K),
    OBJ_ROW(PathOriginX, K, K, K),
    OBJ_ROW(PathOriginY, K, K, K),
    OBJ_ROW(DirFrustumX, K, K, K),
    OBJ_ROW(DirFrustumY, K, K, K),
    OBJ_ROW(m_bMapSvrMoveQuit, K, V(0), V(0)),
    OBJ_ROW(MapServerMoveRequested, K, V(0), V(0)),
    OBJ_ROW(MapServerLeaveTick, K, V(0), V(0)),
    OBJ_ROW(MapServerMoveServerCode, K, K, K),
    OBJ_ROW(MapServerMoveMap, K, K, K),
    OBJ_ROW(MapServerMoveX, K, K, K),
    OBJ_ROW(MapServerMoveY, K, K, K),
    OBJ_ROW(MapServerMoveFlag, K, K, K),
    OBJ_ROW(MapServerMoveSaved, K, K, K),
    OBJ_ROW(MapServerMoveArrivedByte, K, K, K),
    OBJ_ROW(MapServerPreferredCode, K, K, K),
    OBJ_ROW(CastleGateState, K, V(0), V(0)),
    OBJ_ROW(KillCounter, K, K, K),
    OBJ_ROW(BasicAI, K, V(0), V(0)),
    OBJ_ROW(CurrentAI, K, V(0), V(0)),
    OBJ_ROW(SecondTick, K, V(0), V(0)),
    OBJ_ROW(RecuperationTick, K, V(0), V(0)),
    OBJ_ROW(SpecialPotionFlag, K, V(0), V(0)),
    OBJ_ROW(SpecialPotionSeconds, K, V(0), V(0)),
    OBJ_ROW(DelayedMoveCountdown, K, V(0), V(0)),
    OBJ_ROW(DelayedMoveMap, K, V(0), V(0)),
    OBJ_ROW(DelayedMoveX, K, V(0), V(0)),
    OBJ_ROW(DelayedMoveY, K, V(0), V(0)),
    OBJ_ROW(Blinded, K, V(0), V(0)),
    OBJ_ROW(ElementNumber, K, K, K),
    OBJ_ROW(ElementValues[0], K, V(0), V(0)),
    OBJ_ROW(ElementValues[1], K, V(0), V(0)),
    OBJ_ROW(ElementValues[2], K, K, K),
    OBJ_ROW(ElementValues[6], K, K, K),
    OBJ_ROW(ElementPair, K, V(0), V(0)),
    OBJ_ROW(ElementOne, K, V(1), V(1)),
    OBJ_ROW(PentagramProcTick, K, K, K),
    OBJ_ROW(SpecialKind, K, V(0), V(0)),
    OBJ_ROW(DeleteOnDeath, K, V(0), V(0)),
    OBJ_ROW(DelayedQueueFullLogged, K, K, K),
    OBJ_ROW(SpawnTick, K, V(0), V(0)),
    OBJ_ROW(SpawnTickLong, K, V(0), V(0)),
    OBJ_ROW(SummonerDBNumber, K, K, K),
    OBJ_ROW(SummonFlag, K, K, K),
    OBJ_ROW(IllusionTempleSlot, K, V(-1), V(-1)),
    OBJ_ROW(TournamentIndex, K, V(-1), V(-1)),
    OBJ_ROW(EventByte, K, V(0), V(0)),
    OBJ_ROW(DevilSquareScore, K, V(0), V(0)),
    OBJ_ROW(DevilSquareExp, K, V(0), V(0)),
    OBJ_ROW(DevilSquareZen, K, V(0), V(0)),
    OBJ_ROW(DsnIndex, K, V(-1), V(-1)),
    OBJ_ROW(CompanionCodes, K, V(-1), V(-1)),
    OBJ_ROW(RidePetSlot, K, V(0), V(0)),
    OBJ_ROW(RidePetBuffCode, K, V(-1), V(-1)),
    OBJ_ROW(CompanionLevels, K, K, V(0)),
    OBJ_ROW(CompanionLastSent, K, K, V(255)),
    OBJ_ROW(ShownCompanion, K, K, V(65535)),
    OBJ_ROW(PexiInventoryLoaded, K, K, V(0)),
    OBJ_ROW(PexiConditionLoaded, K, K, V(0)),
    OBJ_ROW(PexiMinuteTick, K, K, V(0)),
    OBJ_ROW(EventInventoryLoaded, K, K, V(0)),
    OBJ_ROW(CompanionPeriodIndex, K, V(-1), V(-1)),
    OBJ_ROW(EvolutionOwner, K, V(-1), V(-1)),
    OBJ_ROW(OffTrade, K, V(0), V(0)),
    OBJ_ROW(OffTradeSeconds, K, V(0), V(0)),
    OBJ_ROW(OffTradeZen, V(0), V(0), V(0)),
    OBJ_ROW(OffTradeQuellC, V(0), V(0), V(0)),
    OBJ_ROW(OffTradeDuziriPoint, V(0), V(0), V(0)),
    OBJ_ROW(OffTradeRuud, V(0), V(0), V(0)),
    OBJ_ROW(OffTradeJewelDeliveries, K, V(0), V(0)),
    OBJ_ROW(GrandResets, K, V(0), V(0)),
    OBJ_ROW(EventEntryStates, K, V(0), V(0)),
    OBJ_ROW(DarkSpiritSlot, K, V(0), V(0)),
    OBJ_ROW(LifeRegenBonus, K, K, V(0)),
    OBJ_ROW(ManaRegenBonus, K, K, V(0)),
    OBJ_ROW(HarmonyRest, K, K, V(0)),
    OBJ_ROW(HuntingRecordWindow, K, V(0), V(0)),
    OBJ_ROW(HuntingRecordOpen, K, V(255), V(255)),
    OBJ_ROW(OnlineQuellSeconds, K, V(0), V(0)),
    OBJ_ROW(OnlineDuziriSeconds, K, V(0), V(0)),
    OBJ_ROW(OnlineRuudSeconds, K, V(0), V(0)),
    OBJ_ROW(CustomQuestSeconds, K, V(0), V(0)),
    OBJ_ROW(BuffFieldIndex, K, V(-1), V(-1)),
    OBJ_ROW(DoppelgangerRoom, K, V(-1), V(-1)),
    OBJ_ROW(DoppelgangerSlot, K, V(-1), V(-1)),
    OBJ_ROW(InventoryExpansion, K, V(0), V(0)),
    OBJ_ROW(ArmorWearMargin, K, K, K),
    OBJ_ROW(JewelryWearMargin, K, K, K),
    OBJ_ROW(WarehouseExpansion, K, V(0), V(0)),
    OBJ_ROW(WarehouseOpen, K, V(0), V(0)),
    OBJ_ROW(OffLevel, K, V(0), V(0)),
    OBJ_ROW(OffLevelCountdown, K, V(0), V(0)),
    OBJ_ROW(BossZoneSeconds, K, V(0), V(0)),
    OBJ_ROW(LifeRegenPercentBonus, K, K, V(0)),
    OBJ_ROW(ManaRegenPercentBonus, K, K, V(0)),
    OBJ_ROW(BPRegenPercentBonus, K, K, V(0)),
    OBJ_ROW(ShieldRegenPercentBonus, K, K, V(0)),
    OBJ_ROW(ManaCostReduction, K, K, V(0)),
    OBJ_ROW(GuardianPetWearValue, K, K, K),
    OBJ_ROW(MasterStrengthBonus, K, K, V(0)),
    OBJ_ROW(MasterDexterityBonus, K, K, V(0)),
    OBJ_ROW(MasterVitalityBonus, K, K, V(0)),
    OBJ_ROW(MasterEnergyBonus, K, K, V(0)),
    OBJ_ROW(MasterLeadershipBonus, K, K, V(0)),
    OBJ_ROW(LifeRegenBonus2, K, V(0), V(0)),
    OBJ_ROW(ManaRegenBonus2, K, V(0), V(0)),
    OBJ_ROW(BPCostIncrease, K, V(0), V(0)),
    OBJ_ROW(ManaShieldManaRate, K, V(0), V(0)),
    OBJ_ROW(ManaShieldDefenseRate, K, V(0), V(0)),
    OBJ_ROW(CriticalBuffExtraValue, K, V(0), V(0)),
    OBJ_ROW(BuffChanceRate, K, V(0), V(0)),
    OBJ_ROW(AttackDamageBonus, K, V(0), V(0)),
    OBJ_ROW(ManaShieldPercent, K, V(0), V(0)),
    OBJ_ROW(PvPDamageBonus, K, V(0), V(0)),
    OBJ_ROW(AttackDamageLeft, K, V(0), V(0)),
    OBJ_ROW(AttackDamageRight, K, V(0), V(0)),
    OBJ_ROW(MoveDelayTime, K, V(0), V(0)),
    OBJ_ROW(MoveDelayFlag, K, V(0), V(0)),
    OBJ_ROW(PentagramOptionCount, K, V(0), V(0)),
    OBJ_ROW(CircleShieldRate, K, V(0), V(0)),
    OBJ_ROW(BotBuffUser, K, V(-1), V(-1)),
    OBJ_ROW(BotId, K, V(-1), V(-1)),
    OBJ_ROW(LastSkillByte, K, V(0), V(0)),
    OBJ_ROW(LastSkillTick, K, V(0), V(0)),
    OBJ_ROW(LastDispatchedSkill, K, V(0), V(0)),
    OBJ_ROW(ShieldDefenseUntil, K, V(0), V(0)),
    OBJ_ROW(LastMagicCastTick, K, V(0), V(0)),
    OBJ_ROW(MagicFastSum, K, V(0), V(0)),
    OBJ_ROW(MagicFastCount, K, V(0), V(0)),
    OBJ_ROW(ClassStageFlags, K, K, K),
    OBJ_ROW(MarryName, K, K, K),
    OBJ_ROW(Married, K, K, K),
    OBJ_ROW(MarryRequested, K, K, K),
    OBJ_ROW(MarryRequestIndex, K, K, K),
    OBJ_ROW(MarryRequestTime, K, K, K),
    OBJ_ROW(MarryRequestName, K, K, K),
    OBJ_ROW(WinDuels, K, K, K),
    OBJ_ROW(LoseDuels, K, K, K),
    OBJ_ROW(PlayGuide, K, K, K),
    OBJ_ROW(GrandResetBonus, K, K, K),
    OBJ_ROW(CustomQuestStep, K, K, K),
    OBJ_ROW(CustomQuestActive, K, V(0), V(0)),
    OBJ_ROW(CustomQuestMonster, K, V(-1), V(-1)),
    OBJ_ROW(CustomQuestKillsLeft, K, V(-1), V(-1)),
    OBJ_ROW(GiftItemFlag, K, K, K),
    OBJ_ROW(AutoReset, K, K, K),
    OBJ_ROW(DailyQuestNumber, K, K, K),
    OBJ_ROW(DailyQuestState, K, K, K),
    OBJ_ROW(DailyQuestKills, K, K, K),
    OBJ_ROW(GMAuthorityMask, K, K, K),
    OBJ_ROW(GMDaysLeft, K, K, K),
    OBJ_ROW(PlayTimeLoaded, K, K, K),
    OBJ_ROW(PlayTimeTick, K, K, K),
    OBJ_ROW(PlayTime, K, K, K),
    OBJ_ROW(PlayTimeUnsaved, K, K, K),
    OBJ_ROW(PlayTimeGrade, K, K, K),
    OBJ_ROW(EventChipCount, K, V(0), V(0)),
    OBJ_ROW(LottoNumber, K, V(0), V(0)),
    OBJ_ROW(EventStoneCount, K, V(0), V(0)),
    OBJ_ROW(EventChipBusy, K, V(0), V(0)),
    OBJ_ROW(EventChipWindow, K, V(0), V(0)),
    OBJ_ROW(EventChipNpc, K, V(-1), V(-1)),
    OBJ_ROW(CashShopPointPending, K, V(0), V(0)),
    OBJ_ROW(CashShopBuyPending, K, V(0), V(0)),
    OBJ_ROW(CashShopListPending, K, V(0), V(0)),
    OBJ_ROW(CashShopUsePending, K, V(0), V(0)),
    OBJ_ROW(LuckyCoinCountPending, K, V(0), V(0)),
    OBJ_ROW(LuckyCoinPending, K, V(0), V(0)),
    OBJ_ROW(DevilSquareInvitation, K, V(0), V(0)),
    OBJ_ROW(GuildWarMark, K, K, K),
    OBJ_ROW(UnionRequestTick, K, K, K),
    OBJ_ROW(BuffFieldOwner, K, K, K),
    OBJ_ROW(AutoAttackOn, K, V(0), V(0)),
    OBJ_ROW(AutoAttackTicksLeft, K, V(0), V(0)),
    OBJ_ROW(AutoAttackSkill, K, V(0), V(0)),
    OBJ_ROW(AutoAttackLastTick, K, V(0), V(0)),
    OBJ_ROW(AutoBuffLastTick, K, V(0), V(0)),
    OBJ_ROW(MacroActive, K, V(0), V(0)),
    OBJ_ROW(AttackMode, K, V(0), V(0)),
    OBJ_ROW(CastleSide, K, V(0), V(0)),
    OBJ_ROW(CrywolfMVPScore, K, V(0), V(0)),
    OBJ_ROW(CastleInvolved, K, V(0), V(0)),
    OBJ_ROW(CrownAccessTime, K, V(0), V(0)),
    OBJ_ROW(LifeStoneCount, K, V(0), V(0)),
    OBJ_ROW(CsGateLeverIndex, K, V(-1), V(-1)),
    OBJ_ROW(CsNpcDefenseLevel, K, V(0), V(0)),
    OBJ_ROW(CsNpcRecoveryLevel, K, V(0), V(0)),
    OBJ_ROW(CsNpcKey, K, V(0), V(0)),
    OBJ_ROW(SiegeWeaponHits, K, K, K),
    OBJ_ROW(SiegeWeaponUser, K, V(-1), V(-1)),
    OBJ_ROW(OutlawWarnedUser, K, V(-1), V(-1)),
    OBJ_ROW(SiegeWeaponUserState, K, V(0), V(0)),
    OBJ_ROW(LifeStoneSeconds, K, V(0), V(0)),
    OBJ_ROW(LifeStoneStage, K, V(0), V(0)),
    OBJ_ROW(AttackCount, K, V(0), V(0)),
    OBJ_ROW(DelayLevel, K, V(0), V(0)),
    OBJ_ROW(DuelActivityTick, K, V(0), V(0)),
    OBJ_ROW(EvadeCount, K, V(0), V(0)),
    OBJ_ROW(EventMonsterFlag, K, V(0), V(0)),
    OBJ_ROW(SiegeHitCounter, K, V(0), V(0)),
    OBJ_ROW(ElementDefenseMod, K, V(0), V(0)),
    OBJ_ROW(ElementDefenseModTime, K, V(0), V(0)),
    OBJ_ROW(ElementImmuneSkill, K, V(0), V(0)),
    OBJ_ROW(ElementImmuneSkillTime, K, V(0), V(0)),
    OBJ_ROW(ElementInvincibleTime, K, V(0), V(0)),
    OBJ_ROW(ElementAttackMod, K, V(0), V(0)),
    OBJ_ROW(ElementAttackModTime, K, V(0), V(0)),
    OBJ_ROW(ElementLifeChange, K, V(0), V(0)),
    OBJ_ROW(ElementLifeChangeMode, K, V(0), V(0)),
    OBJ_ROW(ElementLifeChangeTime, K, V(0), V(0)),
    OBJ_ROW(PlusStatQuestClear, K, V(0), V(0)),
    OBJ_ROW(EventMapPoints, K, K, K),
    OBJ_ROW(EnterCount.Loaded, K, K, K),
    OBJ_ROW(EnterCount.Doppelganger, K, K, K),
    OBJ_ROW(EnterCount.BloodCastle, K, K, K),
    OBJ_ROW(EnterCount.ChaosCastle, K, K, K),
    OBJ_ROW(EnterCount.DevilSquare, K, K, K),
    OBJ_ROW(EnterCount.ImperialGuardian, K, K, K),
    OBJ_ROW(EnterCount.IllusionTemple, K, K, K),
    OBJ_ROW(EnterCount.Spare, K, K, K),
    OBJ_ROW(LifeOnKillFactor, K, K, K),
    OBJ_ROW(ManaOnKillFactor, K, K, K),
    OBJ_ROW(ShieldOnKillFactor, K, K, K),
    OBJ_ROW(ImperialGuardianZone, K, V(-1), V(-1)),
    OBJ_ROW(Buffs[0].BuffIndex, K, V(0), V(0)),
    OBJ_ROW(Buffs[0].Value1, K, V(0), V(0)),
    OBJ_ROW(Buffs[0].StartTick, K, V(0), V(0)),
    OBJ_ROW(Buffs[MAX_BUFF_SLOT - 1].Value2, K, V(0), V(0)),
    OBJ_ROW(BotBuffList[0].Id, K, V(0), V(0)),
    OBJ_ROW(BotBuffList[BOT_MAX_BUFFS - 1].EffectValue, K, V(0), V(0)),
    OBJ_ROW(SocketOptionList[0].Kind, K, K, V(255)),
    OBJ_ROW(SocketOptionList[0].ValueSum, K, K, V(0)),
    OBJ_ROW(SocketOptionList[MAX_SOCKET_OPTION_ENTRY - 1].Count, K, K, V(0)),
    OBJ_ROW(Item380OptionSums.Value, K, V(0), V(0)),
    OBJ_ROW(CompanionOptions[0].InfoID, K, K, V(0)),
    OBJ_ROW(CompanionOptions[0].Condition, K, K, V(0)),
    OBJ_ROW(CompanionOptions[1].Target, K, K, V(-1)),
    OBJ_ROW(CompanionOptions[1].Progress, K, K, V(0)),
    OBJ_ROW(MasterEffects.BowDamageMin, K, K, V(0)),
    OBJ_ROW(MasterEffects.WeaponValues, K, K, V(0)),
    OBJ_ROW(MasterEffects.DarkHorseEnduranceBonus, K, K, V(0)),
    OBJ_ROW(AttackFigures.DamageAddValue, K, V(0), V(0)),
    OBJ_ROW(AttackFigures.ElementSkillBonus, K, V(0), V(0)),
    OBJ_ROW(AttackFigures.LastRollLeft, K, V(0), V(0)),
    OBJ_ROW(Pentagram.DamageFlag, K, V(0), V(0)),
    OBJ_ROW(Pentagram.AttackKind[1].Value, K, V(0), V(0)),
    OBJ_ROW(Pentagram.PunishPercent, K, V(0), V(0)),
    OBJ_ROW(PentagramErrtels.MainAttribute, K, K, K),
    OBJ_ROW(PentagramErrtels.Value, K, K, K),
    OBJ_ROW(PentagramErrtels.ManaBonus, K, K, K),
};

// What gObjResetClientHandlerFields leaves in the player's user record.
const UserRow kUserRows[] = {
    USER_ROW(IpAddress, K),
    USER_ROW(MachineID, K),
    USER_ROW(GuildNumber, K),
    USER_ROW(GuildName, K),
    USER_ROW(ListedServerCode, K),
    USER_ROW(Resets, K),
    USER_ROW(VipType, K),
    USER_ROW(VipNight, K),
    USER_ROW(LastManStandingEntry, K),
    USER_ROW(LastManStandingRoom, K),
    USER_ROW(KanturuInBattle, K),
    USER_ROW(KnockBackTick, K),
    USER_ROW(QuellC, K),
    USER_ROW(QuellP, K),
    USER_ROW(DuziriPoint, K),
    USER_ROW(BotId, K),
    USER_ROW(SerialCheckFailed, K),
    USER_ROW(ElfAttackBuffBonus, K),
    USER_ROW(ElfDefenseBuffBonus, K),
    USER_ROW(BPRegenBonus, K),
    USER_ROW(PersonalCode, K),
    USER_ROW(AccountUnlocked, K),
    USER_ROW(SecurityCode, K),
    USER_ROW(LoginRandom, K),
    USER_ROW(GensInfluence, K),
    USER_ROW(GensRegistered, K),
    USER_ROW(GensRanking, K),
    USER_ROW(GensClass, K),
    USER_ROW(ContributePoint, K),
    USER_ROW(KillListName, K),
    USER_ROW(KillListCount, K),
    USER_ROW(KillListNext, K),
    USER_ROW(KillListTime, K),
    USER_ROW(MiningFlag, K),
    USER_ROW(HelperStage, K),
    USER_ROW(HelperMinutes, K),
    USER_ROW(HelperLastTick, K),
    USER_ROW(EnterTick, K),
    USER_ROW(BagBuffItemPos, K),
    USER_ROW(QuestDataLoaded, K),
    USER_ROW(CustomQuestLoaded, K),
    USER_ROW(LuckyItemsLoaded, K),
    USER_ROW(GensKillListLoaded, K),
    USER_ROW(OptionDataUnread, K),
    USER_ROW(HelperDataUnread, K),
    USER_ROW(PentagramMixLock, K),
    USER_ROW(PentagramBusy, K),
    USER_ROW(LogoutByte1, K),
    USER_ROW(BattleCoreValue, K),
    USER_ROW(BattleCoreWindow, K),
    USER_ROW(BattleCoreName, K),
    USER_ROW(Ruud, K),
    USER_ROW(AttackSuccessRatePvM, K),
    USER_ROW(AttackSuccessRatePvP, K),
    USER_ROW(DefenseSuccessRatePvP, K),
    USER_ROW(DexterityChangeTick, K),
    USER_ROW(RavenSuppressed, K),
    USER_ROW(SetDamage, K),
    USER_ROW(SetDamageMin, K),
    USER_ROW(SetDamageMax, K),
    USER_ROW(SetMagicPercent, K),
    USER_ROW(SetMagic, K),
    USER_ROW(SetDefense, K),
    USER_ROW(SetOption168, K),
    USER_ROW(SocketSum26, K),
    USER_ROW(SetShieldDefense, K),
    USER_ROW(SetOption190, K),
    USER_ROW(DefensePercent, K),
    USER_ROW(ExtraDamage, K),
    USER_ROW(SocketSum12, K),
    USER_ROW(SwearCount, V(0)),
    USER_ROW(PostTick, K),
    USER_ROW(WarehouseSwitchTick, K),
    USER_ROW(WarehouseSwitching, K),
    USER_ROW(WarehouseByCommand, K),
    USER_ROW(BattleCoreServerCode, V(0)),
    USER_ROW(EnableUseChangeSkin, V(0)),
    USER_ROW(CharTransferInProgress, K),
    USER_ROW(XMasVisitCount, V(0)),
    USER_ROW(StatChangeTick, V(0)),
    USER_ROW(AgilityReportTick, V(0)),
    USER_ROW(SpeedHackStrikes, V(0)),
    USER_ROW(AntiHackExempt, V(0)),
    USER_ROW(RecvHeaderTick, V(0)),
    USER_ROW(HitHackCursor, V(0)),
    USER_ROW(HitHackRingA, V(0)),
    USER_ROW(HitHackRingB, V(0)),
    USER_ROW(HitHackTick, V(0)),
    USER_ROW(RageTargetCount, V(0)),
    USER_ROW(RageTargets, V(10000)),
    USER_ROW(PartyPositionDisplay, V(0)),
    USER_ROW(PartyPasswordOn, K),
    USER_ROW(PartyPassword, K),
    USER_ROW(PartyPasswordBlock, K),
    USER_ROW(RestoreListLoaded, K),
    USER_ROW(RestoreWindowOpen, K),
    USER_ROW(RestoreRequestBusy, K),
    USER_ROW(VuziruvCaseLoaded, K),
    USER_ROW(BattlefieldRegistered, K),
    USER_ROW(GuildStatus, V(-1)),
    USER_ROW(PartyMatchingRegistered, V(0)),
    USER_ROW(PartyMatchingLeader, V(0)),
    USER_ROW(PartyMatchingNumber, V(-1)),
    USER_ROW(PartyMatchingCount, V(0)),
    USER_ROW(GuildMatchingState, V(0)),
    USER_ROW(LastGateUsed, K),
    USER_ROW(GensAttackTick, K),
    USER_ROW(GuildRelationVersion, K),
    USER_ROW(LastCastTime, K),
    USER_ROW(FastCastCount, K),
    USER_ROW(BPCostReduction2, K),
};

class SlotResetTest : public SmallObjectTableTest<2, 1, 2>
{
protected:
    static constexpr int kMonster = 0;
    static constexpr int kUser = kFirstUser;

    void SetUp() override
    {
        SmallObjectTableTest::SetUp();
        platform::SetTickCountForTest(kNow);
    }
    void TearDown() override
    {
        platform::SetTickCountForTest(std::nullopt);
        SmallObjectTableTest::TearDown();
    }

    // Fills every plain field of the slot (and of its user record) with the pattern.
    static OBJECT_DATA& Filled(int index, uint16_t type)
    {
        OBJECT_DATA& o = gObj[index];
        o.Type = type;
        for (const ObjectRow& row : kObjectRows)
            row.fill(o);
        if (o.lpUserData != nullptr)
        {
            for (const UserRow& row : kUserRows)
                row.fill(*o.lpUserData);
            // A player's slot, not a bot's, and one whose boxes go.
            o.lpUserData->IsBot = 0;
            o.lpUserData->KeepBoxes = 0;
        }
        return o;
    }

    template <class Row, class Record>
    static void Check(const Row* rows, size_t count, Expect Row::*column, const Record& record)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const Row& row = rows[i];
            const Expect expect = row.*column;
            EXPECT_TRUE(row.holds(record, expect))
                << row.name << " holds " << row.show(record) << ", not "
                << (expect.kept ? std::string("K") : "V(" + std::to_string(static_cast<double>(expect.value)) + ")");
        }
    }
};
} // namespace


TEST_F(SlotResetTest, TheClientHandlerResetWritesItsFieldsOfBothRecordsAndKeepsTheRest)
{
    OBJECT_DATA& o = Filled(kUser, OBJ_USER);
    gObjResetClientHandlerFields(o);
    Check(kObjectRows, std::size(kObjectRows), &ObjectRow::handler, o);
    Check(kUserRows, std::size(kUserRows), &UserRow::handler, *o.lpUserData);
}

TEST_F(SlotResetTest, AMonsterSlotsResetWritesItsFieldsAndKeepsTheRest)
{
    OBJECT_DATA& o = Filled(kMonster, OBJ_MONSTER);
    gObjResetRecord(kMonster);
    Check(kObjectRows, std::size(kObjectRows), &ObjectRow::monster, o);
}

TEST_F(SlotResetTest, APlayersSlotResetWritesItsFieldsAndKeepsTheRest)
{
    OBJECT_DATA& o = Filled(kUser, OBJ_USER);
    gObjResetRecord(kUser);
    Check(kObjectRows, std::size(kObjectRows), &ObjectRow::user, o);
    EXPECT_EQ(o.Type, OBJ_USER);
}

TEST_F(SlotResetTest, TheRecordResetPointsTheBoxesAtTheirFirstCopiesDropsItsLinksAndKeepsItsStorage)
{
    OBJECT_DATA& o = Filled(kUser, OBJ_USER);
    const USER_DATA* user = o.lpUserData;
    const CMagicInf* magic = o.Magic;
    const VIEWPORT_ENTRY* sight = o.SightList;
    const HitDamageEntry* hits = o.HitDamage;
    CItem* trade = o.pTrade;
    CItem* warehouse = o.pWarehouse;
    const ErrtelRecord* errtel = o.ErrtelTable2;
    o.pInventory = o.Inventory2;
    o.pInventoryMap = o.InventoryMap2;
    o.pPexiInventory = o.PexiInventory2;
    o.pEventInventory = o.EventInventory2;
    o.pEventInventoryMap = o.EventInventoryMap2;
    o.pTransaction = 1;
    o.DieCountdownKiller = o.LastAttacker = &gObj[kMonster];
    o.Herd = &gObj[kMonster];
    o.LifeStoneGuild = reinterpret_cast<GUILD_DATA*>(&gObj[kMonster]);
    o.m_IfState = {1, 2, 3, 4};
    gObjResetRecord(kUser);

    EXPECT_EQ(o.pInventory, o.Inventory1);
    EXPECT_EQ(o.pInventoryMap, o.InventoryMap1);
    EXPECT_EQ(o.pPexiInventory, o.PexiInventory1);
    EXPECT_EQ(o.pEventInventory, o.EventInventory1);
    EXPECT_EQ(o.pEventInventoryMap, o.EventInventoryMap1);
    EXPECT_EQ(o.pTransaction, 0);
    EXPECT_EQ(o.DieCountdownKiller, nullptr);
    EXPECT_EQ(o.LastAttacker, nullptr);
    EXPECT_EQ(o.Herd, nullptr);
    EXPECT_EQ(o.LifeStoneGuild, nullptr);
    EXPECT_EQ(o.m_IfState.use, 0u);
    EXPECT_EQ(o.m_IfState.state, 15u);
    EXPECT_EQ(o.m_IfState.type, 1023u);
    EXPECT_EQ(o.m_IfState.spare, 0u);
    EXPECT_EQ(o.lpUserData, user);
    EXPECT_EQ(o.Magic, magic);
    EXPECT_EQ(o.SightList, sight);
    EXPECT_EQ(o.HitDamage, hits);
    EXPECT_EQ(o.pTrade, trade);
    EXPECT_EQ(o.pWarehouse, warehouse);
    EXPECT_EQ(o.ErrtelTable2, errtel);
}

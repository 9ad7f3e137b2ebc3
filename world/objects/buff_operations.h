#pragma once
// The buffs of an object: adding (one buff per replacement group, the immunity rules), removing, the
// per-second upkeep and the 500 ms damage tick, the clearing rules, the read-only queries of the combat and
// skill code, and the client message of a buff change.
#include <cstdint>

struct OBJECT_DATA;
struct PeriodBuffInfo;

// Operations of the client buff message.
constexpr uint8_t BUFF_OP_ADDED = 0;
constexpr uint8_t BUFF_OP_REMOVED = 1;
constexpr uint8_t BUFF_OP_REPLACED = 2;

// The slot level: no messages, no buff count.
class CBuffEffectSlot
{
public:
    virtual ~CBuffEffectSlot() = default;

    static constexpr int kRefused = -1;   // no object, not in play, or no buff-table row
    static constexpr int kSlotsFull = -2; // 32 buffs held, none of the new buff's group

    // The number of the buff of the same group that was replaced (0 none), or one of the two refusals.
    int AddSlot(OBJECT_DATA* obj, int buffIndex, int effectType1, int effectType2, int value1, int value2,
                int duration);
    // 1 when a slot held the buff (its effects reverted, the later slots moved down), else 0.
    int RemoveSlot(OBJECT_DATA* obj, int buffIndex);
    // The buffs whose table clear type is this one (type 1: every buff), removed without messages.
    int ClearSlotsByClearType(OBJECT_DATA* obj, int clearType);
};

extern CBuffEffectSlot gBuffEffectSlot;

// True while the buff is active (whatever the object's state).
bool gObjHasBuffEffect(OBJECT_DATA* obj, int buffIndex);
// True when the object in play holds the buff with a first value above the threshold or a second above 0.
bool gObjHasBuffWithValue(OBJECT_DATA* obj, int buffIndex, int threshold);
// The two values of the active buff (value2 may be null); false (values untouched) when absent or not in play.
bool gObjGetBuffEffectValue(OBJECT_DATA* obj, int buffIndex, int* value1, int* value2);
// The sum of every effect value of that type over the filled slots; 0 unless the object is in play.
int gObjGetTotalBuffEffectValue(OBJECT_DATA* obj, int effectType);
// The numbers of the active buffs in slot order (at most 32) into list; their count, or -1 for no object or
// an object not in play.
int gObjGetActiveBuffList(OBJECT_DATA* obj, uint8_t* list);

// The buffs whose add or removal makes the statistics recalculation run.
bool IsCalcCharacterBuff(int buffIndex);
// The evasion and boss immunities.
bool gObjCanReceiveBuff(OBJECT_DATA* obj, int buffIndex);

// Adds a buff (a buff of the same group is replaced and reported with replacedNoticeValue); a caster of -1
// records none. False when refused, also when all 32 slots hold buffs of other groups.
bool gObjAddBuffEffect(OBJECT_DATA* obj, int buffIndex, int effectType1, int value1, int effectType2, int value2,
                       int duration, int replacedNoticeValue, int casterIndex);
// The buff with the effects and duration of the item its table row names.
bool gObjAddBuffEffectFromItem(OBJECT_DATA* obj, int buffIndex);
// A buff from a period record, lasting the given seconds.
bool gObjAddPeriodBuffEffect(OBJECT_DATA* obj, const PeriodBuffInfo* record, int seconds);
// The buff of a time-limited item.
bool gObjAddPeriodItemBuffEffect(OBJECT_DATA* obj, int itemCode, int seconds);
// The buff on every user in play on the centre's map within 9 cells; counter grows by one per user. Answers 1.
int gObjAddBuffToUsersAround(OBJECT_DATA* centre, int& counter, int buffIndex, int effectType1, int value1,
                             int effectType2, int value2, int duration);

// Removes the buff and sends the state; false when the object, the buff's row or the buff is missing.
bool gObjRemoveBuffEffect(OBJECT_DATA* obj, int buffIndex);
// Buff 18 of an object that attacks.
void gObjRemoveAttackBreakBuff(int index);
// 2 every buff, 5, 6 (respawn: all but the kept set) and 7 their lists, other types the buffs of that clear
// type without messages. False for a missing object.
bool gObjRemoveBuffsByClearType(OBJECT_DATA* obj, int clearType);
// Removes the earliest-added buff whose table type is 1.
void gObjRemoveOldestTypeOneBuff(OBJECT_DATA* obj);
// One hit's countdown of buff 57; true when the object holds it.
bool gObjCountDownBuff57(OBJECT_DATA* obj);
// The per-second upkeep: periodic damage, durations counted down, expired buffs removed.
void gObjCheckBuffEffectList(OBJECT_DATA* obj);
// The 500 ms damage of effect type 90.
void gObjApplyBuffTickEffects(OBJECT_DATA* obj);

// The pool group of effect types {4, 5, 9-13, 24, 66, 67, 70, 71}: taken back and applied again.
void gObjRevertBuffPoolEffects(OBJECT_DATA* obj);
void gObjReapplyBuffPoolEffects(OBJECT_DATA* obj);
// Every effect of any other type onto the figures.
void gObjApplyBuffFigureEffects(OBJECT_DATA* obj);

// C1 20 2D to the object when it is a user, then the viewport's buff state, the figures and the party list.
void GCBuffEffectStateSend(OBJECT_DATA* obj, int buffIndex, uint8_t operation, uint16_t groupWord,
                           uint16_t effectWord, int32_t time, uint16_t valueWord);

#pragma once
// The raven of a lord: one attacker record per user slot (element k for user index first user + k), and the
// shield share of a hit between users that the raven and attack resolution share.
#include "platform/critical_section.h"
#include "world/combat/obj_base_attack.h"

#include <cstdint>

class CItem;
struct OBJECT_DATA;

constexpr int RAVEN_ITEM_CODE = 6661; // group 13, index 5

// Raven modes.
enum RavenMode : int
{
    RAVEN_MODE_REST = 0,
    RAVEN_MODE_RANDOM = 1,
    RAVEN_MODE_OWNER_TARGET = 2,
    RAVEN_MODE_COMMAND = 3,
};

#pragma pack(push, 1)
// C1 07 A7: the raven's mode and target, to the owner.
struct PMSG_RAVEN_MODE
{
    uint8_t Head[3];
    uint8_t Zero;
    uint8_t Mode;
    uint8_t TargetH;
    uint8_t TargetL;
};
static_assert(sizeof(PMSG_RAVEN_MODE) == 7);

// C1 09 A8: a raven strike shown, to the owner and his viewport.
struct PMSG_RAVEN_ATTACK
{
    uint8_t Head[3];
    uint8_t Zero;
    uint8_t Show; // 1 for strike kinds 0 and 3
    uint8_t OwnerH;
    uint8_t OwnerL;
    uint8_t TargetH;
    uint8_t TargetL;
};
static_assert(sizeof(PMSG_RAVEN_ATTACK) == 9);

// C1 10 A9: a levelling pet's level, experience and durability, to the owner.
struct PMSG_PET_ITEM_INFO
{
    uint8_t Head[3];
    uint8_t PetKind;   // 0 raven, 1 dark horse
    uint8_t Change;    // 0 update, 254 level rose, 255 level fell
    uint8_t Position;
    uint8_t Level;
    uint8_t Zero;
    uint32_t Experience; // above the level's table value, little-endian
    uint8_t Durability;
    uint8_t Rest[3];
};
static_assert(sizeof(PMSG_PET_ITEM_INFO) == 16);
#pragma pack(pop)

class CDarkSpirit : public CObjBaseAttack
{
public:
    CDarkSpirit();
    ~CDarkSpirit() override = default;
    CDarkSpirit(const CDarkSpirit&) = delete;
    CDarkSpirit& operator=(const CDarkSpirit&) = delete;

    using CObjBaseAttack::CheckHit;
    using CObjBaseAttack::CheckHitPvP;

    // Binds the raven of a lord: its eight figures from the script, owner and item (none when the item is no
    // raven with durability left).
    void Setup(int owner, CItem* raven);
    // The owner's command: mode 3 takes the target; a mode already held is not resent.
    void SetCommand(int mode, int target);
    // Whenever the owner attacks: the index becomes the raven's target.
    void SetTarget(int target);
    // An object that died or left stops being the target; a commanded raven then rests.
    void ReleaseTarget(int index);
    // Every 500 ms: a strike when one is due.
    void Tick();
    // The strike resolved 600 ms after it was shown; 1 handled, 0 refused or missed.
    int RunAttack(OBJECT_DATA* owner, OBJECT_DATA* target, int kind, int special);
    int CalcDamage(OBJECT_DATA* owner, int defense, int kind);
    int CheckHit(OBJECT_DATA* owner, OBJECT_DATA* target, int& low);
    int CheckHitPvP(OBJECT_DATA* owner, OBJECT_DATA* target);
    // The pet trainer's life repair: durability 255, told to the owner; false when the owner has no raven in
    // his raven position.
    bool RepairRaven(int owner);

    // The figures as the script gave them, for the tests.
    int DamageMin() const { return damageMin_; }
    int DamageMax() const { return damageMax_; }
    int AttackSpeed() const { return attackSpeed_; }
    int AttackRate() const { return attackRate_; }
    int Owner() const { return owner_; }
    int Target() const { return target_; }
    int Mode() const { return mode_; }
    uint32_t NextAttackTime() const { return nextAttackTime_; }

private:
    void AttackRandomTarget(OBJECT_DATA& owner);
    void AttackOwnerTarget(OBJECT_DATA& owner);
    void AttackCommandTarget(OBJECT_DATA& owner);
    void NormalAttack(OBJECT_DATA& owner, OBJECT_DATA& target);
    void SendAttack(OBJECT_DATA& owner, OBJECT_DATA& target, int kind, int special);
    // The strike kind of modes 1 and 2 (0 when no roll succeeded).
    int RollStrikeKind(OBJECT_DATA& owner);
    void SendMode();
    OBJECT_DATA* OwnerObject() const;
    bool HasLordOwner() const;
    void WearRaven(OBJECT_DATA& owner, int damage);

    int damageMin_ = 0;
    int damageMax_ = 0;
    int attackSpeed_ = 0;
    int attackRate_ = 0;
    double strikeChance1_ = 0;
    double strikeChance2_ = 0;
    int strikeChance3_ = 0;
    int ignoreDefenseChance_ = 0;
    int owner_ = -1;
    int target_ = -1;
    uint32_t nextAttackTime_ = 0;
    int mode_ = RAVEN_MODE_REST;
    CItem* item_ = nullptr;
    CriticalSection lock_;
};

// The raven records, one per user slot, made with the object table and dropped with it.
void gObjDarkSpiritAllocate(int users);
void gObjDarkSpiritFree();
// The raven of a user slot, null for an index outside the user range.
CDarkSpirit* gObjDarkSpirit(int userIndex);

// C1 10 A9 to the owner: the pet at the position (kind 0 raven, 1 dark horse), change 0, 254 or 255.
void GCPetItemInfoSend(int owner, int position, int petKind, int change);

// The part of a user-against-user hit that the target's shield takes.
int gObjGetShieldDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int damage);

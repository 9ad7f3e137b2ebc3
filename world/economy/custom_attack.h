#pragma once
// The automatic attack and offline levelling: the server plays a character that fights by itself, and keeps it
// in the world after its client has gone.
#include <cstdint>
#include <map>
#include <set>
#include <string>

struct OBJECT_DATA;
class CItem;
class CMapItem;

constexpr int OFFLEVEL_CLASS_COUNT = 8;
constexpr int OFFLEVEL_MAP_COUNT = 256;

// How the automatic attack uses a skill of its class list.
enum AutoSkillType : int
{
    AUTO_SKILL_TARGET = 0,   // the skill on one target
    AUTO_SKILL_MULTI = 1,    // the duration request on the target, then the several-targets request
    AUTO_SKILL_DURATION = 2, // the duration request on the target
};

class CCustomAttack
{
public:
    virtual ~CCustomAttack() = default;

    // "\\OfflineMode\\OfflineLevel\\OffLevel.xml"
    void LoadOffLevelling(const std::string& path);
    // "\\OfflineMode\\OfflineLevel\\MapsAdjustments.xml"
    void LoadPerMapAdjustments(const std::string& path);
    // "\\OfflineMode\\OfflineLevel\\SkillManager.xml"
    void LoadSkillList(const std::string& path);

    // The chat commands, after the VIP and map tests of the command behaviour: offline levelling, and the
    // automatic attack switch.
    void OffLevelCommand(OBJECT_DATA* user);
    void AutoAttackCommand(OBJECT_DATA* user);
    void StopAutoAttack(OBJECT_DATA* user);
    // Removes every offline character of the account (a new log-in of that account).
    void ReleaseOfflineCharacter(const char* account);
    // A map item that newly entered the viewport of a user whose automatic attack runs or who is offline.
    void CheckPickUp(int index, const CMapItem& item, int itemIndex);
    // The pick-up rules in their order: the item list, money, excellent, set and socket items.
    bool WantsPickUp(const CItem& item) const;
    // The driver, every object tick (500 ms) for each playing user.
    void Tick(OBJECT_DATA* user);

    // The first skill of the class list the user has (58 looked for as 40, 395 as 392); -1 none.
    int FindAttackSkill(const OBJECT_DATA& user) const;
    // The nearest monster of the viewport the skill may reach; -1 none.
    int FindNearestTarget(OBJECT_DATA& user, int skill) const;
    void UseSkillTarget(OBJECT_DATA& user, int target, int skill) const;
    void UseDurationSkill(OBJECT_DATA& user, int target, int skill) const;
    void UseMultiSkill(OBJECT_DATA& user, int target, int skill) const;
    void BuffParty(OBJECT_DATA& user, int skill) const;
    // The party buff onto the member, when he is alive and within the skill's reach.
    void SendSkillAttack(OBJECT_DATA& user, int skill, OBJECT_DATA& member) const;
    // Terrain bit 1 of the user's cell (outside the map reads as a wall).
    static bool InSafeZone(const OBJECT_DATA& user);
    static bool IsInSkillReach(const OBJECT_DATA& user, const OBJECT_DATA& target, int skill);

    // Per VIP type (free, then 1-4): the two commands are on; per map: refused there.
    uint8_t AutoAttackEnable[5] = {};
    uint8_t OffLevelEnable[5] = {};
    uint8_t AutoAttackDisable[OFFLEVEL_MAP_COUNT] = {};
    uint8_t OffLevelDisable[OFFLEVEL_MAP_COUNT] = {};

    uint8_t InmortalMode = 0;       // users in offline levelling cannot be hit by users
    int32_t OffLevelPShopText = 0;  // 1: an offline character shows a personal shop titled with text 610
    int32_t AutoAttackMaxTime = 0;  // minutes; 0 or less: no limit
    int32_t OfflevelMaxTime = 0;    // read and kept
    int32_t AutoBuff = 0;           // read and kept
    uint32_t AutoAttackDelay = 0;   // ms between two attacks at least
    uint32_t PotionLifeDelay = 0;   // ms since the last potion before a life potion
    uint32_t PotionManaDelay = 0;
    uint32_t AutoBuffDelay = 0;     // ms between two buff cycles
    int32_t RatePotionLife = 0;     // percent of life below which a potion is used
    int32_t RatePotionMana = 0;
    int32_t AutoAttackDecArrow = 0; // 1: arrows wear out under the automatic attack
    int32_t OffLevelDecArrow = 0;   // 1: the same in offline levelling
    bool PickUpEnable = false;      // read and kept
    int32_t PickUpZen = 0;
    int32_t PickUpExc = 0;
    int32_t PickUpAncient = 0;
    int32_t PickUpSocket = 0;
    std::set<int> PickUpItems;      // item codes always picked up
    // Per class: skill number -> AutoSkillType.
    std::map<int, int> AttackSkills[OFFLEVEL_CLASS_COUNT];

private:
    void CastBuffs(OBJECT_DATA& user) const;
    bool CastOnSelf(OBJECT_DATA& user, int skill) const;
    void DrinkPotion(OBJECT_DATA& user, uint32_t delay, double value, double maximum, int rate,
                     const int (&codes)[3]) const;
};

extern CCustomAttack g_CustomAttack;

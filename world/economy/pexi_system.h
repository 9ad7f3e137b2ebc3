#pragma once
// The companion creatures: their tables, the per-user period lists, the equip effects and conditions and
// the combat options.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CItem;

struct OBJECT_DATA;

constexpr int PEXI_INFO_COUNT = 512;
constexpr int PEXI_OPTION_ROWS = 74;
constexpr int PEXI_PERIOD_ENTRIES = 102;
constexpr int PEXI_ENERGY_ROWS = 8;
constexpr int PEXI_EXCHANGE_ROWS = 10;
constexpr int PEXI_BAG_ROWS = 20;
constexpr int PEXI_ENERGY_ITEM = 8431;         // 16,239
constexpr int PEXI_CHARGED_ENERGY_ITEM = 8432; // 16,240
constexpr uint8_t PEXI_EXPIRED_MARK = 0x10;    // in a companion's socket bonus byte

// One companion kind: its option (first ten fields, from PexiOption.xml) and its row of PexiInfo.xml.
class CPexiInfo
{
public:
    int OptionType = 0;
    int Values[6] = {};
    int ConditionType = 0;
    int ConditionValue1 = 0;
    int ConditionValue2 = 0;
    int ID = 0;
    int ItemCode = 0;
    int Type = 0;
    int Rank = 0;
    int OptionIndex = -1;
    int AddOptionType = 0;
    int AddOptionValue = 0;
    int64_t OptionStart = 0;
    int64_t OptionEnd = 0;
    int EvolutionCode = 0;
    int SkillDelayTime = 0;
    int PeriodKind = 0; // 2 days, 3 minutes, else no period; no file fills it
    int PeriodLength = 0;
};

struct PexiOptionRow
{
    int Type = 0;
    int Values[6] = {};
    int ConditionType = 0;
    int ConditionValue1 = 0;
    int ConditionValue2 = 0;
};

struct PexiEnergyRow
{
    int Rank = -1;
    int RankPoint = 0;
    int Level = -1;
    int LevelPoint = 0;
};

struct PexiExchangeRow
{
    int Cat = 0, Index = 0, InventoryCheck = 0, ItemCount = 0, ItemBagIndex = 0;
};

struct PexiBagRow
{
    int Index = 0, ItemCat = 0, ItemIndex = 0, ItemMinLevel = 0, ItemMaxLevel = 0, Skill = 0, Luck = 0, Option = 0,
        Exc = 0, PexiEvoItemCat = 0, PexiEvoItemIndex = 0, InventoryCheck = 0;
};

struct PEXI_PERIOD_ENTRY
{
    uint8_t Used = 0;
    uint16_t ItemCode = 0;
    uint64_t Serial = 0;
    uint8_t HasExpiry = 0;
    int32_t Expiry = 0;
    const CPexiInfo* Info = nullptr;
};

struct PexiPeriodList
{
    uint8_t InUse = 0;
    int32_t OwnerKey = 0;
    OBJECT_DATA* Owner = nullptr;
    char Name[11] = {};
    char AccountID[11] = {};
    PEXI_PERIOD_ENTRY Entries[PEXI_PERIOD_ENTRIES];
    // The stored records (code << 32 | serial) whose delete a period answer asked for since the list was taken.
    std::vector<uint64_t> DeletesAsked;
};

class CPexiSystem
{
public:
    CPexiSystem();
    virtual ~CPexiSystem() = default;

    // --- data and info table
    // one period list per PlayerCount slot
    void AllocUserTable();
    // "\\PexiSystem\\PexiInfo.xml"
    void LoadInfo(const std::string& path);
    // "\\PexiSystem\\PexiOption.xml"
    void LoadOption(const std::string& path);
    // "\\PexiSystem\\PexiExchange.xml"
    void LoadExchange(const std::string& path);

    const CPexiInfo* FindPexiInfo(int code) const;
    int GetPexiRank(int code) const;
    // the evolved code of the companion's info (0 without info), the code it evolves from (-1 none)
    int GetEvolvedPexiCode(int code) const;
    int GetBasePexiCode(int evolutionCode) const;
    // the companion's info has a period (of days or minutes)
    bool IsSetPeriodPexi(int code) const;
    // the companion's period in seconds, 0 when none
    int GetPexiPeriodSeconds(int code) const;
    // a companion: kind A 12 with kind B 63-66; an evolution stone: kind A 12 with kind B 0
    bool IsPexiSpecialItem(int code) const;
    bool IsPexiSpecialItemObj(const CItem* item) const;
    bool IsPexiItemCode(int code) const;
    bool IsPexiItem(const CItem* item) const;
    // true for a companion whose option period is over
    bool CheckPexiOptionDate(int code) const;
    static bool IsPexiOptionDateOver(int64_t start, int64_t end);

    const PexiEnergyRow& EnergyRow(int i) const { return energy_[i]; }
    int StoneOfEvolutionPoint() const { return stonePoint_; }
    const PexiExchangeRow& ExchangeRow(int i) const { return exchange_[i]; }
    const PexiBagRow& BagRow(int i) const { return bags_[i]; }
    // tests: the info record of that ID
    CPexiInfo& InfoForTest(int id) { return info_[id]; }

    // --- period lists
    void TakePeriodList(OBJECT_DATA* obj);
    void ReleasePeriodList(OBJECT_DATA* obj);
    // the user's list when it is his (index, in use, owner key), else none
    PexiPeriodList* UserPeriodList(OBJECT_DATA* obj);
    // records the companion's expiry (a date, or below 1 for its own period) for the user
    void AddPexiItemPeriod(OBJECT_DATA* obj, int code, uint64_t serial, int64_t expiry);
    // records a companion whose option period decides its expiry
    void SetPexiItemAddPeriodData(OBJECT_DATA* obj, int code, uint64_t serial);
    // frees the period entry with that code and serial; true when one was freed
    bool ClearPexiPeriodEntry(OBJECT_DATA* obj, int code, uint64_t serial);
    // asks the storage server to store a companion period record (C1 28 4E 21)
    void GDReqPexiPeriodInsert(OBJECT_DATA* obj, int code, uint64_t serial, int64_t seconds, int64_t expiry);
    // the period info of the companion at a companion inventory position (C1 0C 4E 21)
    void GCSendPexiPeriodInfo(int index, int position);
    int GetPexiInventoryPosition(OBJECT_DATA* obj, int code, uint64_t serial) const;
    bool SetPexiItemExpired(OBJECT_DATA* obj, int code, uint64_t serial);
    // the per-second hook of a playing user
    void CompanionUpkeep(OBJECT_DATA* obj);

    // --- equip effects, options and conditions
    // applies or removes a companion's effect after it moved into or out of an equipped slot; 0 or -1
    int EquipPexi(int index, int target, int source);
    bool SetUserPexiEffect(OBJECT_DATA* obj, int code, int level, int slot);
    void ClearUserPexiEffect(OBJECT_DATA* obj, int slot);
    bool GetEquipOptionValue(OBJECT_DATA* obj, int& value, int query);
    // true with the value of an equipped companion's option of that type (some against a target)
    bool CheckAttackOption(OBJECT_DATA* obj, int type, int& value, OBJECT_DATA* target = nullptr);
    void CheckPexiCondition(OBJECT_DATA* obj, int slot);
    // the companions' conditions after a level-up of the player
    void CheckPexiConditionLevel(OBJECT_DATA* obj);
    // a gate move of the user goes to that map
    void SetDestinationMap(OBJECT_DATA* obj, int map);
    void CheckPexiItemConditionProc(OBJECT_DATA* obj);
    void CheckPexiConditionMinutes(OBJECT_DATA* obj);
    // the player's companions count a monster kill
    void CountMonsterKill(OBJECT_DATA* obj, int monsterClass);
    // the stored progress completes the slot's condition
    bool ConditionRestored(const OBJECT_DATA* obj, int slot) const;
    // the option's number: the boosted value while not expired, else the plain value
    int EffectiveValue(const OBJECT_DATA* obj, int slot) const;
    void SendConditionState(int index, int slot, int flag);
    // stores the flag (-1: none) and tells the client when it differs from the one last sent
    void UpdateSentCondition(OBJECT_DATA* obj, int slot, int flag);

    // --- combat options
    // the equipped companions drop their attack targets
    void ResetAttackTarget(OBJECT_DATA* obj);
    // the attacked object becomes the target of the equipped options of types 50, 52, 53 and 55
    void SetAttackOptionTargets(OBJECT_DATA* obj, int target);
    // a hit user: the equipped companions lose life
    void WearDownEquipped(OBJECT_DATA* obj, int damage);
    void PexiCombatOptionProc(OBJECT_DATA* obj);
    void FirePexiCombatOption(int index, int target, int type, int slot);
    // the delayed effect of a fired option (object message 63)
    void CombatOptionEffect(int index, int target, int type, int slot);

    // the companion exchange of row `row` takes its materials and places the result; the position or 255
    int DGPexiExchangeInsertInven(int index, const CItem& item, int row);

private:
    CPexiInfo info_[PEXI_INFO_COUNT];
    std::vector<PexiPeriodList> periods_;
    PexiEnergyRow energy_[PEXI_ENERGY_ROWS];
    int stonePoint_ = 0;
    PexiExchangeRow exchange_[PEXI_EXCHANGE_ROWS];
    PexiBagRow bags_[PEXI_BAG_ROWS];
};

// asks the storage server to drop a companion period record (C1 1C 4E 22)
void GDReqPexiPeriodDelete(OBJECT_DATA* obj, int code, uint64_t serial);
// the user's companion period entries (C2 4E 20)
void GCPexiPeriodListSend(int index);
// the companion inventory load request (C1 1C F1) and save (C2 F2), the condition save (C1 18 4E 23)
void GDReqLoadPexiInventory(OBJECT_DATA* obj);
void GDReqSavePexiInvenItem(OBJECT_DATA* obj);
void GDReqSavePexiConditionInfo(OBJECT_DATA* obj);
// C1 0A 4E 12 to the user and his viewport
void GCPexiCombatNoticeSend(OBJECT_DATA* obj, int slot, int type, int target);
// C1 4E 11: the client chooses the shown companion
void CGReqShowPexi(const uint8_t* packet, int length, int index);
// "%d-%d-%d" as 00:00:00 UTC of that day, 0 when it does not read
int64_t PexiDate(const char* text);

extern CPexiSystem g_PexiSystem;

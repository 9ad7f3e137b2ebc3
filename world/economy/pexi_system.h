#pragma once
// The companion creatures: their tables and per-user records.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>
#include <string>

class CItem;

struct OBJECT_DATA;

class CPexiSystem
{
public:
    virtual ~CPexiSystem() = default;

    // the equipped companions drop their attack targets
    void ResetAttackTarget(OBJECT_DATA* obj);
    // the player's companions count a monster kill
    void CountMonsterKill(OBJECT_DATA* obj, int monsterClass);
    // the companions' conditions after a level-up of the player
    void CheckPexiConditionLevel(OBJECT_DATA* obj);

    // one record per PlayerCount slot
    void AllocUserTable();
    // "\\PexiSystem\\PexiInfo.xml"
    void LoadInfo(const std::string& path);
    // "\\PexiSystem\\PexiOption.xml"
    void LoadOption(const std::string& path);
    // "\\PexiSystem\\PexiExchange.xml"
    void LoadExchange(const std::string& path);
    // the companion's per-second upkeep
    void CompanionUpkeep(OBJECT_DATA* obj);
    // a gate move of the user goes to that map
    void SetDestinationMap(OBJECT_DATA* obj, int map);

    // true with the value of an equipped companion's active combat option of that type (some against a target)
    bool CheckAttackOption(OBJECT_DATA* obj, int type, int& value, OBJECT_DATA* target = nullptr);
    // a hit user: the equipped companions wear
    void WearDownEquipped(OBJECT_DATA* obj, int damage);
    // the attacked object becomes the target of the equipped options of types 50, 52, 53 and 55
    void SetAttackOptionTargets(OBJECT_DATA* obj, int target);

    // The companion items: kind A 12 with kind B 0 (a companion code) or 63-66 (a special companion item).
    bool IsPexiItemCode(int code) const;
    bool IsPexiSpecialItem(int code) const;
    // the companion's info has a period (of days or minutes)
    bool IsSetPeriodPexi(int code) const;
    // the companion's period in seconds, 0 when none
    int GetPexiPeriodSeconds(int code) const;
    // for companion items true only between the option dates of its info; other items true
    bool CheckPexiOptionDate(int code) const;
    // the evolved code of the companion's info (0 without info), the code it evolves from (-1 none), its rank
    int GetEvolvedPexiCode(int code) const;
    int GetBasePexiCode(int code) const;
    int GetPexiRank(int code) const;
    // records the companion's expiry (a date, or 0 for its own period) for the user
    void AddPexiItemPeriod(OBJECT_DATA* obj, int code, uint64_t serial, int64_t expiry);
    // asks the storage server to store a companion period record (C1 28 4E 21)
    void GDReqPexiPeriodInsert(OBJECT_DATA* obj, int code, uint64_t serial, int64_t seconds, int64_t expiry);
    // records the period data of a companion item from its info
    void SetPexiItemAddPeriodData(OBJECT_DATA* obj, int code, uint64_t serial);
    // clears the companion period entry with that code and serial
    void ClearPexiPeriodEntry(OBJECT_DATA* obj, int code, uint64_t serial);
    // applies or removes a companion's effect after it moved into or out of an active slot (C1 06 4E 07)
    void EquipPexi(int index, int target, int source);
    // the period information of the companion at a companion inventory position
    void GCSendPexiPeriodInfo(int index, int position);
    // the companion exchange of row `row` takes its materials and places the result; the position or 255
    int DGPexiExchangeInsertInven(int index, const CItem& item, int row);
};

// asks the storage server to drop a companion period record (C1 1C 4E 22)
void GDReqPexiPeriodDelete(OBJECT_DATA* obj, int code, uint64_t serial);
// the user's companion period entries (C2 4E 20)
void GCPexiPeriodListSend(int index);

extern CPexiSystem g_PexiSystem;

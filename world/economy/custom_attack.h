#pragma once
// The automatic attack and offline levelling.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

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
    // offers a map item of the user's viewport to the automatic pick-up
    void AutoPickUp(int index, int slot);
    // the offline-levelling automatic-attack driver, per object tick
    void TickProc(OBJECT_DATA* obj);
    // ends every offline-levelling character of the account (a new log-in of that account)
    void CloseOfflineSession(const char* account);
    // The chat commands: offline levelling, and the automatic attack switch.
    void OffLevelCommand(OBJECT_DATA* user);
    void AutoAttackCommand(OBJECT_DATA* user);
    // Per VIP type (free, then 1-4): the two commands are on; per map: refused there. Read by the loaders.
    uint8_t AutoAttackEnable[5] = {};
    uint8_t OffLevelEnable[5] = {};
    uint8_t AutoAttackDisable[256] = {};
    uint8_t OffLevelDisable[256] = {};

    // Settings read by attack resolution.
    uint8_t InmortalMode = 0;       // users in offline levelling cannot be hit by users
    int32_t AutoAttackDecArrow = 0; // 1: arrows wear out under the automatic attack
    int32_t OffLevelDecArrow = 0;   // 1: the same in offline levelling
};

extern CCustomAttack g_CustomAttack;

#pragma once
// The automatic attack and offline levelling.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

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
};

extern CCustomAttack g_CustomAttack;

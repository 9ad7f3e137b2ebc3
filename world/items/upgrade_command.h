#pragma once
// The item upgrade command table of "Zolt_JoinVyr_UpgradeCommand.xml": rules that name an item to be upgraded
// and the item it becomes, by rule number, with the table's enable flag.
#include <cstdint>
#include <map>
#include <string>

struct UpgradeCommandItem
{
    uint16_t Code = 0xFFFF;
    uint8_t Level = 0;
    uint8_t Option = 0;
    uint8_t SetOption = 0;
    uint8_t Excellent = 0;
    uint8_t Sockets[5] = {};
};

struct UpgradeCommandRule
{
    int32_t ID = 0;
    UpgradeCommandItem NeedItem;
    UpgradeCommandItem GetItem; // code 0xFFFF until a GetItem row names it
};

class CUpgradeCmd
{
public:
    virtual ~CUpgradeCmd() = default;

    void LoadData(const std::string& path);

    bool Enabled() const { return enable_ != 0; }
    const std::map<int32_t, UpgradeCommandRule>& Rules() const { return rules_; }

private:
    uint8_t enable_ = 0;
    std::map<int32_t, UpgradeCommandRule> rules_;
};

extern CUpgradeCmd g_UpgradeCmd;

#pragma once
// The settings of the item-change command (Zolt_JoinVyr_ChangeCommand.xml): a switch and, per item code, the
// coin kind and amount it costs. They are loaded and kept; no command reads them.
#include <cstdint>
#include <map>
#include <string>

class CChangeCmd
{
public:
    struct Price
    {
        uint8_t CoinType = 0; // 0-3
        int32_t CoinValue = 0;
    };

    virtual ~CChangeCmd() = default;

    void LoadChangeCommand(const std::string& path);

    bool Enabled = false;
    std::map<uint16_t, Price> Changes; // by item code
};

extern CChangeCmd g_ChangeCmd;

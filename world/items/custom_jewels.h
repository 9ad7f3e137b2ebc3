#pragma once
// The custom jewels a player uses on one inventory item: the excellent, luck, level and socket jewels with their
// rule files under "Items\\JewelCustom\\", and the three wing jewels with their fixed bands.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

// One row of a jewel's rule file; each jewel reads only its own attributes.
struct CustomJewelRule
{
    int32_t Enable = 0;
    int32_t SuccesRate = 0;
    int32_t SupportMaxExcOpt = 0;
    int32_t ItemCat = 0;
    int32_t ItemIndex = 0;
    int32_t SupportSetItem = 0;
    int32_t MaxSocketSlot = 0;
};

enum class CustomJewelKind : uint8_t
{
    Excellent,
    Luck,
    Level,
    Socket,
};

class cNewJewels
{
public:
    virtual ~cNewJewels() = default;

    void LoadJewelOfExcellent(const std::string& path);
    void LoadJewelOfLuck(const std::string& path);
    void LoadJewelOfLevel(const std::string& path);
    void LoadJewelOfSocket(const std::string& path);

    // Each handler: true when the jewel was used up (success or failure), false when it was refused.
    bool UseJewelOfExcellent(OBJECT_DATA& obj, int source, int target);
    bool UseJewelOfLuck(OBJECT_DATA& obj, int source, int target);
    bool UseJewelOfLevel(OBJECT_DATA& obj, int source, int target);
    bool UseJewelOfSocket(OBJECT_DATA& obj, int source, int target);
    bool UseWingJewel(OBJECT_DATA& obj, int source, int target);
    bool UseLesserPurpleJewel(OBJECT_DATA& obj, int source, int target);
    bool UseGemOfUpgrade(OBJECT_DATA& obj, int source, int target);

    // The item use of (14,500)-(14,506): the handler of the jewel at the source position.
    void UseJewel(int index, int source, int target);

    const std::vector<CustomJewelRule>& Rules(CustomJewelKind kind) const { return rules_[static_cast<int>(kind)]; }

private:
    void Load(CustomJewelKind kind, const std::string& path);
    bool UseCustom(CustomJewelKind kind, OBJECT_DATA& obj, int source, int target);

    std::vector<CustomJewelRule> rules_[4];
};

extern cNewJewels g_NewJewels;

#pragma once
// The socket mixes worked in the inventory (request 0x78): the socket item and seed sphere upgrades of their
// recipe files, and the five fixed-price seed operations (seed extraction, setting, removing and composing seed
// spheres, socket removal).
#include <array>
#include <cstdint>
#include <string>

constexpr int SOCKET_UPGRADE_RECORDS = 200;
constexpr int SOCKET_UPGRADE_MATERIALS = 4;
constexpr int SOCKET_MIX_LIST_SIZE = 9;

// Result codes of the answer C1 07 78 01.
enum SocketMixResult : uint8_t
{
    SOCKET_MIX_FAILED = 0,
    SOCKET_MIX_SUCCESS = 1,
    SOCKET_MIX_NO_ZEN = 249,
    SOCKET_MIX_WRONG_ITEMS = 251,
    SOCKET_MIX_NO_OPTION = 252,
    SOCKET_MIX_SHOP_OPEN = 253,
    SOCKET_MIX_LOCKED = 254,
};

struct SeedSphereUpgradeRecord
{
    int32_t ID = -1;
    int32_t MainItemCat = -1;
    int32_t MainItemIndex = -1;
    int32_t SubItemCat = -1;
    int32_t SubItemIndexStart = -1;
    int32_t SubItemIndexEnd = -1;
    int32_t MaterialItemCat = -1;
    int32_t MaterialItemIndex = -1;
    int32_t MaterialItemCount = 0;
    int32_t ReqMoney = 0;
    int32_t SuccessRate = 0;
    int32_t ResultItemCat = -1;
    int32_t ResultItemIndex = -1;
};

struct SocketUpgradeMaterial
{
    int32_t ItemCat = -1;
    int32_t ItemIndex = -1;
    int32_t ItemCount = 0;
    int32_t ItemLevel = 0;
    int32_t ItemDur = 0;
};

struct SocketItemUpgradeRecord
{
    // requirements
    int32_t ID = -1;
    int32_t ItemCat = -1;
    int32_t ItemIndex = -1;
    int32_t ItemMinLevel = 0;
    int32_t ItemMaxLevel = 0;
    int32_t ReqOption = 0;
    int32_t MinSocketCount = 0;
    int32_t ReqSuccessRate = 0;
    int32_t ReqSkill = 0;
    int32_t ReqLuck = 0;
    int32_t ReqMoney = 0;
    // materials
    std::array<SocketUpgradeMaterial, SOCKET_UPGRADE_MATERIALS> Materials{};
    int32_t MaterialCount = 0;
    // result
    int32_t SuccessRate = 0;
    int32_t ResultCat = -1;
    int32_t ResultIndex = -1;
    int32_t ResultLevel = 0;
    int32_t Skill = 0;
    int32_t SkillRate = 0;
    int32_t Luck = 0;
    int32_t LuckRate = 0;
    int32_t KeepSockets = 0;
    int32_t SlotRate[5] = {};
    // fail
    int32_t FailType = 0;
    int32_t FailItemCat = -1;
    int32_t FailItemIndex = -1;
};

// The jewel lists of a request: inventory positions, 255 where an entry is empty.
struct SocketMixList
{
    uint8_t positions[SOCKET_MIX_LIST_SIZE];
};

class CSocketChaos
{
public:
    virtual ~CSocketChaos() = default;

    // "Items\\SocketSystem\\SocketItem_Upgrade.xml"
    void LoadSocketItemUpgrade(const std::string& path);
    // "\\Items\\SocketSystem\\SeedSphere_Upgrade.xml"
    void LoadSeedSphereUpgrade(const std::string& path);

    // Request 0x78: byte 3 the kind, the rest by kind.
    void SocketMixRequest(const uint8_t* packet, int length, int index);

    uint8_t SocketItemUpgrade(int index, int position, const SocketMixList (&lists)[4]);
    uint8_t SeedExtract(int index, int setItem, int excellentItem, const SocketMixList (&lists)[3]);
    uint8_t SetSeedSphere(int index, int position, int sphere, int slot, const SocketMixList (&lists)[2]);
    uint8_t RemoveSeedSphere(int index, int position, const SocketMixList (&lists)[3], int slot);
    uint8_t CompositeSeedSphere(int index, int seed, int sphere, int firstJewel, int secondJewel);
    uint8_t UpgradeSeedSphere(int index, int main, int sub, int material);
    uint8_t DeleteSocketInventory(int index, int position, int firstJewel, int secondJewel);

    const std::array<SeedSphereUpgradeRecord, SOCKET_UPGRADE_RECORDS>& SphereRecords() const { return spheres_; }
    const std::array<SocketItemUpgradeRecord, SOCKET_UPGRADE_RECORDS>& ItemRecords() const { return items_; }

private:
    std::array<SeedSphereUpgradeRecord, SOCKET_UPGRADE_RECORDS> spheres_{};
    std::array<SocketItemUpgradeRecord, SOCKET_UPGRADE_RECORDS> items_{};
};

extern CSocketChaos g_SocketChaos;

// The client request 0x78.
void CGSocketMixRecv(const uint8_t* packet, int length, int index);

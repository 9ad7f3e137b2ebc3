#pragma once
// The lucky-item tickets of \\Items\\LuckyItem.
// TODO(build): the loaders below are empty until the item crafting are built.
#include <cstdint>
#include <string>

class CLuckyItemSystem
{
public:
    virtual ~CLuckyItemSystem() = default;

    // adds the file's tickets
    void LoadLuckyItemInfo(const std::string& path);
    // The storage answer of the durability of the user's lucky items (D4).
    void DGAnsLuckyItemList(const uint8_t* frame, int size);
    // true for an item code of lucky equipment
    bool IsLuckyEquipment(int code) const;
    // the combination-box recipes 51 (ticket exchange) and 52 (smelting)
    void ExchangeInBox(int index);
    void SmeltInBox(int index);
    // the lucky-item repair by the item at the source position; true on success
    bool RepairLuckyItem(int index, int source, int target);
    // true for an item code of a lucky ticket
    bool IsLuckyTicket(int code) const;
    // Registers a moved lucky item with the storage server (C1 30 D3 22).
    void SendItemRegister(int code, int serialFlag, int value, int index);
};

// true for the fixed armour codes of the lucky sets
bool IsLuckyArmourCode(int code);

// Asks the storage server to delete the lucky item's record (its wear reached a new band).
void GDReqLuckyItemDelete(int owner, int code, uint64_t serial);

extern CLuckyItemSystem g_LuckyItemSystem;

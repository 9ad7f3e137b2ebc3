#pragma once
// The pentagram items and their errtels: the item tests, the errtel records of a user's inventory and
// warehouse tables with their storage and client messages, the data files of the pentagram system, the
// monster drop and socket roll, the errtel put-in, take-out and slot opening, and the figures a worn pentagram
// gives its wearer.
#include "world/data/items/pentagram_codes.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CItem;
struct OBJECT_DATA;

// One row of the element-rate table: a server code and the rates per 10000 of fire, water, wind, earth and the
// fifth element.
struct PentagramElementRate
{
    int32_t ServerCode = 0;
    int32_t Rates[5] = {};
};

// Rows of PentagramOption.xml.
struct PentagramItemOption
{
    int32_t ItemCat = 0;
    int32_t ItemIndex = 0;
    char Name[64] = {};
    int32_t Grade = 0;
    int32_t OptionNum[7] = {-1, -1, -1, -1, -1, -1, -1};
};

struct ErrtelOptionSetting
{
    int32_t OptionNum = -1;
    char Name[64] = {};
    int32_t Type[5] = {-1, -1, -1, -1, -1};
    int32_t Rank[5] = {-1, -1, -1, -1, -1};
    int32_t Level[5] = {-1, -1, -1, -1, -1};
};

struct PentagramSocketRate
{
    int32_t Grade = 0;
    int32_t Rate[5] = {};
};

// A row of PentagramJewelOutRate.xml: the chance that an errtel of so many ranks and that level is kept.
struct PentagramJewelOutRate
{
    int32_t ID = 0;
    int32_t Rank = 0;
    int32_t Level = 0;
    int32_t Rate = 0;
};

// Rows of PentagramItemDropRate.xml besides the element rates.
struct PentagramDropSocketRate
{
    int32_t Count = 0;
    int32_t OpenRate = 0;
    int32_t OpenSet = 0;
    int32_t SlotRate[5] = {};
};

struct PentagramMonsterDrop
{
    int32_t Index = 0; // monster class
    int32_t ItemCat[6] = {};
    int32_t ItemIndex[6] = {};
    int32_t DropRate[6] = {}; // millionths
    int32_t SocketCount[6] = {};
};

constexpr int PENTAGRAM_INVENTORY_TABLE = 0;
constexpr int PENTAGRAM_WAREHOUSE_TABLE = 1;
constexpr int PENTAGRAM_TRADE_LIST = 2;
constexpr int PENTAGRAM_SHOP_LIST = 3;
constexpr int PENTAGRAM_POSITION = 236;

// (int)(rand() / 32767.0 * 9999) % 10000, the draw of the pentagram rolls.
int PentagramScaledDraw();

class CPentagramSystem
{
public:
    virtual ~CPentagramSystem() = default;

    // ---- item tests ----
    bool IsPentagramItem(int code) const;
    // false for a missing item
    bool IsPentagramItem(const CItem& item) const;
    // (12,144), (12,145), (12,148) and every code the errtel option table names
    bool IsErrtel(int code) const;
    // The first position 0-203 holding the code with that element and room in its stack, or -1.
    int FindElementStackPos(int index, int code, int element) const;
    // The use of the trade count stamp (14,209) on a pentagram item; 1 when it added a trade.
    int AddTradeCountStamp(int index, int stampPosition, int pentagramPosition);

    // ---- errtel records (kind 0 inventory, 1 warehouse) ----
    void AddPentagramJewelInfo(int index, int kind, int jewelIndex, int itemType, int itemIndex, int mainAttribute,
                               int jewelLevel, const uint8_t (&ranks)[10]);
    bool DelPentagramJewelInfo(int index, int kind, int jewelIndex);
    // The smallest index 0-253 no used record of the table holds, or -1.
    int FreeJewelIndex(int index, int kind) const;
    // false for a missing item or one without filled sockets to free
    bool DeletePentagramItemJewels(int index, const CItem& item);
    // direction 0 warehouse to inventory, 1 inventory to warehouse
    void MovePentagramJewelInfo(int index, CItem& item, int direction);
    // true when the destination table of the move (direction as above) has a free index for every filled socket
    bool HasRoomToMove(int index, const CItem& item, int direction) const;

    // ---- storage messages ----
    void GDReqPentagramJewelList(int index, int kind);
    // A list the storage could not read is not loaded: until a load reads it, it is never saved, hands out no
    // free jewel index and moves no jewel, since any of them would write over the stored jewels.
    void DGAnsPentagramJewelInfo(const uint8_t* frame, int size);
    bool IsJewelListUnread(int index, int kind) const;
    void ClearUnreadForTest() { unreadLists_.clear(); }
    void GDSavePentagramJewelInfo(int index, int kind);
    void GDDelPentagramJewelInfo(int index, int kind, int jewelIndex);
    void GDInsertPentagramJewelInfo(int index, int kind, int jewelIndex, int itemType, int itemIndex,
                                    int mainAttribute, int jewelLevel, const uint8_t (&ranks)[10]);

    // ---- client lists (C2 EE 01) ----
    void GCPentagramJewelListSend(int index, int kind);
    // The records of the item's filled sockets to the trade partner (kind 2).
    void GCTradePentagramJewelSend(int partnerIndex, int ownerIndex, const CItem& item);
    // The records of the pentagram items of the seller's shop positions to the viewer (kind 3).
    void GCPShopPentagramJewelSend(int recipientIndex, int sellerIndex);

    // ---- trade ----
    // 0 when a pentagram item of the trade box has no trade left, else 1.
    int CheckTradePentagramCount(int index);
    bool IsEnableTransPentagramJewelInfo(int index, int partnerIndex);

    // ---- data files ----
    void LoadPentagramOption(const std::string& path);
    void LoadJewelOutRate(const std::string& path);
    void LoadItemDropRate(const std::string& path);
    const PentagramItemOption* FindItemOption(int code) const;
    const ErrtelOptionSetting* FindOptionSetting(int optionNum) const;
    const PentagramJewelOutRate* FindJewelOutRate(int rank, int level) const;
    // The element-rate table (at most 14 rows).
    const std::vector<PentagramElementRate>& ElementRates() const { return elementRates_; }

    // ---- drops ----
    // Rolls and creates a pentagram item for the killed monster's top damage dealer; 1 when one was created.
    int DropPentagramItem(int monsterIndex);
    // Marks the open slots (1) of a new pentagram item in the five slot bytes; answers the rolled count.
    int RollPentagramSockets(int code, uint8_t (&slots)[5]) const;

    // ---- the errtel requests ----
    // 1 set (the put-in result with the record already sent), 0 refused
    int PentagramJewel_IN(int index, int pentagramPos, int jewelPos);
    // 1 kept, 2 lost, 100 no room, 0 refused
    int PentagramJewel_OUT(int index, int pentagramPos, int socket, int charmPos);
    // 1 opened, 2 not a slot charm, 3 not closed, 0 refused
    int PentagramSlotOpen(int index, int pentagramPos, int charmPos);

    // ---- figures of the wearer ----
    void ClearPentagramFigures(int index);
    void CalcPentagramFigures(int index, const CItem& item);
    // The wearer's element and the figures the elemental steps of a hit read, from the errtel figures.
    void SetPentagramCombatFigures(int index, const CItem& item);

private:
    std::vector<PentagramItemOption> itemOptions_;       // at most 50
    std::vector<ErrtelOptionSetting> optionSettings_;    // at most 60
    std::vector<PentagramSocketRate> socketRates_;       // at most 3
    std::vector<PentagramJewelOutRate> jewelOutRates_;   // at most 55
    std::vector<PentagramElementRate> elementRates_;     // at most 14
    std::vector<PentagramDropSocketRate> dropSockets_;   // at most 13
    std::vector<PentagramMonsterDrop> monsterDrops_;     // at most 50
    // (user index, kind): the character whose stored list of that kind could not be read.
    std::map<std::pair<int, int>, std::string> unreadLists_;
};

// The item part of the pentagram log lines: "[name,level,skill,luck,option]serial:[%lld] Dur:[%d] Ex:[...] Set:[%d]
// 380:[%d] HO:[%d,%d] Socket[%d,%d,%d,%d,%d]".
std::string PentagramItemLogFields(const CItem& item);

// Adds a pentagram skill to the object's skill list: its slot, or -1 when it is there already or there is no room.
int gObjPantagramSkillAdd(OBJECT_DATA* obj, int skill);

extern CPentagramSystem gPentagramSystem;

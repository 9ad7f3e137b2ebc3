#pragma once
// Mining at twinkles (monster classes 605-607 at fixed spots): the rules of MiningSystem.xml, one record per
// placed twinkle with its miner and stage, the client requests of head 4C, their rewards and the mining a
// character left unfinished at log-out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct MINE_SUCCESS_INFO
{
    int32_t Type = 0;
    int32_t DurabilityDec = 0;
    int32_t Rate[5] = {}; // Rate1 .. Rate5: stages 0 to 4
};

struct MINE_PANDORA_SUCCESS
{
    uint16_t Type = 0;
    int32_t Stage = 0;
    int32_t Rate = 0;
};

struct MINE_REWARD_ITEM
{
    int32_t ItemCat = 0;
    int32_t ItemIndex = 0;
    int32_t ItemLevel = 0;
    int32_t ItemCount = 0;
};

struct MINE_REWARD_INFO
{
    uint16_t Type = 0;
    int32_t Stage = 0;
    uint16_t NotifyItemCat = 0;
    uint16_t NotifyItemIndex = 0;
    int32_t JewelCount = 0;
    std::vector<MINE_REWARD_ITEM> Items;
};

struct MINE_REPAIR_VALUE
{
    uint16_t ItemCat = 0;
    uint16_t ItemIndex = 0;
    uint16_t ItemLevel = 0;
    uint16_t Value = 0;
};

struct MINE_SPAWN
{
    uint16_t Index = 0; // the twinkle's monster class
    uint8_t MapNumber = 0;
    uint8_t Distance = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t Dir = 0;
};

struct MINE_TWINKLE
{
    uint16_t Index = 0;
    uint16_t Type = 0;
    int32_t Miner = 0;
    int32_t Stage = 0;
    int32_t Occupied = 0;
    uint8_t Map = 0;
};

// Result codes of the mine and reward answers.
enum MineResult : int32_t
{
    MINESYSTEM_RESULT_SUCCESS = 0,
    MINESYSTEM_RESULT_SUCCESS_FINAL = 1,
    MINESYSTEM_RESULT_FAIL = 2,
    MINESYSTEM_RESULT_REWARD = 3,
    MINESYSTEM_RESULT_NO_REWARD = 4,
    MINESYSTEM_RESULT_NOT_EQUIPT_PICKAX = 7,
    MINESYSTEM_RESULT_DOMINATED_OTHER_USER = 8,
    MINESYSTEM_RESULT_DOMINATED_OTHER_TWINKLE = 9,
    MINESYSTEM_RESULT_EQUIP_TRANSFORM_RING = 10,
    MINESYSTEM_RESULT_LACK_OF_INVENTORY = 11,
    MINESYSTEM_RESULT_REQUEST_TRADE = 12,
    MINESYSTEM_RESULT_OPEN_PSHOP = 13,
    MINESYSTEM_RESULT_INVALID_TWINKLE_INDEX = 14,
    MINESYSTEM_RESULT_NOT_MATCH_MAPNUMBER = 16,
    MINESYSTEM_RESULT_NOT_MATCH_TWINKLE_TYPE = 17,
    MINESYSTEM_RESULT_LACK_OF_PICKAX_DURABILITY = 18,
    MINESYSTEM_RESULT_INVALID_STAGE = 19,
    MINESYSTEM_RESULT_INVALID_USERINDEX = 20,
    MINESYSTEM_RESULT_INVALID_DISTANCE = 21,
};

class CMineSystem
{
public:
    virtual ~CMineSystem() = default;

    // "MiningSystem.xml" of the data folder itself; a file that does not parse changes nothing.
    void LoadMiningSystem(const std::string& path);
    // Creates the twinkle monsters and their records (start-up monster placement).
    void SetTwinkleInfo();
    // A respawning monster: re-arms the record of a twinkle.
    void ResetTwinkleOnRespawn(int index);
    // Clears the twinkle's record and takes its life; unless keepAlive it dies by the user and respawns.
    void ResetTwinkleInfo(int user, int twinkle, bool keepAlive);
    // The repair value of a pickaxe repair item, -1 when not listed.
    int GetRepairValue(int code, int level) const;
    bool IsSuccessStage(int type, int stage);
    bool IsMiracle(int type, int stage);

    // Client requests C1 4C 00, 01 and 03.
    void CGReqMineTwinkle(const uint8_t* packet, int length, int index);
    void CGReqRewardMineTwinkle(const uint8_t* packet, int length, int index);
    void CGReqTwinkleGone(const uint8_t* packet, int length, int index);
    bool CheckValidationMineState(int index, int twinkleIndex, int twinkleType, int map, int packetUser,
                                  int& result, bool rewardMode);
    bool GiveRewardItem(int index, int type, int stage, bool notify);
    // Ends an ongoing mining (C1 0C 4C 02) and pays its stage; 1 when the user held a twinkle.
    int CancelMining(int index);
    // true while the user holds a twinkle in a successful stage (the user's mining flag)
    bool IsMining(int index) const;
    void CheckIsUPTUserWhenDisconnect(int index);
    // Storage answers: the unfinished mining found at log-in, and a record change.
    void GiveRewardItemToUPTUser(int index, uint16_t type, int32_t stage);
    void DGAnsModifyUPTUserInfo(const uint8_t* frame, int size);
    // The log-in check's answer: a found record pays; one the storage could not read holds the user's mining
    // back until a check reads it, since a new mining kept at log-out would replace it.
    void DGAnsCheckUPTUserInfo(const uint8_t* frame, int size);
    bool IsStoredMiningUnread(int index) const;

    // Tests and the mining requests read the records.
    const MINE_TWINKLE* FindTwinkle(int index) const;
    const std::map<uint16_t, MINE_TWINKLE>& Twinkles() const { return twinkles_; }
    const std::vector<MINE_REPAIR_VALUE>& RepairValues() const { return repair_; }
    const std::map<int, MINE_SPAWN>& Spawns() const { return spawns_; }
    int32_t ChanceStartValue() const { return chanceStartValue_; }
    // Tests only: a record as the placement would make it.
    void SetTwinkleForTest(const MINE_TWINKLE& t) { twinkles_[t.Index] = t; }
    void ClearTwinklesForTest() { twinkles_.clear(); }
    void ClearUnreadForTest() { unread_.clear(); }

private:
    MINE_TWINKLE* Twinkle(int index);
    void PayAndReset(int user, MINE_TWINKLE& t, bool notify);
    void SendMineAnswer(int index, const MINE_TWINKLE* t, int jewelCount, int result);
    void SendRewardAnswer(int index, const MINE_TWINKLE* t, int result);
    void GDReqMineModifyUPTUserInfo(int index, uint16_t type, int32_t stage, uint8_t request);
    void NotifyMiracle(const OBJECT_DATA& user, const MINE_REWARD_INFO& row);
    bool Roll(int rate);

    int32_t chanceStartValue_ = 0;
    int32_t chanceStartValueCopy_ = 0; // a second copy the file keeps; nothing reads it
    std::map<uint16_t, MINE_SUCCESS_INFO> success_;
    std::vector<MINE_PANDORA_SUCCESS> pandoraSuccess_;
    std::vector<MINE_REWARD_INFO> rewards_;
    std::vector<MINE_REWARD_INFO> pandoraRewards_;
    std::vector<MINE_REPAIR_VALUE> repair_;
    std::map<int, MINE_SPAWN> spawns_;
    std::map<int, std::string> mapNames_;
    std::map<uint16_t, MINE_TWINKLE> twinkles_;
    // Per user index: the character whose stored unfinished mining could not be read.
    std::map<int, std::string> unread_;
};

extern CMineSystem g_MineSystem;

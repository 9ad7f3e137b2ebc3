#pragma once
// The time-limited items of the players in the game: inventory items that stop working at an expiry date
// (type 2) and timed buffs of an item code (type 1), kept per user, stored by the storage server and
// ended by the 100 ms sweep.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CItem;
struct OBJECT_DATA;

constexpr int MAX_PERIOD_ITEM_ENTRY = 30;

// Bits of an item's period byte.
constexpr uint8_t PERIOD_TIME_LIMITED = 0x01;
constexpr uint8_t PERIOD_EXPIRED = 0x02;

enum PeriodItemType : uint8_t
{
    PERIOD_TYPE_BUFF = 1,
    PERIOD_TYPE_ITEM = 2,
};

struct PeriodItemEntry
{
    uint8_t InUse = 0;
    uint8_t Type = 0;
    uint16_t ItemCode = 0;
    uint64_t Serial = 0;
    int64_t SetDate = 0;
    int64_t ExpiryDate = 0;
    int32_t Duration = 0;
};

struct PeriodItemUserRecord
{
    uint8_t InUse = 0;
    uint8_t Count = 0;
    uint16_t ObjectIndex = 0;
    int32_t DBNumber = 0;
    OBJECT_DATA* Object = nullptr;
    char AccountID[11] = {};
    char Name[11] = {};
    PeriodItemEntry Entries[MAX_PERIOD_ITEM_ENTRY];
};

class CPeriodItemEx
{
public:
    using StorageSender = std::function<bool(const void* frame, int length)>;
    using ClientSender = std::function<bool(int index, const void* frame, int length)>;

    CPeriodItemEx();
    virtual ~CPeriodItemEx();

    // One record per user slot (PlayerCount), all free.
    void Initialize();
    // The storage link: set by the service links at start-up (and by tests); without one nothing is sent.
    void SetStorageSender(StorageSender sender) { toStorage_ = std::move(sender); }
    // ClientPacketSend unless a test puts its own.
    void SetClientSender(ClientSender sender);

    int AddUser(OBJECT_DATA* lpObj);
    int RemoveUser(OBJECT_DATA* lpObj);
    int AddPeriodItem(OBJECT_DATA* lpObj, int code, uint64_t serial, int duration);
    int SetPeriodItemInfo(OBJECT_DATA* lpObj, int code, uint64_t serial, int duration);
    int RemovePeriodInfo(OBJECT_DATA* lpObj, int type, int code, uint64_t serial);
    int ForceRemoveItem(OBJECT_DATA* lpObj, int code, uint64_t serial);
    int SetDisableItem(OBJECT_DATA* lpObj, int position);
    void CheckItemsWithoutRecord(OBJECT_DATA* lpObj);
    // The sweep of the 100 ms event tick.
    void CheckExpiredPeriodItem();
    int FindItemPosition(OBJECT_DATA* lpObj, int code, uint64_t serial) const;

    void SendPeriodItemList(OBJECT_DATA* lpObj);
    void SendItemPeriod(OBJECT_DATA* lpObj, int entry);
    int SendItemPeriodBySerial(OBJECT_DATA* lpObj, const CItem& item);
    int SendPeriodInfoBySerial(OBJECT_DATA* lpObj, uint64_t serial);

    // Storage answers of head D0 (each frame checked against the length it reads).
    void InsertAnswer(const uint8_t* frame, size_t length);
    void SetExpiredItemList(const uint8_t* frame, size_t length);
    void SelectItemList(const uint8_t* frame, size_t length);

    // The user's record, or -1.
    int RecordIndexOf(const OBJECT_DATA* lpObj) const;
    const PeriodItemUserRecord* GetRecord(int index) const;

private:
    PeriodItemUserRecord* RecordOf(const OBJECT_DATA* lpObj);
    void SendDelete(const OBJECT_DATA& user, int type, int code, uint64_t serial);
    void SendEntry(OBJECT_DATA& user, const PeriodItemEntry& entry);
    void SendToStorage(const void* frame, int length);

    std::vector<PeriodItemUserRecord> records_;
    // Per record, a date no entry in use expires before (0: look), so that the expiry check reads the
    // entries only of the records with something due. Only SetPeriodItemInfo takes an entry, and lowers it.
    std::vector<int64_t> dueFloor_;
    StorageSender toStorage_;
    ClientSender toClient_;
};

extern CPeriodItemEx gPeriodItemEx;

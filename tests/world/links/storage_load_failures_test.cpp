// A box the storage service could not read (its load answered as failed) is never loaded, so never saved back
// over what is stored; the same box answered as read is, which shows the save would have gone out.
#include "link_fixture.h"

#include "common/load_failed_frame.h"
#include "world/economy/pexi_system.h"
#include "world/base/config_ardo.h"
#include "world/links/event_inventory_answers.h"
#include "world/links/warehouse_answers.h"
#include "world/objects/object_data.h"

#include <cstring>

using namespace links_test;

namespace
{
Bytes Failed(uint8_t head, int index)
{
    const LoadFailedFrame f = MakeLoadFailedFrame(head, static_cast<int16_t>(index));
    const auto* p = reinterpret_cast<const uint8_t*>(&f);
    return Bytes(p, p + sizeof(f));
}

// A C2 answer of the size, all boxes empty, with the index where its record keeps it.
Bytes Loaded(uint8_t head, int size, int indexAt, int index, const char* account = nullptr, int accountAt = 0)
{
    Bytes f(static_cast<size_t>(size), 0xFF);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(size >> 8);
    f[2] = static_cast<uint8_t>(size & 0xFF);
    f[3] = head;
    f[static_cast<size_t>(indexAt)] = static_cast<uint8_t>(index);
    f[static_cast<size_t>(indexAt) + 1] = static_cast<uint8_t>(index >> 8);
    if (account != nullptr)
    {
        std::memset(f.data() + accountAt, 0, 12);
        std::memcpy(f.data() + accountAt, account, std::strlen(account));
    }
    return f;
}

struct Box
{
    const char* what;
    uint8_t head;        // of the load and its answer
    Bytes loaded;        // the answer of a load that was read
    uint8_t saveHead;    // what the save of the box sends
    const char* refused; // the log line of the failed load
    uint8_t OBJECT_DATA::*loadedFlag;
    void (*save)(OBJECT_DATA& obj);
};

class StorageLoadFailureTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        gConfigArdo.IsEventInventoryOpen = 1;
        ConnectStorage();
        ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
        ASSERT_TRUE(WaitFor([] { return KestrinLinkReady(); }));
        OnLoop([] {
            ASSERT_EQ(gObjAdd(41, "10.0.0.9", kFirstUser), kFirstUser);
            OBJECT_DATA& obj = gObj[kFirstUser];
            std::strcpy(obj.AccountID, "tester");
            std::strcpy(obj.Name, "Aldric");
            obj.Connected = PLAYER_PLAYING;
            obj.m_IfState.use = 1;
            obj.m_IfState.type = 6; // the warehouse window, waiting for its list
            obj.m_IfState.state = 0;
            obj.WarehouseRequested = 1;
        });
    }
    void TearDown() override
    {
        gConfigArdo.IsEventInventoryOpen = 0;
        LinksFixture::TearDown();
    }
    // The first frame the storage service gets within a short while, or none.
    std::optional<Bytes> NextToStorage() { return kestrin_.ReadFrame(400); }
};

TEST_F(StorageLoadFailureTest, ABoxAnsweredAsFailedIsNeverSavedAndOneAnsweredAsReadIs)
{
    const int i = kFirstUser;
    const Box boxes[] = {
        {"companion inventory", 0xF1, Loaded(0xF1, 3272, 3270, i), 0xF2,
         "[PexiInvenItem] [tester][Aldric] could not be read by the storage service: not loaded",
         &OBJECT_DATA::PexiInventoryLoaded, [](OBJECT_DATA& o) { GDReqSavePexiInvenItem(&o); }},
        {"event inventory", 0xE6, Loaded(0xE6, 1030, 1028, i), 0xE7,
         "[EventInvenItem] [tester][Aldric] could not be read by the storage service: not loaded",
         &OBJECT_DATA::EventInventoryLoaded, [](OBJECT_DATA& o) { GDReqSaveEventInvenItem(&o); }},
        {"warehouse", 0x08, Loaded(0x08, 7708, 16, i, "tester", 4), 0x09,
         "[tester][Aldric] warehouse could not be read by the storage service: not opened",
         &OBJECT_DATA::WarehouseSave, [](OBJECT_DATA& o) { GDSetWarehouseList(o.m_Index); }},
    };
    for (const Box& box : boxes)
    {
        SCOPED_TRACE(box.what);
        ASSERT_TRUE(kestrin_.Send(Failed(box.head, i)));
        ASSERT_TRUE(WaitLogged(box.refused));
        OnLoop([&] { box.save(gObj[i]); });
        const auto unloaded = NextToStorage();
        EXPECT_FALSE(unloaded.has_value()) << "saved although not loaded: head " << int{(*unloaded)[3]};

        EXPECT_EQ(OnLoopValue<int>([&] { return gObj[i].*box.loadedFlag; }), 0);
        ASSERT_TRUE(kestrin_.Send(box.loaded));
        ASSERT_TRUE(WaitFor([&] { return OnLoopValue<int>([&] { return gObj[i].*box.loadedFlag; }) == 1; }));
        OnLoop([&] { box.save(gObj[i]); });
        bool saved = false;
        for (auto f = NextToStorage(); f.has_value() && !saved; f = NextToStorage())
            saved = (*f)[0] == 0xC2 && (*f)[3] == box.saveHead;
        EXPECT_TRUE(saved) << "the loaded box is saved";
    }
    // The failed warehouse list left the window it was waiting for, and a new request may go out.
    EXPECT_TRUE(Logged("[tester][Aldric] WareHouse Save Fail : Not Open"));
}

TEST_F(StorageLoadFailureTest, AFailedWarehouseLoadClosesTheWaitingWindowAndAllowsANewRequest)
{
    ASSERT_TRUE(kestrin_.Send(Failed(0x08, kFirstUser)));
    ASSERT_TRUE(WaitLogged("warehouse could not be read by the storage service: not opened"));
    OnLoop([] {
        const OBJECT_DATA& o = gObj[kFirstUser];
        EXPECT_EQ(o.WarehouseRequested, 0);
        EXPECT_EQ(o.m_IfState.use, 0);
        EXPECT_EQ(o.WarehouseSave, 0);
    });
}
} // namespace

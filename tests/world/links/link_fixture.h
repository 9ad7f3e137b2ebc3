#pragma once
// The three services as fake peers on loopback ports chosen at run time, the main window's loop on its own
// thread with the real window procedure, and a small object table: what the links meet in production.
#include "platform/console.h"
#include "platform/main_loop.h"
#include "tests/world/loopback_service.h"
#include "tests/world/objects/object_table_fixture.h"
#include "tests/world/world_state_restore.h"
#include "world/base/config_read.h"
#include "world/app/main_window.h"
#include "world/app/server_init.h"
#include "world/objects/status_beacon.h"
#include "world/base/world_lock.h"
#include "world/handlers/links/service_links.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/links/warehouse_messages.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace links_test
{
using loopback::Bytes;
using loopback::FakeService;
using loopback::WaitFor;

// The 8-byte log-in answer of the three services: C1 08 00, the result, four bytes.
inline Bytes LoginAnswer(uint8_t result)
{
    return {0xC1, 0x08, 0x00, result, 0, 0, 0, 0};
}

template <class T>
Bytes BytesOf(const T& message)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&message);
    return Bytes(p, p + sizeof(message));
}

inline void PutName(char* field, size_t width, std::string_view name)
{
    std::memcpy(field, name.data(), std::min(width, name.size()));
}

// Saves as their senders lay them out, told apart by a tag in their body (a character's money, the first byte of an
// inventory, a warehouse's money).
inline KsCharacterLinkMsg::CharacterSave Character(std::string_view name, uint8_t tag, std::string_view account)
{
    KsCharacterLinkMsg::CharacterSave s{};
    s.h.set(KsCharacterLinkMsg::kCharSave, sizeof(s));
    PutName(s.account, sizeof(s.account), account);
    PutName(s.name, sizeof(s.name), name);
    s.money = tag;
    return s;
}
inline Bytes CharacterSaveFrame(std::string_view name, uint8_t tag, std::string_view account = "acct")
{
    return BytesOf(Character(name, tag, account));
}
inline Bytes PairSaveFrame(std::string_view first, uint8_t firstTag, std::string_view second, uint8_t secondTag)
{
    auto pair = std::make_unique<KsCharacterLinkMsg::CharacterSavePair>();
    pair->h.set(KsCharacterLinkMsg::kCharSavePair, sizeof(*pair));
    pair->first = Character(first, firstTag, "acct");
    pair->second = Character(second, secondTag, "acct");
    return BytesOf(*pair);
}
inline Bytes InventorySaveFrame(std::string_view name, uint8_t tag)
{
    KsCharacterLinkMsg::InventorySave s{};
    s.h.set(KsCharacterLinkMsg::kInventorySave, sizeof(s));
    PutName(s.name, sizeof(s.name), name);
    s.inventory[0] = tag;
    return BytesOf(s);
}
inline Bytes WarehouseSaveFrame(std::string_view account, uint8_t tag)
{
    auto s = std::make_unique<KsWarehouseLinkMsg::WarehouseList>();
    std::memset(s.get(), 0, sizeof(*s));
    s->h.set(KsWarehouseLinkMsg::kWarehouseSave, sizeof(*s));
    PutName(s->account, sizeof(s->account), account);
    s->money = tag;
    return BytesOf(*s);
}

// A confirmation of saves the world server asks for (C1 14 0D).
inline bool IsConfirmation(const Bytes& frame)
{
    return frame.size() == 20 && frame[0] == 0xC1 && frame[1] == 20 && frame[2] == 0x0D;
}

// Reads what the service is sent up to the next confirmation, which goes into `confirmation`; the frames before it.
inline std::vector<Bytes> UpToConfirmation(FakeService& service, Bytes& confirmation)
{
    std::vector<Bytes> before;
    for (;;)
    {
        auto frame = service.ReadFrame();
        if (!frame)
        {
            ADD_FAILURE() << "no confirmation came";
            return before;
        }
        if (IsConfirmation(*frame))
        {
            confirmation = *frame;
            return before;
        }
        before.push_back(*frame);
    }
}

constexpr int kMonsters = 2;
constexpr int kSummons = 1;
constexpr int kPlayers = 3;
constexpr int kFirstUser = kMonsters + kSummons;
constexpr int kTotal = kFirstUser + kPlayers;

class LinksFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings_.emplace();
        platform::SetConsoleSink([this](COLORREF, std::string_view text) {
            std::lock_guard<std::mutex> guard(linesLock_);
            lines_.emplace_back(text);
        });
        gConfigread.ServerCode = 7;
        gConfigread.ValdorPort = 55991;
        gConfigread.MachineIDConnectionLimitCount = 3;
        std::strcpy(gConfigread.ServerName, "Valdor-Test");
        for (char* ip : {gConfigread.PellamIP, gConfigread.KestrinIP, gConfigread.QuorinIP})
            std::strcpy(ip, "127.0.0.1");
        gConfigread.PellamPort = pellam_.Port();
        gConfigread.KestrinPort = kestrin_.Port();
        gConfigread.QuorinPort = quorin_.Port();
        AllocateSmallObjectTable(kMonsters, kSummons, kPlayers);
        PellamAuthenticated = 0;
        KestrinAuthenticated = 0;
        AuthenticatedServiceCount = 0;
        ClientPortOpen = 0;
        KestrinSaveQueueClear();
        ServerStartHooks hooks;
        hooks.startEngine = [this](uint16_t) { return ++engineStarts_, true; };
        hooks.startGameTimers = [] {};
        SetServerStartHooks(hooks);
        loop_.SetDispatchLock(&WorldLock());
        // The real window procedure; its window timers stay off in a test.
        loop_.SetWindowProc([this](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
            if (msg == WM_TIMER)
                return 0;
            if (msg == WM_CLOSE || msg == WM_DESTROY)
            {
                loop_.PostQuitMessage(0);
                return 0;
            }
            return MainWndProc(loop_, msg, w, l);
        });
        SetMainWindow(&loop_);
        thread_ = std::thread([this] { loop_.Run(); });
    }
    void TearDown() override
    {
        OnLoop([] { CloseServiceLinks(); });
        loop_.PostMessage(WM_CLOSE);
        thread_.join();
        StatusBeaconStop(); // a login service that came back restarts it
        SetMainWindow(nullptr);
        SetServerStartHooks({});
        KestrinSaveQueueClear();
        FreeSmallObjectTable();
        PellamAuthenticated = 0;
        KestrinAuthenticated = 0;
        AuthenticatedServiceCount = 0;
        ClientPortOpen = 0;
        // The addresses, names and role the fixture and its tests set stay with them.
        settings_->Restore();
        platform::SetConsoleSink({});
    }

    // Runs on the window thread, as the links' own code does, and waits for it.
    void OnLoop(const std::function<void()>& work)
    {
        std::promise<void> done;
        loop_.Post([&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }
    template <class T>
    T OnLoopValue(const std::function<T()>& work)
    {
        T value{};
        OnLoop([&] { value = work(); });
        return value;
    }
    bool Logged(const std::string& part)
    {
        return Count(part) > 0;
    }
    size_t Count(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(linesLock_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    bool WaitLogged(const std::string& part, size_t times = 1)
    {
        return WaitFor([&] { return Count(part) >= times; });
    }

    // Connects the login link and accepts it: the peer holds the registration, unanswered.
    void ConnectLogin()
    {
        ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectPellamLink(gConfigread.PellamIP); }));
        ASSERT_TRUE(pellam_.Accept());
        ASSERT_TRUE(pellam_.ReadFrame().has_value());
    }
    // Connects the storage link and accepts it: the peer holds the log-in, unanswered.
    void ConnectStorage()
    {
        ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectKsLink(gConfigread.KestrinIP); }));
        ASSERT_TRUE(kestrin_.Accept());
        const auto login = kestrin_.ReadFrame();
        ASSERT_TRUE(login.has_value());
        ASSERT_EQ(login->size(), 94u);
    }
    // Connects the storage link and accepts its log-in: the link is ready.
    void ConnectStorageAccepted()
    {
        ConnectStorage();
        ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
        ASSERT_TRUE(WaitFor([] { return KestrinLinkReady(); }));
    }

    FakeService pellam_;
    FakeService kestrin_;
    FakeService quorin_;
    MainLoop loop_;
    std::thread thread_;
    std::atomic<int> engineStarts_{0};
    std::mutex linesLock_;
    std::vector<std::string> lines_;
    std::optional<SettingsStoresSnapshot> settings_;
};
} // namespace links_test

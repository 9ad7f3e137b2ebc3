#include "storage/services/friend_system.h"

#include "common/log.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/quorin_friend_messages.h"
#include "storage/services/quorin_peers.h"
#include "storage/services/quorin_query.h"

#include <algorithm>
#include <cstring>

using namespace QuorinFriendMsg;

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr uint8_t kLeaving = 255;
}

int CFriendSystem::Connect(const char* database, const char* user, const char* password)
{
    bool ok = mailQuery_.Connect(database, user, password) && friendQuery_.Connect(database, user, password);
    if (ok)
        gLog.LogAddColor(kGreen, "[SUCCESS] - FRIEND DB CONNECT MSSQL SUCCESS");
    else
        gLog.LogAddColor(kRed, "[ERROR] - FRIEND DB CANNOT CONNECT TO MSSQL");
    return ok ? 1 : 0;
}

FriendMaster* CFriendSystem::Find(std::string_view name)
{
    CsLock lock(lock_);
    if (name.size() <= 3)
        return nullptr;
    auto it = records_.find(std::string(name));
    return it == records_.end() ? nullptr : &it->second;
}

bool CFriendSystem::Record(std::string_view name, FriendMaster& out)
{
    CsLock lock(lock_);
    FriendMaster* m = Find(name);
    if (m)
        out = *m;
    return m != nullptr;
}

int CFriendSystem::IndexOf(std::string_view name)
{
    CsLock lock(lock_);
    FriendMaster* m = Find(name);
    return m ? m->Index : -1;
}

void CFriendSystem::Enter(const std::string& name, int index, int serverCode)
{
    CsLock lock(lock_);
    FriendMaster& m = records_[name];
    m.Index = index;
    m.State = static_cast<uint8_t>(serverCode);
    m.ServerCode = serverCode;
}

bool CFriendSystem::InList(std::string_view owner, std::string_view name)
{
    CsLock lock(lock_);
    FriendMaster* m = Find(owner);
    return m && std::find(m->Friends.begin(), m->Friends.end(), name) != m->Friends.end();
}

bool CFriendSystem::AddFriendName(const std::string& owner, const std::string& name)
{
    CsLock lock(lock_);
    FriendMaster* m = Find(owner);
    if (!m)
        return false;
    if (m->Friends.size() >= kMaxFriends)
    {
        gLog.LogAdd("[%s]'s friend list is full - %d", owner.c_str(), static_cast<int>(kMaxFriends));
        return false;
    }
    m->Friends.push_back(name);
    gLog.LogAdd("[%s] became [%s]'s friend.", name.c_str(), owner.c_str());
    return true;
}

bool CFriendSystem::DelFriendName(const std::string& owner, const std::string& name)
{
    CsLock lock(lock_);
    FriendMaster* m = Find(owner);
    if (!m)
        return false;
    auto it = std::find(m->Friends.begin(), m->Friends.end(), name);
    if (it == m->Friends.end())
        return false;
    m->Friends.erase(it);
    gLog.LogAdd("[%s] dropped [%s] from his friend list.", owner.c_str(), name.c_str());
    return true;
}

int CFriendSystem::WorldServerOf(const std::string& name)
{
    int code = -1;
    {
        CsLock lock(lock_);
        if (FriendMaster* m = Find(name))
            code = m->ServerCode;
    }
    return code < 0 ? -1 : servers_.WorldServerOf(code);
}

void CFriendSystem::LoadFriends(const std::string& name)
{
    auto readMain = [&](int32_t& guid, int32_t& memoTotal) {
        bool row = friendQuery_.ExecQuery("SELECT GUID, MemoTotal FROM T_FriendMain where Name = '%s'", name) &&
                   QuorinFetched(friendQuery_.Fetch());
        if (row)
        {
            guid = friendQuery_.GetInt("GUID");
            memoTotal = friendQuery_.GetInt("MemoTotal");
        }
        friendQuery_.Close();
        return row;
    };
    int32_t guid = -1, memoTotal = 0;
    if (!readMain(guid, memoTotal))
    {
        friendQuery_.ExecQuery("EXEC YX_UserGuidCreate '%s'", name);
        friendQuery_.Close();
        if (!readMain(guid, memoTotal))
            return;
    }
    std::vector<std::string> names;
    if (friendQuery_.ExecQuery("SELECT FriendGuid, FriendName, Del FROM T_FriendList where GUID = %d", guid))
    {
        while (QuorinFetched(friendQuery_.Fetch()))
        {
            char friendName[11] = {};
            friendQuery_.GetStr("FriendName", friendName, sizeof friendName);
            names.emplace_back(friendName);
        }
    }
    friendQuery_.Close();

    CsLock lock(lock_);
    FriendMaster* m = Find(name);
    if (!m)
        return;
    m->GUID = guid;
    m->MemoTotal = memoTotal;
    size_t added = 0;
    for (const std::string& f : names)
    {
        if (added == kMaxFriends)
        {
            gLog.LogAdd("DB contains more then %d friends for [%s] character", static_cast<int>(kMaxFriends),
                        name.c_str());
            break;
        }
        if (std::find(m->Friends.begin(), m->Friends.end(), f) != m->Friends.end())
            continue;
        if (m->Friends.size() >= kMaxFriends)
            continue;
        m->Friends.push_back(f);
        ++added;
    }
}

void CFriendSystem::SendFriendList(int slot, const std::string& name)
{
    std::vector<uint8_t> frame;
    {
        CsLock lock(lock_);
        FriendMaster* m = Find(name);
        if (!m)
        {
            gLog.LogAdd("[Friend List Send] FrienMaster[%s] not found.", name.c_str());
            return;
        }
        gLog.LogAdd("[Friend List Send] Name[%s].", name.c_str());
        FriendListHead head{};
        head.index = static_cast<uint16_t>(m->Index);
        KsPutText(head.name, name);
        head.count = static_cast<uint8_t>(m->Friends.size());
        head.memoTotal = static_cast<uint8_t>(m->MemoTotal & 0xFF);
        head.serverCode = static_cast<uint8_t>(m->ServerCode & 0xFF);
        gLog.LogAdd("[Friend List Send] Friend Count[%d].", head.count);
        size_t size = sizeof head + m->Friends.size() * sizeof(FriendListEntry);
        head.h.set(kList, static_cast<uint16_t>(size));
        frame.resize(sizeof head);
        std::memcpy(frame.data(), &head, sizeof head);
        for (const std::string& f : m->Friends)
        {
            FriendListEntry e{};
            KsPutText(e.name, f);
            FriendMaster* other = Find(f);
            e.state = other && InList(f, name) ? other->State : kLeaving;
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&e);
            frame.insert(frame.end(), p, p + sizeof e);
            gLog.LogAdd("[Friend List Send] Friend[%s] send.", f.c_str());
        }
    }
    servers_.Send(slot, frame.data(), static_cast<int>(frame.size()), "CFriendSystem::FriendListSend");
}

void CFriendSystem::SendWaitFriend(int slot, const std::string& name)
{
    int32_t guid = -1;
    int index = -1;
    {
        CsLock lock(lock_);
        FriendMaster* m = Find(name);
        if (!m)
            return;
        guid = m->GUID;
        index = m->Index;
    }
    char waiting[11] = {};
    bool row = friendQuery_.ExecQuery("SELECT FriendName FROM T_WaitFriend where GUID=%d", guid) &&
               QuorinFetched(friendQuery_.Fetch());
    if (row)
        friendQuery_.GetStr("FriendName", waiting, sizeof waiting);
    friendQuery_.Close();
    if (!row || slot < 0)
        return;
    WaitFriendSend out{};
    out.h.set(kWaiting, sizeof out);
    out.index = static_cast<uint16_t>(index);
    KsPutText(out.name, name);
    KsPutText(out.waitingName, waiting);
    servers_.Send(slot, &out, sizeof out, "CFriendSystem::WaitFriendSend");
}

void CFriendSystem::SendState(const std::string& receiver, const std::string& about, uint8_t state)
{
    int slot = WorldServerOf(receiver);
    if (slot < 0)
        return;
    FriendStateSend out{};
    out.h.set(kState, sizeof out);
    out.index = static_cast<uint16_t>(IndexOf(receiver));
    KsPutText(out.name, receiver);
    KsPutText(out.friendName, about);
    out.state = state;
    servers_.Send(slot, &out, sizeof out, "CFriendSystem::FriendStateSend");
}

void CFriendSystem::TellFriends(const std::string& name)
{
    std::vector<std::string> told;
    uint8_t state = kLeaving;
    {
        CsLock lock(lock_);
        FriendMaster* m = Find(name);
        if (!m)
            return;
        state = m->State;
        for (const std::string& f : m->Friends)
            if (FriendMaster* other = Find(f); other && other->ServerCode >= 0 && InList(f, name))
                told.push_back(f);
    }
    for (const std::string& f : told)
        SendState(f, name, state);
}

void CFriendSystem::FriendListSend(int slot, const uint8_t* frame, int)
{
    FriendListReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    gLog.LogAdd("[Friend List Request] Name[%s].", name.c_str());
    Enter(name, req.index, req.serverCode);
    LoadFriends(name);
    SendFriendList(slot, name);
    SendWaitFriend(slot, name);
    TellFriends(name);
    gLog.LogAdd("[Mail List Request] Name[%s].", name.c_str());
    MemoHeaderSend(slot, name, req.index);
}

void CFriendSystem::FriendStateRecv(int, const uint8_t* frame, int)
{
    FriendStateReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    gLog.LogAdd("[Friend State Receive] Name: [%s], State: [%d].", name.c_str(), req.state);
    {
        CsLock lock(lock_);
        FriendMaster* m = Find(name);
        if (!m)
        {
            gLog.LogAdd("[Friend State Receive] error: FriendMaster [%s] not found.", name.c_str());
            return;
        }
        m->State = req.state == 0 ? 254 : req.state == 2 ? 253 : static_cast<uint8_t>(m->ServerCode & 0xFF);
    }
    TellFriends(name);
}

void CFriendSystem::CharacterClose(std::string_view who)
{
    std::string name(who);
    {
        CsLock lock(lock_);
        FriendMaster* m = Find(name);
        if (!m)
            return;
        m->State = kLeaving;
    }
    TellFriends(name);
    CsLock lock(lock_);
    records_.erase(name);
}

void CFriendSystem::SendFriendResult(int slot, uint8_t head, int index, uint8_t result, const std::string& name,
                                     const std::string& friendName, uint8_t state)
{
    FriendResultAns out{};
    out.h.set(head, sizeof out);
    out.index = static_cast<uint16_t>(index);
    out.result = result;
    KsPutText(out.name, name);
    KsPutText(out.friendName, friendName);
    out.state = head == kDelete ? 0 : state;
    servers_.Send(slot, &out, sizeof out, "CFriendSystem::FriendResult");
}

void CFriendSystem::FriendAddRequest(int slot, const uint8_t* frame, int)
{
    FriendReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string friendName = KsText(req.friendName);
    gLog.LogAdd("[Friend Add Request] Name[%s] FriendName[%s].", name.c_str(), friendName.c_str());
    uint8_t result = 2;
    uint8_t state = kLeaving;
    bool hasRecord = false;
    size_t listed = 0;
    {
        CsLock lock(lock_);
        if (FriendMaster* m = Find(name))
        {
            hasRecord = true;
            listed = m->Friends.size();
        }
    }
    if (name == friendName)
        result = 5;
    else if (!hasRecord)
        result = 2;
    else if (InList(name, friendName))
        result = 4;
    else if (listed >= kMaxFriends)
        result = 3;
    else
    {
        QuorinProcResult r = QuorinFirstColumn(friendQuery_, "EXEC YX_WaitFriendAdd '%s', '%s'", name, friendName);
        int value = r.value;
        if (!r.ran)
        {
            gLog.LogAdd("Error executing YX_WaitFriendAdd.");
            value = 1;
        }
        else if (!r.row)
        {
            gLog.LogAdd("YX_WaitFriendAdd no result returned.");
            value = 1;
        }
        if (value == 3)
            gLog.LogAdd("GUID for [%s] doesn't exists.", friendName.c_str());
        else if (value == 6)
            gLog.LogAdd("[%s]'s level is too low.", friendName.c_str());
        else if (value != 0 && value != 8)
            gLog.LogAdd("YX_WaitFriendAdd returned: %d", value);

        if (value >= 2 && value <= 5)
            result = 0;
        else if (value == 6)
            result = 6;
        else if (value == 0 || value == 8)
        {
            uint8_t askerState = kLeaving;
            bool mutual = false, friendInPlay = false;
            {
                CsLock lock(lock_);
                FriendMaster* f = Find(friendName);
                FriendMaster* me = Find(name);
                friendInPlay = f != nullptr;
                mutual = f && InList(friendName, name);
                if (mutual)
                    state = f->State;
                if (me)
                    askerState = me->State;
            }
            if (mutual)
                SendState(friendName, name, askerState);
            if (friendInPlay)
                SendWaitFriend(WorldServerOf(friendName), friendName);
            AddFriendName(name, friendName);
            result = 1;
        }
        else
            result = 2;
    }
    gLog.LogAdd("[Friend Add Request] Send Result [%d].", result);
    SendFriendResult(slot, kAdd, req.index, result, name, friendName, state);
}

void CFriendSystem::DropWaitingRequest(const std::string& accepter, const std::string& asker)
{
    QuorinProcResult r = QuorinFirstColumn(friendQuery_, "EXEC YX_WaitFriendDel '%s', '%s'", accepter, asker);
    if (!r.ran)
        gLog.LogAdd("Error executing YX_WaitFriendDel.");
    else if (!r.row)
        gLog.LogAdd("YX_WaitFriendDel no result returned.");
    else if (r.value != 0)
        gLog.LogAdd("YX_WaitFriendDel returned: [%d]", r.value);
}

void CFriendSystem::WaitFriendAddRequest(int slot, const uint8_t* frame, int)
{
    FriendReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string asker = KsText(req.friendName);
    gLog.LogAdd("[WaitFriend Add Request] Name[%s], FriendName[%s].", name.c_str(), asker.c_str());
    uint8_t state = kLeaving;
    uint8_t result = 2;
    if (req.answer == 0)
    {
        DropWaitingRequest(name, asker);
        gLog.LogAdd("[WaitFriend Add Request] [%s] declined [%s]'s request to be a friend.", name.c_str(),
                    asker.c_str());
        SendFriendResult(slot, kWaitAnswer, req.index, result, name, asker, state);
        return;
    }
    gLog.LogAdd("[WaitFriend Add Request] [%s] accepted [%s]'s request to be a friend.", name.c_str(), asker.c_str());
    bool hasRecord = false;
    size_t listed = 0;
    {
        CsLock lock(lock_);
        if (FriendMaster* a = Find(asker))
            state = a->State;
        if (FriendMaster* me = Find(name))
        {
            hasRecord = true;
            listed = me->Friends.size();
        }
    }
    if (!hasRecord)
        result = 0;
    else if (InList(name, asker))
        result = 4;
    else if (listed >= kMaxFriends)
    {
        gLog.LogAdd("[%s]'s friend list is full - %d", name.c_str(), static_cast<int>(kMaxFriends));
        result = 3;
    }
    else
    {
        QuorinProcResult r = QuorinFirstColumn(friendQuery_, "EXEC YX_FriendAdd '%s', '%s'", name, asker);
        if (!r.ran)
            gLog.LogAdd("[Quorin]Error executing YX_FriendAdd.");
        else if (!r.row)
            gLog.LogAdd("[Quorin]YX_FriendAdd no result returned.");
        else if (r.value != 1)
            gLog.LogAdd("[Quorin]YX_FriendAdd returned: %d", r.value);
        if (r.ran && r.row && r.value == 1)
        {
            AddFriendName(name, asker);
            uint8_t myState = kLeaving;
            {
                CsLock lock(lock_);
                if (FriendMaster* me = Find(name))
                    myState = me->State;
            }
            SendState(asker, name, myState);
            result = 1;
        }
        else
            result = 0;
    }
    if (result != 1)
        DropWaitingRequest(name, asker);
    SendWaitFriend(slot, name);
    SendFriendResult(slot, kWaitAnswer, req.index, result, name, asker, state);
}

void CFriendSystem::FriendDelRequest(int slot, const uint8_t* frame, int)
{
    FriendReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string friendName = KsText(req.friendName);
    gLog.LogAdd("[Friend Delete Request] Name[%s], FriendName[%s].", name.c_str(), friendName.c_str());
    uint8_t result = 0;
    if (DelFriendName(name, friendName))
    {
        QuorinProcResult r = QuorinFirstColumn(friendQuery_, "EXEC YX_FriendDel '%s', '%s'", name, friendName);
        if (!r.ran)
            gLog.LogAdd("Error executing YX_FriendDel.");
        else if (!r.row)
            gLog.LogAdd("YX_FriendDel no result returned.");
        else if (r.value != 1)
            gLog.LogAdd("YX_FriendDel returned: %d", r.value);
        else
            result = 1;
    }
    gLog.LogAdd("[Friend Delete Request] Send Result [%d].", result);
    SendFriendResult(slot, kDelete, req.index, result, name, friendName, 0);
    SendState(friendName, name, kLeaving);
}

// Friend mail: letters stored in T_FriendMail under the recipient's GUID, listed at entry and on
// request, read, deleted, and announced to the recipient's world server when he is in play.
#include "common/log.h"
#include "platform/local_time.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/services/friend_system.h"
#include "storage/services/quorin_friend_messages.h"
#include "storage/services/quorin_peers.h"
#include "storage/services/quorin_query.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace QuorinFriendMsg;

namespace
{
void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
}

int32_t CFriendSystem::GuidOf(const std::string& name)
{
    CsLock lock(lock_);
    FriendMaster* m = Find(name);
    return m ? m->GUID : -1;
}

void CFriendSystem::FriendMemoSend(int slot, const uint8_t* frame, int size)
{
    MemoSendReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    std::string toName = KsText(req.toName);
    gLog.LogAdd("[Mail Send Request] Name[%s], ToName[%s], MailSize[%d], PhotoSize[%d].", name.c_str(),
                toName.c_str(), req.textSize, kMemoPhotoSize);
    uint8_t result = 0;
    int memoIndex = -1;
    if (req.textSize > kMaxMemoText)
        gLog.LogAdd("[Mail Send Request] error: Mail Size > 1000.");
    else if (req.textSize < 0 || static_cast<int>(sizeof req) + req.textSize > size)
        KsRefuseShortFrame("CFriendSystem::FriendMemoSend", kMemoSend, size,
                           static_cast<int>(sizeof req) + std::max<int>(req.textSize, 0), slot, __FILE__, __LINE__);
    else
    {
        const uint8_t* text = frame + sizeof req;
        // The letter, its photo, subject and text are one change: a letter is stored whole or not at all.
        mailQuery_.RunInTransaction([&] {
            result = 0;
            QuorinProcResult r;
            int guid = -1;
            r.ran = mailQuery_.ExecQuery("EXEC YX_WriteMail '%s', '%s', '%s', %d, %d", name, toName, "(null)",
                                         req.dir, req.act) == 1;
            if (r.ran && QuorinFetched(mailQuery_.Fetch()))
            {
                r.row = true;
                const char* v0 = mailQuery_.ColValue(0);
                const char* v1 = mailQuery_.ColCount() > 1 ? mailQuery_.ColValue(1) : nullptr;
                r.value = v0 ? std::atoi(v0) : -1;
                guid = v1 ? std::atoi(v1) : -1;
            }
            mailQuery_.Close();
            if (!r.ran)
            {
                gLog.LogAdd("[Quorin]Error executing YX_WriteMail");
                return false;
            }
            if (!r.row)
            {
                gLog.LogAdd("[Quorin]YX_WriteMail no result returned.");
                return false;
            }
            if (r.value <= 10)
            {
                if (r.value == 2 || r.value == 3)
                    result = 3;
                else if (r.value == 5)
                    result = 2;
                else if (r.value == 6)
                    result = 6;
                else
                    gLog.LogAdd("[Quorin]YX_WriteMail returned: %d", r.value);
                return false;
            }
            if (guid < 0)
            {
                gLog.LogAdd("[Quorin]YX_WriteMail returned guid: %d", guid);
                return false;
            }
            uint8_t subject[sizeof req.subject + 1] = {};
            std::memcpy(subject, req.subject, sizeof req.subject);
            std::string subjectText(reinterpret_cast<const char*>(subject));
            bool stored =
                mailQuery_.WriteBlob("UPDATE T_FriendMail SET Photo=? where MemoIndex=%d AND GUID=%d", req.photo,
                                     kMemoPhotoSize, r.value, guid) &&
                mailQuery_.ExecQuery("UPDATE T_FriendMail SET Subject='%s' where MemoIndex=%d AND GUID=%d",
                                     subjectText, r.value, guid) &&
                (mailQuery_.Close(), true) &&
                mailQuery_.WriteBlob("UPDATE T_FriendMail SET Memo=? where MemoIndex=%d AND GUID=%d", text,
                                     req.textSize, r.value, guid);
            if (!stored)
                return false;
            memoIndex = r.value;
            result = 1;
            return true;
        });
        if (memoIndex < 0 && result == 1)
            result = 0;
    }
    gLog.LogAdd("[Mail Send Request] Send Result [%d].", result);
    MemoSendAns ans{};
    ans.h.set(kMemoSend, sizeof ans);
    ans.index = req.index;
    KsPutText(ans.name, name);
    ans.result = result;
    ans.echo = req.echo;
    servers_.Send(slot, &ans, sizeof ans, "CFriendSystem::FriendMemoSend");
    if (result != 1)
        return;

    int target = WorldServerOf(toName);
    if (target < 0)
        return;
    MemoHeaderFrame out{};
    out.h.set(kMemoList, sizeof out);
    out.index = static_cast<uint16_t>(IndexOf(toName));
    out.memo.memoIndex = static_cast<uint16_t>(memoIndex);
    KsPutText(out.memo.sendName, name);
    KsPutText(out.memo.recvName, toName);
    std::tm t = platform::LocalNow();
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    KsPutText(out.memo.date, date);
    std::memcpy(out.memo.subject, req.subject, sizeof out.memo.subject);
    out.memo.read = 2;
    servers_.Send(target, &out, sizeof out, "CFriendSystem::FriendMemoSend");
}

void CFriendSystem::MemoListRequest(int slot, const uint8_t* frame, int)
{
    MemoListReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    gLog.LogAdd("[Mail List Request] Name[%s].", name.c_str());
    MemoHeaderSend(slot, name, req.index);
}

void CFriendSystem::MemoHeaderSend(int slot, std::string_view who, uint16_t index)
{
    std::string name(who);
    gLog.LogAdd("[Quorin][Mail List Send] Name[%s].", name.c_str());
    int32_t guid = GuidOf(name);
    if (guid == -1)
    {
        gLog.LogAdd("[Quorin][Mail List Send] error: GUID = -1.");
        return;
    }
    std::vector<MemoHeaderFrame> letters;
    if (mailQuery_.ExecQuery("SELECT MemoIndex, FriendName, wDate, Subject, bRead FROM T_FriendMail where GUID=%d",
                             guid))
    {
        while (QuorinFetched(mailQuery_.Fetch()))
        {
            MemoHeaderFrame out{};
            out.h.set(kMemoList, sizeof out);
            out.index = index;
            out.memo.memoIndex = static_cast<uint16_t>(mailQuery_.GetInt("MemoIndex"));
            char sender[11] = {}, date[31] = {}, subject[33] = {};
            mailQuery_.GetStr("FriendName", sender, sizeof sender);
            mailQuery_.GetStr("wDate", date, sizeof date);
            mailQuery_.GetStr("Subject", subject, sizeof subject);
            KsPutText(out.memo.sendName, sender);
            KsPutText(out.memo.recvName, name);
            KsPutText(out.memo.date, date);
            KsPutText(out.memo.subject, subject);
            int read = mailQuery_.GetInt("bRead");
            out.memo.read = static_cast<uint8_t>(read < 0 ? 255 : read);
            letters.push_back(out);
        }
    }
    mailQuery_.Close();
    for (const MemoHeaderFrame& out : letters)
        servers_.Send(slot, &out, sizeof out, "CFriendSystem::MemoHeaderSend");
    gLog.LogAdd("[Quorin][Mail List Send] Mail Count: %d.", static_cast<int>(letters.size()));
}

void CFriendSystem::FriendMemoReadReq(int slot, const uint8_t* frame, int)
{
    MemoReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    gLog.LogAdd("[Quorin][Mail Read Request] Name[%s], MemoIndex[%d].", name.c_str(), req.memoIndex);
    int32_t guid = GuidOf(name);
    if (guid == -1)
    {
        gLog.LogAdd("[Quorin][Mail Read Request] error: GUID = -1.");
        return;
    }
    int read = 0, dir = 0, act = 0;
    if (!mailQuery_.ExecQuery("SELECT bRead, Dir, Act FROM T_FriendMail where MemoIndex=%d AND GUID =%d",
                              +req.memoIndex, guid))
    {
        mailQuery_.Close();
        return;
    }
    if (QuorinFetched(mailQuery_.Fetch()))
    {
        read = mailQuery_.GetInt("bRead");
        dir = mailQuery_.GetInt("Dir");
        act = mailQuery_.GetInt("Act");
        dir = dir < 0 ? 255 : dir;
        act = act < 0 ? 255 : act;
    }
    mailQuery_.Close();
    uint8_t photo[kMemoPhotoSize] = {};
    int photoSize = mailQuery_.ReadBlob("SELECT Photo FROM T_FriendMail where MemoIndex='%d' AND GUID=%d", photo,
                                        sizeof photo, +req.memoIndex, guid);
    photoSize = std::max(photoSize, 0);
    std::vector<uint8_t> text(kMaxMemoText);
    int textSize = mailQuery_.ReadBlob("SELECT Memo FROM T_FriendMail where MemoIndex='%d' AND GUID=%d", text.data(),
                                       kMaxMemoText, +req.memoIndex, guid);
    textSize = std::max(textSize, 0);
    if (read == 0)
    {
        mailQuery_.ExecQuery("UPDATE T_FriendMail SET bRead = 1 where MemoIndex=%d AND GUID=%d", +req.memoIndex, guid);
        mailQuery_.Close();
    }
    bool shortForm = photoSize == kShortPhotoSize;
    MemoReadHead head{};
    head.index = req.index;
    KsPutText(head.name, name);
    head.memoIndex = req.memoIndex;
    head.textSize = static_cast<int16_t>(textSize);
    std::vector<uint8_t> out;
    PutBytes(out, &head, sizeof head);
    PutBytes(out, photo, shortForm ? kShortPhotoSize : kMemoPhotoSize);
    out.push_back(static_cast<uint8_t>(dir));
    out.push_back(static_cast<uint8_t>(act));
    PutBytes(out, text.data(), static_cast<size_t>(textSize));
    if (shortForm)
        out.push_back(0);
    reinterpret_cast<MemoReadHead*>(out.data())->h.set(kMemoRead, static_cast<uint16_t>(out.size()));
    servers_.Send(slot, out.data(), static_cast<int>(out.size()), "CFriendSystem::FriendMemoReadReq");
    gLog.LogAdd("[Quorin][Mail Read Request] Send Mail: size[%d], photo size[%d].", textSize, photoSize);
}

void CFriendSystem::FriendMemoDelReq(int slot, const uint8_t* frame, int)
{
    MemoReq req;
    std::memcpy(&req, frame, sizeof req);
    std::string name = KsText(req.name);
    gLog.LogAdd("[Quorin][Mail Delete Request] Name[%s], MamoIndex[%d].", name.c_str(), req.memoIndex);
    QuorinProcResult r = QuorinFirstColumn(mailQuery_, "EXEC YX_DelMail '%s', %d", name, +req.memoIndex);
    uint8_t result = 0;
    if (!r.ran)
        gLog.LogAdd("[Quorin]Error executing YX_DelMail");
    else if (!r.row)
        gLog.LogAdd("[Quorin]YX_DelMail no result returned.");
    else if (r.value != 1)
        gLog.LogAdd("[Quorin]YX_DelMail returned: %d", r.value);
    else
        result = 1;
    gLog.LogAdd("[Quorin][Mail Delete Request] Send Result [%d].", result);
    MemoDelAns ans{};
    ans.h.set(kMemoDelete, sizeof ans);
    ans.result = result;
    ans.memoIndex = req.memoIndex;
    ans.index = req.index;
    KsPutText(ans.name, name);
    servers_.Send(slot, &ans, sizeof ans, "CFriendSystem::FriendMemoDelReq");
}

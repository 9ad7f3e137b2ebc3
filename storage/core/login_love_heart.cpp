// The login service: the love-heart event counter.
#include "storage/core/login_server_protocol.h"

#include "common/log.h"

#include <algorithm>

using namespace PellamLoginMsg;

void CLoginServerProtocol::LoveHeartEventRecv(int slot, const uint8_t* frame)
{
    const GJLoveHeart& m = As<GJLoveHeart>(frame);
    std::string account = FieldText(m.account, kAccountSize);
    std::string name = FieldText(m.name, kNameSize);
    std::optional<Asker> asker = FindAsker(slot);
    std::string server = asker ? asker->name : std::string();

    int count = 0;
    bool row = accountQuery_.ExecQuery("SELECT heart_count FROM LoveHeartCount WHERE Number=0") &&
               HasRow(accountQuery_);
    if (row)
        count = std::max(accountQuery_.GetInt("heart_count"), 0);
    accountQuery_.Close();
    if (!row)
    {
        accountQuery_.ExecQuery("UPDATE LoveHeartCount SET heart_count=0 WHERE Number=0");
        accountQuery_.Close();
    }
    ++count;
    accountQuery_.ExecQuery("UPDATE LoveHeartCount SET heart_count= %d where Number=0", count);
    accountQuery_.Close();
    accountQuery_.ExecQuery("INSERT INTO LoveHeartAll ( Number, Id, Server, Name ) Values (%d, '%s','%s','%s')", count,
                            account, server, name);
    accountQuery_.Close();

    int online = FindAccount(account);
    // The winning draw is below 217000: wider than the C generator reaches.
    bool won = online >= 0 && static_cast<uint32_t>(online) == Random(217000);
    if (won)
    {
        accountQuery_.ExecQuery("INSERT INTO LoveHeart ( Number, Id, Server, Name ) Values (%d, '%s','%s','%s')",
                                count, account, server, name);
        accountQuery_.Close();
        gLog.LogAddColor(LOG_RED, "[MeVyrOnlineDB] [LOVE HEART] Event Winner : %s:%s - Server : %s", account.c_str(),
                         name.c_str(), server.c_str());
    }
    JGLoveHeartResult answer = MakeMessage<JGLoveHeartResult>(kLoveHeart);
    answer.kind = won ? 1 : 0;
    PutField(answer.name, kNameSize, name);
    answer.number = count;
    Send(slot, answer, "CLoginServerProtocol::LoveHeartEventRecv");
}

void CLoginServerProtocol::LoveHeartSecondRecv(int slot, const uint8_t* frame)
{
    accountQuery_.ExecQuery("UPDATE LoveHeartCount SET heart_count=heart_count+1  where Number=1");
    accountQuery_.Close();
}

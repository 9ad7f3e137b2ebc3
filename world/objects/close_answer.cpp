#include "world/objects/close_answer.h"

#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/objects/object_life_cycle.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/save_marks.h"

#include <map>

namespace
{
// Longer than the count-down: the client is told why he still waits.
constexpr uint32_t kWaitNoticeMs = (CLOSE_COUNTDOWN_SECONDS - 1) * 1000u;

struct WaitingAnswer
{
    uint64_t connection = 0;
    SaveMarks marks;
    uint8_t result = 0;
    bool closeAfter = false;
    uint32_t since = 0;
    bool told = false;
};

std::map<int, WaitingAnswer> gWaiting;

// The slot still holds the connection that left, and it has not gone back into the world meanwhile.
bool StillLeaving(int index, const WaitingAnswer& wait)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_LOGGED &&
           ClientConnectionGeneration(index) == wait.connection;
}
} // namespace

void AnswerCloseOnceSaved(int index, uint8_t result, bool closeAfter)
{
    if (gObj[index].Connected != PLAYER_LOGGED)
    {
        // No account of his is in: nothing of his was saved.
        GCCloseResultSend(index, result);
        if (closeAfter)
            CloseClient(index);
        return;
    }
    gWaiting[index] = {ClientConnectionGeneration(index), SaveMarks::AskFor(gObj[index].AccountID), result, closeAfter,
                       GetTickCount()};
}

void CloseAnswersSavesConfirmed()
{
    for (auto it = gWaiting.begin(); it != gWaiting.end();)
    {
        const WaitingAnswer& wait = it->second;
        if (!wait.marks.Reached())
        {
            ++it;
            continue;
        }
        const int index = it->first;
        const WaitingAnswer done = wait;
        it = gWaiting.erase(it);
        if (!StillLeaving(index, done))
            continue;
        GCCloseResultSend(index, done.result);
        if (done.closeAfter)
            CloseClient(index);
    }
}

void CloseAnswersSecond()
{
    const uint32_t now = GetTickCount();
    for (auto it = gWaiting.begin(); it != gWaiting.end();)
    {
        WaitingAnswer& wait = it->second;
        if (!StillLeaving(it->first, wait))
        {
            it = gWaiting.erase(it);
            continue;
        }
        if (!wait.told && now - wait.since >= kWaitNoticeMs)
        {
            wait.told = true;
            NoticeSendToUser(it->first, 1, 0, 0, 0, 0, 0, "%s",
                             "Your character is being saved: you leave once it is stored.");
        }
        ++it;
    }
}

bool CloseAnswerWaiting(int index)
{
    return gWaiting.count(index) != 0;
}

void ClearCloseAnswers()
{
    gWaiting.clear();
}

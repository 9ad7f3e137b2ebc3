#include "world/app/server_stop.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/app/main_window.h"
#include "world/handlers/links/service_links.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/links/save_marks.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
enum class StopStep
{
    None,
    Sending,    // the saves go out on the links
    Confirming, // the links' sending sides are shut: each service closes its side once it ran them
    Done,
};

StopStep gStep = StopStep::None;
uint32_t gStartTick = 0;
bool gLoginShut = false;
// The confirmations of everything the stop saved, on the storage link and on the extended storage link.
SaveMarks gStopMarks;
// The characters the stop saved: named when the storage server does not confirm their saves.
std::vector<std::string> gSaved;
constexpr size_t kNamesPerLine = 25;

// Every character of a player (an offline shop or leveller too) is saved now, not at its socket's close:
// the disconnect of everyone refuses new connections and closes the clients' sockets.
int SaveEveryCharacter()
{
    gSaved.clear();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Type == OBJ_USER && gObj[i].Connected == PLAYER_PLAYING && !gObjIsBot(&gObj[i]))
            gSaved.emplace_back(gObj[i].Name, strnlen(gObj[i].Name, sizeof gObj[i].Name));
    gObjDisconnectAllUsers();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
        if (gObj[i].Type == OBJ_USER && gObj[i].Connected != PLAYER_EMPTY && !gObjIsBot(&gObj[i]))
            gObjDel(i);
    return static_cast<int>(gSaved.size());
}

// What may be lost, by name, a few names a line.
void NameUnconfirmed()
{
    if (gSaved.empty())
        return;
    gLog.LogAddColor(LOG_RED, "[Stop] the saves of %zu character(s) are not confirmed by the storage server:",
                     gSaved.size());
    for (size_t first = 0; first < gSaved.size(); first += kNamesPerLine)
    {
        std::string names;
        for (size_t i = first; i < gSaved.size() && i < first + kNamesPerLine; ++i)
            names += (names.empty() ? "" : ", ") + gSaved[i];
        gLog.LogAddColor(LOG_RED, "[Stop] not confirmed: %s", names.c_str());
    }
}

// clean: every service confirmed what went out to it; savesConfirmed: the storage service did. Otherwise the
// exit says so, and the characters are named when their saves are among it.
void EndStop(MainLoop& window, bool clean, bool savesConfirmed)
{
    gStep = StopStep::Done;
    window.KillTimer(WINDOW_TIMER_STOP);
    if (!savesConfirmed)
        NameUnconfirmed();
    gLog.LogAdd("[Stop] Valdor closes (%u ms after the stop began)", GetTickCount() - gStartTick);
    DestroyMainWindowWithExitCode(window, clean && savesConfirmed ? 0 : kExitNotConfirmed);
}
} // namespace

void BeginServerStop(MainLoop& window, const std::string& why)
{
    if (gStep != StopStep::None)
        return;
    gStartTick = GetTickCount();
    gStep = StopStep::Sending;
    gLoginShut = false;
    // The stop shuts the links on purpose: the banner would call it an error.
    window.KillTimer(WINDOW_TIMER_DISPLAY);
    ServiceLinksBeginStop();
    const int characters = SaveEveryCharacter();
    // With the storage link away and nothing kept for it, no confirmation is owed.
    const bool storageOwed = KestrinLinkReady() || KestrinSavesKept() > 0;
    gStopMarks = {storageOwed ? KestrinSavesMark() : 0, QuorinSavesAllConfirmed() ? 0 : QuorinSavesMark()};
    gLog.LogAddColor(LOG_ORANGE, "[Stop] %s: Valdor stops; %d character(s) saved, waiting for the storage server",
                     why.c_str(), characters);
    window.SetTimer(WINDOW_TIMER_STOP, kStopTickMs);
}

void ServerStopTick(MainLoop& window)
{
    const uint32_t elapsed = GetTickCount() - gStartTick;
    const bool late = elapsed >= kStopWaitMs;
    switch (gStep)
    {
    case StopStep::Sending:
        // Only what the storage services confirmed counts: a link that closes meanwhile comes again with the retry
        // timer, and what it did not confirm goes on it first.
        if (gStopMarks.Reached() && ServiceLinkBacklog() == 0)
        {
            gLog.LogAdd("[Stop] every save was confirmed (%u ms): the links are shut for the services to confirm the "
                        "rest",
                        elapsed);
            FinishServiceLinks();
            gStep = StopStep::Confirming;
        }
        else if (late)
        {
            gLog.LogAddColor(LOG_RED, "[Stop] %zu save(s) were not confirmed by the storage server in %u s (%zu still "
                                      "waiting to be sent): they may be lost",
                             KestrinSavesKept() + QuorinSavesKeptCount(), kStopWaitMs / 1000,
                             KestrinSaveQueueFrames() + QuorinSaveQueueFrames());
            EndStop(window, false, false);
        }
        return;
    case StopStep::Confirming:
    {
        // The login link goes once the log-outs on it went, each after the storage server confirmed the saves before
        // it, or once the storage server can confirm nothing more: its close frees the accounts that are left.
        const bool logOutsWent = HeldLogOuts() == 0 && ServiceLinkBacklog() == 0;
        if (!gLoginShut && (logOutsWent || !ServiceLinksFinishState().storageWaiting))
        {
            FinishLoginLink();
            gLoginShut = true;
        }
        const ServiceLinksFinish links = ServiceLinksFinishState();
        if ((links.waiting > 0 || !gLoginShut) && !late)
            return;
        if (links.waiting > 0)
            gLog.LogAddColor(LOG_RED, "[Stop] %d service link(s) did not confirm what went out on them in %u s",
                             links.waiting, kStopWaitMs / 1000);
        else if (links.lost > 0)
            gLog.LogAddColor(LOG_RED, "[Stop] %d service link(s) closed before the service confirmed: what went out "
                                      "on them last may not be stored",
                             links.lost);
        else
            gLog.LogAdd("[Stop] the storage server stored everything sent (%u ms)", elapsed);
        // The saves were confirmed before the links were shut: what a link lost after that was none of them.
        EndStop(window, links.waiting == 0 && links.lost == 0, true);
        return;
    }
    case StopStep::None:
    case StopStep::Done:
        return;
    }
}

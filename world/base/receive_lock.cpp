#include "world/base/receive_lock.h"

#include "world/base/client_engine.h"

void LetWaitingReceivesIn()
{
    ReceiveLock::LetWaitersIn();
}

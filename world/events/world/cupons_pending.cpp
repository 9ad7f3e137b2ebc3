#include "world/events/world/cupons.h"
#include "world/events/world/scramble_word.h"

void CCupons::SyncStartTime()
{
    // TODO(build): the next start of the coupon event comes with the boss zones and scheduled events.
}

// TODO(build): the answers of the word-scramble and coupon events come with the boss zones and scheduled events.
void CCupons::CheckCuponCode(OBJECT_DATA* /*user*/, const char* /*text*/) {}
void CScrambleWorld::CheckAnswer(OBJECT_DATA* /*user*/, const char* /*text*/) {}

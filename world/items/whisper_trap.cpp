#include "world/items/whisper_trap.h"

void gObjWhisperTrapCheck(int /*target*/, int /*sender*/)
{
    // TODO(build): gObjWhisperTrapCheck comes with the items and inventories.
}

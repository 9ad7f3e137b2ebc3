#include "world/wire/links/save_marks.h"

#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/links/storage_save_queue.h"

SaveMarks SaveMarks::AskFor(const char* account)
{
    SaveMarks marks;
    marks.storage = KestrinSavesMark();
    if (QuorinSavesUnconfirmed(account))
        marks.gens = QuorinSavesMark();
    return marks;
}

bool SaveMarks::Reached() const
{
    return KestrinSavesReached(storage) && (gens == 0 || QuorinSavesReached(gens));
}

#include "world/combat/stat_focus.h"

#include "world/objects/object_data.h"

CStatSpecialize gStatSpecialize;

void CStatSpecialize::Calc(OBJECT_DATA* /*obj*/, int /*code*/)
{
    // TODO(build): the stat specialisation ("\\Character\\StatSpecialize.xml" and its script), with the
    // StatSpecSlots of the per-user record
}

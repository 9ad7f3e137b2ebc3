#include "world/objects/buff_field_admission.h"

// The last test of a buff field; as the rule stands it admits no one.
int gObjBuffFieldAdmission(const OBJECT_DATA* /*lpObj*/)
{
    return 0;
}

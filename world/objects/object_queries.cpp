#include "world/objects/object_queries.h"

#include "world/objects/object_data.h"

#include <cmath>

int gObjCalDistance(const OBJECT_DATA* a, const OBJECT_DATA* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const double dx = a->X - b->X;
    const double dy = a->Y - b->Y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

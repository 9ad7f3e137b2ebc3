#include "world/items/companion_kinds.h"

#include "world/data/items/item_attribute.h"

namespace
{
constexpr int kCompanionKind = 12;

bool HasKinds(int code, int kindB)
{
    return IsValidItemCode(code) && ItemAttribute[code].KindA == kCompanionKind &&
           (kindB < 0 ? ItemAttribute[code].KindB >= 63 && ItemAttribute[code].KindB <= 66
                      : ItemAttribute[code].KindB == kindB);
}
} // namespace

bool IsCompanionCode(int code)
{
    return HasKinds(code, -1);
}

bool IsEvolutionStoneCode(int code)
{
    return HasKinds(code, 0);
}

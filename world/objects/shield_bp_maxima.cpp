#include "world/objects/shield_bp_maxima.h"

#include "world/base/config_ardo.h"
#include "world/data/object_data.h"

#include <array>

namespace
{
// BP factors by class: dexterity, strength, vitality, energy, leadership.
constexpr std::array<std::array<double, 5>, 8> kBPFactors = {{
    {0.4, 0.2, 0.3, 0.2, 0.0},
    {0.2, 0.15, 0.3, 1.0, 0.0},
    {0.2, 0.3, 0.3, 0.2, 0.0},
    {0.25, 0.2, 0.3, 0.15, 0.0},
    {0.2, 0.3, 0.1, 0.15, 0.3},
    {0.25, 0.2, 0.3, 0.15, 0.0},
    {0.2, 0.15, 0.3, 1.0, 0.0},
    {0.2, 0.15, 0.3, 1.0, 0.0},
}};
}

void gObjCalcMaxSD(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    int stats = (obj->Vitality + obj->Energy + obj->Dexterity + obj->Strength) +
                (obj->AddEnergy + obj->AddVitality + obj->AddDexterity + obj->AddStrength);
    if (obj->Class == 4)
    {
        stats += obj->Leadership + obj->AddLeadership;
    }
    const int lv = obj->Level + obj->mLevel;
    // The settings reader turns a 0 divisor into 1; so does this.
    const int divisor = gConfigArdo.ShieldGageConstB != 0 ? gConfigArdo.ShieldGageConstB : 1;
    obj->MaxShield = lv * lv / divisor + stats * gConfigArdo.ShieldGageConstA / 10 + obj->Defense / 2;
}

void gObjCalcMaxBP(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->Class > 7)
    {
        return;
    }
    const auto& f = kBPFactors[obj->Class];
    const double bp = (obj->Dexterity + obj->AddDexterity) * f[0] + (obj->Strength + obj->AddStrength) * f[1] +
                      (obj->Vitality + obj->AddVitality) * f[2] + (obj->Energy + obj->AddEnergy) * f[3] +
                      (obj->Leadership + obj->AddLeadership) * f[4];
    obj->MaxBP = static_cast<int>(bp);
}

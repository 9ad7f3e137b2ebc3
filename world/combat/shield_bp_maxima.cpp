#include "world/combat/shield_bp_maxima.h"

#include "world/combat/character_figures.h"
#include "world/frame/config_ardo.h"
#include "world/objects/object_data.h"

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
    // TODO(build): the added stats of the object record (statistics block); none counted until it holds them
    gObjCalcMaxSD(obj, CharacterFigures{});
}

void gObjCalcMaxBP(OBJECT_DATA* obj)
{
    // TODO(build): the added stats of the object record (statistics block); none counted until it holds them
    gObjCalcMaxBP(obj, CharacterFigures{});
}

void gObjCalcMaxSD(OBJECT_DATA* obj, const CharacterFigures& fig)
{
    if (obj == nullptr)
    {
        return;
    }
    int stats = (obj->Vitality + obj->Energy + obj->Dexterity + obj->Strength) +
                (fig.AddEnergy + fig.AddVitality + fig.AddDexterity + fig.AddStrength);
    if (obj->Class == 4)
    {
        stats += obj->Leadership + fig.AddLeadership;
    }
    const int lv = obj->Level + obj->mLevel;
    // The settings reader turns a 0 divisor into 1; so does this.
    const int divisor = gConfigArdo.ShieldGageConstB != 0 ? gConfigArdo.ShieldGageConstB : 1;
    obj->MaxShield = lv * lv / divisor + stats * gConfigArdo.ShieldGageConstA / 10 + obj->Defense / 2;
}

void gObjCalcMaxBP(OBJECT_DATA* obj, const CharacterFigures& fig)
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->Class > 7)
    {
        return;
    }
    const auto& f = kBPFactors[obj->Class];
    const double bp = (obj->Dexterity + fig.AddDexterity) * f[0] + (obj->Strength + fig.AddStrength) * f[1] +
                      (obj->Vitality + fig.AddVitality) * f[2] + (obj->Energy + fig.AddEnergy) * f[3] +
                      (obj->Leadership + fig.AddLeadership) * f[4];
    obj->MaxBP = static_cast<int>(bp);
}

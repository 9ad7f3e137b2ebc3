#include "world/base/config_read.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> PetKeys(PetSettings& p)
{
    const char* pet = "Pet";
    const char* ring = "Ring";
    return {
        IniShort(pet, "RedFenrirAttackRise", p.RedFenrirAttackRise, 33),
        IniShort(pet, "RedFenrirDefRise", p.RedFenrirDefRise, 10),
        IniShort(pet, "RedFenrirAddExpPercent", p.RedFenrirAddExpPercent, 0),
        IniShort(pet, "BlackFenrirAttackRise", p.BlackFenrirAttackRise, 33),
        IniShort(pet, "BlackFenrirDefRise", p.BlackFenrirDefRise, 10),
        IniShort(pet, "BlackFenrirAddExpPercent", p.BlackFenrirAddExpPercent, 0),
        IniShort(pet, "BlueFenrirAttackRise", p.BlueFenrirAttackRise, 33),
        IniShort(pet, "BlueFenrirDefRise", p.BlueFenrirDefRise, 10),
        IniShort(pet, "BlueFenrirAddExpPercent", p.BlueFenrirAddExpPercent, 0),
        IniShort(pet, "GoldFenrirAttackRise", p.GoldFenrirAttackRise, 33),
        IniShort(pet, "GoldFenrirDefRise", p.GoldFenrirDefRise, 10),
        IniShort(pet, "GoldFenrirAddExpPercent", p.GoldFenrirAddExpPercent, 0),
        IniShort(pet, "GoldFenrirDurabilityRate", p.GoldFenrirDurabilityRate, 2000),
        IniShort(ring, "WizardRingAddDamagePercent", p.WizardRingAddDamagePercent, 10),
        IniShort(ring, "WizardRingAddMagicDamagePercent", p.WizardRingAddMagicDamagePercent, 10),
        IniShort(ring, "WizardRingAddAttackSpeed", p.WizardRingAddAttackSpeed, 10),
        IniShort(ring, "LethalRingAddDamagePercent", p.LethalRingAddDamagePercent, 15),
        IniShort(ring, "LethalRingAddMagicDamagePercent", p.LethalRingAddMagicDamagePercent, 15),
        IniShort(ring, "LethalRingAddAttackSpeed", p.LethalRingAddAttackSpeed, 10),
        IniShort(pet, "UnicornAddDefenseValue", p.UnicornAddDefenseValue, 50),
        IniShort(pet, "EliteSkeletonPetAddDamagePercent", p.EliteSkeletonPetAddDamagePercent, 20),
        IniShort(pet, "EliteSkeletonPetAddAttackSpeed", p.EliteSkeletonPetAddAttackSpeed, 10),
        IniShort(ring, "EliteSkeletonRingAddDefensePercent", p.EliteSkeletonRingAddDefensePercent, 10),
        IniShort(ring, "ChristmasRingAddDamageValue", p.ChristmasRingAddDamageValue, 20),
        IniShort(ring, "ChristmasRingAddMagicDamageValue", p.ChristmasRingAddMagicDamageValue, 20),
        IniShort(ring, "PandaRingAddDamageValue", p.PandaRingAddDamageValue, 30),
        IniShort(ring, "BrownPandaRingAddDamageValue", p.BrownPandaRingAddDamageValue, 30),
        IniShort(ring, "PinkPandaRingAddDamageValue", p.PinkPandaRingAddDamageValue, 30),
        IniShort(ring, "SkeletonRingAddDamageValue", p.SkeletonRingAddDamageValue, 40),
        IniShort(ring, "RobotKnightRingAddDefenseValue", p.RobotKnightRingAddDefenseValue, 10),
        IniShort(ring, "RobotKnightRingAddDamageValue", p.RobotKnightRingAddDamageValue, 30),
        IniShort(ring, "MiniRobotRingAddAttackSpeed", p.MiniRobotRingAddAttackSpeed, 7),
        IniShort(ring, "MiniRobotRingAddDamageValue", p.MiniRobotRingAddDamageValue, 30),
        IniShort(ring, "MageRingAddDamageValue", p.MageRingAddDamageValue, 40),
        IniShort(ring, "DecorationRingAddDamagePercent", p.DecorationRingAddDamagePercent, 10),
        IniShort(ring, "DecorationRingAddAttackSpeed", p.DecorationRingAddAttackSpeed, 10),
        IniShort(ring, "BlessedDecorationRingAddDamagePercent", p.BlessedDecorationRingAddDamagePercent, 15),
        IniShort(ring, "BlessedDecorationRingAddAttackSpeed", p.BlessedDecorationRingAddAttackSpeed, 10),
        IniShort(ring, "DarkTransformRingAddDamageValue", p.DarkTransformRingAddDamageValue, 70),
        IniShort(ring, "DarkTransformRingAddAttackSpeed", p.DarkTransformRingAddAttackSpeed, 10),
        IniShort(ring, "DarkTransformRingAddDefenseValue", p.DarkTransformRingAddDefenseValue, 50),
        IniShort(ring, "DarkTransformRingAddLifeValue", p.DarkTransformRingAddLifeValue, 50),
        IniShort(pet, "AngelAddLifeValue", p.AngelAddLifeValue, 50),
        IniShort(pet, "AngelReduceDamagePercent", p.AngelReduceDamagePercent, 20),
        IniShort(pet, "DemonAddDamagePercent", p.DemonAddDamagePercent, 40),
        IniShort(pet, "DemonAddAttackSpeed", p.DemonAddAttackSpeed, 10),
        IniShort(pet, "GuardianAngelAddLifeValue", p.GuardianAngelAddLifeValue, 50),
        IniShort(pet, "GuardianAngelReduceDamagePercent", p.GuardianAngelReduceDamagePercent, 30),
        IniShort(pet, "PandaPetAddDefenseValue", p.PandaPetAddDefenseValue, 50),
    };
}
}

void CConfigread::LoadPetSettings()
{
    LoadIniGroup<PetSettings>(*this, BuildDataPath("\\Custom\\PetSettings.ini"), PetKeys);
}

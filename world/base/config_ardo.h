#pragma once
// The world server's extended settings store: the custom feature settings of a dozen INI and XML files,
// the six redirectable data-file paths, and the load-all that hands over to the feature loaders (defined
// above the features, in world/app/settings_loads.cpp).
#include "world/base/settings/anti_hack_settings.h"
#include "world/base/settings/cal_character_settings.h"
#include "world/base/settings/cash_shop_settings.h"
#include "world/base/settings/chaos_machine_settings.h"
#include "world/base/settings/character_create_settings.h"
#include "world/base/settings/conqueror_wing_settings.h"
#include "world/base/settings/custom_world_settings.h"
#include "world/base/settings/event_item_drop_settings.h"
#include "world/base/settings/exp_potion_settings.h"
#include "world/base/settings/file_path_settings.h"
#include "world/base/settings/guild_settings.h"
#include "world/base/settings/multi_warehouse_settings.h"
#include "world/base/settings/personal_store_settings.h"
#include "world/base/settings/potion_settings.h"
#include "world/base/settings/rate_settings.h"
#include "world/base/settings/skill_settings.h"
#include "world/base/settings/stun_settings.h"

#include <string>

class CItem;
struct OBJECT_DATA;

class CConfigArdo : public FilePathSettings,
                    public CalCharacterSettings,
                    public AntiHackSettings,
                    public RateSettings,
                    public CustomWorldSettings,
                    public GuildSettings,
                    public EventItemDropSettings,
                    public ChaosMachineSettings,
                    public CharacterCreateSettings,
                    public SkillSettings,
                    public PotionSettings,
                    public StunSettings,
                    public CashShopSettings,
                    public MultiWarehouseSettings,
                    public ExpPotionSettings,
                    public PersonalStoreSettings,
                    public ConquerorWingSettings
{
public:
    CConfigArdo() = default;
    virtual ~CConfigArdo() = default;
    CConfigArdo(const CConfigArdo&) = delete;
    CConfigArdo& operator=(const CConfigArdo&) = delete;

    // Every file of the store and the feature loaders handed over to, in their fixed order.
    void LoadAll();
    // ".\\FilePaths.ini": ends the process when the file or a path it names is missing; false then.
    bool LoadFilePaths();
    // One key of section "FILEPATHS"; false (after the box and the exit) when the named file is missing.
    bool ReadFilePath(const char* key, const char* defaultPath, char (&destination)[128]);

    void LoadCalCharacter();
    void LoadVipChaosMix();
    void LoadValdorSkill();
    void LoadValdorInfo();
    void LoadEventItemDrop();
    void LoadValdorRates();
    void LoadAntiHack();
    void LoadGuildInfo();
    void LoadChaosMachine();
    void LoadCharacterCreate();
    void LoadPotionSystem();
    void LoadStunnEffect();
    // The XML readers take the full path; a file that does not parse leaves the values as they were.
    void LoadMultiWarehouse(const std::string& path);
    void LoadExpPotionManager(const std::string& path);
    void LoadPersonalStore(const std::string& path);
    void LoadConquerorWingMixRate(const std::string& path);
    void LoadCashShop(const std::string& path);

    // Drinks a healing potion; true when it took effect (the caller consumes it then).
    bool PotionUse(OBJECT_DATA* user, CItem* potion);
};

extern CConfigArdo gConfigArdo;

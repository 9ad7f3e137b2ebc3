#pragma once
// The six data-file paths that ".\\FilePaths.ini" may redirect.
struct FilePathSettings
{
    char MonsterSpawn_Locate[128] = {};
    char MonsterList_Locate[128] = {};
    char MonsterSpawnEvent_Locate[128] = {};
    char ShopList_Locate[128] = {};
    char ExpSystem_Locate[128] = {};
    char BotList_Locate[128] = {};
};

#include "world/base/config_ardo.h"

#include "common/log.h"
#include "platform/ini_file.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_commit.h"
#include "world/base/settings/settings_exit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

CConfigArdo gConfigArdo;

namespace
{
constexpr const char* kFilePathsFile = ".\\FilePaths.ini";
constexpr std::string_view kSharedDataFolder = "..\\Data\\";

// A path into the shared data folder is read from the server's own (a Data-N folder then holds all it reads).
void FollowDataFolder(char (&path)[128])
{
    const std::string& folder = gConfigread.DataFolder();
    const std::string_view text(path);
    auto fold = [](char c) { return c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (folder == kSharedDataFolder || text.size() < kSharedDataFolder.size() ||
        !std::equal(kSharedDataFolder.begin(), kSharedDataFolder.end(), text.begin(),
                    [&](char a, char b) { return fold(a) == fold(b); }))
        return;
    const std::string followed = folder + std::string(text.substr(kSharedDataFolder.size()));
    std::memset(path, 0, sizeof(path));
    std::memcpy(path, followed.data(), std::min(followed.size(), sizeof(path) - 1));
}
} // namespace

bool CConfigArdo::ReadFilePath(const char* key, const char* defaultPath, char (&destination)[128])
{
    char path[128] = {};
    GetPrivateProfileString("FILEPATHS", key, defaultPath, path, sizeof(path), kFilePathsFile);
    FollowDataFolder(path);
    if (!platform::FileExists(platform::NativePath(path)))
    {
        gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "ERROR",
                      "File %s not found.\nReview the path configs in file FilePaths.ini", path);
        SettingsExit(0);
        return false;
    }
    std::memcpy(destination, path, sizeof(destination));
    return true;
}

bool CConfigArdo::LoadFilePaths()
{
    if (!platform::FileExists(platform::NativePath(kFilePathsFile)))
    {
        gLog.MsgBoxEx(MB_OK | MB_ICONERROR, "ERROR",
                      "File FilePaths.ini not found in Valdor folder.\nCheck your files, please.");
        SettingsExit(0);
        return false;
    }
    struct PathKey
    {
        const char* key;
        const char* defaultPath;
        char (FilePathSettings::*field)[128];
    };
    static constexpr PathKey kPaths[] = {
        {"MonsterSpawn_Locate", "..\\Data\\Monsters\\MonsterSpawn.xml", &FilePathSettings::MonsterSpawn_Locate},
        {"MonsterList_Locate", "..\\Data\\Monsters\\MonsterList.xml", &FilePathSettings::MonsterList_Locate},
        {"MonsterSpawnEvent_Locate", "..\\Data\\Monsters\\MonsterSpawn_Event.xml",
         &FilePathSettings::MonsterSpawnEvent_Locate},
        {"ShopList_Locate", "..\\Data\\Shops\\ShopList.xml", &FilePathSettings::ShopList_Locate},
        {"ExpSystem_Locate", "..\\Data\\Character\\ExpSystem.xml", &FilePathSettings::ExpSystem_Locate},
        {"BotList_Locate", "..\\Data\\Character\\BotList.xml", &FilePathSettings::BotList_Locate},
    };
    FilePathSettings fresh = *this;
    for (const PathKey& p : kPaths)
    {
        if (!ReadFilePath(p.key, p.defaultPath, fresh.*p.field))
            return false;
    }
    CommitSettings<FilePathSettings>(*this, std::move(fresh));
    return true;
}

#pragma once
// The common shape of an INI settings reader: parse, read every key of the group into a fresh copy
// (missing keys take their defaults), swap the copy in.
#include "common/log.h"
#include "world/base/settings/ini_settings.h"
#include "world/base/settings/settings_commit.h"

#include <string>
#include <utility>

// keys: (Group&) -> std::vector<IniSetting>; finish: (Group&, const IniFile&) for what a table cannot say.
template <class Group, class Keys, class Finish>
void LoadIniGroup(Group& live, const std::string& path, Keys&& keys, Finish&& finish)
{
    IniFile file;
    if (!file.Load(path))
        gLog.MsgBox("Error - cannot load %s file", path.c_str());
    Group fresh = live;
    ReadIniSettings(file, keys(fresh), path);
    finish(fresh, file);
    CommitSettings<Group>(live, std::move(fresh));
}

template <class Group, class Keys> void LoadIniGroup(Group& live, const std::string& path, Keys&& keys)
{
    LoadIniGroup(live, path, std::forward<Keys>(keys), [](Group&, const IniFile&) {});
}

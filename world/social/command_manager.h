#pragma once
// The chat commands (Character\\CommandManager.xml, Character\\BuyVip.xml).
// TODO(build): the loaders below are empty until the social systems and chat are built.

struct OBJECT_DATA;

class CommandManager
{
public:
    virtual ~CommandManager() = default;

    void LoadCommandFiles();
    // runs a '/' chat line of the user
    void ExecuteCommand(OBJECT_DATA* lpObj, const char* text);
};

extern CommandManager g_CommandManager;

#pragma once
// The chat commands (Character\\CommandManager.xml, Character\\BuyVip.xml).
// TODO(build): the loaders below are empty until the social systems and chat are built.

class CommandManager
{
public:
    virtual ~CommandManager() = default;

    void LoadCommandFiles();
};

extern CommandManager g_CommandManager;

#pragma once
// The custom quest reward bag (\\Character\\CustomQuest\\CustomQuestReward.xml).
// TODO(build): the loaders below are empty until the drops and item bags are built.

class CGCustomQuestBag
{
public:
    virtual ~CGCustomQuestBag() = default;

    void LoadData();
};

extern CGCustomQuestBag g_CustomQuestBag;

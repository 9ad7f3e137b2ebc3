#pragma once
// The monster attack event; its object is created at start-up and deleted at shutdown.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <memory>
#include <string>

class CAttackEvent
{
public:
    virtual ~CAttackEvent() = default;

    // "\\Events\\AttackEvent.xml"
    void LoadData(const std::string& path);
    // whether the monster belongs to the event, and how far it may roam from its start cell
    bool IsEventMonster(int index) const;
    int GetMoveDistance(int index) const;
};

extern std::unique_ptr<CAttackEvent> AttackEvent;

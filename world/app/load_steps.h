#pragma once
// The ordered steps of the data loads, the event reloads and the reload menu: each step is named after
// the loader it calls, so a table reads like its load order and a test can follow what ran.
#include <functional>
#include <span>
#include <string>
#include <vector>

struct LoadStep
{
    const char* name;
    std::function<void()> run;
    // Runs only while this holds (a server role); null: always.
    bool (*when)() = nullptr;
};

// Tests record the names of the steps that ran; null records nothing.
void SetLoadStepTrace(std::vector<std::string>* trace);
void RunLoadSteps(std::span<const LoadStep> steps);
// One step, recorded like a table's.
void RunLoadStep(const char* name, const std::function<void()>& run);

// The role predicates of the tables.
bool OnOrdinaryWorld();
bool OnCastleSiegeWorld();
bool NotOnCastleSiegeWorld();
// Only at start-up: not inside a reload.
bool AtStartUpOnly();

#pragma once
// The word scramble (Events\\ScrambleWord.xml): up to 1000 scheduled contests; each announces a scrambled word or
// a question to all players, and the first who types the answer with the contest's chat command wins its rewards.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct OBJECT_DATA;

constexpr int SCRAMBLE_INSTANCES = 1000;

struct ScrambleWordInfo
{
    int32_t ID = 0;
    int32_t Quell = 0;
    int32_t DuziriPoint = 0;
    int32_t Ruud = 0;
    std::string Question; // at most 127 characters
    std::string Answer;
};

// One scheduled contest on the frame: its name, its alarm minutes before the start and its minutes of play.
struct ScrambleEventInfo : ScheduledEventFrame
{
    int32_t Index = 0;
    int32_t MinutesLeft = -1;
    int32_t LastAnnounced = -1;
    std::string Name; // at most 31 characters
    int32_t AlarmTime = 0;
    int32_t EventTime = 0;
};

class CScrambleWorld
{
public:
    CScrambleWorld();
    virtual ~CScrambleWorld() = default;

    // "Events\\ScrambleWord.xml"
    void LoadData(const std::string& path);
    void Init();
    // the event tick
    void Run();
    // an answer typed with the chat command
    void CheckAnswer(OBJECT_DATA* user, const char* text);

    uint8_t Enable = 0;
    int32_t Active = 0;
    int32_t CurrentWord = -1;
    int32_t CurrentInstance = -1;
    const ScrambleEventInfo& Instance(int index) const { return instances_[static_cast<size_t>(index)]; }

private:
    void ProcState_Waiting(ScrambleEventInfo& e);
    void ProcState_Running(ScrambleEventInfo& e);
    void BackToWaiting(ScrambleEventInfo& e);
    const ScrambleWordInfo* Current() const;

    std::map<int32_t, ScrambleWordInfo> words_;
    std::vector<ScrambleEventInfo> instances_;
};

extern CScrambleWorld g_ScrambleWorld;

// The contests' rewards to the winner: coins of both kinds through the storage service and Ruud, each above 0.
void GiveContestRewards(OBJECT_DATA& winner, int32_t quell, int32_t duziriPoint, int32_t ruud);
// The two strings equal once both are in lower case (nothing trimmed).
bool SameAnswer(const std::string& typed, const std::string& expected);

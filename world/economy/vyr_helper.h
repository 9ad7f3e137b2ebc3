#pragma once
// The helper macro: the client plays the character by itself; the server decides where it may run, charges zen
// for it while it runs, tells the client its state and keeps the client's macro settings.
#include <cstdint>

struct OBJECT_DATA;

constexpr int HELPER_SETTINGS_SIZE = 511;

// The helper state message's state field.
enum HelperState : int32_t
{
    HELPER_RUNNING = 0,
    HELPER_STOPPED = 1, // stopped or refused
    HELPER_NO_ZEN = 2,
};

class VYRHelper
{
public:
    virtual ~VYRHelper() = default;

    // C1 BF 51: byte 4 0 starts, any other value stops.
    static void CGReqStartStop(const uint8_t* packet, int length, int index);
    // C1 10 BF 51.
    static void GCStateSend(int index, int stage, int state, int zen);
    // C2 AE: the settings block to store.
    static void CGReqSaveData(const uint8_t* packet, int length, int index);
    static void GDReqLoadData(int index);
    static void GDReqSaveData(int index, const uint8_t* settings);
    // The storage answer 17: the block goes to the user as C2 AE.
    static void DGAnsLoadData(const uint8_t* frame, int size);
    // The zen charge of the per-second pass.
    static void MinuteStep(OBJECT_DATA& user);
};

extern VYRHelper g_VyrHelper;

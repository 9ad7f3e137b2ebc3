#pragma once
// The extended storage link's kept saves (world/wire/links/link_save_queue.h): the gens points and kill lists are
// kept until the extended storage service confirmed them, wait while its link is down and go again on the next link
// when it closes first. A server without that link (the battlefield) sends them as any frame. World lock.
#include <cstddef>
#include <cstdint>

// The save of the character (his account) on the extended storage link; a newer one of the same head and sub code
// replaces the waiting one. False when it was dropped.
bool QuorinSaveSend(const void* frame, int length, const char* name, const char* account);
// The account has saves on the extended storage link that the service did not confirm yet.
bool QuorinSavesUnconfirmed(const char* account);
// A confirmation of everything sent to the extended storage service so far: its mark, and whether it came back.
uint64_t QuorinSavesMark();
bool QuorinSavesReached(uint64_t mark);
// The extended storage service's answer to a confirmation (C1 14 0D).
void QuorinAnsSavesConfirmed(const uint8_t* frame, int size);
// Nothing waits or is unconfirmed on the extended storage link (always so without it).
bool QuorinSavesAllConfirmed();
// The link uses the queue: this server has an extended storage link.
bool QuorinSavesKept();
void QuorinSaveQueueLinkClosed();
void QuorinSaveQueueFlush();
size_t QuorinSaveQueueFrames();
// Saves not confirmed yet, waiting or sent (the stop counts them).
size_t QuorinSavesKeptCount();
// Tests.
void QuorinSaveQueueClear();

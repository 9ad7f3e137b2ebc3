#pragma once
// The storage link's kept saves (world/wire/links/link_save_queue.h): every save for the storage service is kept until
// the service confirmed it stored it, and goes again on the next link when the link closes first. Saves also wait
// while the link's send queue is over half full, and the requests that read what they store wait behind them.
// Touched under the world lock only.
#include "world/wire/links/link_save_queue.h"

#include <cstddef>
#include <cstdint>

// Sends a save now when the link is ready and nothing waits, else keeps it; false when it was dropped (an empty or
// malformed frame, or a frame kept as it came beyond their bound). What it writes is read from the frame (the kept
// kinds of kept_records.h): a newer save of the same stored records makes it needless. owner: the character or
// account it is about where the frame names none (a request of that player's keeps its place behind it).
bool KestrinSaveSend(const void* frame, int length, const char* owner);
// A request that reads or changes what the saves here store (a character, an account's characters, a warehouse),
// asked for the user slot: sent now when nothing waits, else behind the waiting saves, so that the storage service
// runs them first; the saves of the slot's character and account kept before it keep their place before it. By its
// turn a request whose slot holds another connection is dropped (its answer would reach no one), and so are the
// requests still waiting when the link closes (as those it had sent, they are not answered). A closed link loses it
// at once, as any request. False when it was not sent or kept.
bool KestrinRequestSend(const void* frame, int length, int index);
// A confirmation of every save kept so far (or of the newer save that stands for it) and of what went on the link
// directly: its mark, reached once the service answered a confirmation sent since (on this link or, when it closes
// first, on a later one) and none of those saves is kept any more.
uint64_t KestrinSavesMark();
bool KestrinSavesReached(uint64_t mark);
// The storage service's answer to a confirmation (C1 14 0D).
void DGSavesConfirmed(const uint8_t* frame, int size);
// The storage link closed: the saves it did not confirm go again on the next link; the requests that wait go.
void KestrinSaveQueueLinkClosed();
// Sends what waits, as far as the link's send queue takes it; called when the storage service accepts the
// log-in and on every write notice of the storage link.
void KestrinSaveQueueFlush();

// Saves and requests waiting to be sent, and their bytes.
size_t KestrinSaveQueueFrames();
size_t KestrinSaveQueueBytes();
// Saves sent and not confirmed yet.
size_t KestrinSavesUnconfirmed();
// Saves not confirmed yet, waiting or sent (the stop counts them), and the bytes of what is kept.
size_t KestrinSavesKept();
size_t KestrinSavesKeptBytes();
// Shutdown and tests.
void KestrinSaveQueueClear();
// Tests without a service: it confirmed everything kept and asked.
void KestrinSavesConfirmAllForTest();

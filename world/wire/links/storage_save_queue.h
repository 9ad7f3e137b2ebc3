#pragma once
// Saves for the storage service wait here while the storage link is down or its log-in has not been
// accepted yet, and go out in their order once it is back, instead of being lost. A newer save of the same
// head code and owner (character or account name) replaces the one waiting. Saves also wait while the link's
// send queue is over half full, and the requests that read what they store wait behind them. The queue is
// bounded; it is touched under the world lock only.
#include <cstddef>
#include <cstdint>

constexpr size_t kSaveQueueMaxFrames = 4096;
constexpr size_t kSaveQueueMaxBytes = 32u * 1024u * 1024u;

// Sends a save now when the link is ready and nothing waits, else queues it; false when it was dropped
// (an empty or malformed frame, or a full queue). An empty owner never replaces a waiting save.
bool KestrinSaveSend(const void* frame, int length, const char* owner);
// A request that reads what the saves here store (a character, an account's characters, a warehouse), asked for
// the user slot: sent now when nothing waits, else behind the waiting saves, so that the storage service runs them
// first. By its turn a request whose slot holds another connection is dropped (its answer would reach no one), and
// so are the requests still waiting when the link closes (as those it had sent, they are not answered). A closed
// link loses it at once, as any request. False when it was not sent or kept.
bool KestrinRequestSend(const void* frame, int length, int index);
// A request of the server's own that must follow the saves sent before it (the confirmation of an account's saves):
// sent now when nothing waits, else behind them; like the requests above it goes when the link closes, and a link
// that is not up takes none. False when it was not sent or kept.
bool KestrinAfterSavesSend(const void* frame, int length);
// The storage link closed: the requests that wait here go.
void KestrinSaveQueueLinkClosed();
// A save of the owner that carries a newer state is about to go under another owner (the joint save of two
// characters): the owner's waiting save of the head is dropped, so it cannot replace and overtake it later.
void KestrinSaveQueueDrop(uint8_t head, const char* owner);
// Sends what waits, as far as the link's send queue takes it; called when the storage service accepts the
// log-in and on every write notice of the storage link.
void KestrinSaveQueueFlush();

size_t KestrinSaveQueueFrames();
size_t KestrinSaveQueueBytes();
// Shutdown and tests.
void KestrinSaveQueueClear();

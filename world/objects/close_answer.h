#pragma once
// The answer to a leave (C3 05 F1 02) tells the client that his character has left; it goes only once the storage
// services confirmed the leave's saves, so that a client is never told so of a state that a stop or a fault may
// still lose. Meanwhile he waits at the end of his count-down, told once when the wait is longer than the count-down;
// the quit's close follows its answer. A connection that closes meanwhile keeps only the log-out's hold. Window thread
// and the per-second pass, world lock.
#include <cstdint>

// The leave's saves went: the answer (and, for a quit, the close) follows once they are confirmed.
void AnswerCloseOnceSaved(int index, uint8_t result, bool closeAfter);
// A service confirmed saves: the answers whose saves are all confirmed go.
void CloseAnswersSavesConfirmed();
// Once a second: the notice of a wait longer than the count-down.
void CloseAnswersSecond();
// The slot waits for its answer (tests).
bool CloseAnswerWaiting(int index);
// Tests.
void ClearCloseAnswers();

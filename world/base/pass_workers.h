#pragma once
// A small fixed pool of threads that the once-a-second passes hand slices of the object table to. The pass
// holder keeps the world lock and works one slice itself while the pool works the others, so the hold
// shrinks by the pool's size; nothing else reads or writes the table meanwhile. Each slice is a run of
// indexes in order, and work on one slice writes only what its own indexes own.
#include <functional>

namespace pass_workers
{
// Slices a pass cuts its work into: a few for each of the pool's threads and the calling thread.
int Slices();
// Calls work(slice, first, last) for each of Slices() runs [first, last) of [0, count), in parallel, each slice on one
// thread; returns when every slice is done. Not reentrant: one pass at a time (the world lock's holder).
void ForEachSlice(int count, const std::function<void(int slice, int first, int last)>& work);
// Tests: cut the work into this many slices (1: all on the calling thread; 0: the pool's own count).
void SetSlicesForTest(int slices);
} // namespace pass_workers

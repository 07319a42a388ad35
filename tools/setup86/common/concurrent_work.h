// Work spread over the cores: each piece by itself, its result in its own place, so that what
// comes out is the same on one core as on many.
#pragma once

#include <cstddef>
#include <functional>

// Runs work(0) to work(count - 1), each once, on up to threads threads at once (0: one for each
// core). Once all have run, rethrows the failure of the first piece that failed, if any.
void RunConcurrently(size_t count, unsigned threads, const std::function<void(size_t)>& work);

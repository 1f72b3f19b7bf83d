#pragma once
// Whole buffers through a file descriptor (a file, a pipe), whatever the
// system hands over in one call. Each returns 0 or the errno of the call
// that failed.

#include <sys/types.h>

#include <cstddef>

namespace kavo::platform {

// Writes the whole buffer at the descriptor's offset, or at `offset` when
// that is not negative. A pipe whose reader is gone gives EPIPE (SIGPIPE
// must be ignored or handled for that).
int WriteFully(int fd, const void* data, std::size_t size, off_t offset = -1);

// Reads until the buffer is full or the data end. With `got` an early end
// is no error and `got` tells how much came; without it, an early end (a
// writer that ended before all of it) gives ENODATA.
int ReadFully(int fd, void* data, std::size_t size, std::size_t* got = nullptr);

} // namespace kavo::platform

/*
 * Loops over write/pwrite and read until a whole buffer has moved, resuming after short transfers
 * and signals, and reports 0 or an errno instead of throwing.
 */
#include "platform/Descriptors.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kavo::platform {

int WriteFully(int fd, const void* data, std::size_t size, off_t offset)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        // With an offset, pwrite gets offset + done, so each partial write continues exactly where
        // the previous one stopped.
        const ssize_t n = offset < 0 ? ::write(fd, bytes + done, size - done)
                                     : ::pwrite(fd, bytes + done, size - done, offset + off_t(done));
        if (n < 0) {
            // A signal that interrupted the call before any byte moved is not a failure; the same
            // remainder is tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        // Nothing taken and no error: nothing more will be.
        if (n == 0) return EIO;
        done += std::size_t(n);
    }
    return 0;
}

int ReadFully(int fd, void* data, std::size_t size, std::size_t* got)
{
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (got) *got = done;
            return errno;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    if (got) *got = done;
    // The condition groups as (done == size || got): with `got`, 10 of 16 bytes returns 0 and sets
    // *got to 10; without it, the same case gives ENODATA.
    return done == size || got ? 0 : ENODATA;
}

} // namespace kavo::platform

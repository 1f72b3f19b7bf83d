#include "platform/Descriptors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

using namespace kavo::platform;

// A writer that ends before the whole buffer came is an error where the
// reader counted on all of it, and a count where it did not; a reader that
// is gone is the writer's error.
TEST(Descriptors, EarlyEndsAreToldByTheirErrno)
{
    struct Case {
        const char* what;
        std::size_t written, wanted;
        bool counted;
        int err;
        std::size_t got;
    } cases[] = {
        {"all of it", 100, 100, false, 0, 100},
        {"all of it, counted", 100, 100, true, 0, 100},
        {"less, not counted", 60, 100, false, ENODATA, 0},
        {"less, counted", 60, 100, true, 0, 60},
        {"nothing, counted", 0, 100, true, 0, 0},
    };
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string sent(c.written, 'x');
        EXPECT_EQ(WriteFully(fds[1], sent.data(), sent.size()), 0) << c.what;
        ::close(fds[1]);
        std::string got(c.wanted, '\0');
        std::size_t count = 0;
        EXPECT_EQ(ReadFully(fds[0], got.data(), got.size(), c.counted ? &count : nullptr), c.err) << c.what;
        if (c.counted) {
            EXPECT_EQ(count, c.got) << c.what;
        }
        ::close(fds[0]);
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const auto old = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(WriteFully(fds[1], "x", 1), EPIPE);
    std::signal(SIGPIPE, old);
    ::close(fds[1]);
}

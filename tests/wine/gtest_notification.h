#pragma once
// GoogleTest's Notification, for the compiler of the win32 thread model,
// which has no std::mutex or std::condition_variable to build GoogleTest's
// own. Only GoogleTest's thread helpers use it; the tests run on one thread.

#include <atomic>

namespace testing::internal {

class Notification {
public:
    void Notify() { notified_.store(true); }
    void WaitForNotification() const {
        while (!notified_.load()) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

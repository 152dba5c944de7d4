// A request to stop a long piece of work, made on one thread and seen by the
// work on another between its steps. The work returns soon after, with what
// it has not done left undone; the result of a stopped work means nothing.
#pragma once

#include <atomic>

namespace tessaline {

class CancelFlag {
public:
    void cancel() noexcept { m_set.store(true, std::memory_order_relaxed); }
    void reset() noexcept { m_set.store(false, std::memory_order_relaxed); }
    bool cancelled() const noexcept { return m_set.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_set{false};
};

// Whether a flag that may be absent has been set.
inline bool Cancelled(const CancelFlag *flag) { return flag != nullptr && flag->cancelled(); }

}  // namespace tessaline

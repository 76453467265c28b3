// The global operator new and operator delete of the programs that make
// allocations fail on demand (see FailingAllocations.h). Every form is
// replaced, so that whatever takes memory from one form gives it back
// through the others to the same malloc: the address sanitizer, which keeps
// its own operator new, then sees only malloc and free.

#include "support/FailingAllocations.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace failingallocations {

namespace {

// Allocations still to come up to and with the one that fails; 0 when none
// is armed.
std::atomic<long long> left{0};
// The thread whose allocations count, told by the address of its own
// `threadMark`; null when every thread's count.
std::atomic<const void *> countedThread{nullptr};
std::atomic<bool> hasFailed{false};
thread_local char threadMark;

// Whether the allocation being made is the one armed.
bool failsNow()
{
    long long now = left.load(std::memory_order_acquire);
    if (now == 0)
        return false;
    const void *thread = countedThread.load(std::memory_order_relaxed);
    if (thread && thread != &threadMark)
        return false;
    while (now > 0) {
        if (left.compare_exchange_weak(now, now - 1, std::memory_order_acq_rel)) {
            if (now > 1)
                return false;
            hasFailed.store(true);
            return true;
        }
    }
    return false;
}

void *take(std::size_t size, std::size_t alignment)
{
    if (failsNow())
        throw std::bad_alloc();
    size = std::max<std::size_t>(size, 1);
    for (;;) {
        void *p = nullptr;
        if (alignment <= alignof(std::max_align_t))
            p = std::malloc(size);
        else if (::posix_memalign(&p, std::max(alignment, sizeof(void *)), size) != 0)
            p = nullptr;
        if (p)
            return p;
        // As the library's operator new does: the handler may make room.
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void *takeOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try {
        return take(size, alignment);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

} // namespace

void failNth(long long nth, Counted counted)
{
    left.store(0);
    hasFailed.store(false);
    countedThread.store(counted == Counted::OnThisThread ? &threadMark : nullptr);
    left.store(std::max(nth, 1LL), std::memory_order_release);
}

bool disarm()
{
    left.store(0);
    return hasFailed.load();
}

bool failed() { return hasFailed.load(); }

} // namespace failingallocations

using failingallocations::take;
using failingallocations::takeOrNull;

void *operator new(std::size_t size) { return take(size, 0); }
void *operator new[](std::size_t size) { return take(size, 0); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return takeOrNull(size, 0); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return takeOrNull(size, 0); }
void *operator new(std::size_t size, std::align_val_t alignment) { return take(size, std::size_t(alignment)); }
void *operator new[](std::size_t size, std::align_val_t alignment) { return take(size, std::size_t(alignment)); }
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return takeOrNull(size, std::size_t(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return takeOrNull(size, std::size_t(alignment));
}

void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { std::free(p); }

#pragma once
// Allocations that fail on demand, for the tests of what the program does
// when memory runs short.
//
// A test program that uses this links the library
// corvalume_failing_allocations (its name goes in
// CORVALUME_FAILING_ALLOCATION_TESTS, tests/CMakeLists.txt), which replaces
// the global operator new and operator delete, every form of them (single
// and array, nothrow, aligned), in that program only. Memory comes from
// malloc as usual; only the one allocation armed fails, the way memory that
// runs out fails it: the throwing forms throw std::bad_alloc, the nothrow
// forms give nullptr. Those before it and after it are made. Memory taken by
// malloc directly (the texts and lists of Qt's containers) is not counted
// and never fails.
//
// A test arms the N-th allocation of an operation and runs it for N = 1, 2,
// ... until the operation gets through without the failure coming: each
// place the operation takes memory fails once.
//
// No Qt here: the tests of common/ may use it as well as those of the windows.

namespace failingallocations {

// Whose allocations are counted towards the one that fails.
enum class Counted
{
    // Only those of the thread that armed: the threads of the libraries
    // around go on as they were.
    OnThisThread,
    // Those of every thread, in the order they come: the threads that an
    // operation starts fail as well.
    OnEveryThread,
};

// The `nth` allocation from now on (1 is the very next one), counted as
// `counted` says, fails. Arming again replaces what was armed.
void failNth(long long nth, Counted counted = Counted::OnThisThread);
// No allocation fails any more. True when the armed one failed.
bool disarm();
// True when the allocation armed last has failed.
bool failed();

// The `nth` allocation fails while this lives.
class FailingAllocation
{
public:
    explicit FailingAllocation(long long nth, Counted counted = Counted::OnThisThread) { failNth(nth, counted); }
    ~FailingAllocation() { disarm(); }
    FailingAllocation(const FailingAllocation &) = delete;
    FailingAllocation &operator=(const FailingAllocation &) = delete;
    bool failed() const { return failingallocations::failed(); }
};

} // namespace failingallocations

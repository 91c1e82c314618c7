// The replaced allocation functions: each forwards to the C library's own and,
// while armed, counts the call and notes its caller in fixed tables (noting it
// must not allocate).
#include "allocation_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" {
// glibc's own entry points under the public names. Going through them keeps the replacements below
// from calling themselves, and keeps a C++ allocation from being counted a second time as a C one.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace allocations {

namespace {

// Calls past these limits are still counted, only their origin is dropped, so the numbers by
// library can add up to less than the C total.
constexpr int maxCallers = 4096;
constexpr int keptStacks = 4, stackDepth = 8;
constexpr int maxAllowed = 8, allowedDepth = 64;  // an allowed caller is looked for this deep

std::atomic<bool> armed{false};
std::atomic<size_t> cxxCount{0}, cCount{0};
// Slot n belongs to the call that drew n from cCount, so two threads never write the same entry.
void* cCallers[maxCallers];
void* cxxStacks[keptStacks][stackDepth];
int cxxStackDepths[keptStacks];
thread_local bool inside = false;  // the noting itself allocates nothing, but backtrace might
struct Allowed {
    const void* function;
    const char* name;
    std::atomic<size_t> count;
};
// Entries below allowedCount are filled in; allowWithin raises the count only after function and
// name are set.
Allowed allowedCallers[maxAllowed];
std::atomic<int> allowedCount{0};

// The allowed function on the current call stack, if any: a frame's return
// address lies in the function whose symbol starts nearest below it.
Allowed* allowedCaller() {
    // Without allowances the costly stack walk is skipped.
    if (allowedCount == 0) return nullptr;
    void* frames[allowedDepth];
    const int depth = backtrace(frames, allowedDepth);
    for (int f = 0; f < depth; ++f) {
        Dl_info info;
        // dli_saddr is the start of the symbol holding the frame's address, which is what a
        // function pointer compares equal to. Frames without a known symbol are passed over.
        if (!dladdr(frames[f], &info) || !info.dli_saddr) continue;
        for (int a = 0; a < allowedCount; ++a)
            if (allowedCallers[a].function == info.dli_saddr) return &allowedCallers[a];
    }
    return nullptr;
}

// Takes a number first and stores the caller under it: with 4096 slots, call number 4096 (counting
// from 0) is counted but leaves no caller.
void noteC(void* caller) {
    if (!armed.load(std::memory_order_relaxed) || inside) return;
    const size_t n = cCount.fetch_add(1);
    if (n < maxCallers) cCallers[n] = caller;
}

// Sets inside around the stack walks, so that a malloc made by backtrace on this thread passes
// noteC uncounted, while other threads go on being counted. An allowed allocation returns before
// cxxCount is touched.
void noteCxx() {
    if (!armed.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    if (Allowed* a = allowedCaller()) {
        ++a->count;
        inside = false;
        return;
    }
    const size_t n = cxxCount.fetch_add(1);
    if (n < keptStacks) cxxStackDepths[n] = backtrace(cxxStacks[n], stackDepth);
    inside = false;
}

void* cxxAllocate(size_t size) {
    noteCxx();
    // A size of 0 asks for 1 byte, because malloc(0) may return null, which would be taken here
    // for a failure.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* cxxAllocateAligned(size_t size, std::align_val_t align) {
    noteCxx();
    if (void* p = __libc_memalign(size_t(align), size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void arm() {
    // backtrace loads its unwinder on its first call, with allocations of its own.
    void* warm[2];
    backtrace(warm, 2);
    cxxCount = 0;
    cCount = 0;
    // The registrations outlive a new arm(); only their counts start again. Arming comes last,
    // after all counters are zero.
    for (int a = 0; a < allowedCount; ++a) allowedCallers[a].count = 0;
    armed = true;
}

void allowWithin(const void* function, const char* name) {
    // Registering a function again changes nothing, and its first name stays.
    for (int a = 0; a < allowedCount; ++a)
        if (allowedCallers[a].function == function) return;
    if (allowedCount == maxAllowed) std::abort();  // the table is the test's own: make it larger
    allowedCallers[allowedCount].function = function;
    allowedCallers[allowedCount].name = name;
    ++allowedCount;
}

void disarm() { armed = false; }
void resume() { armed = true; }

// The maps and strings built here allocate through the replaced operators, so counting is switched
// off meanwhile and then put back as it was found. The counters are only read, so a second call
// gives the same totals if nothing was counted in between.
Counts counted() {
    const bool was = armed.exchange(false);
    Counts counts;
    counts.cxx = cxxCount;
    counts.c = cCount;
    for (size_t i = 0; i < counts.c && i < size_t(maxCallers); ++i) {
        Dl_info info;
        std::string lib = dladdr(cCallers[i], &info) && info.dli_fname ? info.dli_fname : "?";
        // Keeps the file name alone: "/usr/lib/libX11.so.6" becomes "libX11.so.6". For "?" no
        // slash is found, npos + 1 wraps to 0, and the whole text stays.
        lib = lib.substr(lib.find_last_of('/') + 1);
        ++counts.cByLib[lib];
    }
    for (int a = 0; a < allowedCount; ++a)
        if (allowedCallers[a].count) counts.allowed[allowedCallers[a].name] = allowedCallers[a].count;
    for (size_t i = 0; i < counts.cxx && i < size_t(keptStacks); ++i) {
        // The names come as one malloc'd block, so a single free releases them all; on failure the
        // pointer is null and the stack's lines are left out.
        char** names = backtrace_symbols(cxxStacks[i], cxxStackDepths[i]);
        counts.firstCxxStacks += "allocation " + std::to_string(i + 1) + ":\n";
        for (int k = 0; names && k < cxxStackDepths[i]; ++k)
            counts.firstCxxStacks += std::string("  ") + names[k] + "\n";
        std::free(names);
    }
    armed = was;
    return counts;
}

}  // namespace allocations

// --- C++ allocation
void* operator new(size_t size) { return allocations::cxxAllocate(size); }
void* operator new[](size_t size) { return allocations::cxxAllocate(size); }
void* operator new(size_t size, std::align_val_t align) { return allocations::cxxAllocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return allocations::cxxAllocateAligned(size, align); }
// Counted like the throwing forms, but a failure is returned as null.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    allocations::noteCxx();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    allocations::noteCxx();
    return __libc_malloc(size ? size : 1);
}
// All forms of delete can share one release, since __libc_free takes blocks from both
// __libc_malloc and __libc_memalign.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }

// --- C allocation, for every library of the process
extern "C" {
void* malloc(size_t size) {
    // The return address must be read here: inside noteC it would point into this function instead
    // of the library that called malloc.
    allocations::noteC(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    allocations::noteC(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    // Each call counts as one allocation, whether the block grows, shrinks or stays in place.
    allocations::noteC(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
void* memalign(size_t align, size_t size) {
    allocations::noteC(__builtin_return_address(0));
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) {
    allocations::noteC(__builtin_return_address(0));
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
    allocations::noteC(__builtin_return_address(0));
    void* p = __libc_memalign(align, size);
    // The error is the return value, and *out is left untouched.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

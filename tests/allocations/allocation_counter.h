// Counts the allocations a test binary makes while it is armed: the C++ ones
// (a replaced operator new, which is what our code allocates with) and the C
// ones (malloc and its kin, replaced in this binary, which is what SDL, X11
// and the other system libraries allocate with), each with where it came from.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace allocations {

// From now on every allocation is counted, until disarm().
void arm();
void disarm();
// Counting again after a disarm(), the counts kept.
void resume();

// A function of ours that is allowed to allocate (the assembler run as an
// author types, which builds its messages and tables as it goes): a C++
// allocation with it on the call stack is counted as allowed, by that
// function, instead of failing. Nothing else is let through.
void allowWithin(const void* function, const char* name);

struct Counts {
    size_t cxx = 0;                         // operator new
    size_t c = 0;                           // malloc, calloc, realloc, aligned allocations
    std::map<std::string, size_t> cByLib;   // the C ones by the library that called
    std::string firstCxxStacks;             // the call stacks of the first C++ ones
    std::map<std::string, size_t> allowed;  // C++ ones within an allowed function, by its name
};

// What was counted while armed (since the last arm()).
Counts counted();

}  // namespace allocations

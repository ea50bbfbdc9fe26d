#include "platform/freed_memory.h"

#include <malloc.h>

void returnFreedMemory() {
#if defined(__GLIBC__)
    // The C library keeps freed blocks for later allocations; trimming gives
    // back the free pages of every heap.
    malloc_trim(0);
#endif
}

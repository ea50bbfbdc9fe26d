/*
 * Opens the library with dlopen, binding all symbols at once, and looks functions up with dlsym.
 */
#include "platform/loaded_library.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char* soname)
    : handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* LoadedLibrary::symbol(const char* name) const {
    return handle == nullptr ? nullptr : dlsym(handle, name);
}

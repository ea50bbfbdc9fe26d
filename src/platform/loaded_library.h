#pragma once

// A shared library opened at run time, the first time the program needs it,
// rather than linked: a program that never uses it does not map it, nor the
// libraries under it. It stays open for the rest of the run.
class LoadedLibrary {
public:
    // soname: the library's versioned file name ("libsodium.so.23").
    explicit LoadedLibrary(const char* soname);
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool isLoaded() const { return handle != nullptr; }

    // The library's function by name, or null when the library is not
    // loaded or has no such function.
    template <typename Function> Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    void* handle;
};

// Makes the main thread's dynamic TLS block of a loaded library start 16 bytes
// into a page, then ends normally, so that the leak check at exit scans it.
// Exits 77 when the block cannot be put there (no AddressSanitizer, or the
// allocator gave another address).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUVA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DUVA_ASAN 1
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifndef DUVA_ASAN
    return 77;
#else
    if (argc < 2) return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<void* (*)()>(dlsym(module, "TouchTlsBlock"));
    if (touch == nullptr) return 2;
    // The block is as large as the library's eight ints; with no quarantine
    // (the test runs this with none) the allocator hands the chunk of that
    // size freed last back first.
    std::vector<void*> held;
    void* chosen = nullptr;
    for (int i = 0; i < 200000 && chosen == nullptr; ++i) {
        void* p = std::malloc(sizeof(int) * 8);
        if (reinterpret_cast<std::uintptr_t>(p) % 4096 == 16)
            chosen = p;
        else
            held.push_back(p);
    }
    std::free(chosen);
    void* block = touch();
    for (void* p : held)
        std::free(p);
    if (chosen == nullptr || block != chosen) return 77;
    std::printf("thread-local block at %p\n", block);
    return 0;
#endif
}

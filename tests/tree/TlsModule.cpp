// A library with a small thread-local block of its own, loaded with dlopen, so
// its block is allocated with malloc when a thread first touches it.
extern "C" __attribute__((visibility("default"))) void* TouchTlsBlock() {
    static thread_local int block[8];
    block[0] = 1;
    return block;
}

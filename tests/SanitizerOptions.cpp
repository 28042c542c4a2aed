// Options of the sanitizer runtime, built into every test program.
//
// LeakSanitizer's __tls_get_addr interceptor (in the runtime of GCC 12 and
// LLVM up to 16) takes a dynamic TLS block that starts 16 bytes into a page
// for one with a glibc 2.19 header, and scans a range it reads from the
// two words before the block. Since glibc 2.25 no such header exists; the
// dynamic TLS that the GL driver's LLVM gives its rasteriser threads lands
// at that offset now and then, and the leak check at exit then crashes in
// its tracer (signal 11) after every test passed. Without the interceptor
// dynamic TLS is not scanned, the same way on every run.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

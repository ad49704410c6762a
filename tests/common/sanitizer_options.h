#pragma once

// Default options of the sanitizer runtime for the test programs of the
// sanitizer build (UBSAN_OPTIONS in the environment still adds to them).
#ifdef VEYRA_UBSAN_SUPPRESSIONS
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" VEYRA_UBSAN_SUPPRESSIONS;
}

// The network module sets up the system's TLS library the first time a socket
// is made, and that set-up can still be under way on one of Qt's threads when
// a short test program exits: the leak checker then reports the library's own
// half-built tables (allocated and owned inside libcrypto, never handed to us)
// about one run in a few dozen on a loaded machine. Leaks of our own objects
// that hold such memory still show, as the objects themselves.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}
#endif

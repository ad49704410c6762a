#pragma once

// Default options of the sanitizer runtime for the test programs of the
// sanitizer build (UBSAN_OPTIONS in the environment still adds to them).
#ifdef VEYRA_UBSAN_SUPPRESSIONS
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" VEYRA_UBSAN_SUPPRESSIONS;
}
#endif

#pragma once

#include <exception>
#include <string>

namespace veyra {

// The calling thread's current call stack as text, one frame per line (as far
// as the platform can name the frames). Used by failure reports, which print it
// beside the error.
std::string currentStackTrace();

// The message of a caught error: what() of a std::exception, otherwise
// "unknown error".
std::string describeError(const std::exception_ptr& error);

}  // namespace veyra

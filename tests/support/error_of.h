#pragma once
// The message a core call fails with, for tables of damaged inputs.

#include "common/core/core_error.h"

#include <string>

// The CoreError message of f(), or "" when it throws none.
template <class F>
std::string ErrorOf(F f)
{
    try {
        f();
    } catch (const CoreError& e) {
        return e.what();
    }
    return {};
}

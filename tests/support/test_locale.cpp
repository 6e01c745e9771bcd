/*
 * Adopts the environment's locale through setlocale, and checks the outcome so that main can stop
 * before any test.
 */
#include "tests/support/test_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

bool UseTheLocaleOfTheEnvironment(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Looked up by hand, as both mains call this before InitGoogleTest parses the flags.
        if (std::string_view(argv[i]).starts_with("--gtest_list_tests"))
            return true;
    }
    const char* wanted = std::getenv("LC_ALL");
    // A failed setlocale changes nothing; with LC_ALL unset or empty that still passes.
    if (std::setlocale(LC_ALL, "") != nullptr || wanted == nullptr || *wanted == '\0')
        return true;
    const char* path = std::getenv("LOCPATH");
    std::fprintf(stderr,
                 "The locale %s is missing (LOCPATH=%s): the tests run under it as users do. The build makes it "
                 "with localedef (Debian's package locales).\n",
                 wanted, path ? path : "not set");
    return false;
}

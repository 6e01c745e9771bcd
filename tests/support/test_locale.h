#pragma once
// The tests run under the locale ctest gives them (LC_ALL, a Russian one unless a test program
// asks for another), as the programs do on a user's desktop. A locale that is missing must
// fail the run: the C library would fall back to C without a word and hide every fault that
// only a real locale shows.

// Sets the C library's locale from the environment, as QCoreApplication does. Returns false,
// after saying why on stderr, when LC_ALL names a locale that does not exist here. Listing the
// tests (--gtest_list_tests, as the build does) needs no locale and always passes.
bool UseTheLocaleOfTheEnvironment(int argc, char** argv);

#pragma once
// Replays fuzz inputs in the unit tests: every seed of a target (fuzz/corpus/<target>/) and
// every input a fuzzer once failed on (tests/fuzz_regressions/<target>/) goes through the
// target's own checks, compiled into the test program with ZQ_FUZZ_REGRESSION defined.
//
// Usage, in tests/<area>/fuzz_regression_test.cpp:
//   #define ZQ_FUZZ_REGRESSION
//   #include "fuzz/fuzz_regression.h"
//   #include "fuzz/rle_decode_fuzzer.cpp"
//   ... ReplayFuzzInputs("rle_decode", rle_decode_fuzz::TestOneInput) ...

#ifndef ZQ_FUZZ_REGRESSION
#error "define ZQ_FUZZ_REGRESSION before including fuzz/fuzz_regression.h"
#endif

#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct FuzzReplay {
    std::size_t inputs = 0;                // files replayed
    std::vector<std::string> failures;     // "file: what went wrong", one per failed input
};

// The project's root, found from this header's own path.
inline std::filesystem::path FuzzProjectRoot()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

// Runs testOneInput on every file of the target's seed and regression folders, in name order.
// A failed check or an exception that escapes the target is a failure of that input; a crash
// or a sanitizer report ends the test program as it would end the fuzzer.
template <class TestOneInput>
FuzzReplay ReplayFuzzInputs(const std::string& target, TestOneInput testOneInput)
{
    FuzzReplay replay;
    const std::filesystem::path root = FuzzProjectRoot();
    for (const std::filesystem::path& folder : {root / "fuzz" / "corpus" / target, root / "tests" / "fuzz_regressions" / target}) {
        if (!std::filesystem::is_directory(folder))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++replay.inputs;
            try {
                testOneInput(bytes.data(), bytes.size());
            } catch (const std::exception& e) {
                replay.failures.push_back(file.string() + ": " + e.what());
            }
        }
    }
    return replay;
}

#pragma once
// The way to the device test-lab harness: the host's own (LocalTestLab) unless a test installed another.
// Main thread only.
#include "platform/testlab/ITestLabHarness.h"

#include <memory>

namespace platform::testlab {

class LocalTestLab;

class TestLab {
public:
    TestLab() = delete;

    static std::shared_ptr<ITestLabHarness> Current();
    // Makes harness the one later calls reach (null: the host's own again).
    static void Install(std::shared_ptr<ITestLabHarness> harness);
    static void ResetForTesting();
    // The host's own harness, installed or not: the program fills its launch intent.
    static std::shared_ptr<LocalTestLab> Local();
};

} // namespace platform::testlab

/*
 * Stands in for the device harness in tests: the files it opens append to one string shared with
 * the harness, so the text can still be read after a file is closed.
 */
#include "platform/testlab/ScriptedTestLab.h"

#include "runtime/Exceptions.h"

namespace platform::testlab {
namespace {
class MemoryResults final : public IResultsFile {
public:
    explicit MemoryResults(std::shared_ptr<std::string> text) : _text(std::move(text)) {}
    bool Write(std::string_view text) override {
        _text->append(text);
        return true;
    }

private:
    std::shared_ptr<std::string> _text;
};
} // namespace

std::shared_ptr<ScriptedTestLab> ScriptedTestLab::ForScenario(int number) {
    auto lab = std::make_shared<ScriptedTestLab>();
    lab->intent = {kTestLoopAction, {{kScenarioExtra, number}}, "results.txt"};
    return lab;
}

// A refused open leaves the last opened address as it was. A second open continues the same text
// rather than emptying it.
std::unique_ptr<IResultsFile> ScriptedTestLab::OpenResults(const std::string& address) {
    if (failOpen) throw rt::Exception("the results file '" + address + "' cannot be opened");
    _opened = address;
    return std::make_unique<MemoryResults>(_results);
}

} // namespace platform::testlab

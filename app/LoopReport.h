#pragma once
// What the start-up made of the engine's frame loop, as lines for the program's log.
#include <string>
#include <vector>

namespace app {

// "frame loop rewritten: N engine systems removed, M SDK systems inserted", then the removed and the
// inserted systems ("Phase/System"); or one line saying the default loop runs.
std::vector<std::string> DescribeLoopRewrite();

} // namespace app

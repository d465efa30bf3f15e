/*
 * Turns messages into scene unloads: while enabled, the component compares each named message with
 * its nodes and starts one routine per match. The routine sends the node's follow-up through the
 * same channel, so one node's follow-up can set off another node.
 */
#include "platform/navigation/MessageGraph.h"

#include "engine/Console.h"
#include "engine/SceneManager.h"
#include "platform/navigation/RoutineHost.h"

namespace platform::navigation {

MessageGraph& MessageGraph::OnMessageUnload(std::string message, std::vector<std::string> scenes, std::string thenSend) {
    _nodes.push_back({std::move(message), std::move(scenes), std::move(thenSend)});
    return *this;
}

void MessageGraph::OnEnable() {
    GameEventMessages::Received() += rt::Delegate<GameEventMessage>::Member<&MessageGraph::OnMessage>(this);
}

void MessageGraph::OnDisable() {
    GameEventMessages::Received() -= rt::Delegate<GameEventMessage>::Member<&MessageGraph::OnMessage>(this);
}

void MessageGraph::OnMessage(GameEventMessage message) {
    if (!message.HasName()) return;
    for (const auto& node : _nodes)
        if (node.onMessage == *message.eventName) RoutineHost::Start(RunNode(node));
}

// Takes the node by value: the suspended routine keeps its own copy and needs neither the graph
// nor its list after the first yield.
engine::Routine MessageGraph::RunNode(Node node) {
    std::string loaded;
    // List order decides: with "game" and "game1" both loaded, only "game" is unloaded.
    for (const auto& name : node.unloadOneOf) {
        if (engine::SceneManager::GetSceneByName(name).isLoaded()) {
            loaded = name;
            break;
        }
    }
    if (loaded.empty()) {
        // Already gone: what the follow-up message announces is true.
        engine::Console::LogWarning("MessageGraph: " + node.onMessage + ": no scene to unload; sending " + node.thenSend);
        GameEventMessages::Send(node.thenSend);
        co_return;
    }
    auto unload = engine::SceneManager::UnloadSceneAsync(loaded);
    if (!unload) co_return; // refused, with the engine's error line: the scene is still there
    co_yield unload;
    GameEventMessages::Send(node.thenSend);
}

} // namespace platform::navigation

#pragma once
// The message graph that scene builders declare (editor data of the navigation package): while the
// graph's object is active, a node answers one message by unloading the first loaded scene of its list
// and, once that scene is gone, sending its follow-up message. The unload runs on the persistent
// routine host, so it finishes whichever scene the graph sits in.
//
//   graph->OnMessageUnload("OnUnloadGame", {"game", "game1"}, "OnGameUnloaded");
#include "engine/Component.h"
#include "platform/navigation/GameEventMessage.h"

#include <string>
#include <vector>

namespace platform::navigation {

class MessageGraph : public engine::Component {
public:
    struct Node {
        std::string onMessage;
        std::vector<std::string> unloadOneOf;
        std::string thenSend;
    };

    MessageGraph& OnMessageUnload(std::string message, std::vector<std::string> scenes, std::string thenSend);
    const std::vector<Node>& nodes() const { return _nodes; }

    void OnEnable() override;
    void OnDisable() override;
    void OnMessage(GameEventMessage message);

private:
    static engine::Routine RunNode(Node node);
    std::vector<Node> _nodes;
};

} // namespace platform::navigation

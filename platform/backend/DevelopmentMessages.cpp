// The development backend's message center: the configured messages each player is given, the unread
// count and unseen pop-ups in the reward configuration, and the pages' marks (read, pop-up seen), each
// for the holder of a valid id token only.
#include "platform/backend/DevelopmentBackend.h"

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

} // namespace

// Runs before the loads below, so a message added to the settings is offered at the player's next
// call. The loop works on copies, which keeps the marks and the time out of the shared settings.
void DevelopmentBackend::DeliverMessages(const std::string& uid) {
    for (auto message : _options.Messages) {
        message.Read = false;
        message.PopupSeen = false;
        message.SentAtMs = NowMs();
        _store->OfferMessage(uid, message);
    }
}

// Unread and pop-up are judged separately: a message already read whose pop-up is unseen gives a
// count of 0, one pop-up entry and false, since the flag follows the unread count alone.
std::pair<Json, bool> DevelopmentBackend::NotificationCenterOf(const std::string& uid) {
    DeliverMessages(uid);
    std::int64_t unread = 0;
    Json popups = Json::object();
    for (const auto& message : _store->LoadMessages(uid)) {
        if (!message.Read) ++unread;
        if (message.Popup && !message.PopupSeen)
            popups[std::to_string(message.Mid)] = {{"mid", message.Mid}, {"type", message.Type}};
    }
    return {{{"newMessages", unread}, {"popupMessages", popups}}, unread > 0};
}

// The token check and the work share one transaction. A token that fails the check returns the
// view as it was made, and work does not run.
DevelopmentBackend::MessageView DevelopmentBackend::ForTokenHolder(
    const std::string& idToken, const std::function<std::vector<DevelopmentStore::Message>(const std::string&)>& work) {
    return _store->Transaction([&] {
        _accounts.Begin();
        MessageView view;
        auto uid = _users.VerifyIdToken(idToken);
        if (!uid) return view;
        view.Authorized = true;
        view.Messages = work(*uid);
        return view;
    });
}

DevelopmentBackend::MessageView DevelopmentBackend::OpenMessageCenter(const std::string& idToken) {
    std::vector<OfferView> offers;
    MessageView view = ForTokenHolder(idToken, [this, &offers](const std::string& uid) {
        DeliverMessages(uid);
        // After the delivery, so that messages just offered are marked too, and before the load,
        // so that the answer is taken from the marked state.
        _store->MarkMessagesRead(uid);
        offers = OffersFor(uid);
        return _store->LoadMessages(uid);
    });
    // work can return messages only, so the offers come out through the captured vector; it stays
    // empty when the token is refused.
    view.Offers = std::move(offers);
    return view;
}

// An unknown mid is not an error: the holder gets an authorized view with no messages.
DevelopmentBackend::MessageView DevelopmentBackend::OpenMessage(const std::string& idToken, std::int64_t mid, bool popupSeen) {
    return ForTokenHolder(idToken, [&](const std::string& uid) {
        DeliverMessages(uid);
        if (popupSeen) _store->MarkPopupSeen(uid, mid);
        std::vector<DevelopmentStore::Message> found;
        for (auto& message : _store->LoadMessages(uid))
            if (message.Mid == mid) found.push_back(std::move(message));
        return found;
    });
}

} // namespace platform::backend

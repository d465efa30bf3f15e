#pragma once
// One avatar picture slot: the dashboard header's avatar, the edit window's preview, each pickable
// avatar of the list. It shows the picture of its avatar, downloaded through the media cache (the
// placeholder `unavailable` while there is none), reports a click that is not the end of a drag to its
// pick callback, and forwards drags to the list that scrolls it (a DragEventForwarder).
//
// At most one download is current per slot: a newer one cancels the older, whose late picture is thrown
// away, and only the current one hides the spinner. A failed download shows the placeholder. Main
// thread only.
//
// It sits in the dashboard's folder, below the account's (namespace kept), since the dashboard's manager
// shows the player's avatar in its header.
#include "engine/GameObject.h"
#include "engine/input/EventHandlers.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/Image.h"
#include "runtime/Cancellation.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IProfile.h"
#include "sdk/Scripts/Data/Model/UserAvatarList.h"
#include "sdk/Scripts/Gestures/DragEventForwarder.h"

#include <functional>
#include <memory>
#include <string>

namespace VantorSDK::Scripts::Account::Profile {

class UserAvatarHandler : public Gestures::DragEventForwarder, public engine::IPointerClickHandler {
public:
    using UserAvatar = Data::Model::UserAvatarList::UserAvatar;
    using OnPicked = std::function<void(UserAvatarHandler*)>;

    // Editor fields.
    engine::Ref<engine::Sprite> unavailable;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::GameObject> selfLoadingSpinner;

    // The avatar shown, or the empty one.
    UserAvatar AvatarInfo;

    // The avatar a profile wears (none: the placeholder, and a running download is cancelled); its picture
    // is downloaded when its hash differs from the one shown. Clears the drag target.
    void InitializeFromProfile(std::shared_ptr<const Data::Model::IProfile> profile,
                               bool setUninitializedSpriteWhileDownloading, OnPicked onPicked = {});
    // A pickable avatar of the list; downloaded when its hash differs from the one shown.
    void InitializePickable(OnPicked onPicked, UserAvatar avatar, engine::GameObject* verticalDragEventsSentHere,
                            bool setUninitializedSprite);
    // No avatar: the placeholder; a running download is cancelled.
    void InitializeUnavailable(OnPicked onPicked, engine::GameObject* verticalDragEventsSentHere);

    void MarkSelected();
    void ClearSelected();
    bool IsMarkedSelected() const { return selected && selected->activeSelf(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnDestroy() override;

    // Fire-and-forget: replaces the running download.
    void Download(std::string url, bool setUninitializedSpriteWhileDownloading);
    // The running download, for tests and for callers that wait on the picture.
    const rt::Task<>& PendingDownload() const { return _pendingDownload; }
    int Initializations() const { return _initializations; }

private:
    static rt::BoundTask<> DownloadAsync(engine::Ref<UserAvatarHandler> self, std::string url, bool setUninitialized,
                                         std::shared_ptr<rt::CancellationTokenSource> source);
    void CancelDownload();
    void ShowSprite(engine::Sprite* sprite);
    void ShowUnavailable();
    // Shown pictures belong to the slot: each replaced one goes with its texture.
    void ReleaseOwnPicture();

    OnPicked _onPicked;
    std::shared_ptr<rt::CancellationTokenSource> _existingDownloadCancellationSource =
        std::make_shared<rt::CancellationTokenSource>();
    rt::Task<> _pendingDownload;
    engine::Ref<engine::Sprite> _ownSprite;
    engine::Ref<engine::Texture2D> _ownTexture;
    int _initializations = 0;
};

} // namespace VantorSDK::Scripts::Account::Profile

RT_TYPE_NAME(VantorSDK::Scripts::Account::Profile::UserAvatarHandler, "VantorSDK.Scripts.Account.Profile.UserAvatarHandler")

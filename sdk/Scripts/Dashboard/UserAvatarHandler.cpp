/*
 * Runs one avatar slot: it decides whether a new avatar needs a download, fetches the picture and
 * swaps it in. The initializers set the pick callback, the drag target and AvatarInfo, and call
 * Download when the avatar has changed. Download cancels the previous source and gives
 * DownloadAsync a new one, which serves as that download's identity: after its wait, the coroutine
 * uses it to tell whether it may still touch the slot. A downloaded texture ends either in
 * _ownTexture, with its sprite in _ownSprite, or destroyed.
 */
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"

#include "SharedSDK/Scripts/Extensions/TextureExtensions.h"
#include "engine/Application.h"
#include "engine/input/PointerEventData.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Account::Profile {

using Data::Cache::VantorCache;
using Logging::ULog;

namespace {
// Cancelling runs no callback of ours, so nothing can fail; a failure is logged all the same.
void CancelQuietly(rt::CancellationTokenSource& source) {
    source.Cancel([](std::exception_ptr failure) { ULog::Log(failure, "UserAvatarHandler/Cancel", false, false); });
}
} // namespace

void UserAvatarHandler::InitializeFromProfile(std::shared_ptr<const Data::Model::IProfile> profile,
                                              bool setUninitializedSpriteWhileDownloading, OnPicked onPicked) {
    ++_initializations;
    _onPicked = std::move(onPicked);
    SetDragTarget(nullptr);
    // Stays empty when FromProfile throws, so the failure takes the same path as a profile without
    // an avatar.
    UserAvatar worn;
    try {
        worn = UserAvatar::FromProfile(profile.get());
    } catch (...) {
        // An address the picture cannot come from: shown as no picture.
        ULog::Log(std::current_exception(), "UserAvatarHandler/InitializeFromProfile", false, false);
    }
    if (!worn.IsValid()) {
        // The callback parameter is taken by value, so _onPicked is copied first and the copy is
        // then moved back into it; the callback survives the call.
        InitializeUnavailable(_onPicked, nullptr);
        return;
    }
    if (worn == AvatarInfo) return;
    // Set before the picture arrives, so a repeated call with the same avatar returns above
    // instead of restarting the download.
    AvatarInfo = worn;
    Download(*worn.Url(), setUninitializedSpriteWhileDownloading);
}

void UserAvatarHandler::InitializePickable(OnPicked onPicked, UserAvatar avatar,
                                           engine::GameObject* verticalDragEventsSentHere, bool setUninitializedSprite) {
    _onPicked = std::move(onPicked);
    SetDragTarget(verticalDragEventsSentHere);
    // Compared before the move below, which replaces the old value and empties the argument.
    const bool changed = !(avatar == AvatarInfo);
    AvatarInfo = std::move(avatar);
    if (changed && AvatarInfo.Url()) Download(*AvatarInfo.Url(), setUninitializedSprite);
}

void UserAvatarHandler::InitializeUnavailable(OnPicked onPicked, engine::GameObject* verticalDragEventsSentHere) {
    _onPicked = std::move(onPicked);
    SetDragTarget(verticalDragEventsSentHere);
    ShowUnavailable();
    // Emptied so that the same avatar counts as changed next time and is downloaded again, for
    // example after a failure.
    AvatarInfo = UserAvatar();
    CancelDownload();
}

void UserAvatarHandler::MarkSelected() {
    if (selected) selected->SetActive(true);
}

void UserAvatarHandler::ClearSelected() {
    if (selected) selected->SetActive(false);
}

void UserAvatarHandler::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.dragging) return; // the end of a drag is no pick
    if (_onPicked) _onPicked(this);
}

void UserAvatarHandler::OnDestroy() {
    CancelDownload();
    ReleaseOwnPicture();
}

// Cancelling only marks the source. The coroutine still runs to its end, where it finds the mark
// and destroys its texture.
void UserAvatarHandler::CancelDownload() {
    if (_existingDownloadCancellationSource) CancelQuietly(*_existingDownloadCancellationSource);
}

void UserAvatarHandler::ReleaseOwnPicture() {
    if (_ownSprite) engine::Object::Destroy(_ownSprite.Get());
    if (_ownTexture) engine::Object::Destroy(_ownTexture.Get());
    // Emptying both references makes a second release do nothing.
    _ownSprite = {};
    _ownTexture = {};
}

void UserAvatarHandler::ShowSprite(engine::Sprite* sprite) {
    if (image) image->SetSprite(sprite);
}

void UserAvatarHandler::ShowUnavailable() {
    // The image is moved to the placeholder first, so it does not keep pointing at a sprite that
    // is about to be destroyed.
    ShowSprite(unavailable.Get());
    ReleaseOwnPicture();
}

void UserAvatarHandler::Download(std::string url, bool setUninitializedSpriteWhileDownloading) {
    CancelDownload();
    auto source = std::make_shared<rt::CancellationTokenSource>();
    // Stored before the coroutine starts, because the coroutine compares this field with its own
    // source when it ends.
    _existingDownloadCancellationSource = source;
    _pendingDownload = DownloadAsync(engine::Ref<UserAvatarHandler>(this), std::move(url),
                                     setUninitializedSpriteWhileDownloading, std::move(source));
    rt::Forget(_pendingDownload, "UserAvatarHandler.Download");
}

rt::BoundTask<> UserAvatarHandler::DownloadAsync(engine::Ref<UserAvatarHandler> self, std::string url,
                                                 bool setUninitialized,
                                                 std::shared_ptr<rt::CancellationTokenSource> source) {
    if (setUninitialized) {
        if (self->selfLoadingSpinner) self->selfLoadingSpinner->SetActive(true);
        self->ShowUnavailable();
    }
    auto download = VantorCache::DownloadTextureAsync(url, true, true, VantorCache::kAVATAR_PIXEL_BUDGET);
    // Settling hands a failure back as a value instead of throwing, so the cleanup below runs on
    // every outcome.
    rt::Settled<engine::Texture2D*> texture = co_await rt::Settle(download);
    std::exception_ptr failure = texture.Failure();
    if (!failure && source->IsCancellationRequested()) {
        // A newer download (or none) owns the slot now.
        engine::Object::Destroy(texture.Value());
    } else if (!failure && engine::Application::isPlaying() && self->image) {
        try {
            engine::Sprite* sprite = SharedSDK::Scripts::Extensions::TextureExtensions::ToSprite(texture.Value(), 100);
            // The old picture is released only once the new sprite exists; if the conversion
            // throws, the slot's own references are still intact.
            self->ReleaseOwnPicture();
            self->_ownTexture = texture.Value();
            self->_ownSprite = sprite;
            self->ShowSprite(sprite);
        } catch (...) {
            engine::Object::Destroy(texture.Value());
            failure = std::current_exception();
        }
    } else if (!failure) {
        engine::Object::Destroy(texture.Value()); // nowhere to show it
    }
    // Remembered now because InitializeUnavailable below cancels the current source, which is this
    // one. Asking the source again afterwards would report a cancellation and leave the spinner
    // turning after a plain failure.
    const bool cancelled = source->IsCancellationRequested();
    if (failure) {
        ULog::Log(failure, "PickableAvatarHandler/Download", false, true);
        // A cancelled download's failure must not take the picture of the one that replaced it.
        if (!cancelled) self->InitializeUnavailable(self->_onPicked, self->DragTarget());
    }
    if (!cancelled && self->selfLoadingSpinner) self->selfLoadingSpinner->SetActive(false);
    // A newer download may have put its own source here, and that one must stay. Clearing our own
    // keeps CancelDownload from reaching a source that is disposed of on the next line.
    if (self->_existingDownloadCancellationSource == source) self->_existingDownloadCancellationSource.reset();
    source->Dispose();
}

} // namespace VantorSDK::Scripts::Account::Profile

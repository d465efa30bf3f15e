/*
 * Fills and empties a labelled list of avatar slots by copying a template under the list's content
 * transform and wiring each copy to the caller's pick handler.
 */
#include "sdk/Scripts/Account/Profile/AvatarCategoryList.h"

#include "engine/Transform.h"
#include "runtime/Exceptions.h"

namespace VantorSDK::Scripts::Account::Profile {

void AvatarCategoryList::SetCategoryName(const std::string& name) {
    if (categoryLabelText) categoryLabelText->SetText(name);
    if (name.empty() && categoryLabelEntry) categoryLabelEntry->SetActive(false);
}

void AvatarCategoryList::Clear() {
    if (!listContent) return;
    // Counts down so that the remaining indices stay valid whether or not Destroy detaches the
    // child at once.
    for (int i = listContent->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(listContent->GetChild(i)->gameObject());
}

UserAvatarHandler* AvatarCategoryList::AddPickableEntry(UserAvatarHandler::OnPicked onPicked,
                                                        UserAvatarHandler::UserAvatar avatar) {
    // Without a listContent the slot goes under this object's own transform.
    auto* copy = engine::Object::Instantiate(slotTemplate, listContent ? listContent.Get() : transform());
    auto* slot = copy ? copy->GetComponent<UserAvatarHandler>() : nullptr;
    if (!slot) throw rt::InvalidOperationException("the avatar slot template has no UserAvatarHandler");
    slot->InitializePickable(std::move(onPicked), std::move(avatar), DragTarget(), true);
    return slot;
}

} // namespace VantorSDK::Scripts::Account::Profile

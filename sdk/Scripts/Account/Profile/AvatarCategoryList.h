#pragma once
// A list of pickable avatar slots under a category label; drags that start on it go to its drag target
// (the scroll view around the lists). Its slots are copies of slotTemplate, whose root holds a
// UserAvatarHandler.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"
#include "sdk/Scripts/Gestures/DragEventForwarder.h"

#include <string>

namespace VantorSDK::Scripts::Account::Profile {

class AvatarCategoryList : public Gestures::DragEventForwarder {
public:
    // Editor fields.
    engine::Prefab slotTemplate;
    engine::Ref<engine::GameObject> categoryLabelEntry;
    engine::Ref<engine::TextLabel> categoryLabelText;
    engine::Ref<engine::Transform> listContent;

    // A name shows in the label; an empty one empties it and hides the label's entry.
    void SetCategoryName(const std::string& name);
    // Destroys every slot (every child of listContent).
    void Clear();
    // A new slot under listContent, pickable with this list's drag target.
    UserAvatarHandler* AddPickableEntry(UserAvatarHandler::OnPicked onPicked, UserAvatarHandler::UserAvatar avatar);
};

} // namespace VantorSDK::Scripts::Account::Profile

RT_TYPE_NAME(VantorSDK::Scripts::Account::Profile::AvatarCategoryList, "VantorSDK.Scripts.Account.Profile.AvatarCategoryList")

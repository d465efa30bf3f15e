/*
 * Carries out the message-center commands that refresh the reward configuration, reload or close
 * the center, set its back button, launch another app, open an outside link or play a sound. A
 * command arrives either as a parsed deep link or as the JSON of a page message; each form
 * extracts its arguments, and both then share one routine, except for the back button, whose link
 * form declines. The returned bool says whether the command counts as handled, not whether it had
 * an effect. The center itself travels in the arguments and may be null. The last function
 * registers the handler types so that an asset can name them.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterActionHandlers.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RewardActionHandlers.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

namespace {

using Json = nlohmann::ordered_json;
using SharedSDK::Scripts::Utility::UrlGuard;

// THandler appears in no parameter, so it cannot be deduced and callers spell it out, as in
// Log<LaunchAppHandler>().
template <class THandler>
Logging::LogPrefixer& Log() {
    return Logging::LogPrefixer::Get<THandler>();
}

// Used for log lines only; the address passed to OpenURL stays whole.
std::string Masked(const std::string& link) { return Logging::LogRedaction::WithoutQueryValues(link); }

// The message center the arguments carry; null without one.
NotificationCenterManager* CenterOf(const std::shared_ptr<rt::EventArgs>& args) {
    // The cast gives null for null arguments and for arguments of another kind, so both end up as
    // "no center".
    auto nc = std::dynamic_pointer_cast<NotificationCenterManager::NotificationCenterArgs>(args);
    return nc ? nc->NotificationCenter() : nullptr;
}

// A message argument's text: a JSON text as it stands, any other value as its JSON.
std::optional<std::string> TextValue(const Json& message, const char* key) {
    // On a JSON value that is not an object, find returns end, so a message that is a bare text
    // counts as lacking the key.
    auto entry = message.find(key);
    if (entry == message.end()) return std::nullopt;
    // With {"bundleId":5} the result is "5", and a JSON null becomes the text "null" rather than a
    // missing value.
    return entry->is_string() ? entry->get<std::string>() : entry->dump();
}

} // namespace

// --- updateUserRewardConfig -----------------------------------------------------------------------

rt::Task<> UpdateUserRewardConfigHandler::UpdateUserRewardConfig() {
    // Instance is asked for only after IsCreated agrees, so a missing manager and a signed-out
    // user end in the same error line.
    auto* users = Data::UserDataManager::IsCreated() ? Data::UserDataManager::Instance() : nullptr;
    if (!users || !users->IsSignedIn()) {
        Log<UpdateUserRewardConfigHandler>().LogError("cannot update user reward config, not signed in");
        co_return;
    }
    Log<UpdateUserRewardConfigHandler>().LogVerbose("updating user reward config");
    auto refresh = users->GetUserRewardConfig(false);
    // The failure is read from the settled result as a value, so a failed refresh ends as a log
    // line and HandleAction still goes on to return true.
    auto settled = co_await rt::Settle(refresh);
    if (std::exception_ptr failure = settled.Failure()) Log<UpdateUserRewardConfigHandler>().Log(failure, "UpdateURCHandler");
}

// Neither parameter is used. The answer comes only after the refresh has settled, and it is true
// when signed out as well, because that path just returns early.
rt::Task<bool> UpdateUserRewardConfigHandler::HandleAction(DeepLinking::DeepLinkInfo, Args) {
    auto update = UpdateUserRewardConfig();
    co_await update;
    co_return true;
}

// Same routine as the link form; the message needs no further keys and its content is not looked
// at.
rt::Task<bool> UpdateUserRewardConfigHandler::HandleAction(std::string, Json, ArgsPtr) {
    auto update = UpdateUserRewardConfig();
    co_await update;
    co_return true;
}

// --- reload ---------------------------------------------------------------------------------------

namespace {

// The Ref is taken by value so that the coroutine frame holds its own copy while the reload is
// awaited; a reference parameter could dangle by then. A null center skips the reload and still
// answers true.
rt::Task<bool> ReloadCenter(engine::Ref<NotificationCenterManager> nc) {
    if (nc) {
        Log<ReloadNotificationHandler>().LogVerbose("received reload command, reloading notification center");
        auto reload = nc->Reload();
        co_await reload;
    }
    co_return true;
}

// Follows the pattern of ReloadCenter: own copy of the Ref, true after the close has finished, and
// true at once when there is no center.
rt::Task<bool> CloseCenter(engine::Ref<NotificationCenterManager> nc) {
    if (nc) {
        auto close = nc->Close();
        co_await close;
    }
    co_return true;
}

} // namespace

// Arguments of another kind are declined with false, while arguments of the right kind that hold a
// null center go on to ReloadCenter and answer true. The close link makes no such distinction and
// answers true for both.
rt::Task<bool> ReloadNotificationHandler::HandleAction(DeepLinking::DeepLinkInfo, Args args) {
    if (!std::dynamic_pointer_cast<NotificationCenterArgs>(args)) return rt::FromResult(false);
    return ReloadCenter(engine::Ref<NotificationCenterManager>(CenterOf(args)));
}

rt::Task<bool> ReloadNotificationHandler::HandleAction(std::string, Json, ArgsPtr args) {
    // Null arguments and arguments without a center both become an empty Ref, which ReloadCenter
    // accepts.
    return ReloadCenter(engine::Ref<NotificationCenterManager>(args ? args->NotificationCenter() : nullptr));
}

// --- close ----------------------------------------------------------------------------------------

rt::Task<bool> CloseNotificationCenterHandler::HandleAction(DeepLinking::DeepLinkInfo, Args args) {
    return CloseCenter(engine::Ref<NotificationCenterManager>(CenterOf(args)));
}

// Null arguments count as "no center" here too, so the command is still answered with true.
rt::Task<bool> CloseNotificationCenterHandler::HandleAction(std::string, Json, ArgsPtr args) {
    return CloseCenter(engine::Ref<NotificationCenterManager>(args ? args->NotificationCenter() : nullptr));
}

// --- setBackButton --------------------------------------------------------------------------------

rt::Task<bool> BackButtonHandler::HandleAction(DeepLinking::DeepLinkInfo, Args) { return rt::FromResult(false); }

// Handles the two settings in order, and "visible" is the gate: if it is missing or of the wrong
// type, "redirectToDashboard" is not read at all. A missing center only logs a warning, so the
// arguments are still checked and their errors still logged.
rt::Task<bool> BackButtonHandler::HandleAction(std::string, Json message, ArgsPtr args) {
    auto& log = Log<BackButtonHandler>();
    NotificationCenterManager* nc = args ? args->NotificationCenter() : nullptr;
    if (!nc) log.LogWarning("notification center no longer exists");
    auto visible = message.find("visible");
    if (visible == message.end()) {
        log.LogError("missing 'visible' key");
        return rt::FromResult(true);
    }
    // The type is tested first because get<bool> throws on a value that is not a JSON boolean; the
    // text "true" is therefore reported, not converted.
    if (!visible->is_boolean()) {
        log.LogError("have visible key, but it is the wrong type");
        return rt::FromResult(true);
    }
    const bool show = visible->get<bool>();
    // Applied before the second key is checked, so {"visible":false,"redirectToDashboard":"no"}
    // hides the button and leaves the path setting as it was.
    if (nc) nc->SetBackButtonVisibility(show);
    log.LogVerbose(rt::Format("setting back button visibility to {0}", show ? "True" : "False"));
    auto redirect = message.find("redirectToDashboard");
    if (redirect == message.end()) {
        log.LogError("missing 'redirectToDashboard' key");
    } else if (!redirect->is_boolean()) {
        log.LogError("have redirectToDashboard key, but it is the wrong type");
    } else {
        const bool toDashboard = redirect->get<bool>();
        if (nc) nc->SetBackButtonPath(toDashboard);
        log.LogVerbose(rt::Format("setting back button redirectToDashboard to {0}", toDashboard ? "True" : "False"));
    }
    return rt::FromResult(true);
}

// --- launchApp ------------------------------------------------------------------------------------

void LaunchAppHandler::Launch(const std::string& bundleId, const std::string* fallbackUrl) {
    auto& log = Log<LaunchAppHandler>();
    DeepLinking::DeepLinkManager::LaunchCommand command;
    // The command is filled in by the call and used only when that returns true. The return at the
    // end of this branch keeps the fallback from opening as well.
    if (DeepLinking::DeepLinkManager::CreateAppLaunchCommand(bundleId, command)) {
        log.Log("Launching app: '" + bundleId + "'");
        command->Execute();
        command->Dispose();
        return;
    }
    // A null pointer means that no fallback was given; an empty text still counts as given and
    // goes through the address check.
    if (fallbackUrl) {
        // The check has to come before OpenURL, since the address arrives from a link or page
        // message. For a missing app with the fallback "javascript:alert(1)", this logs the
        // refusal and opens nothing.
        if (!UrlGuard::IsWebAddress(*fallbackUrl)) {
            log.LogError("refusing fallback url '" + Masked(*fallbackUrl) + "': only web addresses are opened");
            return;
        }
        log.Log("Launching fallback url: '" + Masked(*fallbackUrl) + "'");
        engine::Application::OpenURL(*fallbackUrl);
        return;
    }
    log.LogError("App '" + bundleId + "' not installed and no fallback url provided");
}

rt::Task<bool> LaunchAppHandler::HandleAction(DeepLinking::DeepLinkInfo link, Args) {
    std::string bundleId;
    // Without a bundle id the link form answers false, whereas the message form below answers true
    // for the same omission.
    if (!link.TryGetValue(kBUNDLE_ID_KEY, bundleId)) {
        Log<LaunchAppHandler>().LogError("missing bundle id in launch app deep link");
        return rt::FromResult(false);
    }
    std::string fallback;
    const bool hasFallback = link.TryGetValue(kFALLBACK_URL, fallback);
    // Passing the address of a local is fine because Launch is done with it before it returns.
    Launch(bundleId, hasFallback ? &fallback : nullptr);
    return rt::FromResult(true);
}

rt::Task<bool> LaunchAppHandler::HandleAction(std::string, Json message, ArgsPtr) {
    // TextValue also accepts values that are not texts, so a numeric bundle id is tried as its
    // digits instead of being rejected.
    std::optional<std::string> bundleId = TextValue(message, kBUNDLE_ID_KEY);
    if (!bundleId) {
        Log<LaunchAppHandler>().LogError("missing bundle id in launch app deep link");
        return rt::FromResult(true);
    }
    std::optional<std::string> fallback = TextValue(message, kFALLBACK_URL);
    Launch(*bundleId, fallback ? &*fallback : nullptr);
    return rt::FromResult(true);
}

// --- openExternal ---------------------------------------------------------------------------------

void OpenExternalLinkHandler::Open(const std::string& link) {
    auto& log = Log<OpenExternalLinkHandler>();
    // Parsing comes first, and its exception for a text that is no address passes through.
    // HandleAction is a plain function, not a coroutine, so the exception leaves the call itself
    // instead of being stored in the returned task.
    DeepLinking::DeepLinkInfo parsed = DeepLinking::DeepLinkInfo::Create(link);
    if (parsed.TargetsSelf()) {
        log.LogWarning("ignoring '" + Masked(link) + "' because it targets self");
        return;
    }
    if (!UrlGuard::IsWebAddress(link)) {
        log.LogError("refusing '" + Masked(link) + "': only web addresses are opened");
        return;
    }
    log.Log("opening '" + Masked(link) + "'");
    engine::Application::OpenURL(link);
}

rt::Task<bool> OpenExternalLinkHandler::HandleAction(DeepLinking::DeepLinkInfo link, Args) {
    std::string target;
    // A deep link without this value opens nothing and still counts as handled.
    if (link.TryGetValue("link", target)) Open(target);
    return rt::FromResult(true);
}

rt::Task<bool> OpenExternalLinkHandler::HandleAction(std::string, Json message, ArgsPtr) {
    auto link = message.find("link");
    // Stricter than launchApp: {"link":3} is reported as an error, not turned into "3".
    if (link == message.end() || !link->is_string()) {
        Log<OpenExternalLinkHandler>().LogError("expected 'link' argument");
        return rt::FromResult(true);
    }
    Open(link->get<std::string>());
    return rt::FromResult(true);
}

// --- playSound ------------------------------------------------------------------------------------

void PlaySoundHandler::PlaySound(const std::string& soundName) const {
    auto& log = Log<PlaySoundHandler>();
    const SoundEntry* found = nullptr;
    for (const auto& entry : availableSounds)
        if (rt::EqualsIgnoreCase(entry.clipName, soundName)) {
            found = &entry;
            break;
        }
    // The search stops at the first matching name, so an entry without a clip counts as not found
    // even if a later duplicate has one. The test for an empty name keeps a blank entry from
    // matching a blank request.
    if (!found || found->clipName.empty() || !found->clip) {
        log.LogError("could not play " + soundName + " because it was not found");
        return;
    }
    // Checked after the lookup, so an unknown name is still reported while muted, but a known one
    // is dropped without a log line.
    if (UI::SoundEffects::IsMuted()) return;
    auto* sounds = UI::SoundEffects::Instance();
    if (!sounds) {
        log.LogVerbose("not playing " + soundName + " because SoundEffects doesn't exist");
        return;
    }
    log.LogVerbose("playing " + soundName);
    sounds->PlaySound(found->clip.Get());
}

rt::Task<bool> PlaySoundHandler::HandleAction(DeepLinking::DeepLinkInfo link, Args) {
    std::string name;
    if (!link.TryGetValue(kSOUND_NAME_KEY, name))
        Log<PlaySoundHandler>().LogError("couldn't play sound because no sound name was provided");
    else PlaySound(name);
    return rt::FromResult(true);
}

rt::Task<bool> PlaySoundHandler::HandleAction(std::string, Json message, ArgsPtr) {
    auto sound = message.find(kSOUND_NAME_KEY);
    // Only a JSON text is taken as a name; {"sound":1} ends in the error line and true.
    if (sound == message.end() || !sound->is_string())
        Log<PlaySoundHandler>().LogError("couldn't play sound because no sound name was provided or the format was wrong");
    else PlaySound(sound->get<std::string>());
    return rt::FromResult(true);
}

// Entries are collected in a local list and moved over at the end, so an exception on a bad entry
// leaves the previous sounds in place. Data without the key replaces them with an empty list.
void PlaySoundHandler::Deserialize(const nlohmann::json& data) {
    std::vector<SoundEntry> sounds;
    if (auto list = data.find("availableSounds"); list != data.end()) {
        if (!list->is_array()) throw rt::FormatException("\"availableSounds\" must be a list");
        for (const auto& entry : *list) {
            // The order matters: contains must come before the lookup, because operator[] on a
            // const JSON object requires the key to exist.
            if (!entry.is_object() || !entry.contains("clipName") || !entry["clipName"].is_string() ||
                !entry.contains("clip") || !entry["clip"].is_string())
                throw rt::FormatException("each of \"availableSounds\" needs a text \"clipName\" and \"clip\"");
            sounds.push_back({entry["clipName"].get<std::string>(), engine::AudioClip::Create(entry["clip"].get<std::string>())});
        }
    }
    availableSounds = std::move(sounds);
}

// A new handler type needs a line here before an asset can name it. The two reward handlers, which
// are not declared in this file's header, are registered here as well.
void RegisterNotificationCenterHandlerTypes() {
    engine::Resources::RegisterType<ActivateMultiplierHandler>();
    engine::Resources::RegisterType<RedeemVantorPointGiftHandler>();
    engine::Resources::RegisterType<UpdateUserRewardConfigHandler>();
    engine::Resources::RegisterType<ReloadNotificationHandler>();
    engine::Resources::RegisterType<CloseNotificationCenterHandler>();
    engine::Resources::RegisterType<BackButtonHandler>();
    engine::Resources::RegisterType<LaunchAppHandler>();
    engine::Resources::RegisterType<OpenExternalLinkHandler>();
    engine::Resources::RegisterType<PlaySoundHandler>();
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

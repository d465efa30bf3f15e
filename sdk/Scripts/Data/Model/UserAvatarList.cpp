/*
 * Fetches the avatar catalogue from the backend, parses the reply and finds the entry a player is
 * wearing. Initialize and DownloadAsync store their fetch in the shared _avatarListTask, so
 * readers join a running or successful fetch, and DownloadAsync replaces one that failed or was
 * cancelled. The fetch waits for the connection, calls the function and passes the reply through
 * ParsePickableAvatarsFromResult and GetAvatarsForCategory. An avatar is identified by its hash;
 * for a profile, that is the file name in its picture's address.
 */
#include "sdk/Scripts/Data/Model/UserAvatarList.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>

namespace VantorSDK::Scripts::Data::Model {

using FirebaseScripts::CallableFunctionResult;
using FirebaseScripts::FirebaseManager;
using Logging::ULog;
using Json = nlohmann::ordered_json;

namespace {

// The path of an address without its query and fragment.
std::string PathOf(const std::string& address) {
    // Without a colon, find gives npos and npos + 1 wraps to 0, so the text is kept whole. After
    // the scheme is cut, "//host/avatars/owl.png?v=2" loses its query on the next line and ends as
    // "/avatars/owl.png".
    std::string rest = address.substr(address.find(':') + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.rfind("//", 0) == 0) {
        auto slash = rest.find('/', 2);
        // With no slash after the host there is no path; returning the host would let its name
        // pass for a file name.
        return slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    return rest;
}

// The last path segment without the part from its last dot.
std::string FileNameWithoutExtension(const std::string& path) {
    // Only the last dot cuts: "/a/owl.v2.png" gives "owl.v2". A path ending in a slash gives an
    // empty name, which callers have to handle.
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

const Json& RequireMap(const Json& value, const char* what) {
    if (!value.is_object()) throw rt::InvalidCastException(std::string(what) + " is not a dictionary");
    return value;
}

} // namespace

bool UserAvatarList::IsAbsoluteAddress(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    std::string rest = text.substr(colon + 1);
    if (rest.empty()) return false;
    for (unsigned char c : text)
        if (std::isspace(c)) return false;
    if (rest.rfind("//", 0) == 0) {
        // Without a path, find_first_of gives npos; npos - 2 is still longer than the text, so
        // substr takes all that is left. An address with a third slash right after "//" has an
        // empty host and is refused.
        std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        return !authority.empty();
    }
    // Addresses without "//" need no host: "data:x" passes.
    return true;
}

// --- UserAvatar ---

UserAvatarList::UserAvatar::UserAvatar(std::optional<std::string> category, std::optional<std::string> avatarHash,
                                       std::optional<std::string> url) {
    // The checks run before any field is set and in this order, so with several values missing the
    // first one is named.
    if (!category) throw rt::ArgumentNullException("category");
    if (!avatarHash) throw rt::ArgumentNullException("avatarHash");
    if (!url) throw rt::ArgumentNullException("url");
    if (avatarHash->empty()) throw rt::ArgumentException("avatarHash cannot be null");
    if (!IsAbsoluteAddress(*url)) throw rt::ArgumentException("could not create valid uri from '" + *url + "'");
    _category = std::move(category);
    _avatarHash = std::move(avatarHash);
    _url = std::move(url);
}

// An empty category is passed, not a missing one, which the other constructor refuses.
UserAvatarList::UserAvatar::UserAvatar(std::optional<std::string> avatarHash, std::optional<std::string> url)
    : UserAvatar(std::string(), std::move(avatarHash), std::move(url)) {}

UserAvatarList::UserAvatar UserAvatarList::UserAvatar::FromProfile(const IProfile* profile) {
    if (!profile || profile->AvatarUrl().empty()) return UserAvatar();
    const std::string& address = profile->AvatarUrl();
    if (!IsAbsoluteAddress(address)) throw rt::FormatException("Invalid URI: The format of the URI could not be determined.");
    std::string hash = FileNameWithoutExtension(PathOf(address));
    if (hash.empty()) throw rt::Exception("failed to parse hash from profile uri '" + address + "'");
    return UserAvatar(hash, address);
}

// Tells the default value from a built one, since the constructors refuse an empty hash and an
// empty address.
bool UserAvatarList::UserAvatar::IsValid() const {
    return _avatarHash && !_avatarHash->empty() && _url && !_url->empty();
}

// Hashes the one field Equals compares, so equal avatars share a hash code.
std::size_t UserAvatarList::UserAvatar::GetHashCode() const {
    return _avatarHash ? std::hash<std::string>{}(*_avatarHash) : 0;
}

// --- the catalogue ---

void UserAvatarList::Initialize() {
    _avatarListTask = Internal_FetchListAsync();
    // Nobody may read the catalogue for a while; the failure is noted now and retried by the next reader.
    auto noted = _avatarListTask->ContinueWith([](ListTask done) {
        if (!done.IsCompletedSuccessfully())
            engine::Console::Log("UserAvatarList: the avatar list could not be fetched: " +
                      (done.IsFaulted() ? rt::ExceptionMessage(done.Exception()->InnerExceptions().front())
                                        : std::string("cancelled")));
    });
    rt::Forget(noted, "UserAvatarList.Initialize");
}

UserAvatarList::ListTask UserAvatarList::DownloadAsync() {
    // A successful task can hold a null list, when play stopped during the wait, so readers must
    // check the pointer.
    if (_avatarListTask && (!_avatarListTask->IsCompleted() || _avatarListTask->IsCompletedSuccessfully()))
        return _avatarListTask;
    // Failed, cancelled or never started: a new fetch, shared by the readers that follow. The old failure
    // was seen by its own readers.
    if (_avatarListTask) (void)_avatarListTask->Exception();
    _avatarListTask = Internal_FetchListAsync();
    return _avatarListTask;
}

UserAvatarList::ListTask UserAvatarList::Internal_FetchListAsync() {
    if (_avatarListTask && _avatarListTask->IsCompletedSuccessfully()) {
        std::shared_ptr<UserAvatarList> held = _avatarListTask->GetResult();
        co_return held;
    }
    FirebaseManager* manager = nullptr;
    auto ready = FirebaseManager::WaitForReadyAsync(true);
    // Play is checked before the outcome is read, so once play has stopped the task ends in a null
    // list whatever the wait gave.
    auto waited = co_await rt::Settle(ready);
    // Play stopped while waiting: no catalogue, and nothing to retry.
    if (!engine::Application::isPlaying()) co_return std::shared_ptr<UserAvatarList>();
    manager = waited.Value();
    if (!manager) throw rt::InvalidOperationException("the backend connection is not ready");
    auto call = manager->CallHttpsFunctionAsync(kLIST_AVATARS_FUNC);
    CallableFunctionResult reply = co_await call;
    auto list = std::make_shared<UserAvatarList>();
    // A parse failure here fails the whole task, which makes the next DownloadAsync fetch again.
    auto avatars = ParsePickableAvatarsFromResult(reply);
    list->_avatars.insert(list->_avatars.end(), avatars.begin(), avatars.end());
    co_return list;
}

bool UserAvatarList::GetCurrentAvatar(const std::shared_ptr<const UserRewardConfig>& userRewardConfig,
                                      UserAvatar& result) const {
    // Cleared first, so a caller does not see an avatar left from an earlier lookup when this
    // returns false.
    result = UserAvatar();
    if (!userRewardConfig || !userRewardConfig->Profile) return false;
    const std::string hash = FileNameWithoutExtension(PathOf(userRewardConfig->Profile->AvatarUrl()));
    for (const auto& avatar : _avatars) {
        // Only the file name counts, not the host, folder or extension. If a hash is in two
        // categories, the earlier entry wins.
        if (avatar.AvatarHash() && *avatar.AvatarHash() == hash) {
            result = avatar;
            return !hash.empty();
        }
    }
    return false;
}

std::vector<UserAvatarList::UserAvatar> UserAvatarList::ParsePickableAvatarsFromResult(const CallableFunctionResult& result) {
    const Json& data = RequireMap(result.Data(), "the avatar list reply");
    auto categories = data.find("categories");
    if (categories == data.end()) throw rt::Exception("missing categories key");
    std::vector<UserAvatar> avatars;
    // A missing key throws, but a value that is no array counts as an empty catalogue.
    if (!categories->is_array()) return avatars;
    for (const auto& category : *categories) {
        auto part = GetAvatarsForCategory(RequireMap(category, "an avatar category"));
        avatars.insert(avatars.end(), part.begin(), part.end());
    }
    return avatars;
}

std::vector<UserAvatarList::UserAvatar> UserAvatarList::GetAvatarsForCategory(const Json& categoryData) {
    const Json& category = RequireMap(categoryData, "an avatar category");
    auto avatarsValue = category.find("avatars");
    if (avatarsValue == category.end()) throw rt::ArgumentException("missing avatars key");
    auto nameValue = category.find("category");
    if (nameValue == category.end()) throw rt::ArgumentException("missing category key");
    std::optional<std::string> name = WireConvert::ToText(&*nameValue, "category");

    struct Entry {
        std::string hash, url;
        int32_t sort;
    };
    std::vector<Entry> kept;
    if (avatarsValue->is_array()) {
        for (const auto& element : *avatarsValue) {
            // This check stands outside the try: an element that is no object fails the whole
            // parse, while a missing key or a wrong type inside one only drops that avatar with a
            // logged error.
            const Json& avatar = RequireMap(element, "an avatar");
            try {
                if (!avatar.contains("hash")) throw rt::ArgumentException("missing hash key");
                if (!avatar.contains("url")) throw rt::ArgumentException("missing url key");
                if (!avatar.contains("sort")) throw rt::ArgumentException("missing sort key");
                const Json& hash = avatar.at("hash");
                const Json& url = avatar.at("url");
                if (!hash.is_string()) throw rt::InvalidCastException("the avatar hash is not a text");
                if (!url.is_string()) throw rt::InvalidCastException("the avatar url is not a text");
                int32_t sort = WireConvert::ToInt(&avatar.at("sort"), "sort");
                kept.push_back({hash.get<std::string>(), url.get<std::string>(), sort});
            } catch (...) {
                ULog::LogError("couldn't parse an avatar in category '" + name.value_or("") + "' due to " +
                               rt::ExceptionMessage(std::current_exception()));
            }
        }
    }
    // Sorts 3, 1, 2 become 1, 2, 3, and the stable sort keeps ties as the reply sent them. Only
    // avatars of one category are sorted together; the categories keep the reply's order.
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) { return a.sort < b.sort; });
    std::vector<UserAvatar> avatars;
    avatars.reserve(kept.size());
    // An empty hash or a relative address throws here, past the catch above, and so fails the
    // whole parse.
    for (auto& entry : kept) avatars.emplace_back(name, entry.hash, entry.url);
    return avatars;
}

} // namespace VantorSDK::Scripts::Data::Model

#pragma once
// The per-app tables of the maker's apps. The rows are product identities supplied with each
// deployment (platform::deployment), so the tables are read from the deployment settings; only the
// platform names and publisher labels are fixed here. Reading a table raises when the settings cannot
// be loaded (FileNotFoundException, FormatException).
#include "runtime/TypeName.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Constants {

class GameUnique {
public:
    GameUnique() = delete;

    class APP_BUNDLE_ID {
    public:
        // Identifiers not yet in a store.
        static std::vector<std::string> UNRELEASED_APP_IDS();
        static std::vector<std::string> ANDROID_BUNDLE_IDS();
        // Every identifier of the table and the unreleased ones, without duplicates, in table order.
        static std::vector<std::string> ALL_BUNDLE_IDS();
        // The identifiers published under each label.
        static std::vector<std::string> VANTOR_BUNDLE_IDS();
        static std::vector<std::string> LUMENY_BUNDLE_IDS();
        static std::vector<std::string> BRISKO_BUNDLE_IDS();

        // Both sides compared in lower case (invariant).
        static bool IsVantor(std::string_view bundleId);
        static bool IsLumeny(std::string_view bundleId);
        static bool IsBrisko(std::string_view bundleId);
        // Whether the identifier is the running application's own.
        static bool IsSelf(std::string_view bundleId);
    };

    class GAME_ID_STRING {
    public:
        // The game id string of an app ("_" and the game's upper-case word, "_iOS" added for iOS);
        // empty for an app without a row.
        static std::string Of(const std::string& bundleId);
    };

    class GAME_NAME {
    public:
        // Every title, in table order, as a new list on each read.
        static std::vector<std::string> ValidNames();
    };

    class PLATFORM_NAME {
    public:
        static constexpr const char* ANDROID = "Android";
        static constexpr const char* IOS = "iOS";
    };

    class PUBLISHER {
    public:
        static constexpr const char* VANTOR = "Vantor";
        static constexpr const char* LUMENY = "Lumeny";
        static constexpr const char* BRISKO = "Brisko";
    };

    class IOS_URL_SUFFIX {
    public:
        // The short word an app uses in its iOS links; empty when it has none.
        static std::string Of(const std::string& bundleId);
    };

    class DEEP_LINK_DOMAINS {
    public:
        // Application identifier to the attribution link hosts that belong to that app.
        static std::map<std::string, std::vector<std::string>> PerApp();
    };
};

} // namespace Constants

RT_TYPE_NAME(Constants::GameUnique, "Constants.GameUnique")
RT_TYPE_NAME(Constants::GameUnique::APP_BUNDLE_ID, "Constants.GameUnique.APP_BUNDLE_ID")
RT_TYPE_NAME(Constants::GameUnique::GAME_ID_STRING, "Constants.GameUnique.GAME_ID_STRING")
RT_TYPE_NAME(Constants::GameUnique::GAME_NAME, "Constants.GameUnique.GAME_NAME")
RT_TYPE_NAME(Constants::GameUnique::PLATFORM_NAME, "Constants.GameUnique.PLATFORM_NAME")
RT_TYPE_NAME(Constants::GameUnique::PUBLISHER, "Constants.GameUnique.PUBLISHER")
RT_TYPE_NAME(Constants::GameUnique::IOS_URL_SUFFIX, "Constants.GameUnique.IOS_URL_SUFFIX")
RT_TYPE_NAME(Constants::GameUnique::DEEP_LINK_DOMAINS, "Constants.GameUnique.DEEP_LINK_DOMAINS")

/*
 * Gives the analytics calls one shared spelling for the names they send. The class holds nothing
 * but compile-time strings, in two groups: event names, then the parameter names that go with
 * them. A caller picks a constant and the text behind it is what leaves the app, so renaming a
 * constant is harmless while changing its text starts a different event or parameter. Most texts
 * are the constant's name in lower case without its prefix; the exceptions are noted where they
 * stand.
 */
#pragma once
// Analytics event and parameter names; every event goes out through ULog::LogEvent.
#include "runtime/TypeName.h"

namespace Constants {

class Analytics {
public:
    // No instances: the class serves only as a scope for the constants.
    Analytics() = delete;

    // Events.
    static constexpr const char* EVENT_DEBUG_LOG = "debug_log";
    // The text turns the words around and spells out the provider: search for
    // "auth_error_firebase", not for "fbauth_error".
    static constexpr const char* EVENT_FBAUTH_ERROR = "auth_error_firebase";
    static constexpr const char* EVENT_GAME_SCENE_START = "game_scene_start";
    static constexpr const char* EVENT_ACCOUNT_SIGNOUT = "account_signout";
    // The text splits the last word, "first_choice", where the constant has FIRSTCHOICE.
    static constexpr const char* EVENT_CASHOUT_FIRSTCHOICE = "cashout_first_choice";
    static constexpr const char* EVENT_ACCOUNT_AUTH = "account_auth";
    static constexpr const char* EVENT_CLICKED_PLAY = "clicked_play";
    static constexpr const char* EVENT_CLICKED_TERMSPRIVACY = "clicked_termsprivacy";
    static constexpr const char* EVENT_CLICKED_SUPPORT = "clicked_support";
    static constexpr const char* EVENT_CLICKED_CASHOUT = "clicked_cashout";
    // Shortened in the text to "clicked_nc".
    static constexpr const char* EVENT_CLICKED_NOTIFICATION_CENTER = "clicked_nc";
    static constexpr const char* EVENT_MAX_LOYALTY_POINTS = "max_loyalty_points";
    static constexpr const char* EVENT_PUSH_NOTIFICATION_OPEN = "push_notification_open";
    static constexpr const char* EVENT_IOS_PLAYAGAIN = "ios_playagain";
    // AD_SHOW and AD_DISPLAYED are separate events, as are AD_LOAD and AD_LOADED below; the texts
    // differ by only a few letters, so take care not to swap them.
    static constexpr const char* EVENT_AD_SHOW = "ad_show";
    static constexpr const char* EVENT_AD_DISPLAYED = "ad_displayed";
    static constexpr const char* EVENT_AD_LOAD = "ad_load";
    static constexpr const char* EVENT_AD_LOADED = "ad_loaded";
    // Failures to load and failures to display have their own names, so the two can be counted
    // apart.
    static constexpr const char* EVENT_AD_FAILED_TO_LOAD = "ad_failed_to_load";
    static constexpr const char* EVENT_AD_FAILED_TO_DISPLAY = "ad_failed_to_display";
    static constexpr const char* EVENT_AD_FINISH = "ad_finish";
    static constexpr const char* EVENT_AD_DISMISSED = "ad_dismissed";
    static constexpr const char* EVENT_AD_BYPASS = "ad_bypass";
    static constexpr const char* EVENT_CHECK_AD_WATCH = "check_ad_watch";
    // The text is "ad_click_evt", not the "ad_clicked" that the pattern of its neighbours
    // suggests.
    static constexpr const char* EVENT_AD_CLICKED = "ad_click_evt";
    static constexpr const char* EVENT_AD_RECEIVED_REWARD = "ad_received_reward";
    static constexpr const char* EVENT_AD_BANNER_EXPANDED = "ad_banner_expanded";
    static constexpr const char* EVENT_AD_BANNER_COLLAPSED = "ad_banner_collapsed";
    static constexpr const char* EVENT_AD_SKIPPED = "ad_skipped";
    static constexpr const char* EVENT_LEAVE_GAME = "leave_game";
    static constexpr const char* EVENT_CASHOUT_ERROR = "cashout_error";
    static constexpr const char* EVENT_REGISTER_ERROR = "register_error";
    static constexpr const char* EVENT_EMAIL_SETUP_ERROR = "email_setup_error";
    static constexpr const char* EVENT_ACCOUNT_LINK = "account_link";
    static constexpr const char* EVENT_ACCOUNT_UNLINK = "account_unlink";
    // Account deletion has four names: pressed, canceled, failed and deleted. Only the last drops
    // the "delete_" stem, so a search for "account_delete_" misses "account_deleted".
    static constexpr const char* EVENT_ACCOUNT_DELETE_PRESSED = "account_delete_pressed";
    static constexpr const char* EVENT_ACCOUNT_DELETE_CANCELED = "account_delete_canceled";
    static constexpr const char* EVENT_ACCOUNT_DELETE_FAILED = "account_delete_failed";
    static constexpr const char* EVENT_ACCOUNT_DELETED = "account_deleted";
    static constexpr const char* EVENT_APP_CROSS_PROMOTE = "app_cross_promote";
    static constexpr const char* EVENT_APP_POLAROID_CLICK = "app_polaroid_click";
    static constexpr const char* EVENT_APP_POLAROID_DISPLAY = "app_polaroid_display";
    static constexpr const char* EVENT_APP_BANNER_CLICK = "app_banner_click";
    static constexpr const char* EVENT_APP_POPUP_CLICK = "app_popup_click";
    static constexpr const char* EVENT_CHANGE_EMAIL = "change_email";
    static constexpr const char* EVENT_FOLLOW_BUTTON_CLICK = "follow_button_click";
    static constexpr const char* EVENT_AD_ID_IS_NA = "ad_id_is_na";
    // The text adds "has_" in front, giving "has_bad_uid".
    static constexpr const char* EVENT_BAD_UID = "has_bad_uid";
    static constexpr const char* EVENT_AD_NOT_READY_SWAP = "ad_not_ready_swap";
    static constexpr const char* EVENT_AD_METRICS = "ad_metrics";
    static constexpr const char* EVENT_AD_LONG_LOAD = "ad_long_load";
    // The text carries an extra "exp": "ad_exp_backoff".
    static constexpr const char* EVENT_AD_BACKOFF = "ad_exp_backoff";
    // The four down-funnel names share one stem and differ in the last word alone; "transmitted"
    // is also the tail of "retransmitted", so match the whole name when filtering.
    static constexpr const char* EVENT_DOWN_FUNNEL_EVENT_TRANSMITTED = "down_funnel_event_transmitted";
    static constexpr const char* EVENT_DOWN_FUNNEL_EVENT_SUCCEEDED = "down_funnel_event_succeeded";
    static constexpr const char* EVENT_DOWN_FUNNEL_EVENT_FAILED = "down_funnel_event_failed";
    static constexpr const char* EVENT_DOWN_FUNNEL_EVENT_RETRANSMITTED = "down_funnel_event_retransmitted";
    // This name and the next are distinct events, although they differ only by "list_".
    static constexpr const char* EVENT_AD_UNITS_CHANGED = "ad_units_changed";
    static constexpr const char* EVENT_AD_UNITS_LIST_CHANGED = "ad_units_list_changed";
    // The texts of this pair say "na" and "non_na" where the constants say BANNED and UNBANNED, so
    // neither can be found by searching for "banned".
    static constexpr const char* EVENT_AD_UNITS_BECAME_BANNED = "ad_units_became_na";
    static constexpr const char* EVENT_AD_UNITS_BECAME_UNBANNED = "ad_units_became_non_na";
    static constexpr const char* EVENT_MAX_INITIALIZATION_FAILED = "max_initialization_failed";
    // The text shares no word with the constant: the event is sent as "app_emulated".
    static constexpr const char* EVENT_EMULATOR_IN_USE = "app_emulated";
    static constexpr const char* EVENT_REQUESTED_RATING = "requested_rating";
    // "Deep link" is shortened to "dl" in the text.
    static constexpr const char* EVENT_DEEP_LINK_ACTIVATED_MULTIPLIER = "dl_activated_multiplier";
    // "Points" becomes "pts" in this text and in "claimed_streak_pts" below, whereas
    // "max_loyalty_points" above keeps the full word.
    static constexpr const char* EVENT_REDEEMED_VANTOR_POINTS_GIFT = "redeemed_vantor_pts_gift";
    // The text leaves out "window": "entered_streak".
    static constexpr const char* EVENT_ENTERED_STREAK_WINDOW = "entered_streak";
    static constexpr const char* EVENT_CLAIMED_STREAK_POINTS = "claimed_streak_pts";
    static constexpr const char* EVENT_LAUNCHED_QUEST = "launched_quest";
    static constexpr const char* EVENT_CLAIMED_QUEST = "claimed_quest";

    // Parameters.
    static constexpr const char* PARAM_VALUE = "VALUE";
    // From here on the parameter texts are lower case, unlike the upper-case "VALUE" above; keep
    // each one's case when matching it.
    static constexpr const char* PARAM_APP_BUNDLE_ID = "app_bundle_id";
    static constexpr const char* PARAM_ERROR_CODE = "error_code";
    static constexpr const char* PARAM_AD_NETWORK_NAME = "ad_network_name";
    static constexpr const char* PARAM_OWNS_COINBASE_ACC = "owns_coinbase_acc";
    static constexpr const char* PARAM_CURRENT_LEVEL = "current_level";
    static constexpr const char* PARAM_NUM_WINS = "num_wins";
    // Signed-in and signed-out play sessions are two parameters, both separate from "signed_in"
    // below.
    static constexpr const char* PARAM_PLAY_SESSION_SIGNEDIN = "play_session_signedin";
    static constexpr const char* PARAM_PLAY_SESSION_SIGNEDOUT = "play_session_signedout";
    static constexpr const char* PARAM_SIGNED_IN = "signed_in";
    static constexpr const char* PARAM_IOS_PLAY_CHOICE = "ios_play_choice";
    static constexpr const char* PARAM_PROVIDER = "provider";
    static constexpr const char* PARAM_CAN_CASH_OUT = "can_cash_out";
    static constexpr const char* PARAM_NOTIFICATION_SUBJECT = "notification_subject";
    static constexpr const char* PARAM_NOTIFICATION_ID = "notification_id";
    static constexpr const char* PARAM_NOTIFICATION_TYPE = "notification_type";
    static constexpr const char* PARAM_OPEN_APP = "open_app";
    static constexpr const char* PARAM_OPEN_URL = "open_url";
    static constexpr const char* PARAM_DOWNLOAD_APP = "download_app";
    static constexpr const char* PARAM_AD_TYPE = "ad_type";
    static constexpr const char* PARAM_TITLE_TEXT = "title_text";
    static constexpr const char* PARAM_BODY_TEXT = "body_text";
    static constexpr const char* PARAM_VIDEO_URL = "video_url";
    static constexpr const char* PARAM_WATCHED_AD = "watched_ad";
    static constexpr const char* PARAM_AD_CHECK_RESULT = "ad_check_result";
    // The preferred wait and "ad_wait_time" are separate parameters; the second text is contained
    // in the first, so compare whole names.
    static constexpr const char* PARAM_PREFERRED_AD_WAIT_TIME = "preferred_ad_wait_time";
    static constexpr const char* PARAM_AD_WAIT_TIME = "ad_wait_time";
    static constexpr const char* PARAM_DOWN_FUNNEL_EVENT_TOKEN = "down_funnel_event_token";
    static constexpr const char* PARAM_PLATFORM = "platform";
    static constexpr const char* PARAM_SOURCE = "source";
    static constexpr const char* PARAM_NEW_MESSAGES = "new_messages";
    static constexpr const char* PARAM_QUEST_ID = "quest_id";
    static constexpr const char* PARAM_QUEST_TYPE = "quest_type";
    // The one parameter whose constant lacks the PARAM_ prefix; its text is the full constant name
    // in lower case.
    static constexpr const char* GENERIC_STRING_PARAM = "generic_string_param";
};

} // namespace Constants

// Stands outside the namespace, so the type is written with its full path; the registered text
// uses a dot in place of "::".
RT_TYPE_NAME(Constants::Analytics, "Constants.Analytics")

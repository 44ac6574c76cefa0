/*
 * Gives names to the localisation keys, so that a mistyped name fails to compile instead of
 * failing at lookup. Each constant is a view of a string literal, which lives as long as the
 * program, and ALL lists the same constants for code that has to walk through them. A key taken
 * from here goes to a lookup such as LocalisationAccess::GetLocalisedString; that takes a
 * std::string, so the view must be converted explicitly. A new key needs three edits: its
 * constant, its entry in ALL and the size of that array.
 */
#pragma once

#include <array>
#include <string_view>

// The localisation keys of the SDK's and the game's texts: each constant is
// its key with the dot written as an underscore.
struct LocalisationKeys {
    // Each key has exactly one dot and no underscore of its own, so name and key convert both
    // ways: AdBreakPopup_CollectButton is the group AdBreakPopup, a dot, then CollectButton. Keep
    // underscores out of new keys, or the name no longer shows where the dot goes.
    static constexpr std::string_view AdBreakPopup_CollectButton = "AdBreakPopup.CollectButton";
    static constexpr std::string_view AdBreakPopup_ContinueButton = "AdBreakPopup.ContinueButton";
    // Static constexpr members are implicitly inline, so many sources can include this header
    // without a separate definition. The constants must stand above ALL, because its initialiser
    // can use only members already declared.
    static constexpr std::string_view AdBreakPopup_NoThanks = "AdBreakPopup.NoThanks";
    static constexpr std::string_view AdBreakPopup_PopupText = "AdBreakPopup.PopupText";
    // The constants run in alphabetical order of their keys, ignoring case. As ALL keeps that
    // order, a place in one gives the place in the other: this is the fifth constant, so it is
    // ALL[4]. Inserting a key moves up the index of those after it, so save the key's text and not
    // its index.
    static constexpr std::string_view Android_Okay = "Android.Okay";
    static constexpr std::string_view Android_StoragePermissionTitle = "Android.StoragePermissionTitle";
    // From here to Apple_NSPhotoLibraryUsageDescription, the half after the dot is the name of an
    // Info.plist entry on Apple platforms. The platform fixes those names, so changing their
    // spelling or capitals would lose the match.
    static constexpr std::string_view Apple_CFBundleDisplayName = "Apple.CFBundleDisplayName";
    static constexpr std::string_view Apple_CFBundleName = "Apple.CFBundleName";
    static constexpr std::string_view Apple_NSCalendarsUsageDescription = "Apple.NSCalendarsUsageDescription";
    // Apple has separate Info.plist entries for location access at any time and for access while
    // the app is in use, hence two keys.
    static constexpr std::string_view Apple_NSLocationAlwaysUsageDescription = "Apple.NSLocationAlwaysUsageDescription";
    static constexpr std::string_view Apple_NSLocationWhenInUseUsageDescription = "Apple.NSLocationWhenInUseUsageDescription";
    static constexpr std::string_view Apple_NSPhotoLibraryUsageDescription = "Apple.NSPhotoLibraryUsageDescription";
    static constexpr std::string_view Cosmetic_MissOut = "Cosmetic.MissOut";
    static constexpr std::string_view CrossPromotion_PlayNow = "CrossPromotion.PlayNow";
    // These three have the same endings as the SettingsScreen email keys further down, but they
    // are separate keys. Changing what is looked up under Feedback leaves the SettingsScreen
    // lookups as they were, so check which group a caller uses.
    static constexpr std::string_view Feedback_EmailBody = "Feedback.EmailBody";
    // The value is a key and not an address, so it has to go through the localisation before it
    // can be used as a recipient.
    static constexpr std::string_view Feedback_EmailRecipient = "Feedback.EmailRecipient";
    static constexpr std::string_view Feedback_EmailSubject = "Feedback.EmailSubject";
    static constexpr std::string_view ForceUpgrade_Body = "ForceUpgrade.Body";
    static constexpr std::string_view ForceUpgrade_Button = "ForceUpgrade.Button";
    static constexpr std::string_view ForceUpgrade_Title = "ForceUpgrade.Title";
    // The GDPR group has 36 keys, ALL[20] to ALL[55]. Some plain keys have variants ending in Alt
    // or NoTracking, but not evenly: Body and Title have both, IAgree has only Alt. Code that adds
    // such an ending must know which variants exist, as GDPR.IAgreeNoTracking, for one, is not a
    // key here.
    static constexpr std::string_view GDPR_AndroidRevokeConsent = "GDPR.AndroidRevokeConsent";
    static constexpr std::string_view GDPR_AndroidRevokeConsentAlt = "GDPR.AndroidRevokeConsentAlt";
    static constexpr std::string_view GDPR_Body = "GDPR.Body";
    static constexpr std::string_view GDPR_BodyAlt = "GDPR.BodyAlt";
    static constexpr std::string_view GDPR_BodyNoTracking = "GDPR.BodyNoTracking";
    static constexpr std::string_view GDPR_Footer = "GDPR.Footer";
    static constexpr std::string_view GDPR_IAgree = "GDPR.IAgree";
    static constexpr std::string_view GDPR_IAgreeAlt = "GDPR.IAgreeAlt";
    // The platform is part of the key, so the caller has to choose between this and the Android
    // one. The two sides don't mirror each other: Ios has Alt and NoTracking variants, Android
    // only Alt.
    static constexpr std::string_view GDPR_IosRevokeConsent = "GDPR.IosRevokeConsent";
    static constexpr std::string_view GDPR_IosRevokeConsentAlt = "GDPR.IosRevokeConsentAlt";
    static constexpr std::string_view GDPR_IosRevokeConsentNoTracking = "GDPR.IosRevokeConsentNoTracking";
    static constexpr std::string_view GDPR_LearnMoreTickBox = "GDPR.LearnMoreTickBox";
    static constexpr std::string_view GDPR_Link = "GDPR.Link";
    static constexpr std::string_view GDPR_NoThanks = "GDPR.NoThanks";
    // Spelt OK here but Okay in the Android, PopUpForceConnection and PopupNoConnection groups.
    // These are four different keys, and the spelling must be copied as it stands.
    static constexpr std::string_view GDPR_OK = "GDPR.OK";
    // In this run OneTap belongs to the second half and the group is still GDPR; the separate
    // group GDPROneTap starts further down. Only the place of the dot tells them apart:
    // GDPR.OneTapTitle is a key, GDPROneTap.Title is not.
    static constexpr std::string_view GDPR_OneTapConfirm = "GDPR.OneTapConfirm";
    static constexpr std::string_view GDPR_OneTapDesc = "GDPR.OneTapDesc";
    static constexpr std::string_view GDPR_OneTapGDPRToggleDesc = "GDPR.OneTapGDPRToggleDesc";
    static constexpr std::string_view GDPR_OneTapLearnMore = "GDPR.OneTapLearnMore";
    static constexpr std::string_view GDPR_OneTapLearnMoreTitle = "GDPR.OneTapLearnMoreTitle";
    static constexpr std::string_view GDPR_OneTapLetsGoButton = "GDPR.OneTapLetsGoButton";
    static constexpr std::string_view GDPR_OneTapListItem1 = "GDPR.OneTapListItem1";
    static constexpr std::string_view GDPR_OneTapListItem2 = "GDPR.OneTapListItem2";
    // The item numbers run 1, 2, 4, 5. A loop that builds these keys from a counter would ask for
    // GDPR.OneTapListItem3, which has no constant here, so go through the named constants instead.
    static constexpr std::string_view GDPR_OneTapListItem4 = "GDPR.OneTapListItem4";
    static constexpr std::string_view GDPR_OneTapListItem5 = "GDPR.OneTapListItem5";
    static constexpr std::string_view GDPR_OneTapMainBody1 = "GDPR.OneTapMainBody1";
    static constexpr std::string_view GDPR_OneTapMainBody2 = "GDPR.OneTapMainBody2";
    static constexpr std::string_view GDPR_OneTapNotAgreeDesc = "GDPR.OneTapNotAgreeDesc";
    static constexpr std::string_view GDPR_OneTapPolicyToggleDesc = "GDPR.OneTapPolicyToggleDesc";
    static constexpr std::string_view GDPR_OneTapTitle = "GDPR.OneTapTitle";
    static constexpr std::string_view GDPR_PrivacyConfirm = "GDPR.PrivacyConfirm";
    static constexpr std::string_view GDPR_PrivacyTickBox = "GDPR.PrivacyTickBox";
    static constexpr std::string_view GDPR_SelectAcceptCheck = "GDPR.SelectAcceptCheck";
    static constexpr std::string_view GDPR_Title = "GDPR.Title";
    static constexpr std::string_view GDPR_TitleAlt = "GDPR.TitleAlt";
    static constexpr std::string_view GDPR_TitleNoTracking = "GDPR.TitleNoTracking";
    static constexpr std::string_view GDPROneTap_AreYouSureFixSettingsButton = "GDPROneTap.AreYouSureFixSettingsButton";
    // Stage1 and Stage2 have the same five endings: ChangeAnyTime, Desc, ListItem1, ListItem2 and
    // Title. Keep the two sets matched, so that code can switch stage by changing the number
    // alone. AreYouSureFixSettingsButton and AreYouSureUnderstand have no stage number, so there
    // is just one key of each.
    static constexpr std::string_view GDPROneTap_AreYouSureStage1ChangeAnyTime = "GDPROneTap.AreYouSureStage1ChangeAnyTime";
    static constexpr std::string_view GDPROneTap_AreYouSureStage1Desc = "GDPROneTap.AreYouSureStage1Desc";
    static constexpr std::string_view GDPROneTap_AreYouSureStage1ListItem1 = "GDPROneTap.AreYouSureStage1ListItem1";
    static constexpr std::string_view GDPROneTap_AreYouSureStage1ListItem2 = "GDPROneTap.AreYouSureStage1ListItem2";
    static constexpr std::string_view GDPROneTap_AreYouSureStage1Title = "GDPROneTap.AreYouSureStage1Title";
    static constexpr std::string_view GDPROneTap_AreYouSureStage2ChangeAnyTime = "GDPROneTap.AreYouSureStage2ChangeAnyTime";
    static constexpr std::string_view GDPROneTap_AreYouSureStage2Desc = "GDPROneTap.AreYouSureStage2Desc";
    static constexpr std::string_view GDPROneTap_AreYouSureStage2ListItem1 = "GDPROneTap.AreYouSureStage2ListItem1";
    static constexpr std::string_view GDPROneTap_AreYouSureStage2ListItem2 = "GDPROneTap.AreYouSureStage2ListItem2";
    static constexpr std::string_view GDPROneTap_AreYouSureStage2Title = "GDPROneTap.AreYouSureStage2Title";
    static constexpr std::string_view GDPROneTap_AreYouSureUnderstand = "GDPROneTap.AreYouSureUnderstand";
    static constexpr std::string_view GDPROneTap_InfoSettingsBackButton = "GDPROneTap.InfoSettingsBackButton";
    static constexpr std::string_view GDPROneTap_InfoSettingsPrivacyPolicy = "GDPROneTap.InfoSettingsPrivacyPolicy";
    static constexpr std::string_view GDPROneTap_InfoSettingsSaveButton = "GDPROneTap.InfoSettingsSaveButton";
    static constexpr std::string_view GDPROneTap_InfoSettingsTitle = "GDPROneTap.InfoSettingsTitle";
    static constexpr std::string_view GDPROneTap_InfoSettingsToggle = "GDPROneTap.InfoSettingsToggle";
    static constexpr std::string_view GDPROneTap_PrivacySettingsButton = "GDPROneTap.PrivacySettingsButton";
    static constexpr std::string_view GDPROneTap_SupportButton = "GDPROneTap.SupportButton";
    // This is the third group whose name begins with GDPR. A search for keys starting with "GDPR"
    // finds all three groups, 57 keys; with the dot, "GDPR." finds only the 36 of the first.
    static constexpr std::string_view GDPRReminder_PrivacyButton = "GDPRReminder.PrivacyButton";
    static constexpr std::string_view GDPRReminder_Title = "GDPRReminder.Title";
    // AdBreakPopup_CollectButton has the same ending. The group is part of the key, so the two are
    // looked up separately and can have different texts.
    static constexpr std::string_view Generic_CollectButton = "Generic.CollectButton";
    static constexpr std::string_view Generic_DoubleButton = "Generic.DoubleButton";
    static constexpr std::string_view Generic_GameName = "Generic.GameName";
    static constexpr std::string_view Generic_MoneyFormat = "Generic.MoneyFormat";
    static constexpr std::string_view Generic_Tagline = "Generic.Tagline";
    static constexpr std::string_view Generic_TripleButton = "Generic.TripleButton";
    static constexpr std::string_view IDFA_Accept = "IDFA.Accept";
    static constexpr std::string_view IDFA_Description = "IDFA.Description";
    static constexpr std::string_view IDFA_DontAllowButton = "IDFA.DontAllowButton";
    // Also the name of an Info.plist entry, the text iOS shows when an app asks to track the user,
    // but it is in the IDFA group. Code that gathers such entries by the Apple group alone would
    // pass it over.
    static constexpr std::string_view IDFA_NSUserTrackingUsageDescription = "IDFA.NSUserTrackingUsageDescription";
    static constexpr std::string_view IDFA_Title = "IDFA.Title";
    // PlayerProfile_DefaultPlayerName is a separate key with the same ending, so a change to the
    // default name may have to be made under both.
    static constexpr std::string_view Leaderboard_DefaultPlayerName = "Leaderboard.DefaultPlayerName";
    static constexpr std::string_view Leaderboard_HeaderInfo = "Leaderboard.HeaderInfo";
    static constexpr std::string_view Leaderboard_HelperText1 = "Leaderboard.HelperText1";
    static constexpr std::string_view Leaderboard_HelperText2 = "Leaderboard.HelperText2";
    static constexpr std::string_view Leaderboard_HelperText3 = "Leaderboard.HelperText3";
    // The leagues are numbered from 1 to 6 without a gap, so a zero-based index needs one added:
    // index 0 is Leaderboard.League1 and index 5 is Leaderboard.League6. LeagueHeader and
    // LeagueOver start the same way, so a search for "Leaderboard.League" finds eight keys, not
    // six.
    static constexpr std::string_view Leaderboard_League1 = "Leaderboard.League1";
    static constexpr std::string_view Leaderboard_League2 = "Leaderboard.League2";
    static constexpr std::string_view Leaderboard_League3 = "Leaderboard.League3";
    static constexpr std::string_view Leaderboard_League4 = "Leaderboard.League4";
    static constexpr std::string_view Leaderboard_League5 = "Leaderboard.League5";
    static constexpr std::string_view Leaderboard_League6 = "Leaderboard.League6";
    static constexpr std::string_view Leaderboard_LeagueHeader = "Leaderboard.LeagueHeader";
    static constexpr std::string_view Leaderboard_LeagueOver = "Leaderboard.LeagueOver";
    static constexpr std::string_view Leaderboard_Promotion = "Leaderboard.Promotion";
    static constexpr std::string_view Leaderboard_StartNew = "Leaderboard.StartNew";
    static constexpr std::string_view Leaderboard_YouCame = "Leaderboard.YouCame";
    // VLLoadScreen::LOADING_TEXT_KEY repeats this key as a literal of its own. Renaming the key
    // here alone would leave the loading screen asking for the old one.
    static constexpr std::string_view LoadingScreen_Loading = "LoadingScreen.Loading";
    static constexpr std::string_view PlayerProfile_DefaultPlayerName = "PlayerProfile.DefaultPlayerName";
    static constexpr std::string_view PlayerProfile_LevelDisplay = "PlayerProfile.LevelDisplay";
    static constexpr std::string_view PlayerProfile_PlayerIDDisplay = "PlayerProfile.PlayerIDDisplay";
    // Group names use both Popup and PopUp: this one, PopupNoConnection, AdBreakPopup and
    // SubscriptionPopup have a small u, while PopUpForceConnection, PopUpInfo and PopUpSettings
    // have a capital. String comparison heeds case, so a key typed by hand with the wrong letter
    // is a different key.
    static constexpr std::string_view PopupClearInterstitial_Title = "PopupClearInterstitial.Title";
    // Here the order differs from that of a plain string_view comparison, which puts a capital U
    // before a small u and so would place this key ahead of PopupClearInterstitial.Title. ALL is
    // therefore not sorted for std::binary_search with its default comparison, which could miss
    // keys that are present; search it from end to end or sort a copy.
    static constexpr std::string_view PopUpForceConnection_Header = "PopUpForceConnection.Header";
    static constexpr std::string_view PopUpForceConnection_Okay = "PopUpForceConnection.Okay";
    static constexpr std::string_view PopUpForceConnection_Title = "PopUpForceConnection.Title";
    static constexpr std::string_view PopUpInfo_Title = "PopUpInfo.Title";
    static constexpr std::string_view PopupNoConnection_NoAdToShow = "PopupNoConnection.NoAdToShow";
    static constexpr std::string_view PopupNoConnection_NoConnection = "PopupNoConnection.NoConnection";
    static constexpr std::string_view PopupNoConnection_Okay = "PopupNoConnection.Okay";
    static constexpr std::string_view PopUpSettings_ConsentManagement = "PopUpSettings.ConsentManagement";
    static constexpr std::string_view PopUpSettings_Feedback = "PopUpSettings.Feedback";
    static constexpr std::string_view PopUpSettings_Haptics = "PopUpSettings.Haptics";
    static constexpr std::string_view PopUpSettings_Music = "PopUpSettings.Music";
    static constexpr std::string_view PopUpSettings_PrivacyPolicy = "PopUpSettings.PrivacyPolicy";
    static constexpr std::string_view PopUpSettings_Sound = "PopUpSettings.Sound";
    static constexpr std::string_view PopUpSettings_Title = "PopUpSettings.Title";
    // Bodies and titles both run from 1 to 3, so they can be paired by number. All bodies come
    // before the titles: in ALL, body n is at 122 + n and title n at 125 + n, which puts Body2 at
    // 124 and Title2 at 127.
    static constexpr std::string_view PushMessage_Body1 = "PushMessage.Body1";
    static constexpr std::string_view PushMessage_Body2 = "PushMessage.Body2";
    static constexpr std::string_view PushMessage_Body3 = "PushMessage.Body3";
    static constexpr std::string_view PushMessage_Title1 = "PushMessage.Title1";
    static constexpr std::string_view PushMessage_Title2 = "PushMessage.Title2";
    static constexpr std::string_view PushMessage_Title3 = "PushMessage.Title3";
    static constexpr std::string_view RatingWidget_Feedback = "RatingWidget.Feedback";
    // High has one key with a prize and one without, while Low has a single key. A key put
    // together from both parts would go wrong for RatingWidget.LowPrize, which is not in the list.
    static constexpr std::string_view RatingWidget_HighNoPrize = "RatingWidget.HighNoPrize";
    static constexpr std::string_view RatingWidget_HighPrize = "RatingWidget.HighPrize";
    static constexpr std::string_view RatingWidget_Low = "RatingWidget.Low";
    static constexpr std::string_view RatingWidget_PleaseRate = "RatingWidget.PleaseRate";
    static constexpr std::string_view RatingWidget_Rate = "RatingWidget.Rate";
    static constexpr std::string_view RatingWidget_Title = "RatingWidget.Title";
    // Settings is a group of its own, apart from PopUpSettings and SettingsScreen. A search for
    // keys starting with "Settings" also finds the three SettingsScreen keys; "Settings." finds
    // this one only.
    static constexpr std::string_view Settings_RestorePurchases = "Settings.RestorePurchases";
    static constexpr std::string_view SettingsScreen_EmailBody = "SettingsScreen.EmailBody";
    static constexpr std::string_view SettingsScreen_EmailRecipient = "SettingsScreen.EmailRecipient";
    static constexpr std::string_view SettingsScreen_EmailSubject = "SettingsScreen.EmailSubject";
    static constexpr std::string_view SubscriptionLink_ManageSubscription = "SubscriptionLink.ManageSubscription";
    static constexpr std::string_view SubscriptionPopup_CostMonth = "SubscriptionPopup.CostMonth";
    static constexpr std::string_view SubscriptionPopup_NoAds = "SubscriptionPopup.NoAds";
    static constexpr std::string_view SubscriptionPopup_PrivacyPolicy = "SubscriptionPopup.PrivacyPolicy";
    static constexpr std::string_view SubscriptionPopup_RemoveAds = "SubscriptionPopup.RemoveAds";
    static constexpr std::string_view SubscriptionPopup_SmallButtonText = "SubscriptionPopup.SmallButtonText";
    // Title here belongs to SmallButtonText; the plain title key of the group is
    // SubscriptionPopup_Title.
    static constexpr std::string_view SubscriptionPopup_SmallButtonTextTitle = "SubscriptionPopup.SmallButtonTextTitle";
    // The platform is in the key again, but the other half of the pair is spelt IOS, where the
    // GDPR group writes Ios. One platform string can't be used to build the keys of both groups.
    static constexpr std::string_view SubscriptionPopup_SmallPrintAndroid = "SubscriptionPopup.SmallPrintAndroid";
    static constexpr std::string_view SubscriptionPopup_SmallPrintIOS = "SubscriptionPopup.SmallPrintIOS";
    static constexpr std::string_view SubscriptionPopup_TermsOfUse = "SubscriptionPopup.TermsOfUse";
    static constexpr std::string_view SubscriptionPopup_Title = "SubscriptionPopup.Title";
    static constexpr std::string_view SubscriptionPopup_TryForFree = "SubscriptionPopup.TryForFree";
    // The only key whose second half starts with a small letter; keep it so, as the key must match
    // exactly. It is the last of the 153, ALL[152]. When a key is added, the array size must go up
    // to 154: an entry too many for the size doesn't compile, but a size too large does, and
    // leaves an empty view at the end of ALL.
    static constexpr std::string_view SubscriptionPopup_vipMembership = "SubscriptionPopup.vipMembership";

    // Every key above, in the same order.
    static constexpr std::array<std::string_view, 153> ALL = {
        AdBreakPopup_CollectButton,
        AdBreakPopup_ContinueButton,
        AdBreakPopup_NoThanks,
        AdBreakPopup_PopupText,
        Android_Okay,
        Android_StoragePermissionTitle,
        Apple_CFBundleDisplayName,
        Apple_CFBundleName,
        Apple_NSCalendarsUsageDescription,
        Apple_NSLocationAlwaysUsageDescription,
        Apple_NSLocationWhenInUseUsageDescription,
        Apple_NSPhotoLibraryUsageDescription,
        Cosmetic_MissOut,
        CrossPromotion_PlayNow,
        Feedback_EmailBody,
        Feedback_EmailRecipient,
        Feedback_EmailSubject,
        ForceUpgrade_Body,
        ForceUpgrade_Button,
        ForceUpgrade_Title,
        GDPR_AndroidRevokeConsent,
        GDPR_AndroidRevokeConsentAlt,
        GDPR_Body,
        GDPR_BodyAlt,
        GDPR_BodyNoTracking,
        GDPR_Footer,
        GDPR_IAgree,
        GDPR_IAgreeAlt,
        GDPR_IosRevokeConsent,
        GDPR_IosRevokeConsentAlt,
        GDPR_IosRevokeConsentNoTracking,
        GDPR_LearnMoreTickBox,
        GDPR_Link,
        GDPR_NoThanks,
        GDPR_OK,
        GDPR_OneTapConfirm,
        GDPR_OneTapDesc,
        GDPR_OneTapGDPRToggleDesc,
        GDPR_OneTapLearnMore,
        GDPR_OneTapLearnMoreTitle,
        GDPR_OneTapLetsGoButton,
        GDPR_OneTapListItem1,
        GDPR_OneTapListItem2,
        GDPR_OneTapListItem4,
        GDPR_OneTapListItem5,
        GDPR_OneTapMainBody1,
        GDPR_OneTapMainBody2,
        GDPR_OneTapNotAgreeDesc,
        GDPR_OneTapPolicyToggleDesc,
        GDPR_OneTapTitle,
        GDPR_PrivacyConfirm,
        GDPR_PrivacyTickBox,
        GDPR_SelectAcceptCheck,
        GDPR_Title,
        GDPR_TitleAlt,
        GDPR_TitleNoTracking,
        GDPROneTap_AreYouSureFixSettingsButton,
        GDPROneTap_AreYouSureStage1ChangeAnyTime,
        GDPROneTap_AreYouSureStage1Desc,
        GDPROneTap_AreYouSureStage1ListItem1,
        GDPROneTap_AreYouSureStage1ListItem2,
        GDPROneTap_AreYouSureStage1Title,
        GDPROneTap_AreYouSureStage2ChangeAnyTime,
        GDPROneTap_AreYouSureStage2Desc,
        GDPROneTap_AreYouSureStage2ListItem1,
        GDPROneTap_AreYouSureStage2ListItem2,
        GDPROneTap_AreYouSureStage2Title,
        GDPROneTap_AreYouSureUnderstand,
        GDPROneTap_InfoSettingsBackButton,
        GDPROneTap_InfoSettingsPrivacyPolicy,
        GDPROneTap_InfoSettingsSaveButton,
        GDPROneTap_InfoSettingsTitle,
        GDPROneTap_InfoSettingsToggle,
        GDPROneTap_PrivacySettingsButton,
        GDPROneTap_SupportButton,
        GDPRReminder_PrivacyButton,
        GDPRReminder_Title,
        Generic_CollectButton,
        Generic_DoubleButton,
        Generic_GameName,
        Generic_MoneyFormat,
        Generic_Tagline,
        Generic_TripleButton,
        IDFA_Accept,
        IDFA_Description,
        IDFA_DontAllowButton,
        IDFA_NSUserTrackingUsageDescription,
        IDFA_Title,
        Leaderboard_DefaultPlayerName,
        Leaderboard_HeaderInfo,
        Leaderboard_HelperText1,
        Leaderboard_HelperText2,
        Leaderboard_HelperText3,
        Leaderboard_League1,
        Leaderboard_League2,
        Leaderboard_League3,
        Leaderboard_League4,
        Leaderboard_League5,
        Leaderboard_League6,
        Leaderboard_LeagueHeader,
        Leaderboard_LeagueOver,
        Leaderboard_Promotion,
        Leaderboard_StartNew,
        Leaderboard_YouCame,
        LoadingScreen_Loading,
        PlayerProfile_DefaultPlayerName,
        PlayerProfile_LevelDisplay,
        PlayerProfile_PlayerIDDisplay,
        PopupClearInterstitial_Title,
        PopUpForceConnection_Header,
        PopUpForceConnection_Okay,
        PopUpForceConnection_Title,
        PopUpInfo_Title,
        PopupNoConnection_NoAdToShow,
        PopupNoConnection_NoConnection,
        PopupNoConnection_Okay,
        PopUpSettings_ConsentManagement,
        PopUpSettings_Feedback,
        PopUpSettings_Haptics,
        PopUpSettings_Music,
        PopUpSettings_PrivacyPolicy,
        PopUpSettings_Sound,
        PopUpSettings_Title,
        PushMessage_Body1,
        PushMessage_Body2,
        PushMessage_Body3,
        PushMessage_Title1,
        PushMessage_Title2,
        PushMessage_Title3,
        RatingWidget_Feedback,
        RatingWidget_HighNoPrize,
        RatingWidget_HighPrize,
        RatingWidget_Low,
        RatingWidget_PleaseRate,
        RatingWidget_Rate,
        RatingWidget_Title,
        Settings_RestorePurchases,
        SettingsScreen_EmailBody,
        SettingsScreen_EmailRecipient,
        SettingsScreen_EmailSubject,
        SubscriptionLink_ManageSubscription,
        SubscriptionPopup_CostMonth,
        SubscriptionPopup_NoAds,
        SubscriptionPopup_PrivacyPolicy,
        SubscriptionPopup_RemoveAds,
        SubscriptionPopup_SmallButtonText,
        SubscriptionPopup_SmallButtonTextTitle,
        SubscriptionPopup_SmallPrintAndroid,
        SubscriptionPopup_SmallPrintIOS,
        SubscriptionPopup_TermsOfUse,
        SubscriptionPopup_Title,
        SubscriptionPopup_TryForFree,
        SubscriptionPopup_vipMembership,
    };
};

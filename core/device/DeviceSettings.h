#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace ZUDiru::Utils {

// The facts of the device that the native side would tell. This variant has
// no native plug-in (desktop): language and region come from the POSIX
// locale variables, the advertising id is the all-zero id with tracking off,
// and the rest answers the neutral values. Platform variants derive from it.
// Main thread, except the static events, which any thread may (un)subscribe.
class DeviceSettings {
public:
    using AdvertisingIdCallback = std::function<void(const std::string& advertisingId, bool isTrackingAllowed)>;

    struct InstalledKeyboard {
        std::string languageID;
        std::string languageDisplayName;
    };

    // Languages of the engine's system-language setting.
    enum class SystemLanguage {
        Unknown,
        English,
        Arabic,
        Danish,
        Dutch,
        French,
        German,
        Italian,
        Japanese,
        Korean,
        Polish,
        Portuguese,
        Russian,
        Spanish,
        Swedish,
        Turkish,
        Chinese,
        ChineseSimplified,
        ChineseTraditional,
    };

    // What a device without an advertising id reports.
    static constexpr const char* ZERO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* DEFAULT_LANGUAGE_CODE = "en_GB";
    static const std::array<const char*, 25> s_supportedLanguages;

    static engine::Event<const std::string&> RecievedCountryCodeNetwork;
    static engine::Event<const std::string&> RecievedCountryCode;
    static engine::Event<bool> IDFAReceived;
    static void SendRecievedCountryCodeNetworkEvent(const std::string& code);
    static void SendRecievedCountryCodeEvent(const std::string& code);
    static void SendIDFAReceivedEvent(bool trackingEnabled);

    // Reads an environment variable; none when unset.
    using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;

    // An empty reader reads the process environment.
    explicit DeviceSettings(EnvironmentReader environment = {});
    virtual ~DeviceSettings();

    DeviceSettings(const DeviceSettings&) = delete;
    DeviceSettings& operator=(const DeviceSettings&) = delete;

    // Built on the first request and kept.
    virtual const std::vector<InstalledKeyboard>& GetKeyboards();
    // True with the callback already called when the id is known. Otherwise
    // the callback waits for the answer, which never comes inside this call.
    virtual bool RunAdvertisingIdPlugin(AdvertisingIdCallback callback);
    // "de", "pt", "zh_Hans", ...; "en_GB" when the locale names no language.
    virtual std::string GetLanguageCode();
    // Raises RecievedCountryCode with the region ("GB" when none is known).
    virtual void RequestProductLocale(const std::string& productID);
    virtual void RequestCountryCodeFromNetwork();
    virtual void RequestStoragePermision(const std::string& title, const std::string& body, const std::string& okay);
    virtual void RequestIDFA();
    virtual void SetAdvertiserTrackingEnabled(bool enabled);
    virtual bool IsHardIDFAAvailable();
    virtual bool IsSoftIDFAAvailable();
    virtual bool HasStoragePermission();
    virtual float OSVersionNumberAsFloat();
    virtual std::string ShortOSVersionNumber();
    // Upper-case country code of the locale ("AT"); "" when it names none.
    // The region override, when set, answers instead.
    virtual std::string GetRegion();
    // The device's region for this run (the program's region option); "" for
    // a device that cannot tell it. nullopt goes back to the locale.
    static void SetRegionOverride(std::optional<std::string> region);
    virtual void HandleIDFAResponseReceived(const std::string& status);

    // Stores the id and flag and answers every waiting callback once.
    void SetAdvertisingInfo(const std::string& advertisingId, bool isTrackingAllowed);
    // A native reply "<id>~<True|False>"; false (nothing stored, callers keep
    // waiting) when it is not of that form.
    bool HandleAdvertisingIdReply(const std::string& result);
    // The code of the engine's system language (taken from the locale here).
    std::string GetLanguageCodeFromSystemLanguage();
    static std::string LanguageCodeForSystemLanguage(SystemLanguage language);

    const std::string& GetAdvertisingId() const { return m_advertisingId; }
    bool IsTrackingAllowed() const { return m_isTrackingAllowed; }
    bool HasWaitingAdvertisingIdCallbacks() const { return !m_advertisingIdCallback.empty(); }

    // The locale of the environment, split: "de_AT.UTF-8@euro" gives ("de", "AT").
    // Parts that are not plain letters (or a 3-digit region) are dropped.
    struct Locale {
        std::string language;   // lower case, 2-3 letters; empty when none
        std::string territory;  // upper case; empty when none
        std::string modifier;   // after "@", lower case
    };
    static Locale ParseLocale(const std::string& text);

    // Drops every subscriber of the static events.
    static void ResetForTests();

protected:
    // Starts asking for the id; the answer comes through SetAdvertisingInfo
    // on a later frame. Called for every request made while the id is unknown.
    virtual void StartAdvertisingIdQuery();
    Locale EnvironmentLocale() const;

private:
    void CancelPendingAnswer();

    EnvironmentReader m_environment;
    std::string m_advertisingId;
    bool m_isTrackingAllowed = false;
    std::vector<AdvertisingIdCallback> m_advertisingIdCallback;
    std::optional<std::vector<InstalledKeyboard>> m_keyboards;
    engine::EventToken m_pendingAnswer = 0;
    int32_t m_queryFrame = 0;
};

}  // namespace ZUDiru::Utils

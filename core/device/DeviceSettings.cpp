#include "core/device/DeviceSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/time/Time.h"
#include "core/debug/Guarded.h"

namespace ZUDiru::Utils {

using Debugging::Debugger;

const std::array<const char*, 25> DeviceSettings::s_supportedLanguages = {
    "en", "en-GB", "ja-JP", "it", "it-IT", "pt", "pt-BR", "ru-RU", "es", "es-ES", "fr", "fr-FR", "de",
    "de-DE", "ko-KR", "tr-TR", "ar", "zh-chs", "zh-cht", "zh-Hant", "nl", "an", "da", "pl", "sv"};

engine::Event<const std::string&> DeviceSettings::RecievedCountryCodeNetwork;
engine::Event<const std::string&> DeviceSettings::RecievedCountryCode;
engine::Event<bool> DeviceSettings::IDFAReceived;

void DeviceSettings::SendRecievedCountryCodeNetworkEvent(const std::string& code) {
    RecievedCountryCodeNetwork.Invoke(code);
}

void DeviceSettings::SendRecievedCountryCodeEvent(const std::string& code) { RecievedCountryCode.Invoke(code); }

void DeviceSettings::SendIDFAReceivedEvent(bool trackingEnabled) { IDFAReceived.Invoke(trackingEnabled); }

void DeviceSettings::ResetForTests() {
    // The override is process-wide like the events, so it would also leak from one test into the
    // next.
    SetRegionOverride(std::nullopt);
    RecievedCountryCodeNetwork.Clear();
    RecievedCountryCode.Clear();
    IDFAReceived.Clear();
}

namespace {

// A variable that is set but empty comes back as an empty string, distinct from nullopt;
// EnvironmentLocale skips both.
std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// True for empty text, so callers check the length themselves. The cast to unsigned char matters
// because the character functions are undefined for negative values, which bytes above 127 can be.
bool AllLetters(const std::string& text) {
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

bool AllDigits(const std::string& text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Boolean text as the native side writes it, in either case.
std::optional<bool> ParseBool(const std::string& text) {
    // nullopt keeps unreadable text apart from a real "false", so HandleAdvertisingIdReply can
    // reject it.
    const std::string lower = Lower(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

}  // namespace

// An empty reader is replaced here, so m_environment always holds something callable.
DeviceSettings::DeviceSettings(EnvironmentReader environment)
    : m_environment(environment ? std::move(environment) : EnvironmentReader(&ProcessEnvironment)) {}

// The frame hook would otherwise call into a destroyed object.
DeviceSettings::~DeviceSettings() { CancelPendingAnswer(); }

// Locale text is outside input: only plain language and country codes get
// through, since the language code ends up in resource paths.
DeviceSettings::Locale DeviceSettings::ParseLocale(const std::string& text) {
    Locale locale;
    std::string rest = text;
    // The modifier is taken off before the encoding: in "de_AT.UTF-8@euro", cutting at the dot
    // first would lose "euro". A modifier that is too long or not all letters is dropped, but the
    // rest is still parsed.
    if (const size_t at = rest.find('@'); at != std::string::npos) {
        std::string modifier = Lower(rest.substr(at + 1));
        if (!modifier.empty() && modifier.size() <= 16 && AllLetters(modifier)) locale.modifier = modifier;
        rest.resize(at);
    }
    if (const size_t dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
    if (rest == "C" || rest == "POSIX") return Locale{};

    const size_t split = rest.find_first_of("_-");
    std::string language = rest.substr(0, split);
    // Without a valid language the whole result is empty, including a modifier already read.
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return Locale{};
    locale.language = Lower(language);

    if (split != std::string::npos) {
        // "zh-Hant-TW": a script part may stand before the country.
        std::string tail = rest.substr(split + 1);
        // For "zh-Hant-TW" the first pass stores "hant" as the modifier and the second stores "TW"
        // and stops. "es-419" yields the territory "419".
        while (!tail.empty()) {
            const size_t next = tail.find_first_of("_-");
            std::string part = tail.substr(0, next);
            if (part.size() == 4 && AllLetters(part)) {
                // An explicit "@" modifier takes precedence over the script part.
                if (locale.modifier.empty()) locale.modifier = Lower(part);
            } else if ((part.size() == 2 && AllLetters(part)) || (part.size() == 3 && AllDigits(part))) {
                locale.territory = Upper(part);
                break;
            } else {
                // An unrecognised part ends the search, so a country standing after it is not
                // picked up.
                break;
            }
            if (next == std::string::npos) break;
            tail = tail.substr(next + 1);
        }
    }
    return locale;
}

// POSIX precedence for the language of messages.
DeviceSettings::Locale DeviceSettings::EnvironmentLocale() const {
    // The first non-empty variable decides, even if it parses to nothing: LC_ALL=C with LANG=de_DE
    // gives an empty locale, not German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value;
        try {
            value = m_environment(name);
        } catch (...) {
            // A reader that throws counts as an unset variable, and the next name is tried.
            value.reset();
        }
        if (value && !value->empty()) return ParseLocale(*value);
    }
    return Locale{};
}

const std::vector<DeviceSettings::InstalledKeyboard>& DeviceSettings::GetKeyboards() {
    // Filled once and not replaced here, so the returned reference stays usable for the life of
    // the object.
    if (!m_keyboards) m_keyboards = std::vector<InstalledKeyboard>{{"en_GB", "English"}};
    return *m_keyboards;
}

bool DeviceSettings::RunAdvertisingIdPlugin(AdvertisingIdCallback callback) {
    // An empty id means it is not known yet.
    if (!m_advertisingId.empty()) {
        if (callback) {
            Debugging::RunGuarded("DeviceSettings: advertising id callback failed",
                                  [&] { callback(m_advertisingId, m_isTrackingAllowed); });
        }
        return true;
    }
    // Queued before the query starts, so the answer finds it. An empty callback is not queued but
    // still starts the query.
    if (callback) m_advertisingIdCallback.push_back(std::move(callback));
    StartAdvertisingIdQuery();
    return false;
}

// Without a plug-in there is no id to fetch: the zero id with tracking off,
// delivered at the start of the next frame so callers never see it inside their call.
void DeviceSettings::StartAdvertisingIdQuery() {
    // A nonzero token means an answer is already scheduled; further requests share it.
    if (m_pendingAnswer != 0) return;
    m_queryFrame = engine::Time::frameCount();
    m_pendingAnswer = engine::FrameHooks::On(engine::FramePhase::FrameStart).Subscribe([this] {
        // Guards against a hook that fires in the frame of the request, for instance when
        // subscribing during FrameStart. Asked in frame 10, a call in frame 10 is ignored and one
        // in frame 11 answers.
        if (engine::Time::frameCount() <= m_queryFrame) return;
        CancelPendingAnswer();
        SetAdvertisingInfo(ZERO_ADVERTISING_ID, false);
    });
}

void DeviceSettings::CancelPendingAnswer() {
    // Zero stands for no subscription, which makes repeated calls harmless.
    if (m_pendingAnswer == 0) return;
    engine::FrameHooks::On(engine::FramePhase::FrameStart).Unsubscribe(m_pendingAnswer);
    m_pendingAnswer = 0;
}

void DeviceSettings::SetAdvertisingInfo(const std::string& advertisingId, bool isTrackingAllowed) {
    // A real answer wins: the stand-in queued for the next frame must not overwrite it.
    CancelPendingAnswer();
    // Stored before the callbacks run, so one that asks again is answered at once from the stored
    // id.
    m_advertisingId = advertisingId;
    m_isTrackingAllowed = isTrackingAllowed;
    if (m_advertisingIdCallback.empty()) return;
    // A callback may ask again; it then finds the id or joins a fresh list.
    std::vector<AdvertisingIdCallback> waiting;
    // The swap empties the member first. The loop then walks a list that new requests cannot
    // change, and each callback is answered once.
    waiting.swap(m_advertisingIdCallback);
    for (const AdvertisingIdCallback& callback : waiting) {
        // Each callback is guarded separately, so one that throws does not keep the others from
        // their answer.
        Debugging::RunGuarded("DeviceSettings: advertising id callback failed",
                              [&] { callback(advertisingId, isTrackingAllowed); });
    }
}

bool DeviceSettings::HandleAdvertisingIdReply(const std::string& result) {
    const size_t tilde = result.find('~');
    if (tilde == std::string::npos) {
        Debugger::Warning("DeviceSettings: advertising id reply without a tracking flag was ignored",
                          SharedSystems::CORE);
        return false;
    }
    // The flag ends at a second '~' if there is one. In "abc~True~x" the separators are at 3 and
    // 8, so 8 - 3 - 1 = 4 characters are read: "True".
    const size_t end = result.find('~', tilde + 1);
    const std::optional<bool> allowed = ParseBool(
        result.substr(tilde + 1, end == std::string::npos ? std::string::npos : end - tilde - 1));
    if (!allowed) {
        Debugger::Warning("DeviceSettings: advertising id reply with an unreadable tracking flag was ignored",
                          SharedSystems::CORE);
        return false;
    }
    SetAdvertisingInfo(result.substr(0, tilde), *allowed);
    return true;
}

// Chinese is split by script: "zh_TW" gives "zh_Hant", "zh_CN" and plain "zh" give "zh_Hans".
// Other languages lose their country, so "pt_BR" gives "pt"; only the fallback carries one.
std::string DeviceSettings::GetLanguageCode() {
    const Locale locale = EnvironmentLocale();
    if (locale.language.empty()) return DEFAULT_LANGUAGE_CODE;
    if (locale.language == "zh") {
        const bool traditional = locale.modifier == "hant" || locale.territory == "TW" ||
                                 locale.territory == "HK" || locale.territory == "MO";
        return traditional ? "zh_Hant" : "zh_Hans";
    }
    return locale.language;
}

namespace {
// A function-local static, created on first use and shared by every instance.
std::optional<std::string>& RegionOverride() {
    static std::optional<std::string> region;
    return region;
}
}  // namespace

void DeviceSettings::SetRegionOverride(std::optional<std::string> region) {
    // Upper-cased to match what ParseLocale produces: "at" becomes "AT".
    if (region)
        std::transform(region->begin(), region->end(), region->begin(), [](unsigned char c) { return std::toupper(c); });
    RegionOverride() = std::move(region);
}

std::string DeviceSettings::GetRegion() {
    // Tests for presence, not content: an override of "" is returned as an unknown region and does
    // not fall back to the locale.
    if (RegionOverride()) return *RegionOverride();
    return EnvironmentLocale().territory;
}

void DeviceSettings::RequestProductLocale(const std::string&) {
    // The event is raised inside this call, so subscribe before asking. The product id plays no
    // part in the answer.
    const std::string region = GetRegion();
    SendRecievedCountryCodeEvent(region.empty() ? "GB" : region);
}

// Does nothing here and raises no event, so a caller must not wait for a reply. The same holds for
// the other empty requests below.
void DeviceSettings::RequestCountryCodeFromNetwork() {}

void DeviceSettings::RequestStoragePermision(const std::string&, const std::string&, const std::string&) {}

void DeviceSettings::RequestIDFA() {}

void DeviceSettings::SetAdvertiserTrackingEnabled(bool) {}

bool DeviceSettings::IsHardIDFAAvailable() { return false; }

bool DeviceSettings::IsSoftIDFAAvailable() { return false; }

bool DeviceSettings::HasStoragePermission() { return false; }

float DeviceSettings::OSVersionNumberAsFloat() { return 0.0f; }

std::string DeviceSettings::ShortOSVersionNumber() { return ""; }

void DeviceSettings::HandleIDFAResponseReceived(const std::string&) {}

// Maps the locale's code to the enumeration and back, which normalises it: "pt" becomes "pt_BR". A
// code outside the table, such as "fi", goes through Unknown and ends as "en_GB".
std::string DeviceSettings::GetLanguageCodeFromSystemLanguage() {
    static const std::pair<const char*, SystemLanguage> kByCode[] = {
        {"ar", SystemLanguage::Arabic},   {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
        {"fr", SystemLanguage::French},   {"de", SystemLanguage::German},     {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},     {"pl", SystemLanguage::Polish},
        {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},  {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},  {"tr", SystemLanguage::Turkish},    {"en", SystemLanguage::English},
        {"zh_Hans", SystemLanguage::ChineseSimplified}, {"zh_Hant", SystemLanguage::ChineseTraditional},
    };
    const std::string code = GetLanguageCode();
    for (const auto& [name, language] : kByCode)
        if (code == name) return LanguageCodeForSystemLanguage(language);
    return LanguageCodeForSystemLanguage(SystemLanguage::Unknown);
}

std::string DeviceSettings::LanguageCodeForSystemLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic: return "ar";
        case SystemLanguage::Danish: return "da";
        case SystemLanguage::Dutch: return "nl";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::German: return "de";
        case SystemLanguage::Italian: return "it";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::Polish: return "pl";
        case SystemLanguage::Portuguese: return "pt_BR";
        case SystemLanguage::Russian: return "ru";
        case SystemLanguage::Spanish: return "es";
        case SystemLanguage::Swedish: return "sv";
        case SystemLanguage::Turkish: return "tr";
        case SystemLanguage::ChineseSimplified: return "zh_Hans";
        case SystemLanguage::ChineseTraditional: return "zh_Hant";
        // Covers English and Unknown, and also plain Chinese, which names no script.
        default: return DEFAULT_LANGUAGE_CODE;
    }
}

}  // namespace ZUDiru::Utils

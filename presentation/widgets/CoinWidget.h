#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/utils/BaseBehaviour.h"
#include "engine/scene/Handle.h"
#include "presentation/haptics/HapticsManager.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace VLUserInterface {

// Shows the bank balance of one currency and, when it changes, counts the
// shown number toward the new balance in steps, with a tally sound and light
// haptic pulses. The tally plays on the widget's own audio source (through
// the effects group of the mixer), so ending it never cuts other effects.
class CoinWidget : public ZUDiru::Utils::BaseBehaviour {
public:
    using HapticType = VLHaptics::Haptics::HapticsManager::HapticType;

    // The text components the number can be shown in, in the order they are looked for.
    enum class TextKind { None, UIText, RichText, RichTextMesh };
    static constexpr std::array<TextKind, 3> SUPPORTED_TEXT_COMPONENTS = {TextKind::UIText, TextKind::RichText,
                                                                          TextKind::RichTextMesh};
    static constexpr const char* MONEY_FORMAT_KEY = "Generic.MoneyFormat";

    CoinWidget() = default;
    CoinWidget(const CoinWidget&) = default;

    // Switches currency and jumps to its balance.
    void SetCurrencyID(const std::string& currency);
    // animate: count from the shown number (as a balance change does); else jump.
    void SetValue(int64_t newValue, bool animate);
    virtual std::string GetFormattedMoneyText() const;
    // Puts the formatted number into the text component.
    virtual void SetMoney();

    // Set-up (the template's fields).
    void SetCurrentMoney(engine::Handle<engine::GameObject> textObject);
    void SetCurrencyAffixes(std::string prefix, std::string suffix) {
        m_currencyPrefix = std::move(prefix);
        m_currencySuffix = std::move(suffix);
    }
    void SetLocalised(bool localised) { m_localised = localised; }
    void SetValueInterpSpeed(int32_t speed) { m_valueInterpSpeed = speed; }
    void SetValueDelay(float seconds) { m_valueDelay = seconds; }
    void SetHaptics(bool enabled, float timeBetween, HapticType type) {
        m_hapticsEnabled = enabled;
        m_timeBetweenHaptics = timeBetween;
        m_hapticType = type;
    }

    const std::string& GetCurrencyID() const { return m_currencyID; }
    int64_t GetTargetValue() const { return m_value; }
    int64_t GetShownValue() const { return m_followValue; }
    int32_t GetValueInterpSpeed() const { return m_valueInterpSpeed; }
    TextKind GetTextKind() const { return m_textKind; }
    // The widget's own source of the tally sound (none before the first count).
    engine::Handle<engine::AudioSource> GetTallySource() const { return m_tallySource; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindTextComponent();
    void ShowBalance();
    void OnMoneyValueChanged(int64_t amount, const std::string& currencyID);
    void CountTo(int64_t target);
    void PlayTally(bool up);
    void StopTally();
    void WriteText(const std::string& text);

    std::string m_currencyID = "coin";
    engine::Handle<engine::GameObject> m_currentMoney;
    std::string m_currencyPrefix;
    std::string m_currencySuffix;
    bool m_localised = true;
    int32_t m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    bool m_hapticsEnabled = true;
    float m_timeBetweenHaptics = 0.2f;
    HapticType m_hapticType = HapticType::LIGHT;
    float m_hapticTimer = 0.0f;

    int64_t m_value = 0;
    int64_t m_followValue = 0;
    float m_delayTimer = 0.0f;
    bool m_audioPlayed = false;
    TextKind m_textKind = TextKind::None;
    engine::Handle<engine::AudioSource> m_tallySource;
};

}  // namespace VLUserInterface

/*
 * Keeps a number on screen in step with one currency's balance. Two values carry the state:
 * m_value is the target and m_followValue the number shown. ShowBalance and a plain SetValue make
 * them equal at once, while a bank event or an animated SetValue goes through CountTo and leaves a
 * gap that Update closes in steps, with sound and haptics. The text is written only once
 * FindTextComponent has found a component to hold it.
 */
#include "presentation/widgets/CoinWidget.h"

#include "core/events/GameCoreEvents.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/progress/BaseBank.h"
#include "core/utils/TextFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIText.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioChannel.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/localisation/LocalisationAccess.h"

namespace VLUserInterface {

using ZUDiru::Umbrella;
using VLGameCore::Events::GameCoreEvents;

void CoinWidget::Awake() {
    FindTextComponent();
    // The lambda holds a bare this, so the widget is named as owner; OnDestroy unsubscribes by
    // that owner, or a later event would call into a destroyed widget.
    GameCoreEvents::MoneyValueChanged.Subscribe(
        [this](int64_t amount, const std::string& currencyID, int64_t) { OnMoneyValueChanged(amount, currencyID); },
        this);
}

void CoinWidget::OnEnable() {
    ShowBalance();
    // At a speed of 1 the step in Update is the whole difference, so the number arrives in one
    // step.
    if (m_valueInterpSpeed < 2) m_valueInterpSpeed = 1;
}

// A count does not go on while the widget is off, so neither does its sound.
void CoinWidget::OnDisable() { StopTally(); }

void CoinWidget::OnDestroy() {
    GameCoreEvents::MoneyValueChanged.UnsubscribeOwner(this);
    StopTally();
}

void CoinWidget::SetCurrentMoney(engine::Handle<engine::GameObject> textObject) {
    m_currentMoney = std::move(textObject);
    // Must come before SetMoney: the kind found on the previous object would decide how the text
    // is written.
    FindTextComponent();
    SetMoney();
}

void CoinWidget::FindTextComponent() {
    m_textKind = TextKind::None;
    const engine::GameObject* object = m_currentMoney.get();
    if (!object) return;
    for (TextKind kind : SUPPORTED_TEXT_COMPONENTS) {
        bool found = false;
        switch (kind) {
            case TextKind::UIText: found = static_cast<bool>(object->GetComponent<engine::UI::Text>()); break;
            case TextKind::RichText: found = static_cast<bool>(object->GetComponent<engine::UI::RichText>()); break;
            case TextKind::RichTextMesh: found = static_cast<bool>(object->GetComponent<engine::RichTextMesh>()); break;
            case TextKind::None: break;
        }
        if (found) {
            m_textKind = kind;
            return;
        }
    }
}

void CoinWidget::SetCurrencyID(const std::string& currency) {
    m_currencyID = currency;
    ShowBalance();
}

// Shows 0 when a link to the bank is missing. Setting both values also drops a count in progress.
void CoinWidget::ShowBalance() {
    int64_t balance = 0;
    Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore();
    Umbrella::GameCoreAccess::BankAccess* bankAccess = gameCore ? gameCore->Bank() : nullptr;
    if (VLGameCore::Bank::BaseBank* bank = bankAccess ? bankAccess->BaseBank() : nullptr)
        balance = bank->FetchCurrentMoney(m_currencyID);
    m_value = balance;
    m_followValue = balance;
    SetMoney();
}

void CoinWidget::OnMoneyValueChanged(int64_t amount, const std::string& currencyID) {
    if (currencyID != m_currencyID) return;
    CountTo(amount);
}

void CoinWidget::SetValue(int64_t newValue, bool animate) {
    if (animate) {
        CountTo(newValue);
        return;
    }
    m_value = newValue;
    m_followValue = newValue;
    SetMoney();
}

// With 40 shown on the way to 100, a new target of 150 moves the shown number to 100 and counts on
// from there; a repeated 100 lets the count go on from 40.
void CoinWidget::CountTo(int64_t target) {
    const int64_t previous = m_value;
    m_value = target;
    // A new target counts from the last one, so every change is seen whole.
    if (target != previous) m_followValue = previous;
    SetMoney();
}

void CoinWidget::Update() {
    // The flag keeps this running after a jump or OnEnable has made the values equal in mid-count:
    // the last block must still clear it, or the next count would start silent.
    if (m_followValue == m_value && !m_audioPlayed) return;
    const float dt = engine::Time::deltaTime();
    m_delayTimer += dt;
    if (m_delayTimer < m_valueDelay) return;
    m_delayTimer = 0.0f;

    if (m_followValue != m_value) {
        if (!m_audioPlayed) {
            // Set before the sound is tried, so a missing clip is not looked for again at each
            // step; a new target during the count keeps the sound already chosen.
            m_audioPlayed = true;
            PlayTally(m_value > m_followValue);
        }
        // A speed of 0 or less would divide by zero or count away from the target.
        const int64_t speed = m_valueInterpSpeed > 0 ? m_valueInterpSpeed : 1;
        // Each step covers a share of what is left, so the count slows near the target: from 0 to
        // 100 at speed 4 it shows 25, 43, 57, 67. Once the rest is smaller than the speed the
        // division gives 0, and steps of 1 finish the count.
        int64_t step = (m_value - m_followValue) / speed;
        if (step == 0) step = m_value > m_followValue ? 1 : -1;
        m_followValue += step;

        if (m_hapticsEnabled) {
            m_hapticTimer += dt;
            if (m_hapticTimer >= m_timeBetweenHaptics) {
                if (Umbrella::HapticsAccess* haptics = Umbrella::Haptics()) haptics->Trigger(m_hapticType);
                // Subtracting keeps the remainder: 0.21 against an interval of 0.2 leaves 0.01
                // toward the next pulse.
                m_hapticTimer -= m_timeBetweenHaptics;
            }
        }
        SetMoney();
    }

    if (m_followValue == m_value && m_audioPlayed) {
        m_audioPlayed = false;
        StopTally();
    }
}

void CoinWidget::PlayTally(bool up) {
    Umbrella::AudioAccess* audio = Umbrella::Audio();
    if (!audio) return;
    std::shared_ptr<VLAudio::AudioSoundList> list = audio->AudioSoundList();
    if (!list) return;
    const VLAudio::AudioClipReference& clip = up ? list->CoinWidgetTallyUp : list->CoinWidgetTallyDown;
    if (!clip.audioClip) return;
    // The source is added by the first count that has a clip to play, then reused.
    if (!m_tallySource) {
        engine::GameObject* object = gameObject();
        if (!object) return;
        m_tallySource = object->AddComponent<engine::AudioSource>();
    }
    engine::AudioSource* source = m_tallySource.get();
    if (!source) return;
    // Heard like any effect: through the effects group, at the effects channel's volume.
    float baseVolume = 1.0f;
    if (VLAudio::AudioChannel* effects = audio->GetChannel(VLAudio::AudioManager::CHANNEL_SFX).get()) {
        source->SetOutputAudioMixerGroup(effects->GetAudioMixerGroup());
        baseVolume = effects->GetVolume();
    }
    source->SetClip(clip.audioClip);
    source->SetLoop(false);
    source->SetPitch(1.0f);
    source->SetVolume(baseVolume * clip.volume);
    source->Play();
}

void CoinWidget::StopTally() {
    if (engine::AudioSource* source = m_tallySource.get()) source->Stop();
}

// The prefix and suffix count only with localisation off; otherwise the localised pattern shapes
// the whole text.
std::string CoinWidget::GetFormattedMoneyText() const {
    if (m_localised) {
        std::string pattern;
        if (Umbrella::LocalisationAccess* localisation = Umbrella::Localisation())
            pattern = localisation->GetLocalisedString(MONEY_FORMAT_KEY);
        return ZUDiru::Utils::TextFormat::FormatMoney(m_followValue, pattern);
    }
    return m_currencyPrefix + std::to_string(m_followValue) + m_currencySuffix;
}

void CoinWidget::SetMoney() {
    if (m_textKind == TextKind::None) return;
    WriteText(GetFormattedMoneyText());
}

void CoinWidget::WriteText(const std::string& text) {
    engine::GameObject* object = m_currentMoney.get();
    if (!object) return;
    switch (m_textKind) {
        case TextKind::UIText:
            if (auto t = object->GetComponent<engine::UI::Text>()) t->SetText(text);
            break;
        case TextKind::RichText:
            if (auto t = object->GetComponent<engine::UI::RichText>()) t->SetText(text);
            break;
        case TextKind::RichTextMesh:
            if (auto t = object->GetComponent<engine::RichTextMesh>()) t->SetText(text);
            break;
        case TextKind::None: break;
    }
}

}  // namespace VLUserInterface

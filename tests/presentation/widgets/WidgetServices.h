/*
 * Gives widget tests a complete set of services with in-memory storage, a simple bank and a motor
 * without effect, all reached through the same facades the widgets use. SetUp clears the
 * process-wide state and creates the save data; a test then calls PublishServices, or just the one
 * part it needs. Fields such as hapticsSupported and useStats are read during publishing, so they
 * must be set before it. The helpers afterwards step the engine and report which effect plays and
 * what was logged. TearDown clears the statics again so that nothing carries over to the next
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/input/VLInputController.h"
#include "core/ui/CoreUI.h"
#include "core/startup/SplashScreenInterface.h"
#include "engine/scene/Templates.h"
#include "engine/ui/factory/UIFactory.h"
#include "platform/system/Reachability.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/haptics/HapticsBase.h"
#include "presentation/haptics/HapticsManager.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/templates/GameTemplates.h"
#include "core/progress/BaseBank.h"
#include "core/save/SaveDataManager.h"
#include "core/stats/UseStatsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioInterface.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioSoundList.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"

namespace widgettest {

// A vibration motor that is always there.
class TestHaptics : public VLHaptics::Haptics::HapticsBase {
public:
    // The answer comes from the flag below, so a device without haptics can be played as well.
    bool IsSupported() override { return supported; }
    void Trigger(int32_t) override {}
    bool supported = true;
};

// A bank that keeps its balances in memory.
class MemoryBank : public VLGameCore::Bank::BaseBank {
public:
    void AddMoney(int64_t money, const std::string&, const std::string&, const std::string& currencyID) override {
        // A currency not seen before starts at 0, and a negative amount lowers the balance. No
        // event is sent, so a test that wants the widgets to react must send the money event
        // itself.
        balances[currencyID] += money;
    }
    void OverrideMoney(int64_t money, const std::string& currencyID) override { balances[currencyID] = money; }
    // Refuses each purchase and leaves the balance as it is.
    bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
    // Looking up an unknown currency returns 0 and also adds an entry for it to the map.
    int64_t FetchCurrentMoney(const std::string& currencyID) override { return balances[currencyID]; }
    std::map<std::string, int64_t> balances;
};

// The services the widgets talk to, as the start-up object would publish
// them: save data, a bank, the game's text table, and audio on the standard
// mixer with clips for the sounds the widgets play.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Goes first because it also resets Prefs and the Debugger; done later, it would drop the
        // store and the listener set up below.
        ResetStatics();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        ZUDiru::Debugging::Debugger::Init();
        // The listener captures the fixture, so the Debugger must be reset before the fixture is
        // destroyed; TearDown does that through ResetStatics.
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
    }
    // The order matters. The facade was given plain pointers to the core UI, the network manager
    // and the save data, so these are destroyed only after ResetStatics has cleared it. The
    // fixture lets go of its audio manager before the engine is reset.
    void TearDown() override {
        audio.reset();
        ResetStatics();
        text.reset();
        network.reset();
        coreUI.reset();
        saveData.reset();
    }
    // Runs before and after each test, so a test starts from the same state whatever ran earlier,
    // even in a process where other fixtures used these statics.
    static void ResetStatics() {
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        ZUDiru::UI::UIEvents::ResetForTests();
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        engine::Application::SetUrlOpener(nullptr);
        ZUDiru::UI::PopUpBase::ResetForTests();
        // Static hooks go back to null, so a presenter installed for one test cannot be called in
        // the next.
        ZUDiru::UI::CoreUI::SetInfoPopUpPresenter(nullptr);
        ZUDiru::Network::NetworkSettingsManager::SetShowForceConnectionPopUp(nullptr);
        ZUDiru::Input::VLInputController::SetPopUpMatchesTemplate(nullptr);
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        // Tests may go offline; each one starts online again.
        platform::Reachability::SetInternetReachable(true);
        platform::Prefs::Reset();
    }

    // Publishes core (save data, core UI over a canvas with the game's
    // templates, the connection gate), game core with the bank,
    // localisation, audio and haptics, with the pop-up hooks installed.
    void PublishServices() {
        // The templates must be registered before the two Templates::Load calls below ask for them
        // by path.
        Look::GameTemplates::RegisterAll();
        RegisterPopUpHooks();
        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Core UI");
        coreUIInterface = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        // Canvas and pop-up templates are set on the interface before CoreUI and the network
        // manager are initialised with it.
        coreUIInterface->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
        coreUIInterface->SetInfoPopUp(engine::Templates::Load(Look::TemplatePaths::kInfo));
        coreUIInterface->SetForceConnectionPopUp(engine::Templates::Load(Look::TemplatePaths::kForceConnection));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);
        network = std::make_unique<ZUDiru::Network::NetworkSettingsManager>();
        network->Initialise(coreUIInterface);
        // The null and empty arguments are services these tests do without. useStats is read here,
        // so setting it after PublishServices has no effect on the facade.
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, useStats, {}, nullptr, coreUI.get(),
                                                 network.get(), {}, nullptr, {});
        PublishHaptics();
        // The facade gets the address of the fixture's own bank, so balances a test writes into
        // the map are seen by the widgets directly.
        ZUDiru::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
        PublishLocalisation();
        PublishAudio();
    }
    // The language is fixed to English, so expected texts do not depend on the machine. It needs
    // none of the other services, so a test can call it alone.
    void PublishLocalisation() {
        text = std::make_shared<VLLocalisation::Localisation::TextManager>();
        text->Initialise();
        text->SetCurrentLanguage(std::string("en"));
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(text);
    }
    void PublishHaptics() {
        auto motor = std::make_unique<TestHaptics>();
        // Set before Initialise, because ownership of the motor moves to the manager there and the
        // fixture keeps no pointer to it.
        motor->supported = hapticsSupported;
        haptics = engine::GameObject::Create("Haptics")->AddComponent<VLHaptics::Haptics::HapticsManager>();
        haptics->Initialise(std::move(motor));
        VLHaptics::Haptics::InitialiseHapticsUmbrella(haptics);
    }
    // The clip names differ because EffectPlaying tells sounds apart by name. Button clips last
    // 0.2 s, four default frames, so they are soon over; the 5 s tallies outlast a count. The list
    // is shared, so a test can swap a clip after publishing.
    void PublishAudio() {
        sounds = std::make_shared<VLAudio::AudioSoundList>();
        sounds->ButtonPositive.audioClip = engine::AudioClip::Create("ButtonPositive", 0.2f);
        sounds->ButtonNegative.audioClip = engine::AudioClip::Create("ButtonNegative", 0.2f);
        sounds->CoinWidgetTallyUp.audioClip = engine::AudioClip::Create("TallyUp", 5.0f);
        sounds->CoinWidgetTallyDown.audioClip = engine::AudioClip::Create("TallyDown", 5.0f);
        plugin = engine::GameObject::Create("AudioPlugin")->AddComponent<VLAudio::Interface::AudioInterface>();
        plugin->UseStandardMixer();
        plugin->SetAudioSoundList(sounds);
        audio = std::make_shared<VLAudio::AudioManager>();
        // The plug-in needs its mixer and sound list by this point, as the manager is initialised
        // from it.
        audio->Initialise(engine::Handle<VLAudio::AudioManager::IDelegate>(plugin));
        VLAudio::InitialiseAudioUmbrella(audio);
    }

    // The clip the effects channel plays now, or "" when it is silent.
    std::string EffectPlaying() const {
        // Without an audio manager the answer is "", so this can be called when audio was not
        // published.
        engine::AudioSource* source = audio ? audio->GetAudioSourceForChannel(VLAudio::AudioManager::CHANNEL_SFX).get()
                                            : nullptr;
        return source && source->isPlaying() && source->clip() ? source->clip()->name() : "";
    }
    // Searches the lines logged since SetUp, so a match may come from before the step being
    // tested.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The default of 0.05 s makes 20 frames a second: ten frames are 0.5 s, enough to outlast a
    // button clip.
    static void Frames(int count, double dt = 0.05) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::unique_ptr<ZUDiru::UI::CoreUI> coreUI;
    std::unique_ptr<ZUDiru::Network::NetworkSettingsManager> network;
    engine::Handle<ZUDiru::Interface::CoreUIInterface> coreUIInterface;
    engine::Handle<engine::UI::Canvas> canvas;
    engine::Handle<VLHaptics::Haptics::HapticsManager> haptics;
    bool hapticsSupported = true;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    // Usage statistics handed to the core facade, when a test keeps some.
    ZUDiru::Stats::UseStatsManager* useStats = nullptr;
    MemoryBank bank;
    std::shared_ptr<VLLocalisation::Localisation::TextManager> text;
    std::shared_ptr<VLAudio::AudioSoundList> sounds;
    engine::Handle<VLAudio::Interface::AudioInterface> plugin;
    std::shared_ptr<VLAudio::AudioManager> audio;
    std::vector<std::string> lines;
};

}  // namespace widgettest

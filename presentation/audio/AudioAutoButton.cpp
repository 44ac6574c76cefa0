/*
 * Turns a pointer press on a selected UI control into a one-shot sound, running cheap early exits
 * before it asks the UI anything.
 */
#include "presentation/audio/AudioAutoButton.h"

#include <memory>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/audio/AudioSoundList.h"

void AudioAutoButton::SetSelectionQueries(SelectedObjectQuery selected, SelectableQuery isSelectable) {
    m_selected = std::move(selected);
    m_isSelectable = std::move(isSelectable);
}

void AudioAutoButton::LateUpdate() {
    ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio();
    if (!audio || !audio->SFXEnabled()) return;
    // Holding the shared pointer keeps the list alive while the address of its AutoButton entry is
    // in use below.
    std::shared_ptr<VLAudio::AudioSoundList> sounds = audio->AudioSoundList();
    if (!sounds || !sounds->AutoButton.audioClip || !engine::Input::GetPointerDown(0)) return;
    // Calling an empty std::function throws, so both queries must be set first.
    if (!m_selected || !m_isSelectable) return;
    engine::Handle<engine::GameObject> selected = m_selected();
    if (!selected || !m_isSelectable(*selected) || selected->CompareTag(DONT_TRIGGER_TAG)) return;
    audio->PlayOneShotSFX(&sounds->AutoButton, 1.0f, VLAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

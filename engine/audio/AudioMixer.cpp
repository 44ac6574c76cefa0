/*
 * Keeps a tree of volume groups and works out how loud each is from the mixer's current snapshot.
 * A transition stores the levels at its start, its target and its start time; nothing is updated
 * per frame, as every read interpolates from the unscaled clock. The mixer owns its groups and
 * snapshots, which point back through weak pointers, so no ownership cycle keeps them alive.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace engine {

namespace {
float ClampLevel(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioMixerGroup::AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                                 std::weak_ptr<AudioMixerGroup> parent)
    : m_name(std::move(name)), m_mixer(std::move(mixer)), m_parent(std::move(parent)) {}

std::string AudioMixerGroup::path() const {
    std::shared_ptr<AudioMixerGroup> up = parent();
    return up ? up->path() + "/" + m_name : m_name;
}

AudioMixerSnapshot::AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer)
    : m_name(std::move(name)), m_mixer(std::move(mixer)) {}

// A group of another mixer is ignored without a message. Levels are keyed by the group's address,
// which stays valid while the mixer lives because it does not remove groups.
void AudioMixerSnapshot::SetVolume(const std::shared_ptr<AudioMixerGroup>& group, float volume) {
    if (group && group->audioMixer() == audioMixer()) m_volumes[group.get()] = ClampLevel(volume);
}

float AudioMixerSnapshot::GetVolume(const AudioMixerGroup& group) const {
    auto found = m_volumes.find(&group);
    return found == m_volumes.end() ? 1.0f : found->second;
}

void AudioMixerSnapshot::TransitionTo(float timeToReach) {
    std::shared_ptr<AudioMixer> mixer = audioMixer();
    if (!mixer) return;
    // BeginTransition needs the shared pointer, so the snapshot looks itself up in the mixer's
    // list. One that was not added through AddSnapshot is not found, and nothing happens.
    for (const auto& own : mixer->m_snapshots)
        if (own.get() == this) mixer->BeginTransition(own, timeToReach);
}

AudioMixer::AudioMixer(std::string name) : m_name(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, std::string masterGroupName) {
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    // The master goes in first because masterGroup() returns the front of the list without
    // checking that there is one.
    mixer->m_groups.push_back(std::make_shared<AudioMixerGroup>(std::move(masterGroupName), mixer,
                                                                std::weak_ptr<AudioMixerGroup>()));
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
    if (!parent || parent->audioMixer().get() != this) parent = masterGroup();
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), weak_from_this(), parent);
    m_groups.push_back(group);
    return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : m_groups)
        if (subPath.empty() || group->path().find(subPath) != std::string::npos) found.push_back(group);
    return found;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name) {
    auto snapshot = std::make_shared<AudioMixerSnapshot>(std::move(name), weak_from_this());
    m_snapshots.push_back(snapshot);
    // No transition has a length yet, so the first snapshot's levels apply at once, also for
    // volumes set on it later.
    if (!m_target) m_target = snapshot;
    return snapshot;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(const std::string& name) const {
    for (const auto& snapshot : m_snapshots)
        if (snapshot->name() == name) return snapshot;
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::currentSnapshot() const { return m_target; }

bool AudioMixer::isTransitioning() const { return Progress() < 1.0; }

double AudioMixer::Progress() const {
    // A zero length counts as finished, which also avoids a division by zero below.
    if (m_transitionLength <= 0.0) return 1.0;
    const double elapsed = Time::unscaledTimeAsDouble() - m_transitionStart;
    return std::clamp(elapsed / m_transitionLength, 0.0, 1.0);
}

void AudioMixer::BeginTransition(const std::shared_ptr<AudioMixerSnapshot>& target, float timeToReach) {
    // Start from the levels heard now, so a transition that replaces a running one does not jump.
    std::map<const AudioMixerGroup*, float> from;
    for (const auto& group : m_groups) from[group.get()] = GetGroupLevel(*group);
    // GetGroupLevel reads m_from, m_target and the transition times, so all levels are gathered in
    // a local map before any of these change.
    m_from = std::move(from);
    m_target = target;
    m_transitionStart = Time::unscaledTimeAsDouble();
    m_transitionLength = std::isfinite(timeToReach) && timeToReach > 0.0f ? timeToReach : 0.0;
}

float AudioMixer::GetGroupLevel(const AudioMixerGroup& group) const {
    if (!m_target) return 1.0f;
    const float to = m_target->GetVolume(group);
    const double progress = Progress();
    if (progress >= 1.0) return to;
    auto found = m_from.find(&group);
    // A group added after the transition began has no stored level and starts from 1.
    const float from = found == m_from.end() ? 1.0f : found->second;
    // From 1 to 0.2 over 4 seconds, the level after 1 second is 1 - 0.8 * 0.25 = 0.8.
    return static_cast<float>(from + (to - from) * progress);
}

float AudioMixer::GetEffectiveVolume(const AudioMixerGroup& group) const {
    float volume = GetGroupLevel(group);
    // Master at 0.5 and Music at 0.8 make a source in Music heard at 0.4.
    for (std::shared_ptr<AudioMixerGroup> up = group.parent(); up; up = up->parent()) volume *= GetGroupLevel(*up);
    return volume;
}

}  // namespace engine

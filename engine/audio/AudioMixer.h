#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

// One bus of a mixer; sources send their output to it. The master group has no parent.
class AudioMixerGroup {
public:
    const std::string& name() const { return m_name; }
    std::shared_ptr<AudioMixer> audioMixer() const { return m_mixer.lock(); }
    std::shared_ptr<AudioMixerGroup> parent() const { return m_parent.lock(); }
    // "Master/Music": the names from the master down.
    std::string path() const;

    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer, std::weak_ptr<AudioMixerGroup> parent);

private:
    std::string m_name;
    std::weak_ptr<AudioMixer> m_mixer;
    std::weak_ptr<AudioMixerGroup> m_parent;
};

// A stored set of group levels (0 silent .. 1 full). Groups it does not set stay at 1.
class AudioMixerSnapshot {
public:
    const std::string& name() const { return m_name; }
    std::shared_ptr<AudioMixer> audioMixer() const { return m_mixer.lock(); }

    void SetVolume(const std::shared_ptr<AudioMixerGroup>& group, float volume);
    float GetVolume(const AudioMixerGroup& group) const;

    // Makes this the mixer's snapshot: the group levels move from where they
    // are now to this snapshot's over timeToReach seconds of unscaled frame
    // time; at once for 0 or less.
    void TransitionTo(float timeToReach);

    AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixer> mixer);

private:
    std::string m_name;
    std::weak_ptr<AudioMixer> m_mixer;
    std::map<const AudioMixerGroup*, float> m_volumes;
};

// Groups and snapshots of the game's mix. Headless: nothing is heard, but the
// levels are kept exactly, so tests and the window build can read them.
// Made with Create and shared by std::shared_ptr. Main thread.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name, std::string masterGroupName = "Master");

    const std::string& name() const { return m_name; }
    std::shared_ptr<AudioMixerGroup> masterGroup() const { return m_groups.front(); }
    // A group under parent (the master when none or when the parent is not this mixer's).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // Groups whose path contains subPath ("" gives all), master first, then in the order added.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;

    // The first snapshot added is the one the mixer starts in.
    std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name);
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(const std::string& name) const;
    // The latest transition's target; the starting snapshot before any; null without snapshots.
    std::shared_ptr<AudioMixerSnapshot> currentSnapshot() const;
    bool isTransitioning() const;

    // A group's own level now (1 without snapshots).
    float GetGroupLevel(const AudioMixerGroup& group) const;
    // The level a source sending to the group is heard at: the levels of the group and its parents multiplied.
    float GetEffectiveVolume(const AudioMixerGroup& group) const;

    explicit AudioMixer(std::string name);

private:
    friend class AudioMixerSnapshot;
    void BeginTransition(const std::shared_ptr<AudioMixerSnapshot>& target, float timeToReach);
    double Progress() const;

    std::string m_name;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> m_snapshots;
    std::shared_ptr<AudioMixerSnapshot> m_target;
    std::map<const AudioMixerGroup*, float> m_from;
    double m_transitionStart = 0.0;
    double m_transitionLength = 0.0;
};

}  // namespace engine

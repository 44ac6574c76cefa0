/*
 * Loads the sound list and measures the samples of each clip it refers to: length, peak, offset,
 * loudness and the values at both ends. Looping clips get a longer limit and a different check of
 * their ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "presentation/audio/AudioSoundList.h"

namespace {

// Every sound the game can ask for sounds: short, not too loud, no offset,
// no click at its edges, and the music goes round without a seam.
TEST(ShippedSoundsTest, EveryEntryOfTheSoundListIsASynthesisedClipAtAPleasantLevel) {
    std::shared_ptr<VLAudio::AudioSoundList> list = VLAudio::AudioSoundList::Load("Audio/SoundList");
    ASSERT_TRUE(list);
    std::set<const engine::AudioClip*> checked;
    // Each entry is a name and a pointer to a member of the list, so a new sound in the table is
    // covered without a change here.
    for (const auto& [name, member] : VLAudio::AudioSoundList::Entries()) {
        SCOPED_TRACE(name);
        const VLAudio::AudioClipReference& entry = (*list).*member;
        ASSERT_TRUE(entry.audioClip);
        EXPECT_GT(entry.volume, 0.0f);
        EXPECT_LE(entry.volume, 1.0f);
        const engine::AudioClip& clip = *entry.audioClip;
        ASSERT_TRUE(clip.recipe());
        // Several names may share a clip, and its samples need measuring once. The volume belongs
        // to the entry, so it is checked before this.
        if (!checked.insert(&clip).second) continue;
        const bool music = clip.recipe()->loop;
        EXPECT_GT(clip.length(), 0.05f);
        EXPECT_LE(clip.length(), music ? 12.0f : 1.5f);

        std::shared_ptr<const std::vector<int16_t>> pcm = clip.pcm();
        ASSERT_TRUE(pcm);
        // Two values for each sample, one per side.
        ASSERT_EQ(static_cast<int64_t>(pcm->size()), 2 * clip.samples());
        double peak = 0.0, sum = 0.0, energy = 0.0;
        for (int16_t v : *pcm) {
            // Scales to the range from -1 to just below 1, so 16384 becomes 0.5.
            const double x = v / 32768.0;
            peak = std::max(peak, std::fabs(x));
            sum += x;
            energy += x * x;
        }
        const double n = static_cast<double>(pcm->size());
        EXPECT_GT(peak, 0.2);
        EXPECT_LT(peak, 0.9) << "headroom for sounds that overlap";
        EXPECT_LT(std::fabs(sum / n), 0.005) << "offset";
        EXPECT_GT(std::sqrt(energy / n), 0.01) << "all but silent";
        const double first = pcm->front() / 32768.0, last = pcm->back() / 32768.0;
        if (music) EXPECT_LT(std::fabs(first - last), 0.05) << "a seam where the loop goes round";
        else EXPECT_TRUE(pcm->front() == 0 && pcm->back() == 0) << "a click at an edge";
    }
    EXPECT_TRUE(list->gameplayMusic.audioClip->recipe()->loop);
}

}  // namespace

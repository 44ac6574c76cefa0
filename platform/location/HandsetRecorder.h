#pragma once

#include <string_view>

namespace platform::location {

// Desktop stand-in for the location SDK's recorder. A desktop has nothing to
// record: the recorder only keeps whether it runs. It needs the SDK's API key
// and refuses to start without one; the key is never logged or kept. Main
// thread.
class HandsetRecorder {
public:
    HandsetRecorder() = default;

    // False (with a warning) for an empty key; true when recording, also
    // when it was already.
    bool StartRecording(std::string_view apiKey);
    void StopRecording();
    bool IsRecording() const { return m_recording; }

    // Recorders that run in this process.
    static int RecordingCount();
    static void ResetForTests();

    HandsetRecorder(const HandsetRecorder&) = delete;
    HandsetRecorder& operator=(const HandsetRecorder&) = delete;
    ~HandsetRecorder();

private:
    bool m_recording = false;
};

} // namespace platform::location

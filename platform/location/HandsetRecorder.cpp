/*
 * Keeps each recorder's own flag in step with a process-wide count, so a recorder is counted once
 * however often it is started.
 */
#include "platform/location/HandsetRecorder.h"

#include "platform/system/PlatformLog.h"

namespace platform::location {

namespace {

int s_recording = 0;

} // namespace

bool HandsetRecorder::StartRecording(std::string_view apiKey)
{
    if (m_recording)
        return true;
    if (apiKey.empty()) {
        PlatformLog::Warning("Location recorder: no API key, recording not started");
        return false;
    }
    m_recording = true;
    ++s_recording;
    PlatformLog::Info("Location recorder: recording started");
    return true;
}

void HandsetRecorder::StopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    --s_recording;
    PlatformLog::Info("Location recorder: recording stopped");
}

HandsetRecorder::~HandsetRecorder()
{
    // A recorder destroyed while running still leaves the count, and the zero check keeps the
    // count from going negative after ResetForTests.
    if (m_recording && s_recording > 0)
        --s_recording;
}

int HandsetRecorder::RecordingCount()
{
    return s_recording;
}

void HandsetRecorder::ResetForTests()
{
    s_recording = 0;
}

} // namespace platform::location

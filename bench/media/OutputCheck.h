#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

#include "tests/media/engine/MediaReadBack.h"

// A benchmark's conversion counts only when its output is whole: the file
// decodes without an error, holds AFrames pictures (none expected when 0)
// and the tone of the source for ASeconds. Throws with what is wrong.
inline void CheckWholeOutput(const std::string& AFile, int AFrames, double ASeconds) {
    const TMediaSummary m = InspectMedia(AFile);
    auto fail = [&](const std::string& AWhat) { throw std::runtime_error(AFile + ": " + AWhat); };
    if (!m.Opened) fail("does not open");
    if (m.DecodeErrors) fail(std::to_string(m.DecodeErrors) + " packets fail to decode");
    const TStreamSummary* video = m.First(AVMEDIA_TYPE_VIDEO);
    if (AFrames > 0 && (!video || video->Frames != AFrames))
        fail(std::to_string(video ? video->Frames : 0) + " pictures, not " + std::to_string(AFrames));
    const TStreamSummary* audio = m.First(AVMEDIA_TYPE_AUDIO);
    if (!audio || std::fabs(audio->SoundDuration() - ASeconds) > 0.1)
        fail("sound of " + std::to_string(audio ? audio->SoundDuration() : 0) + " s, not " +
             std::to_string(ASeconds));
}

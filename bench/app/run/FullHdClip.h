/*
 * Makes, on its first call, a six-second 1920x1080 clip from the 20 s test clip by running the
 * media engine in a child process, and returns its path in a temporary folder that lives as long
 * as the process; later calls return the same path without converting again.
 */
#pragma once

#include "bench/app/BenchProgram.h"
#include "media/TFFmpegLoader.h"
#include "media/engine/TCustomFFmpeg.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

// A 6 s full-HD clip made from the 20 s test clip, once, in a child so the
// measured processes start alike; its path.
inline const std::string& FullHdClip() {
    // Static, so the file outlives each caller and its folder is made once.
    static const TTempFolder folder;
    static const std::string file = [] {
        const std::string made = folder.Path() + "fullhd.mkv";
        std::array<double, 1> ok{};
        // The conversion runs in a child so the engine's libraries and memory stay out of this
        // process; its one figure only says it got to the end.
        const bool converted = FiguresInChild<1>(
            [&] {
                if (!FFLoader.Load(ComponentLibraries)) throw std::runtime_error(FFLoader.LastErrMsg());
                auto e = std::make_unique<TCustomFFmpeg>(1);
                e->Reset();
                e->SetVerbose(0);
                if (!e->OpenInputFile(FixturePath("long_20s.mkv"))) throw std::runtime_error(e->LastErrMsg());
                // Keeps the first 6 s, scales to 1920x1080, encodes mpeg4 video at quality 3 and
                // mp2 audio.
                for (const auto& [name, value] : {std::pair{"t", "6"},
                                                  {"s", "1920x1080"},
                                                  {"vcodec", "mpeg4"},
                                                  {"qscale", "3"},
                                                  {"acodec", "mp2"}})
                    e->SetOption(name, value);
                if (e->OpenOutputFile(made, false) <= 0) throw std::runtime_error(e->LastErrMsg());
                e->StartConvert(false);
                if (e->FatalException()) throw std::runtime_error(e->FatalMessage());
                return std::array<double, 1>{1};
            },
            ok);
        // A throw here leaves the static unset, so the next call tries the conversion again.
        if (!converted) throw std::runtime_error("the full-HD clip could not be made");
        return made;
    }();
    return file;
}

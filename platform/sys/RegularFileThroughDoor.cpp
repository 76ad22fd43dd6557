/*
 * Runs the regular-file test as a door job and hands its result to Then through a shared flag,
 * waiting no longer than WaitMs.
 */
#include "platform/sys/RegularFileThroughDoor.h"

#include <filesystem>
#include <memory>
#include <system_error>

bool RegularFileThroughDoor(const std::string& Path, std::function<void(bool IsFile)> Then, int WaitMs) {
    // Shared, so the job may still write it after this call returns.
    auto isFile = std::make_shared<bool>(false);
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        Path,
        [Path, isFile] {
            std::error_code error;
            *isFile = std::filesystem::is_regular_file(Path, error);
        },
        [isFile, Then = std::move(Then)](bool Answered) {
            // False whenever the job did not answer.
            if (Then) Then(Answered && *isFile);
        });
    return started.Wait(WaitMs);
}

/*
 * Checks that ExecuteDefault passes a file's exact path, shell characters and all, to the opener
 * set with SetShellOpener and never calls it for the computer item. The old opener is restored
 * before the assertions.
 */
#include "skin/dialogs/shell/ShellFileOps.h"
#include "skin/dialogs/shell/ShellTypes.h"

#include "platform/sys/Shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ShellFileOps, LauncherHandsThePathVerbatimToTheOpener) {
    std::vector<std::string> calls;
    TShellOpener previous = SetShellOpener([&](const std::string& target) {
        calls.push_back(target);
        return true;
    });
    TShellItem file;
    file.Kind = ikFile;
    file.Path = "/tmp/a \"quoted\" $(touch pwned) 'x'.avi";
    EXPECT_TRUE(ExecuteDefault(file));
    TShellItem computer;
    computer.Kind = ikComputer;
    EXPECT_FALSE(ExecuteDefault(computer));
    SetShellOpener(previous);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], file.Path);
}

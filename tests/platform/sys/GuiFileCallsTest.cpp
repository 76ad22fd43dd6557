// The check that the GUI thread reaches the file system only through the
// door sees the calls it must see, and no others.

#include "tests/support/guifilecalls/GuiFileCalls.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <glob.h>
#include <linux/openat2.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

TEST(GuiFileCalls, NotesTheGuiThreadsOwnCallsBelowAWatchedFolderOnly) {
    TTempFolder folder;
    const std::string file = folder.Path() + "a.avi";
    std::ofstream(file) << "x";
    WatchGuiFileCalls(folder.Path());
    struct stat st {};
    stat(file.c_str(), &st);
    std::ifstream(file).get();
    stat("/", &st); // not watched
    std::thread([&] {
        struct stat s {};
        stat(file.c_str(), &s); // a worker's
    }).join();
    TFileDoor::Instance().Run<bool>(file, [file] {
        struct stat s {};
        return stat(file.c_str(), &s) == 0;
    });
    const std::vector<std::string> calls = TakeGuiFileCalls();
    StopWatchingGuiFileCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "stat " + file);
    EXPECT_TRUE(calls[1].ends_with(" " + file)) << calls[1];
}

// Each call that can wait on a mount is seen, however it names its path:
// the calls the C library makes inside itself (the temporary names, the
// folder scans and walks, a pattern's expansion, a stream reopened), the
// free-space and extended-attribute looks, links, times, owners, modes and
// special files made, a library loaded and a program started by its path, a
// raw system call, a change of working folder and a
// relative path after it, a watch, and a path that reaches the watched
// folder only through a link lying elsewhere.
TEST(GuiFileCalls, SeesEveryCallThatCanWaitAndAPathLeadingInThroughALink) {
    TTempFolder watched, elsewhere;
    const std::string file = watched.Path() + "a.avi";
    std::ofstream(file) << "x";
    const std::string link = elsewhere.Path() + "nas";
    ASSERT_EQ(symlink(watched.Path().c_str(), link.c_str()), 0);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const int watch = inotify_init1(IN_CLOEXEC);
    struct TCase {
        const char* Name;
        std::function<void()> Call;
    };
    const TCase cases[] = {
        {"statvfs",
         [&] {
             struct statvfs s {};
             statvfs(watched.Path().c_str(), &s);
         }},
        {"std::filesystem::space",
         [&] {
             std::error_code ec;
             (void)std::filesystem::space(watched.Path(), ec);
         }},
        {"creat", [&] { close(creat((watched.Path() + "b.avi").c_str(), 0644)); }},
        {"getxattr",
         [&] {
             char value[64];
             getxattr(file.c_str(), "user.x", value, sizeof value);
         }},
        {"inotify_add_watch", [&] { inotify_add_watch(watch, watched.Path().c_str(), IN_CREATE); }},
        {"scandir",
         [&] {
             dirent** names = nullptr;
             const int n = scandir(watched.Path().c_str(), &names, nullptr, nullptr);
             for (int i = 0; i < n; ++i)
                 free(names[i]);
             free(names);
         }},
        {"mkstemp",
         [&] {
             std::string name = watched.Path() + "tmpXXXXXX";
             close(mkstemp(name.data()));
         }},
        {"linkat", [&] { linkat(AT_FDCWD, file.c_str(), AT_FDCWD, (watched.Path() + "hard").c_str(), 0); }},
        {"symlinkat", [&] { symlinkat("a.avi", AT_FDCWD, (watched.Path() + "soft").c_str()); }},
        {"utimes", [&] { utimes(file.c_str(), nullptr); }},
        {"utime", [&] { utime(file.c_str(), nullptr); }},
        {"lchown", [&] { (void)!lchown(file.c_str(), getuid(), getgid()); }},
        {"fchmodat", [&] { fchmodat(AT_FDCWD, file.c_str(), 0644, 0); }},
        {"removexattr", [&] { removexattr(file.c_str(), "user.x"); }},
        {"mkfifo", [&] { mkfifo((watched.Path() + "fifo").c_str(), 0600); }},
        {"mknod", [&] { mknod((watched.Path() + "node").c_str(), S_IFIFO | 0600, 0); }},
        {"nftw",
         [&] {
             nftw(
                 watched.Path().c_str(), [](const char*, const struct stat*, int, FTW*) { return 0; }, 4, 0);
         }},
        {"glob",
         [&] {
             glob_t found{};
             glob((watched.Path() + "*.avi").c_str(), 0, nullptr, &found);
             globfree(&found);
         }},
        {"freopen",
         [&] {
             if (FILE* f = fopen("/dev/null", "r"))
                 if (FILE* g = freopen(file.c_str(), "r", f)) fclose(g);
         }},
        {"name_to_handle_at",
         [&] {
             struct {
                 file_handle Handle;
                 unsigned char Bytes[128];
             } handle{};
             handle.Handle.handle_bytes = sizeof handle.Bytes;
             int mount = 0;
             name_to_handle_at(AT_FDCWD, file.c_str(), &handle.Handle, &mount, 0);
         }},
        {"pathconf", [&] { pathconf(file.c_str(), _PC_NAME_MAX); }},
        {"truncate64", [&] { truncate64(file.c_str(), 1); }},
        {"openat2 as a raw system call",
         [&] {
             open_how how{};
             how.flags = O_RDONLY | O_CLOEXEC;
             const long fd = syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how);
             if (fd >= 0) close(static_cast<int>(fd));
         }},
        {"dlopen of a path", [&] { EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW), nullptr); }},
        {"posix_spawn of a path",
         [&] {
             pid_t child = 0;
             char* const argv[] = {nullptr};
             if (posix_spawn(&child, file.c_str(), nullptr, nullptr, argv, environ) == 0)
                 waitpid(child, nullptr, 0);
         }},
        {"posix_spawnp of a path",
         [&] {
             pid_t child = 0;
             char* const argv[] = {nullptr};
             if (posix_spawnp(&child, file.c_str(), nullptr, nullptr, argv, environ) == 0)
                 waitpid(child, nullptr, 0);
         }},
        {"chdir", [&] { EXPECT_EQ(chdir(watched.Path().c_str()), 0); }},
        {"a relative path after chdir",
         [&] {
             struct stat s {};
             stat("a.avi", &s);
         }},
        {"a link lying elsewhere",
         [&] {
             struct stat s {};
             stat((link + "/a.avi").c_str(), &s);
         }},
    };
    WatchGuiFileCalls(watched.Path());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Call();
        EXPECT_FALSE(TakeGuiFileCalls().empty()) << "not seen";
    }
    EXPECT_EQ(chdir(here), 0);
    TakeGuiFileCalls();
    // A link elsewhere that leads elsewhere is no call below the folder.
    struct stat s {};
    stat((elsewhere.Path() + "nas-not").c_str(), &s);
    stat(here, &s);
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{});
    StopWatchingGuiFileCalls();
    close(watch);
}

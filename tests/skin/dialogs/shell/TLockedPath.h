#pragma once

#include <string>

#include <sys/stat.h>
#include <unistd.h>

// Takes every permission off a file or folder while it lives, then puts its
// mode back. The superuser, whom modes do not stop, acts as "nobody"
// meanwhile, in its real user id too (which access() checks); Reachable (the
// test's temporary folder) is opened to everyone for that.
class TLockedPath {
public:
    TLockedPath(const std::string& Path, const std::string& Reachable) : FPath(Path) {
        struct stat st {};
        if (::stat(Path.c_str(), &st) == 0) FMode = st.st_mode & 07777;
        ::chmod(Path.c_str(), 0);
        if (::geteuid() == 0) {
            ::chmod(Reachable.c_str(), 0755);
            FWasRoot = ::setresuid(65534, 65534, 0) == 0;
        }
    }
    ~TLockedPath() {
        if (FWasRoot) (void)::setresuid(0, 0, 0);
        ::chmod(FPath.c_str(), FMode);
    }
    TLockedPath(const TLockedPath&) = delete;
    TLockedPath& operator=(const TLockedPath&) = delete;

private:
    std::string FPath;
    mode_t FMode = 0755;
    bool FWasRoot = false;
};

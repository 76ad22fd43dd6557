#pragma once

#include <functional>
#include <string>

#include <sys/stat.h>

// Gives a whole file its final name without ever replacing a file that is
// not ours, whatever the folder's file system lets us do: a share mounted by
// a desktop's file manager may refuse a rename that does not replace and
// hard links alike. In turn: a rename that does not replace; a hard link;
// the final name reserved by an exclusive create, then, while the name still
// holds that reservation, the file renamed onto it; the file copied into the
// reservation. A way refused is no reason to lose the file: it stays where
// it was until one works, and it goes only once the copy is whole.
//
// The reservation is looked at just before the rename onto it: another
// client's file put at the name before that look is never replaced. One put
// there after it, before the rename reaches the server, is: the window is
// one call's round trip to the share (a rename the share holds widens it by
// as long as it holds it). A file system with neither no-replace renames nor
// hard links offers nothing narrower but the copy.
enum class TCommitResult {
    Done,  // From now has the name To
    Taken, // something else holds To; From is untouched
    Failed // every way failed; From is untouched, the errno value in Error
};

// Told, before the copy into the reservation begins, the reservation as the
// system sees it (its device and inode): until the copy is whole, a file of
// that inode under the final name is no whole file. False: no copy is made,
// and the commit fails.
using TBeforeCopy = std::function<bool(const struct stat& AReservation)>;

// From (in the folder FromDir, a descriptor, or AT_FDCWD with a path) to To
// (likewise in ToDir).
TCommitResult CommitNewFile(int FromDir, const std::string& From, int ToDir, const std::string& To,
                            int& Error, const TBeforeCopy& BeforeCopy = {});

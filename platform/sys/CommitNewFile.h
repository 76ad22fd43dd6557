#pragma once

#include <string>

// Gives a whole file its final name without ever replacing a file that is
// not ours, whatever the folder's file system lets us do: a share mounted by
// a desktop's file manager may refuse a rename that does not replace and
// hard links alike. In turn: a rename that does not replace; a hard link;
// the final name reserved by an exclusive create, then the file renamed onto
// that reservation; the file copied into the reservation. A way refused is
// no reason to lose the file: it stays where it was until one works.
enum class TCommitResult {
    Done,  // From now has the name To
    Taken, // something else holds To; From is untouched
    Failed // every way failed; From is untouched, the errno value in Error
};

// From (in the folder FromDir, a descriptor, or AT_FDCWD with a path) to To
// (likewise in ToDir).
TCommitResult CommitNewFile(int FromDir, const std::string& From, int ToDir, const std::string& To,
                            int& Error);

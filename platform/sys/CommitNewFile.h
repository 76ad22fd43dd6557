#pragma once

#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>

// Gives a whole file its final name without ever replacing a file that is
// not ours, whatever the folder's file system lets us do: a share mounted by
// a desktop's file manager may refuse a rename that does not replace and
// hard links alike. In turn: a rename that does not replace; a hard link;
// the final name reserved by an exclusive create and the file copied into
// that reservation through the descriptor the create gave. Never a rename
// onto the reservation: a share's client answers a look at a name from what
// it cached a while ago, so the rename would replace whatever another client
// put there since. A way refused is no reason to lose the file: it stays
// where it was until one works, and it goes only once its copy is whole and
// seen under the name past the client's caches. A reservation the copy could
// not fill goes only when so seen; a file another client put there stays.
enum class TCommitResult {
    Done,  // From now has the name To
    Taken, // something else holds To; From is untouched
    // Every way failed; From is untouched, the errno value in Error. To is
    // as it was, but where a whole copy could not be seen under it after:
    // the copy stays there too.
    Failed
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

// Whether the name To (in the folder ToDir, a descriptor, or AT_FDCWD with a
// path) holds the file AOurs (its device and inode) of ASize bytes, under a
// link, as the server holds it now, past what a share's client cached:
// nothing when the look failed (errno set). What comes there in the round
// trip after the look is beyond any call.
std::optional<bool> NameHoldsFile(int ToDir, const std::string& To, const struct stat& AOurs, off_t ASize);

#pragma once

#include <string>
#include <vector>

// Every file-system call the GUI thread makes itself (not through the door
// to the file system, whose jobs run on threads of their own) on a path
// that leads below a watched folder is noted: the libc entry points that
// take a path (stat, statvfs, open, creat, opendir, scandir, mkdir, mkstemp
// and its kin, rename, unlink, access, readlink, realpath, fopen, chdir, the
// xattr calls, inotify_add_watch, dlopen and posix_spawn of a path, and
// their relatives) are interposed in a program that links this. A path's links are followed to see where it
// leads (a link elsewhere may lead below a watched folder), never past a
// watched folder; a relative path lies below the working folder.

// Starts noting calls below Folder (absolute), beside those watched already.
void WatchGuiFileCalls(const std::string& Folder);
// Stops noting and forgets the folders.
void StopWatchingGuiFileCalls();
// The calls noted since the last take, as "call path", and forgets them.
std::vector<std::string> TakeGuiFileCalls();

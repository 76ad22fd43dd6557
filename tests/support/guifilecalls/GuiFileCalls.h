#pragma once

#include <string>
#include <vector>

// Every file-system call the GUI thread makes itself (not through the door
// to the file system, whose jobs run on threads of their own) on a path
// below a watched folder is noted: the libc entry points that take a path
// (stat, open, opendir, mkdir, rename, unlink, access, readlink, realpath,
// fopen and their relatives) are interposed in a program that links this.
// Links are not followed: watch the folders the links lie in too.

// Starts noting calls below Folder (absolute), beside those watched already.
void WatchGuiFileCalls(const std::string& Folder);
// Stops noting and forgets the folders.
void StopWatchingGuiFileCalls();
// The calls noted since the last take, as "call path", and forgets them.
std::vector<std::string> TakeGuiFileCalls();

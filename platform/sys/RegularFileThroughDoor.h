#pragma once

#include <string>

// Whether Path (absolute) names a regular file, links followed, asked
// through the file door: false too where its mount does not answer.
bool RegularFileThroughDoor(const std::string& Path);

#pragma once

#include <string>

extern "C" {
struct AVFilterContext;
struct AVFilterGraph;
}

// Puts the filters a user's description names ("hflip,eq=gamma=1.2") into
// AGraph between AFrom's first output, labelled "in", and ATo's first input,
// labelled "out"; an empty description links the two directly. Returns the
// library's error code (negative) or 0.
int LinkFilterDescription(AVFilterGraph* AGraph, const std::string& ADescription, AVFilterContext* AFrom,
                          AVFilterContext* ATo);

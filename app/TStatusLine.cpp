/*
 * Keeps the last message and any hint over it; a new message drops the hint.
 */
#include "app/TStatusLine.h"

#include <utility>

void TStatusLine::Say(std::string AMessage) {
    FMessage = std::move(AMessage);
    FHint.clear();
}

void TStatusLine::ShowHint(std::string_view AHint) {
    FHint = AHint;
}

void TStatusLine::HideHint(std::string_view AHint) {
    if (AHint.empty() || FHint == AHint) FHint.clear();
}

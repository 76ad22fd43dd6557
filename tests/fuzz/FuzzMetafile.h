#pragma once

#include "platform/gdi/Metafile.h"

#include <string_view>

// One input through the metafile player when it is a metafile of Kind: a
// clear EInvalidGraphic, or a picture drawn within its box within the work a
// picture may cost.
void FuzzMetafile(std::string_view Data, TMetafileKind Kind);

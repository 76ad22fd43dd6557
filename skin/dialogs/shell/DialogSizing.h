#pragma once

#include "platform/base/Types.h"

class TCustomForm;

// The form's size constraints keep its client area at least Least, its frame
// as it now is added; the platform hands them on as the least size the user
// or a window manager may size the form to.
void KeepClientSizeAtLeast(TCustomForm* Form, TSize Least);

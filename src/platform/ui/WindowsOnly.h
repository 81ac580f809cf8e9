#pragma once

// Included by the headers of window-side code that need no Qt Widgets header of their own
// (boxes, the window registry, error reporting). The GUI-free cores are compiled with
// LORVANE_CORE, so such an include in a core stops the build here.
#ifdef LORVANE_CORE
#error "A core library may not include window-side headers: move the code into the windows library"
#endif

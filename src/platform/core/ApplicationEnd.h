#pragma once

// Work that must be over before the program leaves `main`.
//
// What a global still holds when `main` returns is let go among the exit handlers: the
// globals' destructors run there beside the libraries' own clean-up (the crypto library frees
// its state in one), so a database closed there, or a thread joined there, may work on what is
// already gone. Both programs destroy their application object at the end of `main`; the
// routines given here run then, before any exit handler.
namespace platform {

// Runs `routine` when the application object is destroyed (the last routine given first),
// once however often it is given; given again after that, it runs at the end of the next
// application object. From the program's own thread.
void atApplicationEnd(void (*routine)());

} // namespace platform

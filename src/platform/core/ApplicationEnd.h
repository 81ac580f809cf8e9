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

// Runs the routines given so far now, as the application object's end would: for a program
// that leaves by exit() without leaving `main` (one whose window system went away), where
// that object is never destroyed. Given to std::atexit once the libraries the routines rely
// on have set themselves up, it runs before their clean-up.
void endApplicationNow();

} // namespace platform

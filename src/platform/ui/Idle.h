#pragma once

#include "platform/ui/WindowsOnly.h"

#include <functional>

class QObject;

namespace ui {

// Runs `action` at the next moment the user is not at work: no key pressed and no mouse
// button or wheel used for a few seconds, and no box, menu or list open. A box that comes
// from work done beside the user's (a backup, say) waits for that moment instead of
// breaking into what is being typed. Dropped when `context` goes first.
void atNextIdleMoment(QObject *context, std::function<void()> action);

// How long the user must leave the keys and the mouse alone (tests shorten it).
int idleDelayMs();
void setIdleDelayMs(int ms);

} // namespace ui

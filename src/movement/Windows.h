#pragma once

// Registers the movement windows by their names, a new instance per opening: send to store
// and bring to shop (per garment line and per order), tag checking and the whole-line
// delivery.
void registerMovementWindows();

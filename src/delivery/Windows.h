#pragma once

// Registers the delivery window, the delivery book and the pending report by their names,
// a new instance per opening.
void registerDeliveryWindows();

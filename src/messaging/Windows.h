#pragma once

// Registers the SMS template editor and installs the message senders, bill sharing and the
// address book's message panel into the windows that carry them.
void registerMessagingWindows();

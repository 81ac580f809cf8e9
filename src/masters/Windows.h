#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QString>

class QWidget;

// Registers the master and list windows by their names: frmAccounts and frmItems as single
// (shared) windows, frmCategory, frmDeliveryMode, frmJob, frmAddressBook and frmItemsList
// as a new instance per opening.
void registerMastersWindows();

namespace masters {

// The shared instance that F3 in another master shows (created when none is open), shown
// and brought to the front; an open one keeps its state.
QWidget *showSharedWindow(const QString &name);

} // namespace masters

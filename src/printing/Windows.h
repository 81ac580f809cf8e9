#pragma once

#include "platform/ui/WindowsOnly.h"

// Registers the windows of printing and utilities by their names: the report preview
// "frmCRViewer" and the tag and sticker window "frmReport" (both single; open them with
// ShowReportViewer and ShowTagReport so that they load what was asked last), and the single
// tools "frmCalendar", "frmConversions" and "frmRemoveNull".
void registerPrintingWindows();

#pragma once

// Registers the order windows by name ("frmOrderFormGST1").
void registerOrdersWindows();

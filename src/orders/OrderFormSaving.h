#pragma once

class frmOrderFormGST1;

// Gives the GST order form its saving side: the save behind "&Save"/"&Update" with the
// order's documents staged afterwards, the proposed order number (Enter in the series box,
// and at once on "&New" when the settings say so), the warning for a number already used,
// the delete button, and the reopening of the order handed over by the dispatcher.
void attachOrderSaving(frmOrderFormGST1 *form);

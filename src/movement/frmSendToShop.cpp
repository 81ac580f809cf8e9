/*
 * Runs the shared transfer window in the direction of the shop.
 */
#include "movement/frmSendToShop.h"

frmSendToShop::frmSendToShop(QWidget *parent) : frmSendToStore(movement::OrderMove::ToShop, parent)
{}

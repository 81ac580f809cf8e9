/*
 * Runs the whole frmStore window in its ToShop direction, otherwise unchanged.
 */
#include "movement/frmShop.h"

frmShop::frmShop(QWidget *parent) : frmStore(movement::Direction::ToShop, parent) {}

#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

#include <QWidget>

#include <initializer_list>

// Runs a handler's work in a movement window: a refusal shows its box, a database failure (a
// report's included) the standard error box, with the blank after its last sentence that some
// handlers show, and the window stays usable. False when the work failed.
namespace movement {

template <typename Work> bool runGuarded(Work &&work, bool trailingBlank = false)
{
    try {
        work();
        return true;
    } catch (const platform::Refusal &r) {
        ui::showRefusal(r);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), trailingBlank);
    }
    return false;
}

// Tab and Enter walk the controls in this order.
inline void setTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace movement

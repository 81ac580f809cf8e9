#pragma once

#include "platform/ui/Dialogs.h"

#include <QString>

#include <stdexcept>

namespace admin {

// A rule of the shop refused the change; nothing was written. Carries the box to show.
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const QString &text, const QString &title = QString(),
                     ui::Icon icon = ui::Icon::Information)
        : std::runtime_error(text.toStdString()), text(text), title(title), icon(icon)
    {}

    void show() const { ui::message(text, ui::Buttons::Ok, icon, title); }

    QString text;
    QString title;
    ui::Icon icon;
};

} // namespace admin

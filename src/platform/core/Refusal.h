#pragma once

#include <QString>

#include <stdexcept>

// A rule of the shop refused a change; nothing was written. The check functions of the
// cores throw it with the box's text, title and kind; a window shows it through
// ui::showRefusal.
namespace platform {

enum class Severity { None, Information, Exclamation, Critical };

class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const QString &text, const QString &title = QString(),
                     Severity severity = Severity::Information)
        : std::runtime_error(text.toStdString()), text(text), title(title), severity(severity)
    {}

    QString text;
    QString title;
    Severity severity;
};

} // namespace platform

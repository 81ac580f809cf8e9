#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Opening files and web addresses with their default programs and starting programs.
// Tests install a recorder instead of really opening anything.
namespace shell {

// Opens a local file (a workbook, a PDF) with its default program.
bool openDocument(const QString &path);
// Opens an absolute http or https address in the browser; anything else is refused.
bool openWebAddress(const QUrl &url);
// Starts a program detached from this one.
bool startProgram(const QString &program, const QStringList &arguments = {});

struct Action
{
    enum class Kind { Document, WebAddress, Program };
    Kind kind;
    QString target;
    QStringList arguments;
};
// A recorder sees every action instead of the system; its result is what the call returns.
void setRecorder(std::function<bool(const Action &)> recorder);

} // namespace shell

/*
 * Hands files, web addresses and programs to the system, unless a recorder is set: then the
 * recorder gets the action, its answer is returned and nothing is opened.
 */
#include "platform/shell/Shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace shell {

namespace {
std::function<bool(const Action &)> &recorder()
{
    static std::function<bool(const Action &)> r;
    return r;
}
} // namespace

// An empty function removes the recorder and brings back the real actions.
void setRecorder(std::function<bool(const Action &)> r)
{
    recorder() = std::move(r);
}

bool openDocument(const QString &path)
{
    if (recorder())
        return recorder()({Action::Kind::Document, path, {}});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openWebAddress(const QUrl &url)
{
    // Checked before the recorder, so a refused address is never recorded; "mailto:" fails both
    // for its scheme and for having no host.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (recorder())
        return recorder()({Action::Kind::WebAddress, url.toString(), {}});
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    if (recorder())
        return recorder()({Action::Kind::Program, program, arguments});
    return QProcess::startDetached(program, arguments);
}

} // namespace shell

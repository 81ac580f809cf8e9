#include "shell/LoginPanels.h"

#include "data/Databases.h"
#include "data/TextHelpers.h"

namespace shell {

std::optional<int> takeTutorialTab()
{
    db::Database &company = data::CompanyDb();
    const db::Recordset warning =
        company.query(QStringLiteral("SELECT rowid AS RowKey, ON1 FROM Warning WHERE Event = ?"),
                      {QStringLiteral("Cash Negative")});
    if (warning.isEmpty())
        return std::nullopt;
    int tab = int(data::NumOrZero(warning.value(QStringLiteral("ON1"))));
    if (tab < 0 || tab > 7)
        tab = 0;
    company.execute(QStringLiteral("UPDATE Warning SET ON1 = ? WHERE rowid = ?"),
                    {(tab + 1) % 8, warning.value(QStringLiteral("RowKey"))});
    return tab;
}

std::optional<Helpline> readHelpline()
{
    const db::Recordset company = data::CompanyDb().query(
        QStringLiteral("SELECT InstalledBy, InstalledByMobile FROM Company"));
    if (company.isEmpty())
        return std::nullopt;
    Helpline h;
    if (!company.isNull(QStringLiteral("InstalledBy")))
        h.installedBy = company.text(QStringLiteral("InstalledBy"));
    if (!company.isNull(QStringLiteral("InstalledByMobile")))
        h.installedByMobile = company.text(QStringLiteral("InstalledByMobile"));
    return h;
}

} // namespace shell

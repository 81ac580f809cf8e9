/*
 * Reads the login window's panels from the company database: the tutorial tab, the helpline and
 * the installation data. Showing the tutorial tab and moving it on are separate calls over one
 * shared lookup, so both start from the same corrected number. The move is the one write here and
 * goes through the database the caller passes in. A missing row gives an empty optional, not an
 * error.
 */
#include "shell/LoginPanels.h"

#include "data/Databases.h"
#include "data/TextHelpers.h"

namespace shell {

namespace {

// The "Cash Negative" row of Warning, which keeps the tutorial tab, and its tab (0 to 7).
std::optional<std::pair<QVariant, int>> storedTutorialTab(db::Database &company)
{
    // The rowid is fetched so that the later update touches the row that was read, not every row
    // with this event.
    const db::Recordset warning =
        company.query(QStringLiteral("SELECT rowid AS RowKey, ON1 FROM Warning WHERE Event = ?"),
                      {QStringLiteral("Cash Negative")});
    if (warning.isEmpty())
        return std::nullopt;
    int tab = int(data::NumOrZero(warning.value(QStringLiteral("ON1"))));
    // A number out of range falls back to the first tab: a stored 9 shows tab 0, and the next move
    // stores 1.
    if (tab < 0 || tab > 7)
        tab = 0;
    return std::make_pair(warning.value(QStringLiteral("RowKey")), tab);
}

} // namespace

std::optional<int> tutorialTab()
{
    if (const auto stored = storedTutorialTab(data::CompanyDb()))
        return stored->second;
    return std::nullopt;
}

void moveTutorialTabOn(db::Database &company)
{
    // The remainder wraps the last tab to the first: (7 + 1) % 8 = 0. Without the row nothing is
    // written or created.
    if (const auto stored = storedTutorialTab(company))
        company.execute(QStringLiteral("UPDATE Warning SET ON1 = ? WHERE rowid = ?"),
                        {(stored->second + 1) % 8, stored->first});
}

std::optional<Helpline> readHelpline()
{
    const db::Recordset company = data::CompanyDb().query(
        QStringLiteral("SELECT InstalledBy, InstalledByMobile FROM Company"));
    if (company.isEmpty())
        return std::nullopt;
    Helpline h;
    // The test keeps a Null column apart from an empty text, which would count as a value.
    if (!company.isNull(QStringLiteral("InstalledBy")))
        h.installedBy = company.text(QStringLiteral("InstalledBy"));
    if (!company.isNull(QStringLiteral("InstalledByMobile")))
        h.installedByMobile = company.text(QStringLiteral("InstalledByMobile"));
    return h;
}

namespace {

QString count(const QString &sql)
{
    const QVariant v = data::CompanyDb().scalar(sql);
    // A Null result becomes an empty text, not "0"; the integer conversion keeps decimals out.
    return v.isNull() ? QString() : QString::number(qint64(db::variantNumber(v)));
}

} // namespace

std::optional<Installation> readInstallation()
{
    Installation i;
    i.accounts = count(QStringLiteral("SELECT Count(AccountID) FROM Account"));
    i.items = count(QStringLiteral("SELECT Count(ItemID) FROM Items"));
    i.vouchers = count(QStringLiteral("SELECT Count(VoucherID) FROM Voucher"));
    i.ledgers = count(QStringLiteral("SELECT Count(VoucherID) FROM Tran"));
    const db::Recordset company = data::CompanyDb().query(QStringLiteral(
        "SELECT CompanyName, Address, Address2, City, phone, Mobile, email, WebSite, GSTNo "
        "FROM Company ORDER BY rowid LIMIT 1"));
    // The counts already taken are dropped here, so a caller never gets them without the company's
    // details.
    if (company.isEmpty())
        return std::nullopt;
    const auto c = [&](const char *column) { return company.text(QLatin1String(column)); };
    i.companyName = c("CompanyName");
    i.address = c("Address");
    i.address2 = c("Address2");
    i.city = c("City");
    i.phone = c("phone");
    i.mobile = c("Mobile");
    i.email = c("email");
    i.webSite = c("WebSite");
    i.gstNo = c("GSTNo");
    return i;
}

} // namespace shell

/*
 * Decides from fixed tables and the rights of a user's position what the ribbon offers and which
 * hidden menu items are enabled. ribbonPlan filters the tables into a plan, and commandAllowed
 * applies the same rows to a single command id, so a change to a row alters both. openMenuStates
 * and closedMenuStates give the item states with and without a company open. Nothing here touches
 * a window: the functions return plain values for the caller to apply, and rights are read through
 * data::isAllowed.
 */
#include "shell/RibbonContent.h"

#include "data/Lookups.h"
#include "shell/Commands.h"

namespace shell {

namespace {

// When a category or button is shown: always, by the View right of an entry, only for
// the position "SUPER USER" (exact, case-sensitive), or unless both transfer rights deny.
enum class When { Always, View, SuperUserOnly, StoreOrShop };

// The tab field must match an id in kTabs. The texts of this table and of kButtons are converted
// as Latin-1, so characters outside that set would come out wrong.
struct CategoryDef
{
    const char *id, *tab, *caption;
    bool dialogButton;
    When when;
};

// The category field refers to an id in kCategories. Button ids and category ids are separate
// sets: "21" is both the Customers button and the Receipts category. A View row needs an entry,
// because shown() turns it into the name to look up; the other rules ignore it, so those rows
// leave it null.
struct ButtonDef
{
    const char *id, *category, *caption;
    int picture;
    const char *toolTip;
    When when;
    const char *entry;
};

const RibbonTab kTabs[] = {{QStringLiteral("2"), QStringLiteral("Masters")},
                           {QStringLiteral("5"), QStringLiteral("Settings")}};

const CategoryDef kCategories[] = {
    {"5", "2", "Customers", true, When::Always},
    {"6", "2", "Items && Rates", false, When::Always},
    {"8", "2", "Orders", false, When::Always},
    {"21", "2", "Receipts", false, When::Always},
    {"7", "5", "Configuration", false, When::Always},
    {"12", "5", "Move Orders", false, When::StoreOrShop},
    {"11", "5", "Registers", false, When::Always},
    {"10", "5", "Users", false, When::Always},
};

// The order of rows is the order of the buttons in the plan. Ids must stay unique, since
// commandAllowed judges a command by the first row that matches.
const ButtonDef kButtons[] = {
    {"21", "5", "Customers", 16, "Create New Customer Account", When::Always, nullptr},
    {"25", "6", "Items", 26, "Create New Items", When::Always, nullptr},
    {"26", "6", "Job", 23, nullptr, When::Always, nullptr},
    {"31", "8", "Order", 6, nullptr, When::Always, nullptr},
    {"32", "8", "Delivery", 25, nullptr, When::Always, nullptr},
    {"303", "8", "Del. Book", 18, "List of all Deliveries", When::View, "Order Register"},
    {"41", "8", "Ord. List", 7, "List of all orders", When::View, "Order Register"},
    {"42", "8", "O.Register", 8, "Register of all Orders", When::View, "Order Register"},
    {"53", "8", "O.Details", 14, "Order with Job Details", When::View, "Order Register"},
    {"304", "8", "Pending", 34, "Pending", When::View, "Order Register"},
    {"301", "8", "Tax Report", 30, "Tax Details", When::View, "Order Register"},
    {"302", "8", "Ombrel", 11, "Ombrel", When::View, "Order Register"},
    {"34", "21", "Receipt", 31, nullptr, When::Always, nullptr},
    {"44", "21", "List", 15, "List of all receipts", When::View, "Bill Register"},
    {"54", "21", "Balances", 11, "Balance Report of all Customers", When::View, "Bill Register"},
    {"205", "21", "Bal. Detail", 22, "Date to Date Balance Details of all Customers", When::View,
     "Bill Register"},
    {"55", "21", "Statement", 33, "Customer Statement", When::View, "Bill Register"},
    {"51", "21", "Summary", 17, "Day End Closing Report", When::View, "Bill Register"},
    {"107", "21", "Verify", 18, "Verify Stock", When::View, "Bill Register"},
    {"27", "7", "Series", 26, "Create New Series", When::Always, nullptr},
    {"22", "7", "Category", 18, "Create New Customer Category", When::Always, nullptr},
    {"24", "7", "Delivery Mode", 14, nullptr, When::Always, nullptr},
    {"2", "7", "My Info", 30, "Basic Details about Company", When::View, "My Info"},
    {"3", "7", "Options", 34, "Software Settings", When::View, "Options"},
    {"108", "7", "SMS Template", 23, "Design an SMS as per your requirement", When::View,
     "SMS Templates"},
    {"101", "12", "To Store", 26, "Send Orders To Store", When::View, "To Store"},
    {"102", "12", "In Shop", 30, "Bring Orders to Shop", When::View, "To Shop"},
    {"103", "11", "Due Reg.", 18, "Orders Due Register", When::Always, nullptr},
    {"104", "11", "Deli. Reg.", 17, "Delivered Items Register", When::Always, nullptr},
    {"105", "11", "To Store Reg.", 14, "Orders Moved to store", When::Always, nullptr},
    {"106", "11", "In Shop Reg.", 12, "Order Bring Back to Shop and ready for delivery",
     When::Always, nullptr},
    {"6", "10", "Users", 27, "Create New Users", When::View, "User"},
    {"7", "10", "Profile", 24, "Assign Rights to users", When::SuperUserOnly, nullptr},
};

// The View rights of one position, each entry looked up once.
class Rights
{
public:
    explicit Rights(const QString &position) : m_position(position) {}
    // Refusals are cached as well as grants, so the seven buttons that depend on "Order Register"
    // cost one lookup. The cache lives as long as the object, and each function here makes its
    // own, so a changed right is seen at the next call.
    bool view(const QString &entry)
    {
        const auto it = m_cache.constFind(entry);
        if (it != m_cache.constEnd())
            return *it;
        const bool allowed = data::isAllowed(m_position, entry, QStringLiteral("View"));
        m_cache.insert(entry, allowed);
        return allowed;
    }
    bool shown(When when, const char *entry)
    {
        // There is no default case, so a compiler can warn when a new rule is left out; a value
        // outside the enum ends in false and stays hidden.
        switch (when) {
        case When::Always:
            return true;
        case When::View:
            return view(QLatin1String(entry));
        case When::SuperUserOnly:
            return m_position == SuperUser;
        case When::StoreOrShop:
            // Either right is enough. With only "To Shop" allowed, Move Orders appears with In
            // Shop and without To Store.
            return view(QStringLiteral("To Store")) || view(QStringLiteral("To Shop"));
        }
        return false;
    }

private:
    QString m_position;
    QHash<QString, bool> m_cache;
};

} // namespace

// Works in three passes: categories by right, then buttons within those categories, then the
// categories that have something to offer. The button pass needs the first list complete, because
// it looks up each button's category there.
RibbonPlan ribbonPlan(const QString &position)
{
    Rights rights(position);
    RibbonPlan plan;
    QList<RibbonCategory> categories;
    for (const CategoryDef &c : kCategories)
        if (rights.shown(c.when, nullptr))
            categories.append({QString::fromLatin1(c.id), QString::fromLatin1(c.tab),
                               QString::fromLatin1(c.caption), c.dialogButton});
    for (const ButtonDef &b : kButtons) {
        const QString category = QString::fromLatin1(b.category);
        const bool categoryShown =
            std::any_of(categories.cbegin(), categories.cend(),
                        [&](const RibbonCategory &c) { return c.id == category; });
        if (!categoryShown || !rights.shown(b.when, b.entry))
            continue;
        const QString id = QString::fromLatin1(b.id);
        // A command that is not available is left out whatever the rights say.
        if (!commandAvailable(id))
            continue;
        plan.buttons.append({id, category, QString::fromLatin1(b.caption), b.picture,
                             b.toolTip ? QString::fromLatin1(b.toolTip) : QString()});
    }
    // A category stays unless every one of its buttons waits for a window nobody built.
    for (const RibbonCategory &c : std::as_const(categories)) {
        // This asks about availability only, not about rights, so a category can remain with no
        // buttons. A position without the "User" right that is not the super user still gets the
        // Users category, empty, as long as one of its two commands is available.
        const bool offered =
            std::any_of(std::begin(kButtons), std::end(kButtons), [&](const ButtonDef &b) {
                return QLatin1String(b.category) == c.id && commandAvailable(QLatin1String(b.id));
            });
        if (offered)
            plan.categories.append(c);
    }
    for (const RibbonTab &t : kTabs)
        plan.tabs.append(t);
    return plan;
}

// Reads the rights afresh, so the answer does not depend on what the ribbon showed when it was
// filled. An id without a row in kButtons has no rule here and gives true. Availability is not
// tested.
bool commandAllowed(const QString &id, const QString &position)
{
    for (const ButtonDef &b : kButtons) {
        if (QLatin1String(b.id) != id)
            continue;
        Rights rights(position);
        if (!rights.shown(b.when, b.entry))
            return false;
        // The button's own rule has passed by now; its category's rule must pass too, just as
        // ribbonPlan demands both.
        for (const CategoryDef &c : kCategories)
            if (QLatin1String(c.id) == QLatin1String(b.category))
                return rights.shown(c.when, nullptr);
    }
    return true;
}

// The first group holds the items for working without a company, which are turned off, and the
// second those that need one. The remaining items follow the View right of an entry, with one
// right often governing a whole group: "Account Reports" switches ten items together.
MenuStates openMenuStates(const QString &position)
{
    MenuStates states;
    auto &e = states.enabled;
    for (const char *name :
         {"mnuCreateCompany", "mnuOpen", "mnuBackup", "mnuRestore", "mnuRepair", "mnuDeleteCompany",
          "mnuChangeDatabasePath", "mnuChangeFinancialYear", "mnuExit"})
        e.insert(QLatin1String(name), false);
    for (const char *name :
         {"mnuCompanyInfo", "mnuClose", "mnuOptions", "mnuShowHomeScreen", "mnuVoucherNumbering",
          "mnuAdministration", "mnuTransaction", "mnuDisplay", "mnuUtilities", "mnuhelp"})
        e.insert(QLatin1String(name), true);
    Rights rights(position);
    e.insert(QStringLiteral("mnuUser"), rights.view(QStringLiteral("User")));
    const bool accountReports = rights.view(QStringLiteral("Account Reports"));
    for (const char *name : {"mnuBalanceSheet", "mnuProfitLoss", "mnuTradingAccount",
                             "mnuTrialBalance", "mnuDayBookViewer", "mnuLedger", "mnuCashViewer",
                             "mnuAccountBooks", "mnuOutstandingAnalysis", "mnuMonthlySummary"})
        e.insert(QLatin1String(name), accountReports);
    const bool inventoryReports = rights.view(QStringLiteral("Inventory Reports"));
    for (const char *name : {"mnuDailyTransactions", "mnuPartyDetails", "mnuPendencyReport",
                             "mnuPendencyReportOrderWise", "mnuDeliveryReportOrdeWise"})
        e.insert(QLatin1String(name), inventoryReports);
    e.insert(QStringLiteral("mnuOrderRegister"), rights.view(QStringLiteral("Order Register")));
    const bool billRegister = rights.view(QStringLiteral("Bill Register"));
    e.insert(QStringLiteral("mnuQuickBillRegister"), billRegister);
    e.insert(QStringLiteral("mnuBillRegister"), billRegister);
    // The profile item is shown or hidden rather than enabled or disabled, so it has its own flag
    // outside the map. The comparison is exact, as for the ribbon's Profile button.
    states.userProfileVisible = position == SuperUser;
    return states;
}

// Takes no position, since without a company no rights are looked up. Whole menus such as
// mnuTransaction are turned off by their own name, so the report items are not listed one by one.
QHash<QString, bool> closedMenuStates()
{
    QHash<QString, bool> e;
    for (const char *name : {"mnuCreateCompany", "mnuOpen", "mnuBackup", "mnuRestore", "mnuRepair",
                             "mnuChangeDatabasePath", "mnuChangeFinancialYear", "mnuExit"})
        e.insert(QLatin1String(name), true);
    for (const char *name :
         {"mnuCompanyInfo", "mnuClose", "mnuUser", "mnuOptions", "mnuVoucherNumbering",
          "mnuAdministration", "mnuTransaction", "mnuDisplay", "mnuUtilities", "mnuhelp"})
        e.insert(QLatin1String(name), false);
    return e;
}

} // namespace shell

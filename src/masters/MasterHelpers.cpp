#include "masters/MasterHelpers.h"

#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"

#include <QComboBox>

namespace masters {

void showChangeButtons(const QString &entry, QWidget *update, QWidget *remove)
{
    const QString modify =
        data::UserRight(data::CurrentUserPosition, entry, QStringLiteral("Modify")).toString();
    if (modify == QLatin1String("N"))
        update->setVisible(false);
    else if (modify == QLatin1String("Y"))
        update->setVisible(true);
    if (!data::isAllowed(data::CurrentUserPosition, entry, QStringLiteral("Delete")))
        remove->setVisible(false);
}

void refillAfterF3(QComboBox *list, const std::function<void()> &fill, bool &focusAgain)
{
    const qint64 chosen = list->currentIndex() >= 0 ? data::ComboSelectedId(list) : -1;
    fill();
    list->setCurrentIndex(chosen < 0 ? -1 : list->findData(chosen));
    if (focusAgain) {
        focusAgain = false;
        list->setFocus();
    }
}

} // namespace masters

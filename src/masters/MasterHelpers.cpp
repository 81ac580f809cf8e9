#include "masters/MasterHelpers.h"

#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"

#include <QComboBox>

namespace masters {

void showChangeButtons(const QString &entry, QWidget *update, QWidget *remove)
{
    // Shown unless the right is "N", as the rights stand when the master is opened.
    update->setVisible(data::isAllowed(data::CurrentUserPosition, entry, data::rights::Modify));
    remove->setVisible(data::isAllowed(data::CurrentUserPosition, entry, data::rights::Delete));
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

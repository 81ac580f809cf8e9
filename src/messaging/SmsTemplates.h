#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The SMS templates of the company: table ByProducts, one row per template of one of the six
// events (messaging::smsProcesses()). ON1 = 1 marks the event's default template, ON2 = 1 an
// enabled one; the senders take only enabled templates, the default first. Errors reach the
// caller as DbError.
namespace messaging {

struct SmsTemplateRow
{
    qint64 processId = 0;
    QString processName;
    QString text;           // OM1, empty when Null
    bool isDefault = false; // ON1 = 1
    bool enabled = false;   // ON2 = 1
};

// The templates of one event, the default first, then by ProcessID.
QList<SmsTemplateRow> processTemplates(const QString &process);
// The "Customer Master" templates as the address book lists them: enabled first, then the
// default, then by ProcessID.
QList<SmsTemplateRow> customerMasterTemplates();

// The text of an event's first enabled template (the default first, then the lowest
// ProcessID); empty when the event has none or that template's text is empty (a later one
// is not tried).
QString PickSmsTemplate(const QString &process);

// Each writes in one transaction, refused first inside it (data::checkRight, "No Rights") to
// the signed-in `position` whose right "View" on "SMS Templates", the templates' one right, is
// "N" as it stands then.
// Stores a template: a new one (id 0) under the largest ProcessID of the whole table + 1, read
// inside the transaction, disabled and not the default; an existing one gets its event and
// text. With `makeDefault` every template of the event loses the default and this one takes
// it. A template deleted meanwhile by another counter throws the no-current-record error 3021
// and nothing is stored. Returns the template's id.
qint64 saveSmsTemplate(const QString &position, qint64 processId, const QString &process,
                       const QString &text, bool makeDefault);
void deleteSmsTemplate(const QString &position, qint64 processId);
void setSmsTemplateEnabled(const QString &position, qint64 processId, bool enabled);

// The field names the editor offers for an event's placeholders, repeated names included;
// empty for an unknown event.
QStringList smsFieldNames(const QString &process);

} // namespace messaging

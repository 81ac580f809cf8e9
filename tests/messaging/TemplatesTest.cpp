/*
 * Checks the template store without a window: numbering, the default and enabled flags, the choice
 * of the text to send and the field names offered. Tests write through saveSmsTemplate,
 * setSmsTemplateEnabled and deleteSmsTemplate, or through plain SQL for states those calls would
 * not produce, then read back with processTemplates and PickSmsTemplate. The flags matter
 * together: the default is tried first if it is enabled, otherwise the enabled template with the
 * lowest id is taken.
 */
#include "MessagingFixture.h"

#include "messaging/SmsGateway.h"
#include "messaging/SmsTemplates.h"

using namespace messaging;

namespace {

class Templates : public MessagingFixture
{
protected:
    // ProcessID, ON1 and ON2 of every row of an event, by ProcessID.
    QStringList flags(const QString &process)
    {
        QStringList out;
        for (const SmsTemplateRow &r : processTemplates(process))
            out << QStringLiteral("%1:%2%3")
                       .arg(r.processId)
                       .arg(int(r.isDefault))
                       .arg(int(r.enabled));
        // Makes the result independent of the order in which processTemplates gives the rows. The
        // sort is by text, which matches the order of the ids while they have the same number of
        // digits.
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(Templates, NewTemplatesAreNumberedOverTheWholeTableAndStartDisabled)
{
    // Id 0 asks for a new template, and the return value is the number it was given.
    EXPECT_EQ(saveSmsTemplate(test::FullRights, 0, process::OrderBooking,
                              QStringLiteral("Hi {Customer Name}"), false),
              1);
    exec(QStringLiteral("DELETE FROM ByProducts"));
    // Neither row belongs to Order Booking and there is a gap after 3. The next number is still
    // the highest in the table plus one, 7 + 1 = 8.
    exec(QStringLiteral("INSERT INTO ByProducts (ProcessID, ProcessName, OM1) VALUES "
                        "(3, 'Delivery', 'a'), (7, 'Cash Receipt', 'b')"));
    // A new template asked to be the default is not: it is new.
    const qint64 id = saveSmsTemplate(test::FullRights, 0, process::OrderBooking,
                                      QStringLiteral("नमस्ते 🙂"), false);
    EXPECT_EQ(id, 8);
    const QList<SmsTemplateRow> rows = processTemplates(process::OrderBooking);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text, QStringLiteral("नमस्ते 🙂"));
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_FALSE(rows[0].isDefault);
}

TEST_F(Templates, TheDefaultIsOnePerEventAndTheSendersTakeTheFirstEnabled)
{
    const qint64 a = addTemplate(process::Delivery, QStringLiteral("A"), true, true);
    const qint64 b = addTemplate(process::Delivery, QStringLiteral("B"), true);
    const qint64 c = addTemplate(process::Delivery, QStringLiteral("C"), false);
    const qint64 other = addTemplate(process::CashReceipt, QStringLiteral("R"), true, true);
    EXPECT_EQ(PickSmsTemplate(process::Delivery), QStringLiteral("A"));

    // Moves the default from A to B: A goes from 11 to 01 and B from 01 to 11. The enabled flags
    // stay, and so does the default of the other event.
    saveSmsTemplate(test::FullRights, b, process::Delivery, QStringLiteral("B2"), true);
    EXPECT_EQ(flags(process::Delivery),
              (QStringList{QStringLiteral("%1:01").arg(a), QStringLiteral("%1:11").arg(b),
                           QStringLiteral("%1:00").arg(c)}));
    EXPECT_EQ(flags(process::CashReceipt), QStringList{QStringLiteral("%1:11").arg(other)});
    EXPECT_EQ(PickSmsTemplate(process::Delivery), QStringLiteral("B2"));

    // A default that is disabled is passed over for the first enabled one.
    saveSmsTemplate(test::FullRights, c, process::Delivery, QStringLiteral("C"), true);
    EXPECT_EQ(PickSmsTemplate(process::Delivery), QStringLiteral("A"));
    // The first enabled one with an empty text gives no message; a later one is not tried.
    setSmsTemplateEnabled(test::FullRights, c, true);
    // The false does not take the default away from C. C is therefore still first, and its empty
    // text is the answer; had it lost the default, A would have been picked.
    saveSmsTemplate(test::FullRights, c, process::Delivery, QString(), false);
    EXPECT_EQ(PickSmsTemplate(process::Delivery), QString());
    deleteSmsTemplate(test::FullRights, c);
    EXPECT_EQ(PickSmsTemplate(process::Delivery), QStringLiteral("A")); // lowest id first
    // An event without templates gives the same empty result as an empty text, so a caller cannot
    // tell the two apart by the value.
    EXPECT_EQ(PickSmsTemplate(process::BringToShop), QString());
}

TEST_F(Templates, ATemplateDeletedMeanwhileIsNotStoredAgain)
{
    const qint64 id = addTemplate(process::SendToStore, QStringLiteral("old"), true, true);
    // Deleted with plain SQL, as another user would do it, while the test keeps the old id.
    exec(QStringLiteral("DELETE FROM ByProducts WHERE ProcessID = ?"), {id});
    try {
        saveSmsTemplate(test::FullRights, id, process::SendToStore, QStringLiteral("new"), true);
        // Reached only when the save throws nothing; the count below then shows that no row was
        // inserted in its place.
        ADD_FAILURE() << "saved a deleted template";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), db::err::NoCurrentRecord);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ByProducts")).toInt(), 0);
}

TEST_F(Templates, EachEventOffersTheFieldsItsFillerKnows)
{
    // The counts are of entries, not of distinct names. An unknown event gives an empty list
    // rather than an error.
    const struct
    {
        QString process;
        int count;
        QStringList some;
    } cases[] = {
        {process::CustomerMaster, 23, {"Customer Name", "Remarks", "Current Time"}},
        {process::OrderBooking, 41, {"Discount %", "No. of Items", "Opening Balance"}},
        {process::SendToStore, 41, {"Delivery Dt."}},
        {process::Delivery, 47, {"Discount Given", "Delivered To", "Order Date", "Mobile No."}},
        {process::CashReceipt, 11, {"Party Name", "Discount", "Receipt No."}},
        {QStringLiteral("Something Else"), 0, {}},
    };
    for (const auto &c : cases) {
        const QStringList names = smsFieldNames(c.process);
        EXPECT_EQ(names.size(), c.count) << c.process.toStdString();
        for (const QString &n : c.some)
            EXPECT_TRUE(names.contains(n)) << n.toStdString();
    }
    // contains() compares whole names, so "Order Date" and "Discount Given", which Delivery does
    // offer, do not count as "Date" or "Discount".
    EXPECT_FALSE(smsFieldNames(process::Delivery).contains(QStringLiteral("Date")));
    EXPECT_FALSE(smsFieldNames(process::Delivery).contains(QStringLiteral("Discount")));
    // Both entries are part of the 41 above, so dropping the repeated name would change the count.
    EXPECT_EQ(smsFieldNames(process::OrderBooking).count(QStringLiteral("Remarks")), 2);
}

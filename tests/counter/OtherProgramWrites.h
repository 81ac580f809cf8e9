#pragma once

#include "platform/db/Database.h"
#include "support/SelfProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace test {

// Another program on the same company file, writing as it pleases: a process of its own (the
// kept lists' walk's role), started at its first write and kept until finished.
class OtherProgramWrites
{
public:
    void write(const QString &appFolder, const QString &dataPath, const QString &sql,
               const db::Params &params = {})
    {
        if (!m_other)
            m_other.emplace(QStringLiteral("KeptListsOtherProgram.Run"),
                            SelfProcess::companyEnvironment(appFolder, dataPath));
        m_other->send(QString::fromUtf8(
            QJsonDocument(
                QJsonObject{{QStringLiteral("sql"), sql},
                            {QStringLiteral("params"), QJsonArray::fromVariantList(params)}})
                .toJson(QJsonDocument::Compact)));
        EXPECT_EQ(m_other->waitFor(QStringLiteral("written")), QStringLiteral("ok"))
            << qPrintable(sql);
    }

    // Ends the other program, if one was started; the next write starts another.
    void finish()
    {
        if (m_other)
            EXPECT_TRUE(m_other->finish());
        m_other.reset();
    }

private:
    std::optional<SelfProcess> m_other;
};

} // namespace test

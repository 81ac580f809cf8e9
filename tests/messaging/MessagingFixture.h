#pragma once

#include "DeliveryFixture.h"
#include "support/HttpServer.h"
#include "support/QtPrint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A company whose SMS gateway command points at a server on 127.0.0.1, which also stands in
// for the vendor's services (the web host of the settings file). Besides the delivery
// tests' three customers: Zoya (4), whose name and city hold "&", "#", "?", "+", Devanagari
// and an emoji and who has only a Phone, and Nobody (5), who has no number at all.
class MessagingFixture : public test::DeliveryFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The gateway command's first part (with the provider's login), as configured.
    QString part1() const;
    static constexpr const char *Part2 = "&text=";
    static constexpr const char *Part3 = "&route=2";

    qint64 addTemplate(const QString &process, const QString &text, bool enabled = true,
                       bool isDefault = false);
    // The rows of a table of the SMS database: m1, m2, m3, m4, n1 as text.
    QList<QStringList> smsRows(const QString &table);
    void addSmsRow(const QString &table, const QString &m1, const QString &m3,
                   const QVariant &n1 = QVariant());

    // The gateway's requests: their paths with the query, as they arrived.
    QList<QByteArray> gatewayPaths() const;

    test::HttpServer server;
    // What the gateway answers; "OK <n>" with the request's number by default.
    std::function<test::HttpServer::Response(const test::HttpServer::Request &)> reply;
};

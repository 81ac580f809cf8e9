#include "support/DialogScript.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace test {

DialogScript::DialogScript()
{
    ui::setResponder([this](const ui::Dialog &d) {
        shown.append(d);
        if (boxesTakeFocus && d.kind == ui::Dialog::Kind::Message)
            showAsWindow(d.text);
        if (whileOpen)
            whileOpen(d);
        if (!m_replies.isEmpty())
            return m_replies.dequeue();
        ui::Reply r;
        r.answer = defaultAnswer;
        r.accepted = d.kind == ui::Dialog::Kind::Message;
        return r;
    });
}

DialogScript::~DialogScript()
{
    installDefault();
}

void DialogScript::showAsWindow(const QString &text)
{
    const QPointer<QWidget> before = QApplication::activeWindow();
    QLabel box(text);
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.hide();
    if (before) {
        QApplication::setActiveWindow(before);
        EXPECT_TRUE(QTest::qWaitForWindowActive(before));
    }
}

void DialogScript::answer(ui::Answer a)
{
    ui::Reply r;
    r.answer = a;
    m_replies.enqueue(r);
}

void DialogScript::answerText(const QString &text)
{
    ui::Reply r;
    r.text = text;
    r.accepted = true;
    m_replies.enqueue(r);
}

void DialogScript::cancel()
{
    ui::Reply r;
    r.answer = ui::Answer::Cancel;
    r.accepted = false;
    m_replies.enqueue(r);
}

QStringList DialogScript::texts() const
{
    QStringList t;
    for (const ui::Dialog &d : shown)
        t << d.text;
    return t;
}

void DialogScript::installDefault()
{
    ui::setResponder([](const ui::Dialog &d) {
        ADD_FAILURE() << "unexpected dialog \"" << d.title.toStdString()
                      << "\": " << d.text.toStdString();
        ui::Reply r;
        r.answer = ui::Answer::Cancel;
        r.accepted = false;
        return r;
    });
}

} // namespace test

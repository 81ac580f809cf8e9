#pragma once

#include "data/Databases.h"
#include "data/Globals.h"
#include "support/AppFixture.h"
#include "support/DialogScript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

// A fresh company, signed in as its administrator, with every dialog answered by `dialogs`.
class AdminTest : public test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        signIn(QStringLiteral("SUPER USER"));
    }

    test::DialogScript dialogs;
};

// A window made the way the program makes it (deleted when closed), shown offscreen.
template <class W> class Window
{
public:
    Window() : m_w(new W) { m_w->show(); }
    ~Window() { delete m_w.data(); }
    W *operator->() const { return m_w.data(); }
    W *get() const { return m_w.data(); }
    // True once the window has been closed and deleted.
    bool closed() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_w.isNull();
    }

private:
    QPointer<W> m_w;
};

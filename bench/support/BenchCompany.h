#pragma once

#include "data/Globals.h"
#include "support/TestApp.h"

#include <QFileInfo>

// A temporary application folder laid out as the tests lay theirs out, with one company,
// "Data 1", made from the built template; DataPath points at it. Nothing is opened yet.
class BenchCompany
{
public:
    BenchCompany()
    {
        const QString file = m_app.copyTemplateTo(m_app.path(QStringLiteral("Data 1")));
        data::DataPath = QFileInfo(file).path();
    }

private:
    test::TestApp m_app;
};

#pragma once

#include <QString>

// Start-up of the returns program from the hand-over row that Lorvane writes into
// Printing4 of the company list just before it starts us.
namespace gstreturns {

inline const QString DatabasePathNotFound =
    QStringLiteral("Database Path is not found. Run this exe file from ERP software itself. ");

inline const QString NotUpgradedYet =
    QStringLiteral("Open this company in Lorvane once, then start Ombrel from there.");

struct StartUpResult
{
    bool opened = false;
    QString title;   // "Company = <name> @ <folder>", empty without a Company row
    QString message; // the box to show when nothing was opened (empty: none)
};

// Opens the company list, takes the folder of the first hand-over row and clears the row
// (the hand-over is one-time), sets DataPath and opens the company database there. Without
// a row, with an empty folder or a folder without a company database, nothing is opened and
// `message` is the not-found text. A company file this version's upgrade has not seen yet is
// closed again, with NotUpgradedYet as `message` (the returns read its new columns and
// indexes).
StartUpResult takeHandOver();

// The main window's title for the open company.
QString companyTitle();

} // namespace gstreturns

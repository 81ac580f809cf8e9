-- SMS database, in the application folder and shared by every company.
-- All seven tables have one shape: m1 the full gateway request, m2 the gateway reply,
-- m3 the number or numbers (comma-separated), m4 the message text, n1 the handled mark
-- (0 = not yet), FromDate the date sent and ToDate the time of day sent, as ISO text.

-- Queue of the outside sender program, one row per personalised message. n1 = 1 once handled.
CREATE TABLE Printing (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

-- Log of sent messages: it only grows.
CREATE TABLE Printing1 (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

-- The last delivery message.
CREATE TABLE Printing2 (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

-- Outbox of Send to Store.
CREATE TABLE Printing3 (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

-- Outbox of Bring To Shop.
CREATE TABLE Printing4 (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

-- The last booking message.
CREATE TABLE Printing5 (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

-- Outbox of the receipt message.
CREATE TABLE Printing6 (
    m1 TEXT,
    m2 TEXT,
    m3 TEXT,
    m4 TEXT,
    n1 REAL DEFAULT 0,
    FromDate TEXT,
    ToDate TEXT
);

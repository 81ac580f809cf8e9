-- The company database continued (company.sql comes first): the masters, the company and its
-- settings, users and rights, the keys never given twice, the rows every file is shipped with,
-- and the indexes of the shared queries.

-- ---------------------------------------------------------------- masters

-- Customers and ledger accounts.
CREATE TABLE Account (
    AccountID INTEGER PRIMARY KEY,
    AccountName TEXT,
    OpBal REAL DEFAULT 0,
    DC TEXT,
    Address TEXT,
    Address2 TEXT,
    Area TEXT,
    City TEXT,
    State TEXT,
    Phone TEXT,
    Mobile1 TEXT,
    Mobile2 TEXT,
    Email TEXT,
    Remarks TEXT,
    Reference TEXT,
    Occupation TEXT,
    ITPAN TEXT,
    DOB TEXT,
    DOA TEXT,
    -- 0 = no category: a Null would drop the customer from the category query
    CategoryID INTEGER DEFAULT 0,
    CategoryName TEXT,
    DeliveryModeID INTEGER DEFAULT 0,
    DeliveryModeName TEXT,
    Tag TEXT,
    -- neither customer window writes the group, so new customers land in Sundry Debtors
    AccountsGroupID INTEGER DEFAULT 16,
    AccountsGroupName TEXT DEFAULT 'Sundry Debtors',
    TINNo TEXT,
    CSTNo TEXT,
    TDSCategoryID INTEGER DEFAULT 0,
    PayeeID INTEGER DEFAULT 0,
    HalfYearlyDR REAL DEFAULT 0,
    AnnualDR REAL DEFAULT 0,
    TDSCategoryName TEXT,
    PayeeName TEXT,
    -- GSTIN, Aadhaar number, GST state code, GST class (added to older files by the upgrade)
    OT21 TEXT,
    OT22 TEXT,
    OT23 TEXT,
    PartyType TEXT
);
-- customers are searched by the start of the name or a number: NOCASE lets a LIKE prefix search use these
CREATE INDEX IF NOT EXISTS ix_Account_AccountName ON Account (AccountName COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ix_Account_Phone ON Account (Phone COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ix_Account_Mobile1 ON Account (Mobile1 COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ix_Account_Mobile2 ON Account (Mobile2 COLLATE NOCASE);

-- the receipt windows list the customers by name as the engine sorts it, a name's customers
-- in the order they were created, read from this index alone
CREATE INDEX IF NOT EXISTS ix_Account_NameList ON Account (AccountName, AccountID, City, Mobile1);

-- How often each list a window keeps was changed (Account: a customer added, removed, renamed,
-- moved to another city or given another mobile number, as the receipt windows list them): a
-- window keeps what it read while its count stays. Kept by the triggers below.
-- Not a table of the older files: the upgrade adds it.
CREATE TABLE ListChanges (
    List TEXT PRIMARY KEY,
    Changes INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO ListChanges (List, Changes) VALUES ('Account', 0);
-- Which customers each of the latest changes of 'Account' touched (a customer's key before and
-- after it, where the key changed), so a window that kept the customers reads again only those.
-- The oldest are dropped as changes come: a window that kept its list from before them reads
-- every customer again. Older files gain it by the upgrade.
CREATE TABLE ListChangedAccounts (
    Changes INTEGER NOT NULL,
    AccountID INTEGER NOT NULL,
    PRIMARY KEY (Changes, AccountID)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS tr_ListChanges_AccountCame AFTER INSERT ON Account
BEGIN
    UPDATE ListChanges SET Changes = Changes + 1 WHERE List = 'Account';
    INSERT OR IGNORE INTO ListChangedAccounts (Changes, AccountID)
        SELECT Changes, NEW.AccountID FROM ListChanges WHERE List = 'Account';
    DELETE FROM ListChangedAccounts
        WHERE Changes <= (SELECT Changes FROM ListChanges WHERE List = 'Account') - 1000;
END;
CREATE TRIGGER IF NOT EXISTS tr_ListChanges_AccountWent AFTER DELETE ON Account
BEGIN
    UPDATE ListChanges SET Changes = Changes + 1 WHERE List = 'Account';
    INSERT OR IGNORE INTO ListChangedAccounts (Changes, AccountID)
        SELECT Changes, OLD.AccountID FROM ListChanges WHERE List = 'Account';
    DELETE FROM ListChangedAccounts
        WHERE Changes <= (SELECT Changes FROM ListChanges WHERE List = 'Account') - 1000;
END;
CREATE TRIGGER IF NOT EXISTS tr_ListChanges_AccountChanged AFTER UPDATE OF AccountID,
    AccountName, City, Mobile1 ON Account
    WHEN OLD.AccountID IS NOT NEW.AccountID OR OLD.AccountName IS NOT NEW.AccountName
        OR OLD.City IS NOT NEW.City OR OLD.Mobile1 IS NOT NEW.Mobile1
BEGIN
    UPDATE ListChanges SET Changes = Changes + 1 WHERE List = 'Account';
    INSERT OR IGNORE INTO ListChangedAccounts (Changes, AccountID)
        SELECT Changes, OLD.AccountID FROM ListChanges WHERE List = 'Account'
        UNION ALL SELECT Changes, NEW.AccountID FROM ListChanges WHERE List = 'Account';
    DELETE FROM ListChangedAccounts
        WHERE Changes <= (SELECT Changes FROM ListChanges WHERE List = 'Account') - 1000;
END;
-- The long narrations of the receipts ('LongNarration'): a receipt's narration written, changed or
-- gone. The combined receipt keeps the list it read while this stays. Older files with the
-- table gain the row and its triggers by the upgrade.
INSERT INTO ListChanges (List, Changes) VALUES ('LongNarration', 0);
CREATE TRIGGER IF NOT EXISTS tr_ListChanges_NarrationCame AFTER INSERT ON Voucher
    WHEN NEW.TransactionType IN ('Receipt', 'My Receipt') AND NEW.LongNarration > ''
BEGIN
    UPDATE ListChanges SET Changes = Changes + 1 WHERE List = 'LongNarration';
END;
CREATE TRIGGER IF NOT EXISTS tr_ListChanges_NarrationWent AFTER DELETE ON Voucher
    WHEN OLD.TransactionType IN ('Receipt', 'My Receipt') AND OLD.LongNarration > ''
BEGIN
    UPDATE ListChanges SET Changes = Changes + 1 WHERE List = 'LongNarration';
END;
CREATE TRIGGER IF NOT EXISTS tr_ListChanges_NarrationChanged AFTER UPDATE OF TransactionType,
    LongNarration ON Voucher
    WHEN (OLD.TransactionType IS NOT NEW.TransactionType
            OR OLD.LongNarration IS NOT NEW.LongNarration)
        AND ((OLD.TransactionType IN ('Receipt', 'My Receipt') AND OLD.LongNarration > '')
            OR (NEW.TransactionType IN ('Receipt', 'My Receipt') AND NEW.LongNarration > ''))
BEGIN
    UPDATE ListChanges SET Changes = Changes + 1 WHERE List = 'LongNarration';
END;

-- The tree of account groups, by UnderGroupID (0 = a primary group).
CREATE TABLE AccountsGroup (
    AccountsGroupID INTEGER PRIMARY KEY,
    AccountsGroupName TEXT,
    UnderGroupID INTEGER DEFAULT 0
);

-- Customer categories with their bill discount.
CREATE TABLE Category (
    CategoryID INTEGER PRIMARY KEY,
    CategoryName TEXT,
    DiscountRate REAL DEFAULT 0
);

CREATE TABLE DeliveryMode (
    DeliveryModeID INTEGER PRIMARY KEY,
    DeliveryModeName TEXT
);

-- Garment items.
CREATE TABLE Items (
    ItemID INTEGER PRIMARY KEY,
    ItemName TEXT,
    ItemShortName TEXT,
    NoOfTags REAL DEFAULT 0,
    OT1 TEXT,
    VatSlabID INTEGER DEFAULT 0
);

-- Jobs with their GST rates: ON1 SGST %, ON2 CGST %, ON3 IGST %, ON4 additional tax %.
CREATE TABLE Job (
    JobID INTEGER PRIMARY KEY,
    JobName TEXT,
    JobShortName TEXT,
    OT1 TEXT,
    OT3 TEXT,
    ON1 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0,
    ON3 REAL DEFAULT 0,
    ON4 REAL DEFAULT 0
);

-- The rate card: one row per item and job. The item master rewrites an item card
-- whole and keeps the JobRateID values, so they are not a primary key.
CREATE TABLE JobRate (
    JobRateID INTEGER DEFAULT 0,
    ItemID INTEGER DEFAULT 0,
    ItemName TEXT,
    ItemShortName TEXT,
    NoOfTags REAL DEFAULT 0,
    JobID INTEGER DEFAULT 0,
    JobName TEXT,
    JobShortName TEXT,
    Rate REAL DEFAULT 0,
    DefaultJob TEXT
);
CREATE INDEX IF NOT EXISTS ix_JobRate_ItemID ON JobRate (ItemID);
CREATE INDEX IF NOT EXISTS ix_JobRate_JobID ON JobRate (JobID);

-- Order series.
CREATE TABLE Series (
    SeriesID INTEGER PRIMARY KEY,
    SeriesName TEXT
);

-- Tax treatment of a kind of purchase. Unregistered dealers are marked in both
-- TaxationType and TransactionType, because readers test one or the other.
CREATE TABLE PurchaseType (
    PurchaseTypeID INTEGER PRIMARY KEY,
    Region TEXT,
    TaxationType TEXT,
    TransactionType TEXT,
    TypeOfCentralTransaction TEXT,
    InputTaxCredit TEXT
);

-- The documents whose tax lines may carry a wrong return class: every write that can change
-- a line's class marks the line's document (0 for lines of none), and the returns class the
-- marked documents' lines and clear their marks in one transaction. A class depends on the
-- line's own columns, the booklet number of its document and its purchase type.
CREATE TABLE VatClassDue (
    VoucherID INTEGER PRIMARY KEY
);
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_LineCame AFTER INSERT ON VAT
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) VALUES (coalesce(NEW.VoucherID, 0));
END;
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_LineChanged AFTER UPDATE OF VoucherID,
    TransactionType, TaxationType, Region, InputTaxCredit, PurchaseTypeID, TaxSystem,
    TotalAmount, OT11, OT12 ON VAT
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) VALUES (coalesce(NEW.VoucherID, 0));
END;
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_BookletCame AFTER INSERT ON Voucher
    WHEN coalesce(NEW.BookletNo, '') <> ''
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT NEW.VoucherID
        WHERE EXISTS (SELECT 1 FROM VAT WHERE VoucherID = NEW.VoucherID);
END;
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_BookletWent AFTER DELETE ON Voucher
    WHEN coalesce(OLD.BookletNo, '') <> ''
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT OLD.VoucherID
        WHERE EXISTS (SELECT 1 FROM VAT WHERE VoucherID = OLD.VoucherID);
END;
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_BookletChanged AFTER UPDATE OF VoucherID, BookletNo
    ON Voucher WHEN OLD.VoucherID IS NOT NEW.VoucherID
        OR (coalesce(OLD.BookletNo, '') = '') <> (coalesce(NEW.BookletNo, '') = '')
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT OLD.VoucherID
        WHERE EXISTS (SELECT 1 FROM VAT WHERE VoucherID = OLD.VoucherID);
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT NEW.VoucherID
        WHERE EXISTS (SELECT 1 FROM VAT WHERE VoucherID = NEW.VoucherID);
END;
-- Only purchase lines take a class from their purchase type.
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_TypeCame AFTER INSERT ON PurchaseType
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT coalesce(VoucherID, 0) FROM VAT
        WHERE TransactionType = 'Purchase' AND PurchaseTypeID = NEW.PurchaseTypeID;
END;
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_TypeWent AFTER DELETE ON PurchaseType
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT coalesce(VoucherID, 0) FROM VAT
        WHERE TransactionType = 'Purchase' AND PurchaseTypeID = OLD.PurchaseTypeID;
END;
CREATE TRIGGER IF NOT EXISTS tr_VatClassDue_TypeChanged AFTER UPDATE OF PurchaseTypeID, Region,
    TaxationType ON PurchaseType
BEGIN
    INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT coalesce(VoucherID, 0) FROM VAT
        WHERE TransactionType = 'Purchase'
        AND PurchaseTypeID IN (OLD.PurchaseTypeID, NEW.PurchaseTypeID);
END;

-- The highest GST bill number of each day (the number as the next number reads it, with the
-- text of a bill that carries it), so that the next number since a restart date reads the
-- days from that date on instead of the bills. Only dated bills with a number have a day.
-- The triggers keep it inside whatever transaction adds, deletes, re-dates or renumbers a
-- bill; a day whose top bill goes or changes is read again from its bills.
-- Not a table of the older files: the upgrade adds it and fills it from their bills.
CREATE TABLE GstBillDays (
    Date TEXT PRIMARY KEY,
    Number REAL NOT NULL,
    BillNo TEXT NOT NULL
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS tr_GstBillDays_Came AFTER INSERT ON Voucher
    WHEN NEW.TransactionType = 'Sale' AND NEW.TaxSystem = 'GST' AND NEW.Date IS NOT NULL
        AND NEW.PurchaseBillNo IS NOT NULL
BEGIN
    INSERT INTO GstBillDays (Date, Number, BillNo)
        SELECT NEW.Date, CAST(NEW.PurchaseBillNo AS REAL), NEW.PurchaseBillNo
        WHERE NOT EXISTS (SELECT 1 FROM GstBillDays WHERE Date = NEW.Date);
    UPDATE GstBillDays SET Number = CAST(NEW.PurchaseBillNo AS REAL), BillNo = NEW.PurchaseBillNo
        WHERE Date = NEW.Date AND Number < CAST(NEW.PurchaseBillNo AS REAL);
END;
CREATE TRIGGER IF NOT EXISTS tr_GstBillDays_Went AFTER DELETE ON Voucher
    WHEN OLD.TransactionType = 'Sale' AND OLD.TaxSystem = 'GST' AND OLD.Date IS NOT NULL
        AND OLD.PurchaseBillNo IS NOT NULL
BEGIN
    DELETE FROM GstBillDays
        WHERE Date = OLD.Date AND Number <= CAST(OLD.PurchaseBillNo AS REAL);
    INSERT INTO GstBillDays (Date, Number, BillNo)
        SELECT Date, CAST(PurchaseBillNo AS REAL), PurchaseBillNo FROM Voucher
        WHERE TransactionType = 'Sale' AND +TaxSystem = 'GST' AND Date = OLD.Date
            AND PurchaseBillNo IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM GstBillDays WHERE Date = OLD.Date)
        ORDER BY CAST(PurchaseBillNo AS REAL) DESC LIMIT 1;
END;
CREATE TRIGGER IF NOT EXISTS tr_GstBillDays_Changed AFTER UPDATE OF TransactionType, TaxSystem,
    Date, PurchaseBillNo ON Voucher
    WHEN (OLD.TransactionType IS NOT NEW.TransactionType OR OLD.TaxSystem IS NOT NEW.TaxSystem
            OR OLD.Date IS NOT NEW.Date OR OLD.PurchaseBillNo IS NOT NEW.PurchaseBillNo)
        AND ((OLD.TransactionType = 'Sale' AND OLD.TaxSystem = 'GST')
            OR (NEW.TransactionType = 'Sale' AND NEW.TaxSystem = 'GST'))
BEGIN
    -- the day the bill left (or where it changed), read again from its bills as they now stand
    DELETE FROM GstBillDays
        WHERE OLD.TransactionType = 'Sale' AND OLD.TaxSystem = 'GST' AND Date = OLD.Date
            AND Number <= CAST(OLD.PurchaseBillNo AS REAL);
    INSERT INTO GstBillDays (Date, Number, BillNo)
        SELECT Date, CAST(PurchaseBillNo AS REAL), PurchaseBillNo FROM Voucher
        WHERE OLD.TransactionType = 'Sale' AND OLD.TaxSystem = 'GST'
            AND TransactionType = 'Sale' AND +TaxSystem = 'GST' AND Date = OLD.Date
            AND PurchaseBillNo IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM GstBillDays WHERE Date = OLD.Date)
        ORDER BY CAST(PurchaseBillNo AS REAL) DESC LIMIT 1;
    -- the day it came to
    INSERT INTO GstBillDays (Date, Number, BillNo)
        SELECT NEW.Date, CAST(NEW.PurchaseBillNo AS REAL), NEW.PurchaseBillNo
        WHERE NEW.TransactionType = 'Sale' AND NEW.TaxSystem = 'GST' AND NEW.Date IS NOT NULL
            AND NEW.PurchaseBillNo IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM GstBillDays WHERE Date = NEW.Date);
    UPDATE GstBillDays SET Number = CAST(NEW.PurchaseBillNo AS REAL), BillNo = NEW.PurchaseBillNo
        WHERE NEW.TransactionType = 'Sale' AND NEW.TaxSystem = 'GST' AND Date = NEW.Date
            AND Number < CAST(NEW.PurchaseBillNo AS REAL);
END;

-- The highest of each year's days (a year is the first four characters of the date), so that
-- a restart date years back reads the days of its own year and a row for each later year,
-- not every day since. Kept by the triggers below from the days as the triggers above write
-- them; a year whose top day goes or falls is read again from its days.
-- Not a table of the older files: the upgrade adds it and fills it from the days.
CREATE TABLE GstBillYears (
    Year TEXT PRIMARY KEY,
    Number REAL NOT NULL,
    BillNo TEXT NOT NULL
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS tr_GstBillYears_Came AFTER INSERT ON GstBillDays
BEGIN
    INSERT INTO GstBillYears (Year, Number, BillNo)
        SELECT substr(NEW.Date, 1, 4), NEW.Number, NEW.BillNo
        WHERE NOT EXISTS (SELECT 1 FROM GstBillYears WHERE Year = substr(NEW.Date, 1, 4));
    UPDATE GstBillYears SET Number = NEW.Number, BillNo = NEW.BillNo
        WHERE Year = substr(NEW.Date, 1, 4) AND Number < NEW.Number;
END;
-- A day's top raised, as every bill numbered above the day's top does: the year is raised too.
CREATE TRIGGER IF NOT EXISTS tr_GstBillYears_Raised AFTER UPDATE ON GstBillDays
    WHEN NEW.Date IS OLD.Date AND NEW.Number >= OLD.Number
BEGIN
    UPDATE GstBillYears SET Number = NEW.Number, BillNo = NEW.BillNo
        WHERE Year = substr(NEW.Date, 1, 4) AND Number < NEW.Number;
END;
CREATE TRIGGER IF NOT EXISTS tr_GstBillYears_Went AFTER DELETE ON GstBillDays
BEGIN
    DELETE FROM GstBillYears WHERE Year = substr(OLD.Date, 1, 4) AND Number <= OLD.Number;
    INSERT INTO GstBillYears (Year, Number, BillNo)
        SELECT substr(Date, 1, 4), Number, BillNo FROM GstBillDays
        WHERE Date >= substr(OLD.Date, 1, 4)
            AND Date < substr(OLD.Date, 1, 3) || char(unicode(substr(OLD.Date, 4, 1)) + 1)
            AND substr(Date, 1, 4) = substr(OLD.Date, 1, 4)
            AND NOT EXISTS (SELECT 1 FROM GstBillYears WHERE Year = substr(OLD.Date, 1, 4))
        ORDER BY Number DESC LIMIT 1;
END;
-- A day lowered or re-dated (nothing the triggers above do, but the year stays right): the
-- year it left is read again, the year it came to raised.
CREATE TRIGGER IF NOT EXISTS tr_GstBillYears_Changed AFTER UPDATE ON GstBillDays
    WHEN NEW.Date IS NOT OLD.Date OR NEW.Number < OLD.Number
BEGIN
    DELETE FROM GstBillYears WHERE Year = substr(OLD.Date, 1, 4) AND Number <= OLD.Number;
    INSERT INTO GstBillYears (Year, Number, BillNo)
        SELECT substr(Date, 1, 4), Number, BillNo FROM GstBillDays
        WHERE Date >= substr(OLD.Date, 1, 4)
            AND Date < substr(OLD.Date, 1, 3) || char(unicode(substr(OLD.Date, 4, 1)) + 1)
            AND substr(Date, 1, 4) = substr(OLD.Date, 1, 4)
            AND NOT EXISTS (SELECT 1 FROM GstBillYears WHERE Year = substr(OLD.Date, 1, 4))
        ORDER BY Number DESC LIMIT 1;
    INSERT INTO GstBillYears (Year, Number, BillNo)
        SELECT substr(NEW.Date, 1, 4), NEW.Number, NEW.BillNo
        WHERE NOT EXISTS (SELECT 1 FROM GstBillYears WHERE Year = substr(NEW.Date, 1, 4));
    UPDATE GstBillYears SET Number = NEW.Number, BillNo = NEW.BillNo
        WHERE Year = substr(NEW.Date, 1, 4) AND Number < NEW.Number;
END;

-- Tax treatment of a kind of sale.
CREATE TABLE SaleType (
    SaleTypeID INTEGER PRIMARY KEY,
    Region TEXT,
    TaxationType TEXT,
    TypeOfCentralTransaction TEXT,
    InputTaxCredit TEXT
);

CREATE TABLE VATSlab (
    VATSlabID INTEGER PRIMARY KEY,
    TaxCategory TEXT
);

-- ---------------------------------------------------------------- company and settings

-- The company heading. Only the first row is used.
CREATE TABLE Company (
    CompanyName TEXT,
    DealsIn TEXT,
    Address TEXT,
    Address2 TEXT,
    City TEXT,
    phone TEXT,
    Mobile TEXT,
    email TEXT,
    WebSite TEXT,
    ITPAN TEXT,
    TINNo TEXT,
    CSTNo TEXT,
    DutyType TEXT,
    OT4 TEXT,
    DLNo1 TEXT,
    DLNo2 TEXT,
    SubName TEXT,
    Stockist TEXT,
    -- contact, state and GST details (added to older files by the upgrade).
    -- ISDCode holds the country name and Country the dialling code.
    ContactPerson TEXT,
    State TEXT,
    StateCode TEXT,
    GSTNo TEXT,
    Pincode TEXT,
    Distt TEXT,
    Area TEXT,
    InstalledBy TEXT,
    InstalledByMobile TEXT,
    ISDCode TEXT,
    Country TEXT,
    CountryIndex REAL DEFAULT 0,
    OM1 TEXT, OM2 TEXT, OM3 TEXT, OM4 TEXT, OM5 TEXT, OM6 TEXT, OM7 TEXT, OM8 TEXT, OM9 TEXT, OM10 TEXT,
    OM11 TEXT, OM12 TEXT, OM13 TEXT, OM14 TEXT, OM15 TEXT, OM16 TEXT, OM17 TEXT, OM18 TEXT, OM19 TEXT, OM20 TEXT,
    OM21 TEXT, OM22 TEXT, OM23 TEXT, OM24 TEXT, OM25 TEXT, OM26 TEXT, OM27 TEXT, OM28 TEXT, OM29 TEXT, OM30 TEXT,
    ON1 REAL DEFAULT 0, ON2 REAL DEFAULT 0, ON3 REAL DEFAULT 0, ON4 REAL DEFAULT 0, ON5 REAL DEFAULT 0,
    ON6 REAL DEFAULT 0, ON7 REAL DEFAULT 0, ON8 REAL DEFAULT 0, ON9 REAL DEFAULT 0, ON10 REAL DEFAULT 0,
    ON11 REAL DEFAULT 0, ON12 REAL DEFAULT 0, ON13 REAL DEFAULT 0, ON14 REAL DEFAULT 0, ON15 REAL DEFAULT 0,
    ON16 REAL DEFAULT 0, ON17 REAL DEFAULT 0, ON18 REAL DEFAULT 0, ON19 REAL DEFAULT 0, ON20 REAL DEFAULT 0
);

-- Only the first row is used.
CREATE TABLE FinancialYear (
    StartDate TEXT,
    EndDate TEXT
);

-- The one settings row of the company. ON = numbers, OT = text, OM = long text, OD1 = a date.
CREATE TABLE Options (
    ON1 REAL DEFAULT 0, ON2 REAL DEFAULT 0, ON3 REAL DEFAULT 0, ON4 REAL DEFAULT 0, ON5 REAL DEFAULT 0,
    ON6 REAL DEFAULT 0, ON7 REAL DEFAULT 0, ON8 REAL DEFAULT 0, ON9 REAL DEFAULT 0, ON10 REAL DEFAULT 0,
    ON11 REAL DEFAULT 0, ON12 REAL DEFAULT 0, ON13 REAL DEFAULT 0, ON14 REAL DEFAULT 0,
    OT1 TEXT, OT2 TEXT, OT3 TEXT, OT4 TEXT, OT5 TEXT, OT6 TEXT, OT7 TEXT, OT8 TEXT,
    OT9 TEXT, OT10 TEXT, OT11 TEXT, OT12 TEXT, OT13 TEXT, OT14 TEXT, OT15 TEXT, OT16 TEXT,
    OM1 TEXT,
    OM2 TEXT,
    OM3 TEXT,
    OM7 TEXT,
    OD1 TEXT,
    BillFooter1 TEXT,
    BillFooter2 TEXT,
    BillFooter3 TEXT,
    BillFooter4 TEXT,
    PrintCompanyName TEXT,
    AllowRestrictedEntries TEXT,
    MaintainBillingDetails TEXT,
    AskForBillPrinting TEXT,
    PartyLastPrice TEXT,
    ItemValuationPrice TEXT,
    ClosingStockValuation TEXT,
    PrintWhat TEXT
);

-- One row: the numbering scheme of each voucher kind.
CREATE TABLE VoucherNumbering (
    Purchase TEXT,
    Sale TEXT,
    PurchaseReturn TEXT,
    SaleReturn TEXT,
    Payment TEXT,
    Receipt TEXT,
    Journal TEXT,
    Contra TEXT,
    DebitNote TEXT,
    CreditNote TEXT,
    TDSDeduction TEXT,
    TDSChallan TEXT
);

-- ---------------------------------------------------------------- users and rights

CREATE TABLE Users (
    UserID INTEGER PRIMARY KEY,
    UserName TEXT,
    UserFullName TEXT,
    UserPosition TEXT,
    -- a salted hash, never the typed password
    Password TEXT
);

CREATE TABLE Position (
    PositionID INTEGER PRIMARY KEY,
    PositionName TEXT
);

-- Rights: one row per position and entry. Only "N" denies, so no defaults here.
CREATE TABLE UserProfile (
    Position TEXT,
    Entry TEXT,
    "Add" TEXT,
    Modify TEXT,
    "Delete" TEXT,
    View TEXT,
    Print TEXT
);
CREATE INDEX IF NOT EXISTS ix_UserProfile_Position_Entry ON UserProfile (Position, Entry);

-- One row per sign-in, kept when the user is deleted.
CREATE TABLE Login (
    LoginNo INTEGER PRIMARY KEY,
    UserID INTEGER DEFAULT 0,
    LoginTime TEXT
);

-- ---------------------------------------------------------------- other

-- The one-time steps of the upgrade that work stored figures out again, which the schema
-- cannot show, by name: each runs once on a file that lacks its row. A new file needs none.
-- Not a table of the older files: the step that first needs it adds it.
CREATE TABLE UpgradeSteps (
    Step TEXT PRIMARY KEY
);
-- The service tax rates the first recovery worked out to six decimals, again to the fewest.
INSERT INTO UpgradeSteps (Step) VALUES ('ServiceTaxRates');
-- The taxable value of job rows stored without one, by the job grid's rule.
INSERT INTO UpgradeSteps (Step) VALUES ('JobTaxableValues');
-- The taxable value of job rows of orders without a bill, so that they bill what the order charged.
INSERT INTO UpgradeSteps (Step) VALUES ('JobTaxableAsCharged');
-- The taxable value of job rows of orders with a bill, so that they rebuild their bills as billed.
INSERT INTO UpgradeSteps (Step) VALUES ('JobTaxableAsBilled');

-- The Cash Negative row keeps the tutorial tab that the login shows next.
CREATE TABLE Warning (
    Event TEXT,
    ON1 REAL DEFAULT 0
);

-- SMS templates, one row per template. ON1 = 1 marks the default of its process,
-- ON2 = 1 enables it: a new template starts disabled.
CREATE TABLE ByProducts (
    ProcessID INTEGER PRIMARY KEY,
    ProcessName TEXT,
    OM1 TEXT,
    ON1 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0
);

-- The saved list of the tag check, in list order by ON6.
CREATE TABLE Barcode (
    OT1 TEXT,
    ON1 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0,
    OT2 TEXT,
    ON3 REAL DEFAULT 0,
    ON4 REAL DEFAULT 0,
    ON5 REAL DEFAULT 0,
    OT3 TEXT,
    OT4 TEXT,
    ON6 REAL DEFAULT 0,
    -- the order number as the list showed it (added to older files by the upgrade)
    OT5 TEXT
);

-- Staging rows of the built-in report designs, emptied and refilled by each report.
-- C1-C9 carry the company heading.
CREATE TABLE Printing (
    T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, T7 TEXT, T8 TEXT, T9 TEXT, T10 TEXT,
    T11 TEXT, T12 TEXT, T13 TEXT, T14 TEXT, T15 TEXT, T16 TEXT, T17 TEXT, T18 TEXT, T19 TEXT, T20 TEXT,
    T21 TEXT, T22 TEXT, T23 TEXT, T24 TEXT, T25 TEXT, T26 TEXT, T27 TEXT, T28 TEXT, T29 TEXT, T30 TEXT,
    T31 TEXT, T32 TEXT, T33 TEXT, T34 TEXT, T35 TEXT, T36 TEXT, T37 TEXT, T38 TEXT, T39 TEXT, T40 TEXT,
    T41 TEXT, T42 TEXT, T43 TEXT, T44 TEXT, T45 TEXT, T46 TEXT, T47 TEXT, T48 TEXT, T49 TEXT, T50 TEXT,
    C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT, C8 TEXT, C9 TEXT, C10 TEXT,
    C11 TEXT, C12 TEXT, C13 TEXT, C14 TEXT, C15 TEXT, C16 TEXT, C17 TEXT, C18 TEXT, C19 TEXT, C20 TEXT,
    C21 TEXT, C22 TEXT, C23 TEXT, C24 TEXT, C25 TEXT, C26 TEXT, C27 TEXT, C28 TEXT, C29 TEXT, C30 TEXT,
    C31 TEXT, C32 TEXT, C33 TEXT, C34 TEXT, C35 TEXT, C36 TEXT, C37 TEXT, C38 TEXT, C39 TEXT, C40 TEXT,
    N1 REAL DEFAULT 0, N2 REAL DEFAULT 0, N3 REAL DEFAULT 0, N4 REAL DEFAULT 0, N5 REAL DEFAULT 0,
    N6 REAL DEFAULT 0, N7 REAL DEFAULT 0, N8 REAL DEFAULT 0, N9 REAL DEFAULT 0, N10 REAL DEFAULT 0,
    N11 REAL DEFAULT 0, N12 REAL DEFAULT 0, N13 REAL DEFAULT 0, N14 REAL DEFAULT 0, N15 REAL DEFAULT 0,
    N16 REAL DEFAULT 0, N17 REAL DEFAULT 0, N18 REAL DEFAULT 0, N19 REAL DEFAULT 0, N20 REAL DEFAULT 0,
    N21 REAL DEFAULT 0, N22 REAL DEFAULT 0, N23 REAL DEFAULT 0, N24 REAL DEFAULT 0, N25 REAL DEFAULT 0,
    N26 REAL DEFAULT 0, N27 REAL DEFAULT 0, N28 REAL DEFAULT 0, N29 REAL DEFAULT 0, N30 REAL DEFAULT 0,
    N31 REAL DEFAULT 0, N32 REAL DEFAULT 0, N33 REAL DEFAULT 0, N34 REAL DEFAULT 0, N35 REAL DEFAULT 0,
    N36 REAL DEFAULT 0, N37 REAL DEFAULT 0, N38 REAL DEFAULT 0, N39 REAL DEFAULT 0, N40 REAL DEFAULT 0,
    M1 TEXT, M2 TEXT, M3 TEXT, M4 TEXT, M5 TEXT, M6 TEXT, M7 TEXT, M8 TEXT, M9 TEXT, M10 TEXT,
    M11 TEXT, M12 TEXT, M13 TEXT, M14 TEXT, M15 TEXT, M16 TEXT, M17 TEXT, M18 TEXT, M19 TEXT, M20 TEXT,
    M21 TEXT, M22 TEXT, M23 TEXT, M24 TEXT, M25 TEXT, M26 TEXT, M27 TEXT, M28 TEXT, M29 TEXT, M30 TEXT,
    M31 TEXT, M32 TEXT, M33 TEXT, M34 TEXT, M35 TEXT, M36 TEXT, M37 TEXT, M38 TEXT, M39 TEXT, M40 TEXT,
    FromDate TEXT,
    ToDate TEXT
);

-- ---------------------------------------------------------------- keys never given twice

-- The highest key ever given in each keyed table (KeyTable names it; the garment lines' key,
-- which their jobs in Details carry too, is 'Transaction'), so that a new key, one above both
-- this and the largest present, is never the key of a customer, job, item, document or line
-- that is gone: a window still holding the old one then finds it missing, never another row.
-- A trigger writes only when a row takes a key above the mark, so a save that deletes and
-- inserts its rows again under their keys writes nothing here, and a delete does not.
-- Not a table of the older files: the upgrade adds it with each table's largest key then.
CREATE TABLE KeyMarks (
    KeyTable TEXT PRIMARY KEY,
    Highest INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Account AFTER INSERT ON Account
    WHEN NEW.AccountID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Account'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Account', NEW.AccountID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Items AFTER INSERT ON Items
    WHEN NEW.ItemID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Items'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Items', NEW.ItemID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Job AFTER INSERT ON Job
    WHEN NEW.JobID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Job'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Job', NEW.JobID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Category AFTER INSERT ON Category
    WHEN NEW.CategoryID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Category'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Category', NEW.CategoryID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_DeliveryMode AFTER INSERT ON DeliveryMode
    WHEN NEW.DeliveryModeID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'DeliveryMode'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('DeliveryMode', NEW.DeliveryModeID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Series AFTER INSERT ON Series
    WHEN NEW.SeriesID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Series'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Series', NEW.SeriesID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Users AFTER INSERT ON Users
    WHEN NEW.UserID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Users'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Users', NEW.UserID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Position AFTER INSERT ON Position
    WHEN NEW.PositionID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Position'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Position', NEW.PositionID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Voucher AFTER INSERT ON Voucher
    WHEN NEW.VoucherID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Voucher'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Voucher', NEW.VoucherID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_JobRate AFTER INSERT ON JobRate
    WHEN NEW.JobRateID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'JobRate'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('JobRate', NEW.JobRateID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Login AFTER INSERT ON Login
    WHEN NEW.LoginNo > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Login'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Login', NEW.LoginNo);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_ByProducts AFTER INSERT ON ByProducts
    WHEN NEW.ProcessID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'ByProducts'), 0)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('ByProducts', NEW.ProcessID);
END;
-- The garment lines are marked by the order's save, which gives their keys, in one statement
-- (a trigger on their inserts would journal every row of the save); their delete triggers only
-- cover lines written otherwise, whose key no mark holds yet.
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Transaction AFTER DELETE ON "Transaction"
    WHEN OLD.TransactionID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Transaction'), 0)
        AND NOT EXISTS (SELECT 1 FROM "Transaction" WHERE TransactionID >= OLD.TransactionID)
        AND NOT EXISTS (SELECT 1 FROM Details WHERE TransactionID >= OLD.TransactionID)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Transaction', OLD.TransactionID);
END;
CREATE TRIGGER IF NOT EXISTS tr_KeyMarks_Details AFTER DELETE ON Details
    WHEN OLD.TransactionID > IFNULL((SELECT Highest FROM KeyMarks WHERE KeyTable = 'Transaction'), 0)
        AND NOT EXISTS (SELECT 1 FROM "Transaction" WHERE TransactionID >= OLD.TransactionID)
        AND NOT EXISTS (SELECT 1 FROM Details WHERE TransactionID >= OLD.TransactionID)
BEGIN
    INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) VALUES ('Transaction', OLD.TransactionID);
END;

-- The file's token: one row of random text, which tells this file from its copies and from
-- other companies' files. The program changes it only as it empties the engine's log, and a
-- copy it writes takes one of its own; the stamp beside the file names the tokens the log
-- there was written for. Not a table of the older files: the upgrade adds it.
CREATE TABLE FileToken (
    Token TEXT NOT NULL
);
INSERT INTO FileToken (Token) VALUES (lower(hex(randomblob(16))));

-- ---------------------------------------------------------------- shipped rows

-- Account groups. The ledger pick list leaves out group 15 (stock has no ledger of its
-- own here), and parties live under 16 and 17.
INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES
    (1, 'Capital Account', 0),
    (2, 'Current Assets', 0),
    (3, 'Current Liabilities', 0),
    (4, 'Fixed Assets', 0),
    (5, 'Investments', 0),
    (6, 'Loans (Liability)', 0),
    (7, 'Sales Account', 0),
    (8, 'Purchase Account', 0),
    (9, 'Direct Incomes', 0),
    (10, 'Indirect Incomes', 0),
    (11, 'Direct Expenses', 0),
    (12, 'Indirect Expenses', 0),
    (13, 'Cash-in-Hand', 2),
    (14, 'Bank Accounts', 2),
    (15, 'Stock-in-Hand', 2),
    (16, 'Sundry Debtors', 2),
    (17, 'Sundry Creditors', 3),
    (18, 'Duties & Taxes', 3),
    (19, 'Reserves & Surplus', 1),
    (20, 'Loans & Advances (Asset)', 2),
    (21, 'Suspense Account', 0);

-- The one settings row. Numbers not listed stay 0: order form without GST, F9 book switch
-- allowed, ask what to print after an order, no GST bill renumbering.
INSERT INTO Options (
    ON1, ON6,
    OT1, OT2, OT3, OT4, OT5,
    OT6, OT7, OT8, OT9, OT10,
    OT11, OT12, OT13, OT14, OT15,
    OM1, OM2, OM3, OM7,
    BillFooter1, BillFooter2, BillFooter3, BillFooter4,
    PrintCompanyName, AllowRestrictedEntries, MaintainBillingDetails, AskForBillPrinting,
    PartyLastPrice, ItemValuationPrice, ClosingStockValuation, PrintWhat
) VALUES (
    -- orders are promised two days out (a Sunday moves to Monday), and receipts ask before printing
    2, 1,
    -- preview before printing an order, all jobs offered, type-ahead on, Sundays off,
    -- ask before creating a new customer from the order form
    'N', 'N', 'N', 'Y', 'Ask me before creating',
    -- automatic SMS texts and switches: none until the shop sets up a gateway
    '', '', '', '', '',
    'N', 'N', 'N', 'N', 'N',
    -- empty gateway address = no SMS. OM7 is read by nothing and names the shop country.
    '', '', '', 'India',
    -- customer search by name, no grace days on tags, item search on both names
    'AccountName', '0', 'Both', '',
    'Y', 'N', 'N', 'N',
    'N', 'SelfVal', '0', '0'
);

-- One row: every kind numbered automatically, so the receipt window checks for duplicate numbers.
INSERT INTO VoucherNumbering (
    Purchase, Sale, PurchaseReturn, SaleReturn, Payment, Receipt,
    Journal, Contra, DebitNote, CreditNote, TDSDeduction, TDSChallan
) VALUES (
    'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic',
    'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic'
);

-- Without this row the login never moves on to the next tutorial tab.
INSERT INTO Warning (Event, ON1) VALUES ('Cash Negative', 0);

-- ---------------------------------------------------------------- indexes of the shared queries
-- Customer balances and item counts are summed afresh at every call, so each sum reads
-- only the index entries of its own account or item. The upgrade re-runs every
-- CREATE INDEX IF NOT EXISTS of this script on older company files.

-- orders of a customer by type and date; VoucherID is the row id, so "before a voucher"
-- is answered from the index too
CREATE INDEX IF NOT EXISTS ix_Voucher_Account_Type_Date ON Voucher (AccountID, TransactionType, Date, TotalAmount);
-- receipts of a customer by type and date
CREATE INDEX IF NOT EXISTS ix_Tran_Account_Type_Date ON Tran (AccountID, TranType, Date, Amount, VoucherID);
-- pending and delivered pieces of an item by book and order date
CREATE INDEX IF NOT EXISTS ix_Transaction_Item_Type_Date ON "Transaction" (ItemID, TransactionType, Date, Qty, ON15);
-- the registers list the garment lines and the jobs of a book's orders over a period
CREATE INDEX IF NOT EXISTS ix_Transaction_Type_Date ON "Transaction" (TransactionType, Date);
CREATE INDEX IF NOT EXISTS ix_Details_Type_Date ON Details (TransactionType, Date);
-- the first and latest document of the company (default report dates)
CREATE INDEX IF NOT EXISTS ix_Voucher_Date ON Voucher (Date);
-- a quick bill names its order in ItemID
CREATE INDEX IF NOT EXISTS ix_Voucher_ItemID_Type ON Voucher (ItemID, TransactionType);
-- the postings of an order's deliveries name the order in ON2 (a bill's balance)
CREATE INDEX IF NOT EXISTS ix_Tran_ON2_Type ON Tran (ON2, TranType, Amount);
-- the returns select the tax lines of a period, so a month of a full year reads only its own
CREATE INDEX IF NOT EXISTS ix_VAT_EntryDate ON VAT (EntryDate);
-- the notes, advances and returns of a period are a few lines among a year of sales; the
-- rates of a period's lines are read from the index alone
CREATE INDEX IF NOT EXISTS ix_VAT_Type_EntryDate_Rates ON VAT (TransactionType, EntryDate,
    IGSTPercentage, CGSTPercentage, SGSTPercentage, AdditionalTaxPercentage);
-- and the bills and notes of a period, by kind and alone, among every voucher of every year;
-- their numbers, which documents issued and the repeated bill numbers list, from the index
-- alone (a year of bills would read the year's orders and receipts on the same pages)
CREATE INDEX IF NOT EXISTS ix_Voucher_Type_EntryDate_Numbers ON Voucher (TransactionType,
    EntryDate, PurchaseBillNo, VchNo);
CREATE INDEX IF NOT EXISTS ix_Voucher_EntryDate ON Voucher (EntryDate);
-- the first line of an HSN code, whose description the HSN summary shows
CREATE INDEX IF NOT EXISTS ix_VAT_HSNCode ON VAT (HSNCode);
-- the item lines of a period, which the item-wise listing of the returns reads by their bills
CREATE INDEX IF NOT EXISTS ix_Inventory_Type_EntryDate ON Inventory (TransactionType, EntryDate);
-- receipts saved for several customers at once, which the repair at every open splits;
-- only such rows are in the index, so it costs nothing on other saves
CREATE INDEX IF NOT EXISTS ix_Voucher_UnsplitReceipts ON Voucher (TransactionType) WHERE AccountName IS NULL;
-- the few bills written from booklets, which the returns list apart, by date; only such bills
-- are in the index, so a period's search reads its own and no voucher of another year
CREATE INDEX IF NOT EXISTS ix_Voucher_Booklet_EntryDate ON Voucher (EntryDate) WHERE BookletNo IS NOT NULL AND BookletNo <> '';
-- the lines still to deliver, with what makes them open (the engine checks it again), so
-- the delivery window lists the open orders without probing every order of the book
CREATE INDEX IF NOT EXISTS ix_Transaction_Open ON "Transaction" (VoucherID, ON15, Qty, ON16, ON17) WHERE ON15 < (Qty - ON16 + ON17);
-- and the open orders by book in the order the delivery window lists them, read from the
-- index alone without a sort
CREATE INDEX IF NOT EXISTS ix_OpenOrders_List ON OpenOrders (TransactionType, Date, VchNo, VoucherID);
-- the delivery window's search by the name on the order, or by the customers its fields name,
-- reads the book's open orders of those names or customers alone, with their place in the list
CREATE INDEX IF NOT EXISTS ix_OpenOrders_Name ON OpenOrders (TransactionType, AccountName COLLATE NOCASE, Date, VchNo);
CREATE INDEX IF NOT EXISTS ix_OpenOrders_Account ON OpenOrders (TransactionType, AccountID, Date, VchNo);
-- and by the order's number, the book's open orders of that number alone (one, or a few of
-- another year), with their place in the list
CREATE INDEX IF NOT EXISTS ix_OpenOrders_Number ON OpenOrders (TransactionType, VchNo, Date, VoucherID);
-- and finds those customers by the start of a field (a text beginning with "*" reads the
-- field's index whole, not every customer)
CREATE INDEX IF NOT EXISTS ix_Account_Area ON Account (Area COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ix_Account_City ON Account (City COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ix_Account_Address ON Account (Address COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS ix_Account_Address2 ON Account (Address2 COLLATE NOCASE);

-- ---------------------------------------------------------------- keys numbered max + 1
-- A new key is the largest one plus 1; without an index each new key reads the whole table.
-- (Keys that are the row id need none.)
CREATE INDEX IF NOT EXISTS ix_Transaction_TransactionID ON "Transaction" (TransactionID);
CREATE INDEX IF NOT EXISTS ix_JobRate_JobRateID ON JobRate (JobRateID);
-- receipt numbers of each book: the book's own postings (a delivery's and the whole-line
-- delivery's name their order in ON2 and carry its number), read from the highest down
CREATE INDEX IF NOT EXISTS ix_Tran_Receipts_ON1 ON Tran (TranType, ON1) WHERE IFNULL(ON2, 0) = 0;
-- whether a receipt number is taken, in a book or in any
CREATE INDEX IF NOT EXISTS ix_Tran_ON1_Type ON Tran (ON1, TranType);
-- the postings of a book by remark: the receipt windows' remarks, one entry per remark
CREATE INDEX IF NOT EXISTS ix_Tran_Type_Narration ON Tran (TranType, ShortNarration);
-- the vouchers of a kind by narration (the combined receipt's narrations, one entry each) and
-- by their number as a number (its next voucher number, and whether one is taken)
CREATE INDEX IF NOT EXISTS ix_Voucher_Type_LongNarration ON Voucher (TransactionType, LongNarration);
CREATE INDEX IF NOT EXISTS ix_Voucher_Type_VchNoValue ON Voucher (TransactionType, CAST(VchNo AS REAL));
-- the highest GST bill number, read inside every delivery's save while the numbering runs on
-- (since a restart date, GstBillDays holds each day's highest)
CREATE INDEX IF NOT EXISTS ix_Voucher_GstBillNo_Date ON Voucher (TransactionType, TaxSystem, CAST(PurchaseBillNo AS REAL), Date);
-- GST bill numbers by series and number ("GST/24-25/0042": the text before the digits that
-- end it, and those digits as a number), which documents issued looks up for the numbers a
-- period lacks
CREATE INDEX IF NOT EXISTS ix_Voucher_GstBillNo_Series ON Voucher (TransactionType, TaxSystem,
    rtrim(PurchaseBillNo, '0123456789'),
    CAST(substr(PurchaseBillNo, length(rtrim(PurchaseBillNo, '0123456789')) + 1) AS INTEGER));
-- automatic voucher numbers of each kind
CREATE INDEX IF NOT EXISTS ix_Voucher_TransactionType_VchNo ON Voucher (TransactionType, VchNo);
-- a delivery bill and its postings name their order in ON2
CREATE INDEX IF NOT EXISTS ix_Voucher_ON2_Type ON Voucher (ON2, TransactionType);
CREATE INDEX IF NOT EXISTS ix_Tran_ON2 ON Tran (ON2);
-- the delivery window finds a customer's open orders by the name on the order
CREATE INDEX IF NOT EXISTS ix_Voucher_AccountName ON Voucher (AccountName COLLATE NOCASE);
-- and an order by its number (a scanned barcode)
CREATE INDEX IF NOT EXISTS ix_Voucher_VchNo ON Voucher (VchNo);
-- the latest order of a book and series, from which the next order number is counted
CREATE INDEX IF NOT EXISTS ix_Voucher_TransactionType_SeriesID ON Voucher (TransactionType, SeriesID);
-- whether an order number is taken in its book and series, at every save
CREATE INDEX IF NOT EXISTS ix_Voucher_Type_Series_VchNo ON Voucher (TransactionType, SeriesID, VchNo COLLATE NOCASE);

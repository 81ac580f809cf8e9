-- Company database (one file per company, copied from the template built from this script and
-- its continuation, company-masters.sql, run after it).
-- Dates are ISO text, yyyy-MM-dd or yyyy-MM-dd hh:mm:ss, so they sort and compare as text.
-- Number columns default to 0: the order, delivery and receipt code adds to them without
-- reading first, and readers count a missing amount as 0.
-- Keys are taken by the program inside its transaction, one above both the largest present
-- and the largest ever given (KeyMarks), so key columns carry no AUTOINCREMENT.
-- The template is current: it already holds every column that the upgrade adds to older
-- company files, so each upgrade probe finds its column.
-- Its NOCASE indexes order letters as the program folds them, as the file's version number
-- says: the upgrade rebuilds them on older files, of version 0.
PRAGMA user_version = 1;

-- ---------------------------------------------------------------- documents

-- One row per document: orders, delivery bills (Sale), receipts and the types of other writers.
CREATE TABLE Voucher (
    VoucherID INTEGER PRIMARY KEY,
    TransactionType TEXT,
    -- text: order numbers are typed freely, with an optional prefix (A125)
    VchNo TEXT,
    Date TEXT,
    DeliveryDate TEXT,
    SeriesID INTEGER DEFAULT 0,
    SeriesName TEXT,
    DeliveryModeID INTEGER DEFAULT 0,
    DeliveryModeName TEXT,
    AccountID INTEGER DEFAULT 0,
    AccountName TEXT,
    TotalQty REAL DEFAULT 0,
    NoOfItems REAL DEFAULT 0,
    Total1 REAL DEFAULT 0,
    TotalDiscountPercentage REAL DEFAULT 0,
    Discount REAL DEFAULT 0,
    NetAmount REAL DEFAULT 0,
    Advance REAL DEFAULT 0,
    TotalAmount REAL DEFAULT 0,
    BillSundryAmount REAL DEFAULT 0,
    -- a Quick Bill keeps the VoucherID of its order here
    ItemID INTEGER DEFAULT 0,
    LongNarration TEXT,
    PurchaseBillNo TEXT,
    -- text, not a date: the null repair blanks it with a zero-length text
    PurchaseBillDate TEXT,
    CashDetails1 TEXT,
    CashDetails2 TEXT,
    CashDetails3 TEXT,
    GRRRNo TEXT,
    ItemsAmount REAL DEFAULT 0,
    BasicAmount REAL DEFAULT 0,
    SaleTypeID INTEGER DEFAULT 0,
    PurchaseTypeID INTEGER DEFAULT 0,
    OriginalInvoiceNo TEXT,
    -- free day-month-year text, as other programs store it
    OriginalInvoiceDate TEXT,
    Station TEXT,
    ON1 REAL DEFAULT 0,
    -- ON2 holds the tax of an order, or the order VoucherID on a Sale and a delivery receipt
    ON2 REAL DEFAULT 0,
    ON3 REAL DEFAULT 0,
    ON16 REAL DEFAULT 0,
    OT1 TEXT,
    OT2 TEXT,
    OT3 TEXT,
    OT4 TEXT,
    -- payment split of an order (added to older files by the upgrade)
    CashAmt REAL DEFAULT 0,
    CardAmt REAL DEFAULT 0,
    WalletAmt REAL DEFAULT 0,
    ChequeAmt REAL DEFAULT 0,
    CreditAmt REAL DEFAULT 0,
    CardTransactionNo TEXT,
    WalletTransactionNo TEXT,
    ChequeNo TEXT,
    ChequeDate TEXT,
    BankName TEXT,
    CardNo TEXT,
    CardAccountID INTEGER DEFAULT 0,
    WalletAccountID INTEGER DEFAULT 0,
    BankAccountID INTEGER DEFAULT 0,
    CardExpiryDate TEXT,
    -- GST columns (added to older files by the upgrade, which back-fills EntryDate = Date)
    EntryDate TEXT,
    BookletNo TEXT,
    HSNCode TEXT,
    SGSTPercentage REAL DEFAULT 0,
    CGSTPercentage REAL DEFAULT 0,
    IGSTPercentage REAL DEFAULT 0,
    SGSTAmount REAL DEFAULT 0,
    CGSTAmount REAL DEFAULT 0,
    IGSTAmount REAL DEFAULT 0,
    TaxSystem TEXT,
    TaxPercentage REAL DEFAULT 0,
    TaxAmount REAL DEFAULT 0,
    StateCode TEXT,
    GSTIN TEXT,
    AdharCardNo TEXT,
    TaxCategory TEXT,
    AdditionalTaxPercentage REAL DEFAULT 0,
    AdditionalTaxOn TEXT,
    AdditionalTaxPercentage1 REAL DEFAULT 0,
    AdditionalTaxAmount REAL DEFAULT 0,
    ZeroTaxType TEXT,
    SubType TEXT,
    VatAmount REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    MarginDiscountAmount REAL DEFAULT 0,
    PartyID INTEGER DEFAULT 0,
    -- a delivery bill's party as billed: taken from the account at the bill's first save with
    -- GSTIN, StateCode and AdharCardNo above, and copied from here when it is saved again, so
    -- its print, registers and returns name one party whatever the account becomes (PartyType
    -- and ITPAN added to older files by the upgrade, which fills their bills' party from their
    -- first tax line, else from the account)
    PartyName TEXT,
    PartyType TEXT,
    ITPAN TEXT,
    -- a GST bill's run of numbers: the date bill numbers started again that its number was
    -- drawn after, Null while they run on; written at its first save and kept, so the
    -- documents issued of a month stay as filed whatever the options become (added to older
    -- files by the upgrade, which fills it from the options as they stand)
    NumberedFrom TEXT,
    -- the shop's heading a delivery bill printed at its first save (BillHeadings; added to
    -- older files by the upgrade, which gives their bills the company's heading as it stands)
    HeadingID INTEGER,
    -- an order's service tax rate as saved (0 for none): the options' until it has a bill, then
    -- kept; the form without GST works its tax out at it (added to older files by the upgrade,
    -- which works it out from the stored tax and what it was charged on)
    ServiceTaxRate REAL DEFAULT 0
);
-- registers, balances and the default dates all filter on type and date
CREATE INDEX IF NOT EXISTS ix_Voucher_TransactionType_Date ON Voucher (TransactionType, Date);

-- One row per garment line of an order. TransactionID comes from a per-window
-- counter and the lines are rewritten on every save, so it is not a primary key.
CREATE TABLE "Transaction" (
    TransactionID INTEGER DEFAULT 0,
    VoucherID INTEGER DEFAULT 0,
    Date TEXT,
    VchNo TEXT,
    TransactionType TEXT,
    SeriesID INTEGER DEFAULT 0,
    SeriesName TEXT,
    DeliveryModeID INTEGER DEFAULT 0,
    DeliveryModeName TEXT,
    AccountID INTEGER DEFAULT 0,
    AccountName TEXT,
    Qty REAL DEFAULT 0,
    ItemID INTEGER DEFAULT 0,
    ItemName TEXT,
    Colour TEXT,
    Remarks TEXT,
    BasicAmount REAL DEFAULT 0,
    DiscountRate REAL DEFAULT 0,
    DiscountAmt REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    NoOfTags REAL DEFAULT 0,
    ON3 REAL DEFAULT 0,
    Status TEXT,
    -- the item's short name as the line was saved with the item, as its bills print it (added
    -- to older files by the upgrade, which fills it from the items as they stand)
    ItemShortName TEXT,
    -- garment counts: delivered, sent to the store, brought back. Delivery and transfers
    -- add to them, and a Null counter would hide the line from the transfer windows.
    ON15 REAL DEFAULT 0,
    ON16 REAL DEFAULT 0,
    ON17 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0,
    DeliveredOn TEXT,
    OT2 TEXT,
    OT3 TEXT,
    OT4 TEXT,
    OT5 TEXT,
    OT6 TEXT,
    OM1 TEXT,
    EntryDate TEXT,
    SubType TEXT
);
CREATE INDEX IF NOT EXISTS ix_Transaction_VoucherID ON "Transaction" (VoucherID);
-- whether a line has pieces still to send to the store, and whether it has pieces at the
-- store: the transfer windows list and count their orders from these (an index on the
-- condition itself, since the engine would take a partial index for other lines' look-ups)
CREATE INDEX IF NOT EXISTS ix_Transaction_ToStore ON "Transaction" ((ON16 < Qty - ON15), VoucherID);
CREATE INDEX IF NOT EXISTS ix_Transaction_ToShop ON "Transaction" ((ON16 > ON17), VoucherID);
CREATE INDEX IF NOT EXISTS ix_Transaction_AccountID ON "Transaction" (AccountID);

-- One row per job of a garment line, no key of its own.
CREATE TABLE Details (
    VoucherID INTEGER DEFAULT 0,
    Date TEXT,
    VchNo TEXT,
    TransactionType TEXT,
    SeriesID INTEGER DEFAULT 0,
    SeriesName TEXT,
    DeliveryModeID INTEGER DEFAULT 0,
    DeliveryModeName TEXT,
    AccountID INTEGER DEFAULT 0,
    AccountName TEXT,
    TransactionID INTEGER DEFAULT 0,
    Qty REAL DEFAULT 0,
    ItemID INTEGER DEFAULT 0,
    ItemName TEXT,
    Colour TEXT,
    Remarks TEXT,
    JobID INTEGER DEFAULT 0,
    -- the job's names and HSN/SAC code (OT3, below) as the row was saved with the job: written
    -- from the job master when the job is put on the line and kept after, so the line's bills
    -- print and file what the order charged (the upgrade fills empty ones of older files from
    -- the jobs as they stand)
    JobName TEXT,
    JobShortName TEXT,
    Qty1 REAL DEFAULT 0,
    Price REAL DEFAULT 0,
    Amount REAL DEFAULT 0,
    BasicAmount REAL DEFAULT 0,
    DiscountRate REAL DEFAULT 0,
    DiscountAmt REAL DEFAULT 0,
    Subtotal REAL DEFAULT 0,
    NoOfTags REAL DEFAULT 0,
    OT3 TEXT,
    -- tax figures of the job. The order form without GST writes none of them
    -- and the bills read them as 0.
    ON1 REAL DEFAULT 0, ON2 REAL DEFAULT 0, ON3 REAL DEFAULT 0, ON4 REAL DEFAULT 0, ON5 REAL DEFAULT 0,
    ON6 REAL DEFAULT 0, ON7 REAL DEFAULT 0, ON8 REAL DEFAULT 0, ON9 REAL DEFAULT 0, ON10 REAL DEFAULT 0,
    ON11 REAL DEFAULT 0, ON12 REAL DEFAULT 0, ON13 REAL DEFAULT 0,
    EntryDate TEXT,
    SubType TEXT
);
CREATE INDEX IF NOT EXISTS ix_Details_VoucherID ON Details (VoucherID);
CREATE INDEX IF NOT EXISTS ix_Details_TransactionID ON Details (TransactionID);
CREATE INDEX IF NOT EXISTS ix_Details_ItemID ON Details (ItemID);
CREATE INDEX IF NOT EXISTS ix_Details_JobID ON Details (JobID);

-- Money postings of a voucher. Customer balances sum Amount by AccountID and date.
CREATE TABLE Tran (
    VoucherID INTEGER DEFAULT 0,
    Date TEXT,
    TranType TEXT,
    AccountID INTEGER DEFAULT 0,
    AccountName TEXT,
    Amount REAL DEFAULT 0,
    DC TEXT,
    ShortNarration TEXT,
    ON1 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0,
    EntryDate TEXT,
    SubType TEXT
);
CREATE INDEX IF NOT EXISTS ix_Tran_VoucherID ON Tran (VoucherID);

-- Bill references: the bill row of an order and the receipt adjustments against it,
-- tied by RefID (the order VoucherID). Ref1 takes the adjustments of the second book.
CREATE TABLE Ref (
    RefID INTEGER DEFAULT 0,
    VoucherID INTEGER DEFAULT 0,
    Date TEXT,
    VchNo REAL DEFAULT 0,
    TransactionType TEXT,
    AccountID INTEGER DEFAULT 0,
    AccountName TEXT,
    Method TEXT,
    RefNo REAL DEFAULT 0,
    RefAmount REAL DEFAULT 0,
    DC TEXT,
    DueDate TEXT,
    ON1 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0,
    ON4 REAL DEFAULT 0,
    OT5 TEXT,
    OT6 TEXT
);
CREATE INDEX IF NOT EXISTS ix_Ref_RefID ON Ref (RefID);
CREATE INDEX IF NOT EXISTS ix_Ref_VoucherID ON Ref (VoucherID);
CREATE INDEX IF NOT EXISTS ix_Ref_AccountID ON Ref (AccountID);

CREATE TABLE Ref1 (
    RefID INTEGER DEFAULT 0,
    VoucherID INTEGER DEFAULT 0,
    Date TEXT,
    VchNo REAL DEFAULT 0,
    TransactionType TEXT,
    AccountID INTEGER DEFAULT 0,
    AccountName TEXT,
    Method TEXT,
    RefNo REAL DEFAULT 0,
    RefAmount REAL DEFAULT 0,
    DC TEXT,
    DueDate TEXT,
    ON1 REAL DEFAULT 0,
    ON2 REAL DEFAULT 0,
    ON4 REAL DEFAULT 0,
    OT5 TEXT,
    OT6 TEXT
);
CREATE INDEX IF NOT EXISTS ix_Ref1_RefID ON Ref1 (RefID);
CREATE INDEX IF NOT EXISTS ix_Ref1_VoucherID ON Ref1 (VoucherID);
CREATE INDEX IF NOT EXISTS ix_Ref1_AccountID ON Ref1 (AccountID);

-- Photos of an order, one row per photo.
CREATE TABLE BillSundryTransaction1 (
    VoucherID INTEGER DEFAULT 0,
    OT1 TEXT,
    OT2 TEXT,
    OT3 TEXT,
    OT4 TEXT,
    OM1 TEXT
);
CREATE INDEX IF NOT EXISTS ix_BillSundryTransaction1_VoucherID ON BillSundryTransaction1 (VoucherID);

-- Tax lines: one row per bill, HSN code and rate set. The returns program reads them
-- by period and stamps the return classes in OT11 and OT12.
CREATE TABLE VAT (
    VoucherID INTEGER DEFAULT 0,
    Date TEXT,
    TransactionType TEXT,
    PartyID INTEGER DEFAULT 0,
    AccountID INTEGER DEFAULT 0,
    PartyName TEXT,
    AccountName TEXT,
    TaxableAmt REAL DEFAULT 0,
    TaxationType TEXT,
    Region TEXT,
    InputTaxCredit TEXT,
    PurchaseTypeID INTEGER DEFAULT 0,
    SaleTypeID INTEGER DEFAULT 0,
    SubType TEXT,
    OT3 TEXT,
    OT4 TEXT,
    -- GST columns (added to older files by the upgrade)
    EntryDate TEXT,
    HSNCode TEXT,
    SGSTPercentage REAL DEFAULT 0,
    CGSTPercentage REAL DEFAULT 0,
    IGSTPercentage REAL DEFAULT 0,
    SGSTAmount REAL DEFAULT 0,
    CGSTAmount REAL DEFAULT 0,
    IGSTAmount REAL DEFAULT 0,
    TaxSystem TEXT,
    TaxPercentage REAL DEFAULT 0,
    TaxAmount REAL DEFAULT 0,
    StateCode TEXT,
    GSTIN TEXT,
    AdharCardNo TEXT,
    -- the bill total, repeated on every line of the bill
    TotalAmount REAL DEFAULT 0,
    PurchaseBillNo TEXT,
    TaxCategory TEXT,
    AdditionalTaxPercentage REAL DEFAULT 0,
    AdditionalTaxOn TEXT,
    AdditionalTaxPercentage1 REAL DEFAULT 0,
    AdditionalTaxAmount REAL DEFAULT 0,
    -- the numeric value of the GST bill number, so bills sort as numbers
    VchNo REAL DEFAULT 0,
    ZeroTaxType TEXT,
    OT11 TEXT, OT12 TEXT, OT13 TEXT, OT14 TEXT, OT15 TEXT, OT16 TEXT, OT17 TEXT, OT18 TEXT, OT19 TEXT, OT20 TEXT
);
-- A document's lines, with their classes: whether a document has a line of some class is
-- read from the index alone.
CREATE INDEX IF NOT EXISTS ix_VAT_Voucher_Classes ON VAT (VoucherID, OT11, OT12);

-- The pieces of each garment line that each delivery bill handed over: a line delivered in
-- parts is on several bills, and each bill prints, saves and files only its own pieces.
-- PiecesBefore is what earlier bills had delivered of the line, so a bill's share of the
-- line's amounts is always the same slice. Not a table of the older files: the upgrade adds
-- it and fills it from what they recorded.
CREATE TABLE BillPieces (
    -- the delivery bill (a Voucher of type Sale) and its order
    VoucherID INTEGER DEFAULT 0,
    OrderID INTEGER DEFAULT 0,
    TransactionID INTEGER DEFAULT 0,
    Pieces REAL DEFAULT 0,
    PiecesBefore REAL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_BillPieces_VoucherID ON BillPieces (VoucherID);
CREATE INDEX IF NOT EXISTS ix_BillPieces_OrderID ON BillPieces (OrderID);

-- What each delivery bill charged beside its jobs, worked out when it was saved and printed
-- from here ever after: the line discounts of its pieces and its shares of the order's bill
-- discount and separate tax (the service tax of the form without GST). The shares are
-- cumulative over the order's bills, so its bills add up to the order to the paisa.
-- BillAmount is what the bill asks for: JobsAmount (its jobs' taxable value, taxes and cess)
-- less LineDiscount and BillDiscount plus TaxAmount. Bills saved before the table came have
-- no row and keep what they printed; the upgrade adds the table empty.
CREATE TABLE BillShares (
    -- the delivery bill (a Voucher of type Sale) and its order
    VoucherID INTEGER PRIMARY KEY,
    OrderID INTEGER DEFAULT 0,
    JobsAmount REAL DEFAULT 0,
    LineDiscount REAL DEFAULT 0,
    BillDiscount REAL DEFAULT 0,
    TaxAmount REAL DEFAULT 0,
    BillAmount REAL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_BillShares_OrderID ON BillShares (OrderID);

-- The shop's headings its delivery bills printed, each once: a bill takes the heading of the
-- company's row as it stands at its first save (Voucher.HeadingID, a new row when the company's
-- details changed since the last one) and prints it ever after. Not a table of the older files:
-- the upgrade adds it with the company's heading as it stands, which their bills print.
CREATE TABLE BillHeadings (
    HeadingID INTEGER PRIMARY KEY,
    CompanyName TEXT,
    Address TEXT,
    Address2 TEXT,
    City TEXT,
    Phone TEXT,
    Mobile TEXT,
    Email TEXT,
    GSTNo TEXT,
    CSTNo TEXT
);

-- The colours (Kind 0) and remarks (Kind 1) typed on garment lines, each once with the
-- number of lines that carry it: the order form's lists read these few rows, not every line
-- of every year. The triggers keep it inside whatever transaction writes the lines, so two
-- counters saving at once, an order changed or deleted, each leave it as the lines stand.
-- Not a table of the older files: the upgrade adds it and fills it from their lines.
CREATE TABLE LineTexts (
    Kind INTEGER NOT NULL,
    Text TEXT NOT NULL,
    Lines INTEGER NOT NULL,
    PRIMARY KEY (Kind, Text)
);
-- Kind 2 holds in Lines how often a text came or went: a window that read the lists keeps
-- them while this stays, and reads them again once it has moved.
INSERT INTO LineTexts (Kind, Text, Lines) VALUES (2, '', 0);
CREATE TRIGGER IF NOT EXISTS tr_LineTexts_Came AFTER INSERT ON LineTexts WHEN NEW.Kind < 2
BEGIN
    UPDATE LineTexts SET Lines = Lines + 1 WHERE Kind = 2;
END;
CREATE TRIGGER IF NOT EXISTS tr_LineTexts_Went AFTER DELETE ON LineTexts WHEN OLD.Kind < 2
BEGIN
    UPDATE LineTexts SET Lines = Lines + 1 WHERE Kind = 2;
END;
CREATE TRIGGER IF NOT EXISTS tr_LineTexts_Insert AFTER INSERT ON "Transaction"
BEGIN
    UPDATE LineTexts SET Lines = Lines + 1 WHERE Kind = 0 AND Text = NEW.Colour;
    INSERT INTO LineTexts (Kind, Text, Lines) SELECT 0, NEW.Colour, 1 WHERE NEW.Colour <> ''
        AND NOT EXISTS (SELECT 1 FROM LineTexts WHERE Kind = 0 AND Text = NEW.Colour);
    UPDATE LineTexts SET Lines = Lines + 1 WHERE Kind = 1 AND Text = NEW.Remarks;
    INSERT INTO LineTexts (Kind, Text, Lines) SELECT 1, NEW.Remarks, 1 WHERE NEW.Remarks <> ''
        AND NOT EXISTS (SELECT 1 FROM LineTexts WHERE Kind = 1 AND Text = NEW.Remarks);
END;
CREATE TRIGGER IF NOT EXISTS tr_LineTexts_Delete AFTER DELETE ON "Transaction"
BEGIN
    UPDATE LineTexts SET Lines = Lines - 1
        WHERE (Kind = 0 AND Text = OLD.Colour) OR (Kind = 1 AND Text = OLD.Remarks);
    DELETE FROM LineTexts WHERE Lines <= 0
        AND ((Kind = 0 AND Text = OLD.Colour) OR (Kind = 1 AND Text = OLD.Remarks));
END;
CREATE TRIGGER IF NOT EXISTS tr_LineTexts_Update AFTER UPDATE OF Colour, Remarks ON "Transaction"
BEGIN
    UPDATE LineTexts SET Lines = Lines - 1
        WHERE (Kind = 0 AND Text = OLD.Colour) OR (Kind = 1 AND Text = OLD.Remarks);
    UPDATE LineTexts SET Lines = Lines + 1 WHERE Kind = 0 AND Text = NEW.Colour;
    INSERT INTO LineTexts (Kind, Text, Lines) SELECT 0, NEW.Colour, 1 WHERE NEW.Colour <> ''
        AND NOT EXISTS (SELECT 1 FROM LineTexts WHERE Kind = 0 AND Text = NEW.Colour);
    UPDATE LineTexts SET Lines = Lines + 1 WHERE Kind = 1 AND Text = NEW.Remarks;
    INSERT INTO LineTexts (Kind, Text, Lines) SELECT 1, NEW.Remarks, 1 WHERE NEW.Remarks <> ''
        AND NOT EXISTS (SELECT 1 FROM LineTexts WHERE Kind = 1 AND Text = NEW.Remarks);
    DELETE FROM LineTexts WHERE Lines <= 0
        AND ((Kind = 0 AND Text = OLD.Colour) OR (Kind = 1 AND Text = OLD.Remarks));
END;

-- The orders with a garment line still to hand over (ON15 below Qty - ON16 + ON17, not handed
-- over whole), each once with its book, date, number, customer and the customer's name as the
-- order stored it: the delivery window lists and searches them from these few rows, not from
-- the documents of every year. The triggers keep it inside whatever transaction writes the lines
-- or the orders (a save, a delivery and its undoing, an order re-dated, renumbered, saved for
-- another customer or deleted, another program's writes).
-- Not a table of the older files: the upgrade adds it and fills it from their lines; the
-- customer's columns came later, and the upgrade adds and fills them on files that lack them.
CREATE TABLE OpenOrders (
    VoucherID INTEGER PRIMARY KEY,
    TransactionType TEXT,
    Date TEXT,
    VchNo TEXT,
    AccountID INTEGER,
    AccountName TEXT
);
-- How many orders of each book OpenOrders holds: the delivery window shows the length of its
-- list and reads the orders of the page it shows alone. Kept by the triggers of OpenOrders.
-- Not a table of the older files: the upgrade adds it with OpenOrders.
CREATE TABLE OpenOrderCounts (
    TransactionType TEXT PRIMARY KEY,
    Orders INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_Counted AFTER INSERT ON OpenOrders
BEGIN
    INSERT OR IGNORE INTO OpenOrderCounts (TransactionType, Orders)
        VALUES (NEW.TransactionType, 0);
    UPDATE OpenOrderCounts SET Orders = Orders + 1 WHERE TransactionType = NEW.TransactionType;
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_Uncounted AFTER DELETE ON OpenOrders
BEGIN
    UPDATE OpenOrderCounts SET Orders = Orders - 1 WHERE TransactionType = OLD.TransactionType;
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_LineCame AFTER INSERT ON "Transaction"
    WHEN NEW.ON15 < (NEW.Qty - NEW.ON16 + NEW.ON17) AND IFNULL(NEW.Status, '') <> 'Delivered'
BEGIN
    INSERT OR IGNORE INTO OpenOrders (VoucherID, TransactionType, Date, VchNo, AccountID,
            AccountName)
        SELECT VoucherID, TransactionType, Date, VchNo, AccountID, AccountName FROM Voucher
        WHERE VoucherID = NEW.VoucherID;
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_LineWent AFTER DELETE ON "Transaction"
    WHEN OLD.ON15 < (OLD.Qty - OLD.ON16 + OLD.ON17) AND IFNULL(OLD.Status, '') <> 'Delivered'
BEGIN
    DELETE FROM OpenOrders WHERE VoucherID = OLD.VoucherID
        AND NOT EXISTS (SELECT 1 FROM "Transaction" t WHERE t.VoucherID = OLD.VoucherID
            AND t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered');
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_LineChanged AFTER UPDATE OF VoucherID, Qty, ON15,
    ON16, ON17, Status ON "Transaction"
    WHEN OLD.VoucherID IS NOT NEW.VoucherID
        OR coalesce(OLD.ON15 < (OLD.Qty - OLD.ON16 + OLD.ON17)
            AND IFNULL(OLD.Status, '') <> 'Delivered', 0)
        <> coalesce(NEW.ON15 < (NEW.Qty - NEW.ON16 + NEW.ON17)
            AND IFNULL(NEW.Status, '') <> 'Delivered', 0)
BEGIN
    DELETE FROM OpenOrders WHERE VoucherID = OLD.VoucherID
        AND NOT EXISTS (SELECT 1 FROM "Transaction" t WHERE t.VoucherID = OLD.VoucherID
            AND t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered');
    INSERT OR IGNORE INTO OpenOrders (VoucherID, TransactionType, Date, VchNo, AccountID,
            AccountName)
        SELECT VoucherID, TransactionType, Date, VchNo, AccountID, AccountName FROM Voucher
        WHERE VoucherID = NEW.VoucherID AND NEW.ON15 < (NEW.Qty - NEW.ON16 + NEW.ON17)
            AND IFNULL(NEW.Status, '') <> 'Delivered';
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_OrderCame AFTER INSERT ON Voucher
BEGIN
    DELETE FROM OpenOrders WHERE VoucherID = NEW.VoucherID;
    INSERT INTO OpenOrders (VoucherID, TransactionType, Date, VchNo, AccountID, AccountName)
        SELECT NEW.VoucherID, NEW.TransactionType, NEW.Date, NEW.VchNo, NEW.AccountID,
            NEW.AccountName
        WHERE EXISTS (SELECT 1 FROM "Transaction" t WHERE t.VoucherID = NEW.VoucherID
            AND t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered');
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_OrderWent AFTER DELETE ON Voucher
BEGIN
    DELETE FROM OpenOrders WHERE VoucherID = OLD.VoucherID;
END;
CREATE TRIGGER IF NOT EXISTS tr_OpenOrders_OrderChanged AFTER UPDATE OF VoucherID,
    TransactionType, Date, VchNo, AccountID, AccountName ON Voucher
    WHEN OLD.VoucherID IS NOT NEW.VoucherID OR OLD.TransactionType IS NOT NEW.TransactionType
        OR OLD.Date IS NOT NEW.Date OR OLD.VchNo IS NOT NEW.VchNo
        OR OLD.AccountID IS NOT NEW.AccountID OR OLD.AccountName IS NOT NEW.AccountName
BEGIN
    DELETE FROM OpenOrders WHERE VoucherID IN (OLD.VoucherID, NEW.VoucherID);
    INSERT INTO OpenOrders (VoucherID, TransactionType, Date, VchNo, AccountID, AccountName)
        SELECT NEW.VoucherID, NEW.TransactionType, NEW.Date, NEW.VchNo, NEW.AccountID,
            NEW.AccountName
        WHERE EXISTS (SELECT 1 FROM "Transaction" t WHERE t.VoucherID = NEW.VoucherID
            AND t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered');
END;

-- The remarks typed on the postings of each book of receipts, each once with the number of
-- postings that carry it: the receipt windows' lists read these rows, not the postings of
-- every year. The row of no book ('', '') counts in Postings how often a remark came or went:
-- a window that read a list keeps it while this stays. Kept by the triggers below inside
-- whatever transaction writes the postings.
-- Not a table of the older files: the upgrade adds it and fills it from their postings.
CREATE TABLE ReceiptRemarks (
    TranType TEXT NOT NULL,
    Remark TEXT NOT NULL,
    Postings INTEGER NOT NULL,
    PRIMARY KEY (TranType, Remark)
) WITHOUT ROWID;
INSERT INTO ReceiptRemarks (TranType, Remark, Postings) VALUES ('', '', 0);
CREATE TRIGGER IF NOT EXISTS tr_ReceiptRemarks_Counted AFTER INSERT ON ReceiptRemarks
    WHEN NEW.TranType <> ''
BEGIN
    UPDATE ReceiptRemarks SET Postings = Postings + 1 WHERE TranType = '' AND Remark = '';
END;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptRemarks_Uncounted AFTER DELETE ON ReceiptRemarks
    WHEN OLD.TranType <> ''
BEGIN
    UPDATE ReceiptRemarks SET Postings = Postings + 1 WHERE TranType = '' AND Remark = '';
END;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptRemarks_Came AFTER INSERT ON Tran
    WHEN NEW.TranType IN ('Receipt', 'My Receipt') AND NEW.ShortNarration > ''
BEGIN
    UPDATE ReceiptRemarks SET Postings = Postings + 1
        WHERE TranType = NEW.TranType AND Remark = NEW.ShortNarration;
    INSERT INTO ReceiptRemarks (TranType, Remark, Postings)
        SELECT NEW.TranType, NEW.ShortNarration, 1
        WHERE NOT EXISTS (SELECT 1 FROM ReceiptRemarks
            WHERE TranType = NEW.TranType AND Remark = NEW.ShortNarration);
END;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptRemarks_Went AFTER DELETE ON Tran
    WHEN OLD.TranType IN ('Receipt', 'My Receipt') AND OLD.ShortNarration > ''
BEGIN
    UPDATE ReceiptRemarks SET Postings = Postings - 1
        WHERE TranType = OLD.TranType AND Remark = OLD.ShortNarration;
    DELETE FROM ReceiptRemarks
        WHERE TranType = OLD.TranType AND Remark = OLD.ShortNarration AND Postings <= 0;
END;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptRemarks_Changed AFTER UPDATE OF TranType, ShortNarration
    ON Tran
    WHEN OLD.TranType IS NOT NEW.TranType OR OLD.ShortNarration IS NOT NEW.ShortNarration
BEGIN
    UPDATE ReceiptRemarks SET Postings = Postings - 1
        WHERE TranType = OLD.TranType AND Remark = OLD.ShortNarration
            AND OLD.TranType IN ('Receipt', 'My Receipt') AND OLD.ShortNarration > '';
    DELETE FROM ReceiptRemarks
        WHERE TranType = OLD.TranType AND Remark = OLD.ShortNarration AND Postings <= 0
            AND OLD.TranType IN ('Receipt', 'My Receipt') AND OLD.ShortNarration > '';
    UPDATE ReceiptRemarks SET Postings = Postings + 1
        WHERE TranType = NEW.TranType AND Remark = NEW.ShortNarration
            AND NEW.TranType IN ('Receipt', 'My Receipt') AND NEW.ShortNarration > '';
    INSERT INTO ReceiptRemarks (TranType, Remark, Postings)
        SELECT NEW.TranType, NEW.ShortNarration, 1
        WHERE NEW.TranType IN ('Receipt', 'My Receipt') AND NEW.ShortNarration > ''
            AND NOT EXISTS (SELECT 1 FROM ReceiptRemarks
                WHERE TranType = NEW.TranType AND Remark = NEW.ShortNarration);
END;

-- The long narrations of each book of receipts, each once with the number of vouchers that carry
-- it: the combined receipt's list reads these rows, not the vouchers of every year. A window
-- keeps the list it read while the count of 'LongNarration' in ListChanges stays. Kept by the
-- triggers below inside whatever transaction writes the vouchers.
-- Not a table of the older files: the upgrade adds it and fills it from their vouchers.
CREATE TABLE ReceiptNarrations (
    TransactionType TEXT NOT NULL,
    Narration TEXT NOT NULL,
    Vouchers INTEGER NOT NULL,
    PRIMARY KEY (TransactionType, Narration)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptNarrations_Came AFTER INSERT ON Voucher
    WHEN NEW.TransactionType IN ('Receipt', 'My Receipt') AND NEW.LongNarration > ''
BEGIN
    UPDATE ReceiptNarrations SET Vouchers = Vouchers + 1
        WHERE TransactionType = NEW.TransactionType AND Narration = NEW.LongNarration;
    INSERT INTO ReceiptNarrations (TransactionType, Narration, Vouchers)
        SELECT NEW.TransactionType, NEW.LongNarration, 1
        WHERE NOT EXISTS (SELECT 1 FROM ReceiptNarrations
            WHERE TransactionType = NEW.TransactionType AND Narration = NEW.LongNarration);
END;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptNarrations_Went AFTER DELETE ON Voucher
    WHEN OLD.TransactionType IN ('Receipt', 'My Receipt') AND OLD.LongNarration > ''
BEGIN
    UPDATE ReceiptNarrations SET Vouchers = Vouchers - 1
        WHERE TransactionType = OLD.TransactionType AND Narration = OLD.LongNarration;
    DELETE FROM ReceiptNarrations WHERE TransactionType = OLD.TransactionType
        AND Narration = OLD.LongNarration AND Vouchers <= 0;
END;
CREATE TRIGGER IF NOT EXISTS tr_ReceiptNarrations_Changed AFTER UPDATE OF TransactionType,
    LongNarration ON Voucher
    WHEN (OLD.TransactionType IS NOT NEW.TransactionType
            OR OLD.LongNarration IS NOT NEW.LongNarration)
        AND ((OLD.TransactionType IN ('Receipt', 'My Receipt') AND OLD.LongNarration > '')
            OR (NEW.TransactionType IN ('Receipt', 'My Receipt') AND NEW.LongNarration > ''))
BEGIN
    UPDATE ReceiptNarrations SET Vouchers = Vouchers - 1
        WHERE TransactionType = OLD.TransactionType AND Narration = OLD.LongNarration
            AND OLD.TransactionType IN ('Receipt', 'My Receipt') AND OLD.LongNarration > '';
    DELETE FROM ReceiptNarrations WHERE TransactionType = OLD.TransactionType
        AND Narration = OLD.LongNarration AND Vouchers <= 0;
    UPDATE ReceiptNarrations SET Vouchers = Vouchers + 1
        WHERE TransactionType = NEW.TransactionType AND Narration = NEW.LongNarration
            AND NEW.TransactionType IN ('Receipt', 'My Receipt') AND NEW.LongNarration > '';
    INSERT INTO ReceiptNarrations (TransactionType, Narration, Vouchers)
        SELECT NEW.TransactionType, NEW.LongNarration, 1
        WHERE NEW.TransactionType IN ('Receipt', 'My Receipt') AND NEW.LongNarration > ''
            AND NOT EXISTS (SELECT 1 FROM ReceiptNarrations
                WHERE TransactionType = NEW.TransactionType AND Narration = NEW.LongNarration);
END;

-- Item lines of documents written by other programs. Only the GST item-wise listing reads it.
CREATE TABLE Inventory (
    TransactionType TEXT,
    EntryDate TEXT,
    -- numeric where the number is, so the listing sorts bills as numbers
    VchNo REAL DEFAULT 0,
    VoucherID INTEGER DEFAULT 0,
    SaleTypeID INTEGER DEFAULT 0,
    PartyID INTEGER DEFAULT 0,
    PartyName TEXT,
    ItemID INTEGER DEFAULT 0,
    HSNCode TEXT,
    ItemName TEXT,
    PrimaryUnitName TEXT,
    Qty REAL DEFAULT 0,
    SelectedPrice REAL DEFAULT 0,
    BasicAmount REAL DEFAULT 0,
    DiscountAmt REAL DEFAULT 0,
    ON16 REAL DEFAULT 0,
    TaxableAmt REAL DEFAULT 0,
    IGSTPercentage REAL DEFAULT 0,
    IGSTAmount REAL DEFAULT 0,
    CGSTPercentage REAL DEFAULT 0,
    CGSTAmount REAL DEFAULT 0,
    SGSTPercentage REAL DEFAULT 0,
    SGSTAmount REAL DEFAULT 0,
    AdditionalTaxPercentage REAL DEFAULT 0,
    AdditionalTaxAmount REAL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_Inventory_VoucherID ON Inventory (VoucherID);

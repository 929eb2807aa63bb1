-- Balances and stock-card lines never hold Null: a Null balance would stay
-- Null after every posting. Nulls become 0 (or empty) first, and stored
-- quantities are rounded to their scale so that sums compare exactly.
UPDATE tbInvent SET OnHand = 0 WHERE OnHand IS NULL;
UPDATE tbInvent SET ADSStock = 0 WHERE ADSStock IS NULL;
UPDATE tbInvent SET OnHand = ROUND(OnHand, 4), ADSStock = ROUND(ADSStock, 4);
UPDATE tbInvStockCard SET Quantity = 0 WHERE Quantity IS NULL;
UPDATE tbInvStockCard SET Quantity = ROUND(Quantity, 4), Balance = ROUND(Balance, 4);
UPDATE tbInvStockCard SET LocationID = '' WHERE LocationID IS NULL;
UPDATE tbInvStockCard SET ItemID = '' WHERE ItemID IS NULL;
UPDATE tbInvStockCard SET SummaryCode = '' WHERE SummaryCode IS NULL;
UPDATE tbInvStockCard SET TransDate = '1900-01-01 00:00:00' WHERE TransDate IS NULL;

-- @postgres
ALTER TABLE tbInvent ALTER COLUMN OnHand SET NOT NULL, ALTER COLUMN ADSStock SET NOT NULL;
ALTER TABLE tbInvStockCard ALTER COLUMN LocationID SET NOT NULL, ALTER COLUMN ItemID SET NOT NULL,
    ALTER COLUMN TransDate SET NOT NULL, ALTER COLUMN Quantity SET NOT NULL, ALTER COLUMN SummaryCode SET NOT NULL;

-- @sqlite
-- SQLite cannot change a column: the two tables are built again.
CREATE TABLE tbInvent_new (
    LocationID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    Markup_In numeric(12,5),
    Markup_Out numeric(12,5),
    SellingPriceIn numeric(19,4),
    SellingPriceOut numeric(19,4),
    AverageCost numeric(19,4),
    MinStockLevel numeric(18,4),
    AveConsumption numeric(18,4),
    ItemStatus integer,
    GLCode varchar(20),
    isFloor integer NOT NULL DEFAULT 0,
    isCeiling integer NOT NULL DEFAULT 0,
    Floor numeric(18,4),
    Ceiling numeric(18,4),
    isADSStock integer NOT NULL DEFAULT 0,
    ADSStock numeric(18,4) NOT NULL DEFAULT 0,
    TransCode varchar(20),
    isConvenience integer NOT NULL DEFAULT 0,
    WithVAT integer NOT NULL DEFAULT 0,
    FixedPrice numeric(19,4),
    FixedCharge numeric(19,4),
    FixedEmp numeric(19,4),
    ListCost numeric(30,16),
    CabinetID varchar(10) DEFAULT '',
    OnHand numeric(18,4) NOT NULL DEFAULT 0,
    ManualCount numeric(18,4),
    LastInventoryCount {datetime},
    ExpiryDate {date},
    PriceStatusIn varchar(1),
    PriceStatusOut varchar(1),
    StartDate {date},
    EndDate {date},
    PRIMARY KEY (LocationID, ItemID)
);
INSERT INTO tbInvent_new SELECT * FROM tbInvent;
DROP TABLE tbInvent;
ALTER TABLE tbInvent_new RENAME TO tbInvent;
CREATE INDEX ix_tbInvent_ItemID ON tbInvent (ItemID);
CREATE TABLE tbInvStockCard_new (
    StockCardID {identity},
    LocationID varchar(10) NOT NULL,
    ItemID varchar(20) NOT NULL,
    TransDate {datetime} NOT NULL,
    Quantity numeric(18,4) NOT NULL,
    RefNum varchar(20),
    ItemType varchar(1),
    SummaryCode varchar(2) NOT NULL,
    NetCost numeric(30,16),
    Consumption_Date {date},
    UserID varchar(15),
    TargetLocationID varchar(10),
    Balance numeric(18,4),
    RRecordNumber integer,
    Amount numeric(30,16),
    LotNumber varchar(30),
    Packing integer,
    AccountNo varchar(20),
    EmpNo varchar(15),
    PatientID varchar(20),
    PatientName varchar(100)
);
INSERT INTO tbInvStockCard_new SELECT * FROM tbInvStockCard;
DROP TABLE tbInvStockCard;
ALTER TABLE tbInvStockCard_new RENAME TO tbInvStockCard;
CREATE INDEX ix_tbInvStockCard_LocItemDate ON tbInvStockCard (LocationID, ItemID, TransDate);

-- @both
-- Hospital-wide and per-location lines of one movement code in a period
-- (withdrawal reports, consumption for ordering). They carry the columns
-- those sums read, so a month of lines is read from the index alone.
CREATE INDEX ix_tbInvStockCard_CodeDate ON tbInvStockCard (SummaryCode, TransDate, LocationID, ItemID, Quantity, NetCost);
CREATE INDEX ix_tbInvStockCard_LocCodeDate ON tbInvStockCard (LocationID, SummaryCode, TransDate, ItemID, Quantity);
-- Lines of one receiving report or return, and of one document number.
CREATE INDEX ix_tbInvStockCard_RRecordNumber ON tbInvStockCard (RRecordNumber);
CREATE INDEX ix_tbInvStockCard_RefNum ON tbInvStockCard (RefNum);

-- Document lists and look-ups by document number, supplier, location and
-- date, and user.
CREATE INDEX ix_tbInvWithdrawHeader_TransNum ON tbInvWithdrawHeader (TransNum);
CREATE INDEX ix_tbInvWithdrawHeader_LocationDate ON tbInvWithdrawHeader (LocationID, TransDate);
CREATE INDEX ix_tbInvRRHeader_SupplierDate ON tbInvRRHeader (SupplierID, TransDate);
CREATE INDEX ix_tbInvRRHeader_TransNum ON tbInvRRHeader (TransNum);
CREATE INDEX ix_tbInvPOHeader_SupplierDate ON tbInvPOHeader (SupplierID, OrderDate);
CREATE INDEX ix_tbInvPOHeader_LocationDate ON tbInvPOHeader (LocationID, OrderDate);
CREATE INDEX ix_tbInvRIVHeader_UserID ON tbInvRIVHeader (UserID);
CREATE INDEX ix_tbInvRIVHeader_LocationDate ON tbInvRIVHeader (LocationID, RIVDate);

-- Receiving lines of one purchase-order line.
CREATE INDEX ix_tbInvRRDetails_POLine ON tbInvRRDetails (PORecordNumber, POSequenceNumber);

-- The report work tables are written a whole report at a time: on SQLite
-- they are made again so that their numeric columns get the limits of the
-- current form, which refuse the same values without rounding each one.
-- Their rows are copied (another workstation may be about to print them).
-- @sqlite
CREATE TABLE tbInvRptFormulary_limits (
    SessionKey varchar(40),
    ItemID varchar(20),
    ItemName varchar(100),
    ItemDesc varchar(50),
    OnHand numeric(19,4),
    AverageCost numeric(19,4),
    GenericName varchar(100),
    ClassificationName varchar(100),
    ListCost numeric(30,16),
    Packing integer
);
INSERT INTO tbInvRptFormulary_limits SELECT * FROM tbInvRptFormulary;
DROP TABLE tbInvRptFormulary;
ALTER TABLE tbInvRptFormulary_limits RENAME TO tbInvRptFormulary;
CREATE INDEX ix_tbInvRptFormulary_SessionKey ON tbInvRptFormulary (SessionKey);
CREATE INDEX ix_tbInvRptFormulary_SessionItem ON tbInvRptFormulary (SessionKey, ItemID);

CREATE TABLE tbInvRptIssuance_limits (
    SessionKey varchar(40),
    LocationID varchar(10),
    ItemID varchar(20),
    AverageCost numeric(30,16),
    Quantity numeric(18,4),
    TransNum varchar(20),
    TransDate {datetime}
);
INSERT INTO tbInvRptIssuance_limits SELECT * FROM tbInvRptIssuance;
DROP TABLE tbInvRptIssuance;
ALTER TABLE tbInvRptIssuance_limits RENAME TO tbInvRptIssuance;
CREATE INDEX ix_tbInvRptIssuance_SessionKey ON tbInvRptIssuance (SessionKey);

CREATE TABLE tbInvRptMasterInvList_limits (
    SessionKey varchar(40),
    LocationID varchar(10),
    ItemID varchar(20),
    QuantityOut numeric(18,4),
    OnHand numeric(18,4)
);
INSERT INTO tbInvRptMasterInvList_limits SELECT * FROM tbInvRptMasterInvList;
DROP TABLE tbInvRptMasterInvList;
ALTER TABLE tbInvRptMasterInvList_limits RENAME TO tbInvRptMasterInvList;
CREATE INDEX ix_tbInvRptMasterInvList_SessionKey ON tbInvRptMasterInvList (SessionKey);

CREATE TABLE tbInvRptPriceList_limits (
    SessionKey varchar(40),
    ItemID varchar(20),
    ItemName varchar(100),
    ItemDesc varchar(50),
    OnHand numeric(18,4),
    PriceOut numeric(19,4),
    PriceIn numeric(19,4),
    ItemClassification varchar(50),
    ListCost numeric(30,16),
    MarkupIn numeric(12,5),
    MarkupOut numeric(12,5),
    Packing integer
);
INSERT INTO tbInvRptPriceList_limits SELECT * FROM tbInvRptPriceList;
DROP TABLE tbInvRptPriceList;
ALTER TABLE tbInvRptPriceList_limits RENAME TO tbInvRptPriceList;
CREATE INDEX ix_tbInvRptPriceList_SessionKey ON tbInvRptPriceList (SessionKey);

CREATE TABLE tbInvRptForOrder_limits (
    SessionKey varchar(40),
    LocationID varchar(10),
    ItemID varchar(20),
    ItemClassificationID varchar(10),
    AMC numeric(18,4),
    OnHand numeric(18,4),
    InTransit numeric(18,4),
    LeadTime numeric(18,4),
    Buffer numeric(18,4),
    Ceiling numeric(18,4),
    Packing integer,
    PacksToOrder numeric(18,4),
    Floor numeric(18,4)
);
INSERT INTO tbInvRptForOrder_limits SELECT * FROM tbInvRptForOrder;
DROP TABLE tbInvRptForOrder;
ALTER TABLE tbInvRptForOrder_limits RENAME TO tbInvRptForOrder;
CREATE INDEX ix_tbInvRptForOrder_SessionKey ON tbInvRptForOrder (SessionKey);

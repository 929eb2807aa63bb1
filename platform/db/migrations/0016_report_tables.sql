-- The reordering report's work table: one row per item of the ticked
-- classifications at a location, with the for-order figures the chart
-- shows, for one workstation's session.
CREATE TABLE tbInvRptForOrder (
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
    PacksToOrder numeric(18,4)
);

CREATE INDEX ix_tbInvRptForOrder_SessionKey ON tbInvRptForOrder (SessionKey);

-- The other parties a location's stock card names (the target list of the
-- issuance summaries), read from the index alone.
CREATE INDEX ix_tbInvStockCard_LocTarget ON tbInvStockCard (LocationID, TargetLocationID, SummaryCode);

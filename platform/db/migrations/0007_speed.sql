-- The issuance report reads a location's withdrawal lines of a period with
-- their document number, cost and receiving location: the per-location
-- index carries those too, so the report reads the index alone. It takes
-- the place of the narrower one, so postings keep the same number of
-- indexes to write.
DROP INDEX ix_tbInvStockCard_LocCodeDate;
-- @sqlite
CREATE INDEX ix_tbInvStockCard_LocCodeDate ON tbInvStockCard
    (LocationID, SummaryCode, TransDate, ItemID, Quantity, NetCost, RefNum, TargetLocationID);
-- Product-name prefixes are searched without regard to case (LIKE).
CREATE INDEX ix_tbInvMaster_ItemName ON tbInvMaster (ItemName COLLATE NOCASE);
-- A location's item rows with status and balance, for the master inventory
-- lists, without reading the wide rows (20 -> 12 ms for 4,000 items; a
-- posting pays nothing measurable for it). PostgreSQL keeps its balance
-- updates in place (HOT) only while OnHand is in no index, so not there.
CREATE INDEX ix_tbInvent_LocationStatus ON tbInvent (LocationID, ItemID, ItemStatus, OnHand);
-- @postgres
CREATE INDEX ix_tbInvStockCard_LocCodeDate ON tbInvStockCard
    (LocationID, SummaryCode, TransDate) INCLUDE (ItemID, Quantity, NetCost, RefNum, TargetLocationID);
-- Product-name prefixes are searched upper-cased (UPPER(ItemName) LIKE 'AMOX%').
CREATE INDEX ix_tbInvMaster_ItemName ON tbInvMaster (UPPER(ItemName) text_pattern_ops);

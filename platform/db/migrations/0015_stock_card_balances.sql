-- An item's card in card order carries what its balances read (code,
-- quantity, the ADS mark, the recorded balance), so that the running
-- balance, the recompute's window and a summary's count changes
-- read the index alone, not a table page a line (a year's 50,000 lines of
-- one item summed in about half the time). It takes the place of the
-- index on the same leading columns, whose users keep their plans.
-- @sqlite
-- StockCardID is named so that lines of one moment stay in card order
-- ahead of the carried columns.
DROP INDEX ix_tbInvStockCard_LocItemDate;
CREATE INDEX ix_tbInvStockCard_LocItemDate ON tbInvStockCard
    (LocationID, ItemID, TransDate, StockCardID, SummaryCode, Quantity, isADS, Balance);
-- @postgres
DROP INDEX ix_tbInvStockCard_LocItemDate;
CREATE INDEX ix_tbInvStockCard_LocItemDate ON tbInvStockCard (LocationID, ItemID, TransDate, StockCardID)
    INCLUDE (SummaryCode, RefNum, Quantity, Balance, TargetLocationID, UserID, isADS);
